// Image files: the formats a tile sheet may be in, told apart by content,
// the size each one states in its header, read without decoding anything
// (a file that claims a huge picture is refused before a decoder allocates
// memory for it), the decoding of a PNG, and icon files read with both. No SDL header is needed here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;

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

// Decoding a PNG: a surface in ARGB8888, or null with the reason in
// reason. Sides above maxSide are refused.
SDL_Surface* DecodePng(const unsigned char* bytes, size_t size, int32_t maxSide, char* reason,
                       size_t reasonSize);

// The largest side an icon file may state.
constexpr int64_t MaxIconSide = 1024;
// An icon file: only a regular file, opened without waiting on it (a pipe
// is refused, not waited for), a PNG whose header states a size of at
// most MaxIconSide each way, decoded only then. Null when there is none
// at the path (why empty) or it is refused (why says why, in a phrase).
SDL_Surface* ReadIconFile(const char* path, std::string& why);
