// Drawing of the tile sheet and the window icon.
#pragma once

#include "image.h"

constexpr int kTileSize = 64;
constexpr int kSheetColumns = 10;
constexpr int kSheetWidth = 640;
constexpr int kSheetHeight = 480;
constexpr int kTileCodes = 15;

// Sheet row where each look's band starts.
enum class Look { Rest = 0, Marked = 2, Hover = 4 };

// Opening mask of a tile code: 8 up, 4 down, 2 left, 1 right.
constexpr int OpeningMask(int code) { return code + 1; }

// The sheets the game draws from: the 1x sheet, and larger ones for larger pictures.
constexpr int kLargestSheetFactor = 4;

// The sheet at `factor` times its 640 by 480 texels.
Image DrawSheet(int factor);
Image DrawIcon(int size);
