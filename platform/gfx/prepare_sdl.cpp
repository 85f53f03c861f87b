// What the back end reads before there is a device, beside the main thread
// while the window opens: the tile sheet decoded on a thread of its own,
// and the HUD font's face found through the font lookup's own thread.
#include <SDL.h>

#include <cstring>
#include <string>
#include <system_error>
#include <thread>

#include "platform/fonts/fonts.h"
#include "platform/gfx/gfx_internal.h"
#include "platform/graphics.h"

namespace {

// One sheet being decoded, or decoded and not yet taken. The thread alone
// writes the surfaces and the error until it is joined.
struct PreparedSheet {
    std::string path;
    int32_t width = 0;
    int32_t height = 0;
    uint32_t colorKey = 0;
    SDL_Surface* upright = nullptr;
    SDL_Surface* turned = nullptr;
    bool failed = false;
    std::string error;
    std::thread thread;

    void LetGo()
    {
        if (thread.joinable()) thread.join();
        if (upright != nullptr) SDL_FreeSurface(upright);
        if (turned != nullptr) SDL_FreeSurface(turned);
        upright = nullptr;
        turned = nullptr;
        path.clear();
        failed = false;
        error.clear();
    }
    // A start that fails before the sheet is taken ends the process with
    // the thread perhaps still decoding: it is waited for then.
    ~PreparedSheet() { LetGo(); }
};

PreparedSheet g_sheet;

void Decode(PreparedSheet* sheet)
{
    if (!DecodeSheetFile(sheet->path.c_str(), sheet->width, sheet->height, sheet->colorKey, sheet->upright,
                         sheet->turned)) {
        sheet->failed = true;
        sheet->error = GfxLastError();
    }
    // SDL keeps its error line per thread; a thread it did not start
    // lets go of it itself.
    SDL_TLSCleanup();
}

}  // namespace

void GfxPrepareTexture(const char* path, int32_t width, int32_t height, uint32_t colorKey)
{
    g_sheet.LetGo();
    g_sheet.path = path != nullptr ? path : "";
    g_sheet.width = width;
    g_sheet.height = height;
    g_sheet.colorKey = colorKey;
    // Without a thread the sheet is read when it is asked for, as always.
    try {
        g_sheet.thread = std::thread(Decode, &g_sheet);
    } catch (const std::system_error&) {
        g_sheet.path.clear();
    }
}

bool TakePreparedSheet(const char* path, int32_t width, int32_t height, uint32_t colorKey, SDL_Surface*& upright,
                       SDL_Surface*& turned)
{
    upright = nullptr;
    turned = nullptr;
    if (g_sheet.path.empty()) return false;
    const bool same = g_sheet.path == path && g_sheet.width == width && g_sheet.height == height &&
                      g_sheet.colorKey == colorKey;
    if (!same) {
        g_sheet.LetGo();
        return false;
    }
    g_sheet.thread.join();
    if (!g_sheet.failed) {
        upright = g_sheet.upright;
        turned = g_sheet.turned;
        g_sheet.upright = nullptr;
        g_sheet.turned = nullptr;
    } else {
        SetGfxError("%s", g_sheet.error.c_str());
    }
    g_sheet.LetGo();
    return true;
}

void LetGoPreparedSheet()
{
    g_sheet.LetGo();
}

void GfxPrepareFont(int32_t, int32_t weight, const char* face)
{
    // GfxCreateFont's lookup: the face asked for, else the best sans-serif
    // face at the weight.
    FindFacesAhead(face != nullptr ? face : "", weight);
}
