// The window's picture buffer in the browser: memory of the game's own,
// whose changed rectangles are put on the canvas, and only those (SDL's
// canvas back end puts the whole picture at every present).
#include <cstdlib>

#include "platform/window/page_web.h"
#include "platform/window/window.h"
#include "platform/window/window_internal.h"

namespace {

WindowPixels g_buffer{nullptr, 0, 0, 0, false, 0, 0};

}  // namespace

bool OpenWindowPixels(GfxWindow* window, int32_t width, int32_t height, WindowPixels& pixels)
{
    if (window == nullptr || width < 1 || height < 1) return false;
    bool kept = true;
    if (g_buffer.pixels == nullptr || g_buffer.width != width || g_buffer.height != height) {
        CloseWindowPixels();
        const size_t bytes = static_cast<size_t>(width) * static_cast<size_t>(height) * 4;
        void* memory = std::calloc(bytes, 1);
        if (memory == nullptr) return false;
        g_buffer = WindowPixels{memory, width, height, width * 4, true, 0, 0};
        kept = false;
    }
    pixels = g_buffer;
    pixels.kept = kept;
    return true;
}

void PutWindowPixels(const GfxRect* rects, int32_t count)
{
    if (g_buffer.pixels == nullptr || count < 1) return;
    static_assert(sizeof(GfxRect) == 4 * sizeof(int32_t), "the page reads rectangles as four int32 each");
    tolvane_page_put(g_buffer.pixels, g_buffer.width, g_buffer.height, g_buffer.pitch,
                     reinterpret_cast<const int32_t*>(rects), count);
}

// The page copies each put at once.
void WaitWindowPixels() {}

void CloseWindowPixels()
{
    std::free(g_buffer.pixels);
    g_buffer = WindowPixels{nullptr, 0, 0, 0, false, 0, 0};
}
