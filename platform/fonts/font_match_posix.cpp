// Font matching through fontconfig, and the faces the game will ask for
// found ahead on a thread of their own.
#include "platform/fonts/fonts.h"

#include <fontconfig/fontconfig.h>

#include <cstdio>
#include <iterator>
#include <string>
#include <system_error>
#include <thread>

const FontAdvice g_fontAdvice{"fontconfig", " (Debian: fonts-dejavu-core)", "NanumGothic", " (Debian: fonts-nanum)"};

namespace {

// The faces found ahead for one family and weight: the thread alone
// writes them until it is joined, and they hold until the lookup ends.
struct FoundAhead {
    bool asked = false;
    std::string family;
    int32_t weight = 0;
    bool namedFound = false;
    FontFace named{};
    bool sansFound = false;
    FontFace sans{};
    std::thread thread;

    void Join()
    {
        if (thread.joinable()) thread.join();
    }
    // A start that fails before the faces are asked for ends the process
    // with the thread perhaps still looking: it is waited for then.
    ~FoundAhead() { Join(); }
};

FoundAhead g_ahead;

bool LookUpNamedFace(const char* family, int32_t weight, FontFace& face);
bool LookUpSansFace(int32_t weight, FontFace& face);

void LookAhead(FoundAhead* ahead)
{
    // Most of the time goes into reading fontconfig's configuration.
    if (FcInit() != FcTrue) return;
    ahead->namedFound = LookUpNamedFace(ahead->family.c_str(), ahead->weight, ahead->named);
    ahead->sansFound = LookUpSansFace(ahead->weight, ahead->sans);
}

}  // namespace

bool StartFontLookup()
{
    return FcInit() == FcTrue;
}

void EndFontLookup()
{
    g_ahead.Join();
    g_ahead.asked = false;
    FcFini();
}

void FindFacesAhead(const char* family, int32_t weight)
{
    g_ahead.Join();
    g_ahead.asked = false;
    g_ahead.family = family;
    g_ahead.weight = weight;
    g_ahead.namedFound = false;
    g_ahead.sansFound = false;
    // Without a thread the faces are looked for when they are asked for.
    try {
        g_ahead.thread = std::thread(LookAhead, &g_ahead);
        g_ahead.asked = true;
    } catch (const std::system_error&) {
    }
}

namespace {

// The best scalable face fontconfig offers for a family (and a language,
// when not null) at an OpenType weight. fontconfig always offers
// something; the checks below say whether it will do. Null only when
// fontconfig fails; the caller destroys the match.
// A request for a scalable face of the families, in order, for the
// language (null: any) at an OpenType weight, with fontconfig's own rules
// and defaults applied. Null when fontconfig fails; the caller destroys it.
FcPattern* FaceRequest(const char* const* families, int32_t familyCount, const char* language,
                       int32_t weight)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    for (int32_t i = 0; i < familyCount; ++i) {
        FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(families[i]));
    }
    if (language != nullptr) FcPatternAddString(pattern, FC_LANG, reinterpret_cast<const FcChar8*>(language));
    FcPatternAddInteger(pattern, FC_WEIGHT, FcWeightFromOpenType(weight));
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    return pattern;
}

FcPattern* MatchFace(const char* family, const char* language, int32_t weight)
{
    FcPattern* pattern = FaceRequest(&family, 1, language, weight);
    if (pattern == nullptr) return nullptr;
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

// Whether the match is the family asked for, not a stand-in.
bool FaceHasFamily(FcPattern* match, const char* family)
{
    FcChar8* name = nullptr;
    for (int i = 0; FcPatternGetString(match, FC_FAMILY, i, &name) == FcResultMatch; ++i) {
        if (FcStrCmpIgnoreCase(name, reinterpret_cast<const FcChar8*>(family)) == 0) return true;
    }
    return false;
}

bool FaceCovers(FcPattern* match, uint32_t character)
{
    FcCharSet* characters = nullptr;
    return FcPatternGetCharSet(match, FC_CHARSET, 0, &characters) == FcResultMatch &&
           FcCharSetHasChar(characters, character) != 0;
}

// The match's file and its face index in it; false when it names no file.
bool FaceFilePath(FcPattern* match, char* path, size_t pathSize, int* index)
{
    FcChar8* file = nullptr;
    if (FcPatternGetString(match, FC_FILE, 0, &file) != FcResultMatch) return false;
    std::snprintf(path, pathSize, "%s", reinterpret_cast<const char*>(file));
    if (FcPatternGetInteger(match, FC_INDEX, 0, index) != FcResultMatch) *index = 0;
    return true;
}

// The first family name of the match ("DejaVu Sans"), empty when it has none.
const char* FaceFamily(FcPattern* match)
{
    FcChar8* name = nullptr;
    if (FcPatternGetString(match, FC_FAMILY, 0, &name) != FcResultMatch) return "";
    return reinterpret_cast<const char*>(name);
}

// A face that can draw the text: a file to open, and scalable, since the
// text is drawn at pixel sizes of our choosing (fontconfig falls back to
// bitmap faces when nothing else is installed).
bool Usable(FcPattern* match, uint32_t character)
{
    FcChar8* file = nullptr;
    FcBool scalable = FcFalse;
    return FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
           FcPatternGetBool(match, FC_SCALABLE, 0, &scalable) == FcResultMatch && scalable == FcTrue &&
           FaceCovers(match, 'A') && FaceCovers(match, character);
}

// The generic family, then sans-serif faces asked for by name: where
// fontconfig has no rules that say which faces are sans-serif (a
// configuration without conf.d), the generic name matches nothing and the
// best match is any face at all, DejaVu's serif maths face among them.
const char* const SansFamilies[] = {"sans-serif", "DejaVu Sans", "Noto Sans", "Liberation Sans", "FreeSans",
                                    "Bitstream Vera Sans", "NanumGothic", "Noto Sans CJK KR"};

// The best scalable sans-serif face for the language (null: any) at the
// weight that covers the character: a face whose family is one that the
// request named or that fontconfig's own rules put in its place of
// "sans-serif", never a stand-in fontconfig falls back to. Null when there
// is none; the caller destroys the face.
FcPattern* SortedSansFace(const char* language, int32_t weight, uint32_t character)
{
    FcPattern* pattern = FaceRequest(SansFamilies, static_cast<int32_t>(std::size(SansFamilies)), language, weight);
    if (pattern == nullptr) return nullptr;
    FcResult result = FcResultNoMatch;
    FcFontSet* sorted = FcFontSort(nullptr, pattern, FcFalse, nullptr, &result);
    FcPattern* chosen = nullptr;
    for (int i = 0; sorted != nullptr && i < sorted->nfont && chosen == nullptr; ++i) {
        FcPattern* face = FcFontRenderPrepare(nullptr, pattern, sorted->fonts[i]);
        if (face == nullptr) continue;
        // Its family must be one the request lists after substitution.
        bool asked = false;
        FcChar8* family = nullptr;
        for (int f = 0; !asked && FcPatternGetString(pattern, FC_FAMILY, f, &family) == FcResultMatch; ++f) {
            asked = FcStrCmpIgnoreCase(family, reinterpret_cast<const FcChar8*>("sans-serif")) != 0 &&
                    FaceHasFamily(face, reinterpret_cast<const char*>(family));
        }
        if (asked && Usable(face, character)) {
            chosen = face;
        } else {
            FcPatternDestroy(face);
        }
    }
    if (sorted != nullptr) FcFontSetDestroy(sorted);
    FcPatternDestroy(pattern);
    return chosen;
}

// The best scalable sans-serif face with Hangul and Latin letters, or else
// the best one with Latin letters; null when there is none with a file.
FcPattern* MatchSansFace(int32_t weight, bool& hasHangul)
{
    // U+D76C, the first syllable of the About text, stands for Hangul.
    constexpr uint32_t Hangul = 0xD76C;
    FcPattern* match = SortedSansFace("ko", weight, Hangul);
    hasHangul = match != nullptr;
    if (hasHangul) return match;
    return SortedSansFace(nullptr, weight, 'A');
}

// The match's file and what the callers want to know of it, and the match
// destroyed.
bool TakeFace(FcPattern* match, FontFace& face)
{
    if (match == nullptr) return false;
    face = FontFace{};
    const bool found = FaceFilePath(match, face.path, sizeof face.path, &face.index);
    int weight = FC_WEIGHT_REGULAR;
    FcPatternGetInteger(match, FC_WEIGHT, 0, &weight);
    face.weight = FcWeightToOpenType(weight);
    face.hasHangul = FaceCovers(match, 0xD76C);
    std::snprintf(face.family, sizeof face.family, "%s", FaceFamily(match));
    FcPatternDestroy(match);
    return found;
}

bool LookUpNamedFace(const char* family, int32_t weight, FontFace& face)
{
    FcPattern* match = MatchFace(family, nullptr, weight);
    if (match != nullptr && !FaceHasFamily(match, family)) {
        FcPatternDestroy(match);
        return false;
    }
    return TakeFace(match, face);
}

bool LookUpSansFace(int32_t weight, FontFace& face)
{
    bool hasHangul = false;
    const bool found = TakeFace(MatchSansFace(weight, hasHangul), face);
    face.hasHangul = hasHangul;
    return found;
}

}  // namespace

bool FindNamedFace(const char* family, int32_t weight, FontFace& face)
{
    if (g_ahead.asked && g_ahead.weight == weight && g_ahead.family == family) {
        g_ahead.Join();
        if (g_ahead.namedFound) face = g_ahead.named;
        return g_ahead.namedFound;
    }
    return LookUpNamedFace(family, weight, face);
}

bool FindSansFace(int32_t weight, FontFace& face)
{
    if (g_ahead.asked && g_ahead.weight == weight) {
        g_ahead.Join();
        if (g_ahead.sansFound) face = g_ahead.sans;
        return g_ahead.sansFound;
    }
    return LookUpSansFace(weight, face);
}
