// Finding faces in the browser, where there is no fontconfig: among the
// faces the build packed into the game's data (fonts/ in the data folder),
// NanumGothic's subsets first, which draw the About box's Hangul and the
// Latin text alike.
#include "platform/fonts/fonts.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/files/files.h"

const FontAdvice g_fontAdvice{"the page's own fonts", " (tools/build-web.sh packs them into the data)", "NanumGothic",
                              " (tools/web-fonts.sh makes its subset)"};

namespace {

struct Shipped {
    const char* family;
    int32_t weight;
    const char* file;
    bool hasHangul;
};

// In the order a face for the game's own text is preferred.
constexpr Shipped ShippedFaces[] = {
    {"NanumGothic", 400, "fonts/NanumGothic.ttf", true},
    {"NanumGothic", 700, "fonts/NanumGothicBold.ttf", true},
    {"DejaVu Sans", 400, "fonts/DejaVuSans.ttf", false},
    {"DejaVu Sans", 700, "fonts/DejaVuSans-Bold.ttf", false},
};

bool Give(const Shipped& shipped, FontFace& face)
{
    const std::string path = DataFile(shipped.file);
    if (!Readable(path.c_str())) return false;
    face = FontFace{};
    std::snprintf(face.path, sizeof face.path, "%s", path.c_str());
    face.weight = shipped.weight;
    face.hasHangul = shipped.hasHangul;
    std::snprintf(face.family, sizeof face.family, "%s", shipped.family);
    return true;
}

// The shipped face nearest the weight among those that pass, found in the
// data; false when none is there.
bool Nearest(int32_t weight, bool (*passes)(const Shipped& shipped, const void* user), const void* user,
             FontFace& face)
{
    const Shipped* best = nullptr;
    for (const Shipped& shipped : ShippedFaces) {
        if (!passes(shipped, user) || !Readable(DataFile(shipped.file).c_str())) continue;
        if (best == nullptr || std::abs(shipped.weight - weight) < std::abs(best->weight - weight)) best = &shipped;
    }
    return best != nullptr && Give(*best, face);
}

bool OfFamily(const Shipped& shipped, const void* user)
{
    return strcasecmp(shipped.family, static_cast<const char*>(user)) == 0;
}

bool WithHangul(const Shipped& shipped, const void*)
{
    return shipped.hasHangul;
}

bool Any(const Shipped&, const void*)
{
    return true;
}

}  // namespace

bool StartFontLookup()
{
    return true;
}

void EndFontLookup() {}

void FindFacesAhead(const char*, int32_t) {}

bool FindNamedFace(const char* family, int32_t weight, FontFace& face)
{
    return Nearest(weight, OfFamily, family, face);
}

bool FindSansFace(int32_t weight, FontFace& face)
{
    return Nearest(weight, WithHangul, nullptr, face) || Nearest(weight, Any, nullptr, face);
}
