// The page's side of the browser's window room (page_web.js): sleeping
// until a page event or a time, putting the picture's rectangles on the
// canvas, and the page's fullscreen. Only the window room's *_web.cpp
// files include it.
#pragma once

#include <cstdint>

extern "C" {
// Hands the page back to the browser until the clock (milliseconds since
// the navigation) reads untilMs, or, when wakeOnEvents, until a page
// event has reached SDL's queue, whichever comes first; untilMs < 0 waits
// for an event alone. 1 when an event ended it, 0 when the time did.
int tolvane_page_sleep(double untilMs, int wakeOnEvents);
// Puts count rectangles (left, top, right, bottom, in that order, four
// int32 each) of the pixels (32 bits, red in bits 16 to 23, width by
// height, pitch bytes a row) on the canvas, at the same places.
void tolvane_page_put(const void* pixels, int32_t width, int32_t height, int32_t pitch, const int32_t* rects,
                      int32_t count);
// Into the browser's fullscreen with the whole page, or out of it.
void tolvane_page_toggle_fullscreen();
}

// tolvane_page_sleep, as a bool.
inline bool PageSleep(double untilMs, bool wakeOnEvents)
{
    return tolvane_page_sleep(untilMs, wakeOnEvents ? 1 : 0) != 0;
}
