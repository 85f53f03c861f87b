// Finding the font files of the game's text, shared by the HUD font and the
// menu and About box fonts: through fontconfig (font_match_posix.cpp),
// Windows' own font lookup (font_match_win.cpp) or the page's fonts
// (font_match_web.cpp). No SDL_ttf type shows here: opening a face found
// is the SDL door's, fonts_sdl.h.
#pragma once

#include <cstddef>
#include <cstdint>

// Starts the font lookup (fontconfig reads its configuration); false when
// it cannot start. Ended once the process is done with fonts.
bool StartFontLookup();
void EndFontLookup();

// A face found: its font file by path, or the file's bytes where the
// system hands out no path (Windows), kept for the process's life.
struct FontFace {
    char path[2048];             // empty when bytes holds the file
    const unsigned char* bytes;  // null when path names the file
    size_t size;
    int index;                   // the face's number in a collection (.ttc)
    int32_t weight;              // its OpenType weight (400 regular, 700 bold)
    bool hasHangul;              // whether it draws Hangul
    char family[256];            // its family name ("DejaVu Sans")
};

// The face installed under the name family nearest an OpenType weight.
// False when no face of that name is installed (font lookups offer a
// stand-in silently; this refuses it).
bool FindNamedFace(const char* family, int32_t weight, FontFace& face);

// The face for the game's own text when the face asked for is missing: the
// best scalable sans-serif face with Hangul and Latin letters, or else the
// best one with Latin letters (hasHangul false then). False when there is
// no scalable face for Latin text at all.
bool FindSansFace(int32_t weight, FontFace& face);

// Starts finding, beside the calling thread, the faces that
// FindNamedFace(family, weight) and FindSansFace(weight) are to find, the
// lookup started first; those calls then wait for what it found instead
// of looking again, until the lookup ends. On Windows they look when
// asked, as before (its lookup keeps every face it read).
void FindFacesAhead(const char* family, int32_t weight);

// What to call the face in a message: its file, or its family where it
// has none.
const char* FaceName(const FontFace& face);

// Words for the messages about missing faces, as a player of this system
// would act on them.
struct FontAdvice {
    const char* lookup;         // who finds the faces: "fontconfig"
    const char* sansPackage;    // what to install for a sans-serif face, with its leading space
    const char* hangulExample;  // a face with Hangul to name
    const char* hangulPackage;  // what to install for it, with its leading space
};
extern const FontAdvice g_fontAdvice;
