// What the window room's own files share: the handle behind window.h's
// opaque GfxWindow, the X11 aspect hint, fullscreen outside SDL, the stop
// signals, the waits and the clock's sleeping. Only platform/window/ includes it.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <string>
#include <vector>

struct GfxWindow {
    SDL_Window* sdlWindow;
    // How often the window system has asked for the window to be drawn
    // again (exposed, shown, resized): what was on screen is gone each time.
    int64_t exposures;
    // How often its state changed (exposed, shown, resized, maximised,
    // restored, focused or not): on Wayland its own surface is committed
    // again then.
    int64_t stateChanges;
};

// Tells the window manager that the window keeps the shape width:height
// when it is resized, where SDL's window is an X11 one (hints_x11.cpp).
void HintAspect(SDL_Window* window, int width, int height);
// Sets the UTF-8 title of a window that stands, which SDL leaves at the
// first one on X11 (hints_x11.cpp).
void HintTitle(SDL_Window* window, const char* title);

// Moves a window opened at (0, 0) so that its frame's outer top-left
// corner, not its client area's, stands there, where the system puts the
// client area at the point asked (frame_place_win.cpp).
void PlaceFrameAtOrigin(SDL_Window* window);

// Into or out of fullscreen where that is not SDL's window's to do: in
// the browser the whole page asks for the screen, and its layout then
// gives it to the canvas. True when so asked; false where SDL's own
// fullscreen is the way (hints_x11.cpp, hints_none.cpp, hints_web.cpp).
bool ToggleFullscreenOutsideSdl();

// The display's scale for programs that draw at its own resolution, as
// the system sets it for the user: 1.5 at Windows' 150 %; 1 where the
// system has none (video_driver_posix.cpp, video_driver_win.cpp).
double DisplayScale();

// Chooses SDL's video driver before video starts: on a POSIX desktop the
// compositor's own where a Wayland display is set (X11 where it does not
// start), else X11, unless SDL_VIDEODRIVER says otherwise; on Windows SDL's
// own choice (video_driver_posix.cpp, video_driver_win.cpp).
void ChooseVideoDriver();
// Before the window is made: the window flag that spares it OpenGL, where
// SDL would otherwise start it for nothing (SDL's Wayland driver, drawn
// with the software renderer into the game's own buffers): SDL_WINDOW_VULKAN
// once the Vulkan loader's stand-in of the game's own is loaded
// (vulkan_stand_in.c), else 0, and a window without the flag is made as
// ever (video_driver_posix.cpp; 0 on Windows and in the browser).
Uint32 LoadWindowWithoutGl();
// After the window was made with that flag, or failed: the window keeps
// the stand-in loaded as long as it needs it.
void EndWindowWithoutGl();
// One line naming why the video system did not start, from the
// environment that chose it; drivers are the ones SDL was built with.
std::string VideoFailure(const std::vector<std::string>& drivers, const char* sdlError);

// Around the start of SDL's video system, which opens the X input method:
// Xlib is to read no compose table (the sequences of keys that make a
// character), which the game, taking no text, never uses; afterwards the
// environment is as it was. Leaving it again before the restore, or
// restoring it again, changes nothing (compose_posix.cpp, compose_win.cpp).
void LeaveComposeTableUnread();
void RestoreComposeTable();

// Before SDL starts: it is to leave the stop signals (SIGTERM, SIGINT,
// SIGHUP) alone, so that until the window exists they keep the actions they
// had and end a start-up that hangs. On POSIX systems a file-size limit
// fails a write instead of ending the game (SIGXFSZ is ignored).
void LeaveStopSignalsAlone();
// Once the window exists, on the main thread: a stop signal is noted for
// StopSignalled() and pushes a quit event that breaks the main thread's
// wait for events. False when that cannot be set up; the signals then keep
// their actions.
bool TakeStopSignals();
// When the window closes: the actions the signals had before.
void ReleaseStopSignals();

// The name the window system knows the game by: its app id on Wayland and
// WM_CLASS on X11, the desktop entry's name.
constexpr const char* GameAppId = "org.tolvane.Tolvane";
// Hands GameAppId to SDL's video drivers, unless the user named another,
// before the video system starts (app_id_posix.cpp).
void NameGameForWindowSystem();

// The whole scale the X11 desktop draws at: DesktopScale of GDK_SCALE and
// the X server's resources where the window goes to an X server, else 1
// (desktop_x11.cpp, desktop_none.cpp).
int32_t X11DesktopScale();
// Offers the window manager every icon size at once, where SDL's window is
// an X11 one: SDL hands it only one.
void OfferIconsX11(SDL_Window* window, SDL_Surface* const* icons, int32_t count);

// What a sleep on the window system's connection ended with.
enum class ConnectionWait : int32_t {
    Unavailable,  // the window is no X11 one: nothing was waited for
    Ready,        // events are waiting to be read, or a signal came
    TimedOut,     // the clock reached the time, with nothing to read
};

// Sleeps until the X server's connection of the window has something to
// read, a signal comes or the monotonic clock reads untilNs; at once when
// events read from the connection before are waiting in Xlib's queue
// (wait_x11.cpp, wait_none.cpp).
ConnectionWait WaitOnConnection(SDL_Window* window, int64_t untilNs);
// The same on a Wayland window's connection, where SDL's window may be one
// on an X11 desktop (wait_wayland.cpp); Unavailable for another.
ConnectionWait WaitOnWaylandConnection(SDL_Window* window, int64_t untilNs);

// Sleeps until fd has something to read, a signal comes or the monotonic
// clock reads untilNs (connection_sleep.cpp): more than 0 when there is
// something to read, 0 when the clock got there first (at once when it is
// already past), less than 0 after a signal.
int SleepOnConnection(int fd, int64_t untilNs);

// Waits with no timeout for SDL's next event and takes it: SDL's own wait,
// or in the browser the page asleep until one of its events comes
// (wait_web.cpp). 0 on failure.
int WaitSdlEvent(SDL_Event& sdl);

// The system's monotonic clock in nanoseconds.
int64_t MonotonicNs();
// Sleeps until the clock's millisecond dueMs begins.
void SleepUntilMs(uint32_t dueMs);

// The window's own picture buffer (window.h's OpenWindowPixels and the
// rest) on each window system of a POSIX desktop, as SDL's window is an X11
// or a Wayland one (present_x11.cpp, present_wayland.cpp).
struct WindowPixels;
struct GfxRect;
// width by height: the window's size in pixels.
bool OpenX11Pixels(SDL_Window* window, int32_t width, int32_t height, WindowPixels& pixels);
void PutX11Pixels(const GfxRect* rects, int32_t count);
void WaitX11Pixels();
void CloseX11Pixels();
bool OpenWaylandPixels(GfxWindow* window, int32_t width, int32_t height, WindowPixels& pixels);
void PutWaylandPixels(const GfxRect* rects, int32_t count);
void CloseWaylandPixels();
