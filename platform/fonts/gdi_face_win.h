// What the fonts room's Windows files share: a face found by name through
// GDI, with its font file's bytes. Only platform/fonts/ includes it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct GdiFace {
    std::string family;               // the face GDI gave, in UTF-8
    std::vector<unsigned char> bytes; // the font file, a whole collection for a .ttc
    int index = 0;                    // the face's number in a collection
    int32_t weight = 400;             // the file's own OpenType weight
    bool hasHangul = false;
};

// The face installed under the name family (UTF-8) nearest the weight.
// False when no face of that name is installed (GDI would give another one
// silently) or its bytes cannot be read.
bool LoadGdiFace(const char* family, int32_t weight, GdiFace& face);
