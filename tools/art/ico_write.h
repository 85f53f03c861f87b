// Windows icon files: several PNG images of square icons in one .ico.
#pragma once

#include <cstdint>
#include <vector>

struct IcoImage {
    int size;                         // width and height in pixels, 1 to 256
    std::vector<std::uint8_t> png;    // the image, PNG-encoded
};

// An .ico file holding the images in the order given, each stored as the PNG
// it is (Windows reads PNG entries of any size since Vista).
std::vector<std::uint8_t> EncodeIco(const std::vector<IcoImage>& images);
