// Icon files read as carefully as the tile sheets: only a regular file,
// opened without waiting on it, a PNG whose header states a size an icon
// may have, decoded only then.
#include <SDL.h>

#include <cerrno>
#include <cstring>
#include <vector>

#include "platform/files/files.h"
#include "platform/image/image.h"

namespace {

// No icon file of ours is near this; a larger one is no icon.
constexpr int64_t MaxIconBytes = 1024 * 1024;

}  // namespace

SDL_Surface* ReadIconFile(const char* path, std::string& why)
{
    why.clear();
    std::vector<unsigned char> bytes;
    const FileRead read = ReadWholeFile(path, MaxIconBytes, bytes);
    switch (read.status) {
    case FileReadStatus::Missing:
        return nullptr;
    case FileReadStatus::Failed:
        why = std::strerror(read.error);
        return nullptr;
    case FileReadStatus::NotRegular:
        why = read.directory ? "a folder, not a file" : "not a regular file";
        return nullptr;
    case FileReadStatus::TooLarge:
        why = "larger than any icon file";
        return nullptr;
    case FileReadStatus::Read:
    case FileReadStatus::Shrank:
        break;
    }
    if (ImageFormatOf(bytes.data(), bytes.size()) != ImageFormat::Png) {
        why = "not a PNG image";
        return nullptr;
    }
    int64_t width = 0;
    int64_t height = 0;
    const char* damage = "";
    if (!ImageHeaderSize(ImageFormat::Png, bytes.data(), bytes.size(), width, height, damage)) {
        why = std::string("a damaged PNG (") + damage + ")";
        return nullptr;
    }
    if (width < 1 || height < 1 || width > MaxIconSide || height > MaxIconSide) {
        why = "the image is " + std::to_string(width) + " by " + std::to_string(height) +
              " pixels, not an icon's size (at most " + std::to_string(MaxIconSide) + " by " +
              std::to_string(MaxIconSide) + ")";
        return nullptr;
    }
    char reason[256] = "";
    SDL_Surface* icon = DecodePng(bytes.data(), bytes.size(), MaxIconSide, reason, sizeof reason);
    if (icon == nullptr) why = std::string("a damaged PNG (") + reason + ")";
    return icon;
}
