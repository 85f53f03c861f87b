// The video driver in the browser: SDL's canvas driver, its keys taken on
// the canvas alone, so that the page's other controls and the browser's
// own keys work while the canvas is not focused.
#include <string>
#include <vector>

#include "platform/window/window_internal.h"

void ChooseVideoDriver()
{
    SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
}

std::string VideoFailure(const std::vector<std::string>&, const char* sdlError)
{
    std::string line = "cannot start the page's canvas";
    if (sdlError != nullptr && sdlError[0] != '\0') line += std::string(": ") + sdlError;
    return line;
}

// The page's own scale needs no rule here: the canvas is drawn at its
// backing store's size, its CSS size times devicePixelRatio.
double DisplayScale()
{
    return 1.0;
}

// SDL makes no window an OpenGL one unasked here.
Uint32 LoadWindowWithoutGl()
{
    return 0;
}

void EndWindowWithoutGl() {}
