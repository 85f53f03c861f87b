// The game window on SDL2: creation with title and icon, the translation of
// SDL events into the game's few kinds, and waiting for them.
#include "platform/window/window.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/files/files.h"
#include "platform/heap/heap.h"
#include "platform/image/image.h"
#include "platform/window/display_error.h"
#include "platform/window/window_internal.h"

namespace {

std::string g_windowWarning;
char g_windowError[512];
GfxWindow g_window{nullptr, 0, 0};
const char* const GameTitle = "Tolvane~ 평화의 세계";

void SetWindowError(const char* what)
{
    std::snprintf(g_windowError, sizeof g_windowError, "%s: %s", what, SDL_GetError());
}

// Names what stood in the way of a window: the driver SDL_VIDEODRIVER
// chose, no display at all, or a display nobody answers.
void SetDisplayError(const char* sdlError)
{
    std::vector<std::string> drivers;
    for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) drivers.push_back(SDL_GetVideoDriver(i));
    std::snprintf(g_windowError, sizeof g_windowError, "%s", VideoFailure(drivers, sdlError).c_str());
}

// The window icons from the data folder, where the tile sheet lies too: SDL
// takes the largest there is, and an X11 window manager is offered every
// size, to pick the one for its task bar, title bar or switcher. Missing
// icons leave the window system's default; one that is refused is a
// warning, and the others are used.
void SetIcons(SDL_Window* window)
{
    g_windowWarning.clear();
    SDL_Surface* icons[5] = {};
    int32_t count = 0;
    for (const char* name : {"icon16.png", "icon32.png", "icon48.png", "icon64.png", "icon128.png"}) {
        const std::string path = DataFile(name);
        std::string why;
        SDL_Surface* icon = ReadIconFile(path.c_str(), why);
        if (icon != nullptr) {
            icons[count++] = icon;
        } else if (!why.empty() && g_windowWarning.empty()) {
            g_windowWarning = "the window icon " + path + " is not used: " + why;
        }
    }
    if (count == 0) return;
    SDL_SetWindowIcon(window, icons[count - 1]);
    OfferIconsX11(window, icons, count);
    for (int32_t i = 0; i < count; ++i) SDL_FreeSurface(icons[i]);
}

// The keypad's 8, 2, 4 and 6 are its arrows while Num Lock is off; SDL
// names the key by its digit either way.
int32_t KeypadArrow(SDL_Keycode key)
{
    switch (key) {
    case SDLK_KP_4:
        return KeyArrowLeft;
    case SDLK_KP_6:
        return KeyArrowRight;
    case SDLK_KP_8:
        return KeyArrowUp;
    case SDLK_KP_2:
        return KeyArrowDown;
    default:
        return KeyUnknown;
    }
}

int32_t TranslateKey(SDL_Keycode key, Uint16 mods)
{
    if ((key >= SDLK_a && key <= SDLK_z) || (key >= SDLK_0 && key <= SDLK_9)) {
        return static_cast<int32_t>(key);
    }
    if ((mods & KMOD_NUM) == 0 && KeypadArrow(key) != KeyUnknown) {
        return KeypadArrow(key);
    }
    switch (key) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return KeyReturn;
    case SDLK_ESCAPE:
        return KeyEscape;
    case SDLK_SPACE:
        return KeySpace;
    case SDLK_LALT:
    case SDLK_RALT:
        return KeyAlt;
    case SDLK_F1:
        return KeyF1;
    case SDLK_F2:
        return KeyF2;
    case SDLK_F4:
        return KeyF4;
    case SDLK_F10:
        return KeyF10;
    case SDLK_F11:
        return KeyF11;
    case SDLK_LEFT:
        return KeyArrowLeft;
    case SDLK_RIGHT:
        return KeyArrowRight;
    case SDLK_UP:
        return KeyArrowUp;
    case SDLK_DOWN:
        return KeyArrowDown;
    default:
        return KeyUnknown;
    }
}

int32_t TranslateMods(Uint16 mods)
{
    int32_t result = 0;
    if ((mods & KMOD_ALT) != 0) result |= ModAlt;
    if ((mods & KMOD_CTRL) != 0) result |= ModCtrl;
    return result;
}

// When the pointer leaves the window, SDL reports a last motion clamped to
// the window's edge just before the leave event. The pointer is outside
// then, and a move outside the window is not the game's: the cursor keeps
// its last value.
bool LeavingMotion()
{
    SDL_Event next;
    return SDL_PeepEvents(&next, 1, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) == 1 &&
           next.type == SDL_WINDOWEVENT && next.window.event == SDL_WINDOWEVENT_LEAVE;
}

// The pointer's place in window units as the picture pixel under it: the
// same placement in the window's pixels that the picture is drawn with, so
// that a click is exact at any desktop scale and in fullscreen. The
// window's margins lie outside the picture.
void ToPicture(int32_t x, int32_t y, WindowEvent& event)
{
    int unitsWidth = 0, unitsHeight = 0, pixelsWidth = 0, pixelsHeight = 0;
    if (g_window.sdlWindow != nullptr) {
        SDL_GetWindowSize(g_window.sdlWindow, &unitsWidth, &unitsHeight);
        SDL_GetWindowSizeInPixels(g_window.sdlWindow, &pixelsWidth, &pixelsHeight);
    }
    const PicturePoint point = PointerToPicture(unitsWidth, unitsHeight, pixelsWidth, pixelsHeight, x, y);
    event.x = point.x;
    event.y = point.y;
}

// The size the window comes back to from fullscreen or maximised, and the
// one it had before that: a window manager may report the maximised size
// just before it reports the window maximised.
int32_t g_windowedWidth = WindowWidth;
int32_t g_windowedHeight = WindowHeight;
int32_t g_earlierWidth = WindowWidth;
int32_t g_earlierHeight = WindowHeight;

void KeepWindowedSize(int32_t width, int32_t height)
{
    g_earlierWidth = g_windowedWidth;
    g_earlierHeight = g_windowedHeight;
    g_windowedWidth = width;
    g_windowedHeight = height;
}

void NoteWindowState(const SDL_WindowEvent& event)
{
    SDL_Window* window = g_window.sdlWindow;
    if (window == nullptr) return;
    const Uint32 flags = SDL_GetWindowFlags(window);
    const bool windowed = (flags & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_FULLSCREEN)) == 0;
    if (event.event == SDL_WINDOWEVENT_SIZE_CHANGED && windowed) {
        if (event.data1 != g_windowedWidth || event.data2 != g_windowedHeight) KeepWindowedSize(event.data1, event.data2);
    } else if (event.event == SDL_WINDOWEVENT_MAXIMIZED) {
        int width = 0, height = 0;
        SDL_GetWindowSize(window, &width, &height);
        if (width == g_windowedWidth && height == g_windowedHeight) {
            g_windowedWidth = g_earlierWidth;
            g_windowedHeight = g_earlierHeight;
        }
    }
}

// Until the window manager has framed the window: the shape it opened
// with and the usable area, to shrink the window once its frame is known if
// the frame reaches past the area.
struct FrameFit {
    bool pending;
    WindowShape shape;
    SDL_Rect usable;
};
FrameFit g_frameFit{false, {}, {}};

void FitFrame()
{
    SDL_Window* window = g_window.sdlWindow;
    int top = 0, left = 0, bottom = 0, right = 0;
    if (!g_frameFit.pending || window == nullptr ||
        SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0 || top + left + bottom + right == 0) {
        return;
    }
    g_frameFit.pending = false;
    const SDL_Rect& usable = g_frameFit.usable;
    const WindowShape framed = FitRestoredShape(g_frameFit.shape, usable.w - left - right, usable.h - top - bottom);
    if (framed.width != g_frameFit.shape.width || framed.height != g_frameFit.shape.height) {
        SDL_SetWindowSize(window, framed.width, framed.height);
        KeepWindowedSize(framed.width, framed.height);
    }
}

WindowEvent Translate(const SDL_Event& sdl)
{
    WindowEvent event{WindowEventKind::None, 0, 0, KeyUnknown, 0, false};
    switch (sdl.type) {
    case SDL_QUIT:
        event.kind = WindowEventKind::Quit;
        break;
    case SDL_WINDOWEVENT:
        NoteWindowState(sdl.window);
        FitFrame();
        if (sdl.window.event != SDL_WINDOWEVENT_ENTER && sdl.window.event != SDL_WINDOWEVENT_LEAVE) {
            ++g_window.stateChanges;
        }
        switch (sdl.window.event) {
        case SDL_WINDOWEVENT_EXPOSED:
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            event.kind = WindowEventKind::Expose;
            ++g_window.exposures;
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
            event.kind = WindowEventKind::FocusGained;
            break;
        case SDL_WINDOWEVENT_FOCUS_LOST:
            event.kind = WindowEventKind::FocusLost;
            break;
        case SDL_WINDOWEVENT_LEAVE:
            event.kind = WindowEventKind::PointerLeft;
            break;
        case SDL_WINDOWEVENT_ENTER:
            event.kind = WindowEventKind::PointerEntered;
            break;
        default:
            break;
        }
        break;
    case SDL_MOUSEMOTION:
        if (LeavingMotion()) {
            break;
        }
        event.kind = WindowEventKind::PointerMove;
        ToPicture(sdl.motion.x, sdl.motion.y, event);
        break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        if (sdl.button.button == SDL_BUTTON_LEFT) {
            event.kind = sdl.type == SDL_MOUSEBUTTONDOWN ? WindowEventKind::ButtonDown
                                                         : WindowEventKind::ButtonUp;
            ToPicture(sdl.button.x, sdl.button.y, event);
        }
        break;
    case SDL_KEYDOWN:
    case SDL_KEYUP:
        event.kind = sdl.type == SDL_KEYDOWN ? WindowEventKind::KeyDown : WindowEventKind::KeyUp;
        event.key = TranslateKey(sdl.key.keysym.sym, sdl.key.keysym.mod);
        event.mods = TranslateMods(sdl.key.keysym.mod);
        event.repeat = sdl.key.repeat != 0;
        break;
    default:
        break;
    }
    return event;
}

}  // namespace

namespace {

// The usable area of the display the window opens on, at (0, 0); none
// where SDL cannot tell.
SDL_Rect UsableArea()
{
    SDL_Rect usable{0, 0, 0, 0};
    const SDL_Point corner{0, 0};
    int display = SDL_GetPointDisplayIndex(&corner);
    if (display < 0) display = 0;
    if (SDL_GetDisplayUsableBounds(display, &usable) != 0) usable = SDL_Rect{0, 0, 0, 0};
    return usable;
}

// The shape the window opens with: the kept one, shrunk to the display
// where it no longer fits, or for a first start the one the display
// suggests, at the X11 desktop's or the display's own scale.
WindowShape OpeningShape(const WindowShape* wanted, const SDL_Rect& usable)
{
    if (wanted != nullptr) return FitRestoredShape(*wanted, usable.w, usable.h);
    if (usable.w < 1 || usable.h < 1) return WindowShape{WindowWidth, WindowHeight, false, false};
    const int32_t desktopScale = X11DesktopScale();
    if (desktopScale > 1) return FirstWindowShapeAtWholeScale(usable.w, usable.h, desktopScale);
    return FirstWindowShapeAt(usable.w, usable.h, DisplayScale());
}

bool g_windowSystemStarted = false;

}  // namespace

bool StartWindowSystem()
{
    if (g_windowSystemStarted) return true;
    // No pointer capture: a release outside the window is never seen, and
    // the game takes no text input.
    SDL_SetHint(SDL_HINT_MOUSE_AUTO_CAPTURE, "0");
    SDL_SetHint(SDL_HINT_VIDEO_ALLOW_SCREENSAVER, "1");
    // The game draws 54 sprites into 640 by 480 pixels and presents only
    // frames that changed: SDL's software renderer does that in about a
    // millisecond, into a buffer of the window's own that goes to the
    // display server as shared memory (MIT-SHM on X11, wl_shm buffers on
    // Wayland: platform/window/present_*.cpp). SDL's own Wayland driver has
    // no such window surface and would draw through OpenGL. Where OpenGL is
    // itself a software rasteriser (as on servers and many VMs) SDL's OpenGL
    // path costs several times the processor time per frame, a third of a
    // second at start-up and 80 MB more memory; a real GPU is not needed for
    // this game. The environment's SDL variables (SDL_RENDER_DRIVER,
    // SDL_FRAMEBUFFER_ACCELERATION) still take precedence.
    SDL_SetHintWithPriority(SDL_HINT_RENDER_DRIVER, "software", SDL_HINT_DEFAULT);
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    ChooseVideoDriver();
    NameGameForWindowSystem();
    LeaveStopSignalsAlone();
    if (SDL_InitSubSystem(SDL_INIT_EVENTS) != 0) {
        SetWindowError("cannot start SDL's events");
        return false;
    }
    // SDL's events started its D-Bus connection (and any helper that
    // starts), so what the video start reads of the environment from here
    // on is the game's alone.
    LeaveComposeTableUnread();
    UseOneHeap();
    g_windowSystemStarted = true;
    return true;
}

void EndWindowSystemStart()
{
    RestoreComposeTable();
}

// A failure leaves the environment as the video start found it: the
// start's other threads may still be reading it, and the game ends.
GfxWindow* OpenGameWindow(const WindowShape* wanted)
{
    if (!StartWindowSystem()) return nullptr;
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        SetDisplayError(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_EVENTS);
        g_windowSystemStarted = false;
        return nullptr;
    }
    // SDL falls back to drivers that show nothing; a game nobody sees is
    // no game.
    if (DriverShowsNothing(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        g_windowSystemStarted = false;
        SetDisplayError("");
        return nullptr;
    }
    const SDL_Rect usable = UsableArea();
    WindowShape shape = OpeningShape(wanted, usable);
    if (shape.width < MinWindowWidth) shape.width = MinWindowWidth;
    if (shape.height < MinWindowHeight) shape.height = MinWindowHeight;
    g_windowedWidth = g_earlierWidth = shape.width;
    g_windowedHeight = g_earlierHeight = shape.height;
    // On a desktop that scales windows (Wayland at an output scale of 2) the
    // window's pixels are as many as the display's, and the picture is
    // drawn at their scale, not stretched by the compositor.
    Uint32 flags = SDL_WINDOW_SHOWN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (shape.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (shape.maximised) flags |= SDL_WINDOW_MAXIMIZED;
    // Without OpenGL where SDL would start it for nothing, else (the flag
    // refused, or none) as SDL makes windows.
    const Uint32 withoutGl = LoadWindowWithoutGl();
    SDL_Window* window =
        withoutGl != 0 ? SDL_CreateWindow(GameTitle, 0, 0, shape.width, shape.height, flags | withoutGl) : nullptr;
    EndWindowWithoutGl();
    if (window == nullptr) window = SDL_CreateWindow(GameTitle, 0, 0, shape.width, shape.height, flags);
    if (window == nullptr) {
        SetWindowError("cannot create the window");
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        g_windowSystemStarted = false;
        return nullptr;
    }
    if (!shape.fullscreen && !shape.maximised) PlaceFrameAtOrigin(window);
    SDL_SetWindowMinimumSize(window, MinWindowWidth, MinWindowHeight);
    HintAspect(window, WindowWidth, WindowHeight);
    SDL_StopTextInput();
    SetIcons(window);
    g_window.sdlWindow = window;
    g_frameFit = FrameFit{!shape.fullscreen && !shape.maximised && usable.w > 0 && usable.h > 0, shape, usable};
    FitFrame();
    TakeStopSignals();
    return &g_window;
}

void CloseGameWindow(GfxWindow* window)
{
    if (window == nullptr || window->sdlWindow == nullptr) {
        return;
    }
    // The graphics back end may have shut the video system down with its
    // own release; the window went with it then.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        SDL_DestroyWindow(window->sdlWindow);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
    window->sdlWindow = nullptr;
    ReleaseStopSignals();
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
    // With nothing else of SDL in use, SDL_Quit also ends what the video
    // system started beside it (its D-Bus connection).
    if (SDL_WasInit(SDL_INIT_EVERYTHING) == 0) {
        SDL_Quit();
    }
}

void ShowGameInTitle(int32_t game)
{
    if (g_window.sdlWindow == nullptr) return;
    char title[96];
    if (game == 1) {
        std::snprintf(title, sizeof title, "%s", GameTitle);
    } else {
        std::snprintf(title, sizeof title, "%s \u2014 game %d", GameTitle, game);
    }
    SDL_SetWindowTitle(g_window.sdlWindow, title);
    HintTitle(g_window.sdlWindow, title);
}

bool FastForwardHeld()
{
    return (SDL_GetModState() & KMOD_SHIFT) != 0 || (SDL_GetMouseState(nullptr, nullptr) & SDL_BUTTON_RMASK) != 0;
}

WindowShape GameWindowShape()
{
    WindowShape shape{g_windowedWidth, g_windowedHeight, false, false};
    SDL_Window* window = g_window.sdlWindow;
    if (window == nullptr) return shape;
    const Uint32 flags = SDL_GetWindowFlags(window);
    shape.fullscreen = (flags & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
    shape.maximised = !shape.fullscreen && (flags & SDL_WINDOW_MAXIMIZED) != 0;
    if (!shape.fullscreen && !shape.maximised) {
        int width = 0;
        int height = 0;
        SDL_GetWindowSize(window, &width, &height);
        shape.width = width;
        shape.height = height;
    }
    return shape;
}

void ToggleFullscreen()
{
    SDL_Window* window = g_window.sdlWindow;
    if (window == nullptr || ToggleFullscreenOutsideSdl()) return;
    const WindowShape shape = GameWindowShape();
    if (!shape.fullscreen) {
        if (shape.width != g_windowedWidth || shape.height != g_windowedHeight) KeepWindowedSize(shape.width, shape.height);
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
        return;
    }
    SDL_SetWindowFullscreen(window, 0);
    // Window managers restore the size themselves, or not; either way the
    // window ends as it was.
    SDL_SetWindowSize(window, g_windowedWidth, g_windowedHeight);
}

const char* WindowLastError()
{
    return g_windowError;
}

namespace {

// Set when a wait on the X connection ran out with nothing to read: the
// look at the events that follows takes what SDL has queued without
// reading the connection again, which nothing has reached since, but for
// one real read every QuietPumpMs, which keeps SDL's own timed chores
// (the screen saver held off, a focus change settled) going.
constexpr uint32_t QuietPumpMs = 100;
bool g_connectionQuiet = false;
uint32_t g_pumpedMs = 0;

int PollEvent(SDL_Event& sdl)
{
    const uint32_t nowMs = ClockMs();
    const bool quiet = g_connectionQuiet && nowMs - g_pumpedMs < QuietPumpMs;
    g_connectionQuiet = false;
    if (quiet) return SDL_PeepEvents(&sdl, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0 ? 1 : 0;
    g_pumpedMs = nowMs;
    return SDL_PollEvent(&sdl);
}

}  // namespace

bool NextWindowEvent(WindowEvent& event, int32_t timeoutMs)
{
    SDL_Event sdl;
    int got = 0;
    if (timeoutMs == 0) {
        got = PollEvent(sdl);
    } else if (timeoutMs < 0) {
        got = WaitSdlEvent(sdl);
    } else {
        got = SDL_WaitEventTimeout(&sdl, timeoutMs);
    }
    if (got == 0) {
        // Waiting without a timeout ends only with an event or an error.
        if (timeoutMs < 0) SetWindowError("cannot wait for events");
        return false;
    }
    event = Translate(sdl);
    return true;
}

bool WaitWindowEventUntil(WindowEvent& event, uint32_t dueMs)
{
    // On X11 and Wayland one sleep: until an event comes or dueMs begins.
    const int64_t nowNs = MonotonicNs();
    const int64_t nowMs = nowNs / 1000000;
    const int64_t dueNs = (nowMs + static_cast<int32_t>(dueMs - static_cast<uint32_t>(nowMs))) * 1000000;
    // The caller has just taken every event there was. The queue is read
    // again only when the connection brings something: a wait that ran out
    // with nothing to read needs no look at SDL's queue (and makes the
    // caller's next look a quiet one, above).
    for (;;) {
        const ConnectionWait waited = WaitOnConnection(g_window.sdlWindow, dueNs);
        if (waited == ConnectionWait::Unavailable) break;
        if (waited == ConnectionWait::TimedOut) {
            g_connectionQuiet = true;
            return false;
        }
        SDL_Event sdl;
        if (SDL_PollEvent(&sdl) != 0) {
            event = Translate(sdl);
            return true;
        }
        if (MonotonicNs() >= dueNs) return false;
    }
    for (;;) {
        const int32_t remainingMs = static_cast<int32_t>(dueMs - ClockMs());
        if (remainingMs <= 0) {
            return false;
        }
        SDL_Event sdl;
        if (remainingMs >= 2) {
            // A wait of whole milliseconds ends after its time plus the
            // system's slack; one less ends before dueMs begins.
            if (SDL_WaitEventTimeout(&sdl, remainingMs - 1) != 0) {
                event = Translate(sdl);
                return true;
            }
            continue;
        }
        if (SDL_PollEvent(&sdl) != 0) {
            event = Translate(sdl);
            return true;
        }
        SleepUntilMs(dueMs);
        return false;
    }
}

const char* WindowWarning()
{
    return g_windowWarning.c_str();
}
