// BMP encoding (24 bits a pixel, rows bottom to top, no compression), the
// form the Windows installer's side picture takes.
#pragma once

#include <cstdint>
#include <vector>

#include "image.h"

// The image's colours; its alpha is left out, so the image is to be opaque.
std::vector<std::uint8_t> EncodeBmp(const Image& image);
