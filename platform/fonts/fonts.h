// Finding a font file through fontconfig, shared by the HUD font and the
// menu and About box fonts.
#pragma once

#include <fontconfig/fontconfig.h>

#include <cstddef>
#include <cstdint>

// The best scalable face fontconfig offers for a family (and a language,
// when not null) at an OpenType weight (400 regular, 700 bold). fontconfig
// always offers something; the checks below say whether it will do. Null
// only when fontconfig fails; the caller destroys the match.
FcPattern* MatchFace(const char* family, const char* language, int32_t weight);
// Whether the match is the family asked for, not a stand-in.
bool FaceHasFamily(FcPattern* match, const char* family);
bool FaceCovers(FcPattern* match, uint32_t character);
// The match's file and its face index in it; false when it names no file.
bool FaceFilePath(FcPattern* match, char* path, size_t pathSize, int* index);
// The first family name of the match ("DejaVu Sans"), empty when it has none.
const char* FaceFamily(FcPattern* match);

// The face for the game's own text when the face asked for is missing: the
// best scalable sans-serif face with Hangul and Latin letters, or else the
// best one with Latin letters (hasHangul false then). Null when fontconfig
// offers no scalable face with a file for Latin text at all.
FcPattern* MatchSansFace(int32_t weight, bool& hasHangul);
