// The Windows installer's side picture on its welcome and finish pages.
#pragma once

#include "image.h"

// The size the installer's pages show it at, in pixels at 100 %.
constexpr int kInstallerPictureWidth = 164;
constexpr int kInstallerPictureHeight = 314;

// The game's icon on a blue that darkens downwards, opaque.
Image DrawInstallerPicture();
