// The image formats a tile sheet may be in, told apart by content, and the
// size each one states in its header, read without decoding anything: a
// file that claims a huge picture is refused before a decoder allocates
// memory for it. No SDL type shows here.
#pragma once

#include <cstddef>
#include <cstdint>

enum class ImageFormat { Unknown, Png, Jpeg, Bmp, Gif };

ImageFormat ImageFormatOf(const unsigned char* bytes, size_t size);
// "PNG", "JPEG", "BMP", "GIF"; "" for Unknown.
const char* ImageFormatName(ImageFormat format);

// The largest width and height that the header of an image in format
// states, read the way the format's decoder reads it: for a GIF, the
// largest of its screen and of every frame in it. False, with reason set
// to a short phrase, when the header is too damaged to tell.
bool ImageHeaderSize(ImageFormat format, const unsigned char* bytes, size_t size, int64_t& width,
                     int64_t& height, const char*& reason);
