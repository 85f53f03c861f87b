// Finding faces on Windows: by name through GDI, the face's file bytes
// held for the process's life for SDL_ttf to open from memory. Under Wine
// the same calls find the host's fonts.
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "platform/fonts/fonts.h"
#include "platform/fonts/gdi_face_win.h"

const FontAdvice g_fontAdvice{"Windows' font lookup", "", "Malgun Gothic", ""};

namespace {

// Every face looked up, found or not, so that a face is read once however
// often the game opens it; the bytes stay where the fonts point.
struct Looked {
    std::string family;
    int32_t weight;
    bool found;
    GdiFace face;
};
std::vector<std::unique_ptr<Looked>> g_looked;

const Looked& LookUp(const char* family, int32_t weight)
{
    for (const auto& looked : g_looked) {
        if (looked->family == family && looked->weight == weight) return *looked;
    }
    auto looked = std::make_unique<Looked>();
    looked->family = family;
    looked->weight = weight;
    looked->found = LoadGdiFace(family, weight, looked->face);
    g_looked.push_back(std::move(looked));
    return *g_looked.back();
}

void Give(const Looked& looked, FontFace& face)
{
    face = FontFace{};
    face.bytes = looked.face.bytes.data();
    face.size = looked.face.bytes.size();
    face.index = looked.face.index;
    face.weight = looked.face.weight;
    face.hasHangul = looked.face.hasHangul;
    std::snprintf(face.family, sizeof face.family, "%s", looked.face.family.c_str());
}

}  // namespace

bool StartFontLookup()
{
    return true;
}

void EndFontLookup()
{
    // The bytes stay: a font opened from them may still be open.
}

void FindFacesAhead(const char*, int32_t) {}

bool FindNamedFace(const char* family, int32_t weight, FontFace& face)
{
    const Looked& looked = LookUp(family, weight);
    if (looked.found) Give(looked, face);
    return looked.found;
}

// Windows' faces with Hangul first (Malgun Gothic since Vista, Gulim
// before it), then NanumGothic, the free one many Korean players add (and
// the one a Linux desktop has, which Wine's font lookup offers), then
// Windows' interface faces for Latin text alone.
bool FindSansFace(int32_t weight, FontFace& face)
{
    for (const char* family : {"Malgun Gothic", "Gulim", "NanumGothic"}) {
        const Looked& looked = LookUp(family, weight);
        if (looked.found && looked.face.hasHangul) {
            Give(looked, face);
            return true;
        }
    }
    for (const char* family : {"Segoe UI", "Tahoma"}) {
        const Looked& looked = LookUp(family, weight);
        if (looked.found) {
            Give(looked, face);
            return true;
        }
    }
    return false;
}
