// The whole scale an X11 desktop draws everything at, told from text: no
// X11 or SDL here. desktop_x11.cpp hands it what the X server says.
#pragma once

#include <cstdint>

// GDK_SCALE when it is a whole number from 1 to 16; else Xft.dpi from the
// X resources' text over 96 (192 is 2, a scale between two whole ones is
// the lower one); else 1. Either may be null.
int32_t DesktopScale(const char* gdkScale, const char* resources);
