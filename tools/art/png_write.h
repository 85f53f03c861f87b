// PNG encoding (8-bit RGBA, non-interlaced) through libpng with fixed filter and zlib
// settings, so the same image always encodes to the same bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "image.h"

std::vector<std::uint8_t> EncodePng(const Image& image);
// Writes the file whole or not at all; false with the system's reason.
bool WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string& reason);
