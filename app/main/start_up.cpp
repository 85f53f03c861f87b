// Starting the graphics, the board and the interface drawing, all or none.
#include "app/main/start_up.h"

#include "board/board.h"
#include "platform/shell_view/shell_view.h"
#include "render/graphics_objects.h"

bool StartGraphicsAndInterface(GfxWindow* window, std::string& error)
{
    if (!InitD3D(window)) {
        error = GfxLastError();
        return false;
    }
    if (!UiStart(g_device)) {
        error = UiLastError();
        Cleanup();
        DestroyBoard();
        return false;
    }
    return true;
}
