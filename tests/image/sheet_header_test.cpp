// Tile sheets whose headers claim pictures far larger than any sheet, in
// each format the game reads and in one it does not: each is refused with
// one line naming the size, before a decoder allocates for it. Run through
// tolvane-sim in a child, whose peak memory shows what the refusal cost.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/image/image.h"
#include "tests/support/child_process.h"

namespace {

using Bytes = std::vector<unsigned char>;

void PutLittle16(Bytes& bytes, int64_t value)
{
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
}

void PutLittle32(Bytes& bytes, int64_t value)
{
    PutLittle16(bytes, value & 0xFFFF);
    PutLittle16(bytes, (value >> 16) & 0xFFFF);
}

void PutBig16(Bytes& bytes, int64_t value)
{
    bytes.push_back(static_cast<unsigned char>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<unsigned char>(value & 0xFF));
}

// A real 16 by 16 JPEG from SDL_image with its frame header's size
// changed: what follows runs out long before such a picture would.
Bytes Jpeg(int64_t width, int64_t height)
{
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(image, nullptr, 0xFFC04020u);
    Bytes bytes(65536);
    SDL_RWops* stream = SDL_RWFromMem(bytes.data(), static_cast<int>(bytes.size()));
    const bool saved = IMG_SaveJPG_RW(image, stream, 0, 90) == 0;
    bytes.resize(saved ? static_cast<size_t>(SDL_RWtell(stream)) : 0);
    SDL_RWclose(stream);
    SDL_FreeSurface(image);
    for (size_t at = 2; at + 9 < bytes.size(); ++at) {
        if (bytes[at] == 0xFF && bytes[at + 1] == 0xC0) {
            Bytes side;
            PutBig16(side, height);
            PutBig16(side, width);
            std::memcpy(&bytes[at + 5], side.data(), 4);
            return bytes;
        }
    }
    ADD_FAILURE() << "no JPEG frame header to change";
    return bytes;
}

// The file header and an info header of 40 bytes (or the old core header
// of 12), 24 bits a pixel, and no pixels.
Bytes Bmp(int64_t width, int64_t height, bool coreHeader = false)
{
    Bytes bytes{'B', 'M'};
    PutLittle32(bytes, 70);
    PutLittle32(bytes, 0);
    PutLittle32(bytes, coreHeader ? 26 : 54);
    if (coreHeader) {
        PutLittle32(bytes, 12);
        PutLittle16(bytes, width);
        PutLittle16(bytes, height);
        PutLittle16(bytes, 1);
        PutLittle16(bytes, 24);
    } else {
        PutLittle32(bytes, 40);
        PutLittle32(bytes, width);
        PutLittle32(bytes, height);
        PutLittle16(bytes, 1);
        PutLittle16(bytes, 24);
        for (int32_t i = 0; i < 6; ++i) PutLittle32(bytes, 0);
    }
    bytes.resize(70, 0);
    return bytes;
}

// A screen and one frame of their own sizes, the frame's data a single
// clear code; a comment block before the frame.
Bytes Gif(int64_t screenWidth, int64_t screenHeight, int64_t frameWidth, int64_t frameHeight)
{
    Bytes bytes{'G', 'I', 'F', '8', '9', 'a'};
    PutLittle16(bytes, screenWidth);
    PutLittle16(bytes, screenHeight);
    bytes.insert(bytes.end(), {0x80, 0, 0});  // a global table of two colours
    bytes.insert(bytes.end(), {0, 0, 0, 255, 255, 255});
    bytes.insert(bytes.end(), {'!', 0xFE, 3, 'h', 'i', '!', 0});
    bytes.push_back(',');
    PutLittle16(bytes, 0);
    PutLittle16(bytes, 0);
    PutLittle16(bytes, frameWidth);
    PutLittle16(bytes, frameHeight);
    bytes.push_back(0);
    bytes.insert(bytes.end(), {2, 2, 0x44, 0x01, 0, ';'});
    return bytes;
}

// The signature and an image header chunk, the rest cut off.
Bytes Png(int64_t width, int64_t height)
{
    Bytes bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    PutBig16(bytes, width >> 16);
    PutBig16(bytes, width);
    PutBig16(bytes, height >> 16);
    PutBig16(bytes, height);
    bytes.insert(bytes.end(), {8, 6, 0, 0, 0, 0, 0, 0, 0});
    return bytes;
}

Bytes Text(const char* text)
{
    return Bytes(text, text + std::strlen(text));
}

std::string TooLarge(int64_t width, int64_t height)
{
    return "the image is " + std::to_string(width) + " by " + std::to_string(height) +
           " pixels, larger than the 4096 by 4096 a tile sheet may be";
}

#if defined(__SANITIZE_ADDRESS__)
constexpr bool AddressSanitizer = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool AddressSanitizer = true;
#else
constexpr bool AddressSanitizer = false;
#endif
#else
constexpr bool AddressSanitizer = false;
#endif

}  // namespace

TEST(SheetHeaders, HugeClaimsAreRefusedBeforeDecodingInEveryFormat)
{
    ASSERT_EQ(SDL_Init(0), 0);
    struct Case {
        const char* what;
        Bytes bytes;
        std::string reason;
    } cases[] = {
        {"JPEG 10000 by 10000", Jpeg(10000, 10000), TooLarge(10000, 10000)},
        {"JPEG one pixel too wide", Jpeg(4097, 16), TooLarge(4097, 16)},
        {"BMP 30000 by 30000", Bmp(30000, 30000), TooLarge(30000, 30000)},
        {"BMP stored top down, 30000 rows", Bmp(640, -30000), TooLarge(640, 30000)},
        {"BMP with the old core header", Bmp(20000, 20000, true), TooLarge(20000, 20000)},
        {"GIF 65535 by 65535", Gif(65535, 65535, 65535, 65535), TooLarge(65535, 65535)},
        {"GIF frame larger than its screen", Gif(640, 480, 640, 20000), TooLarge(640, 20000)},
        {"PNG 100000 by 100000", Png(100000, 100000), TooLarge(100000, 100000)},
        // A format the game does not read: its header is not checked, so
        // it is not decoded either.
        {"PNM 30000 by 30000", Text("P6\n30000 30000\n255\n"),
         "not an image in a format the game reads (PNG, JPEG, BMP or GIF)"},
    };
    char pattern[] = "/tmp/tolvane-sheets-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::string parent = pattern;
    const std::string folder = parent + "/work";
    ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
    std::ofstream(folder + "/script.txt") << "tick\n";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(folder + "/tile.pdn", std::ios::binary)
            .write(reinterpret_cast<const char*>(c.bytes.data()), static_cast<std::streamsize>(c.bytes.size()));
        ChildOptions options;
        options.folder = folder;
        // Should a check fail, the decoder finds its memory cut short
        // instead of taking the machine's (the sanitizers reserve far more
        // address space than they use, so they cannot run under a limit).
        options.addressLimit = AddressSanitizer ? 0 : rlim_t{4} << 30;
        const ChildRun run = RunChild({TOLVANE_SIM, "script.txt"}, options);
        EXPECT_EQ(run.status, 1);
        EXPECT_EQ(run.err, "tolvane-sim: cannot load tile sheet '" + folder + "/tile.pdn': " + c.reason + "\n");
        EXPECT_LT(run.maxRssKb, 100 * 1024) << "peak memory in KB";
    }
    const std::string command = "rm -rf '" + parent + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    SDL_Quit();
}

// What the header walks must find where decoders find it, with a case
// each of the structures a quick look would misread.
TEST(SheetHeaders, SizesAreReadWhereTheDecodersReadThem)
{
    Bytes jpegAfterGarbage = Jpeg(5000, 6000);
    // Bytes between segments, a stuffed zero and a run of fill bytes after
    // the first segment, which libjpeg passes over.
    const size_t afterFirst = 4 + (static_cast<size_t>(jpegAfterGarbage[4]) << 8 | jpegAfterGarbage[5]);
    jpegAfterGarbage.insert(jpegAfterGarbage.begin() + static_cast<ptrdiff_t>(afterFirst),
                            {0x12, 0x34, 0xFF, 0x00, 0xFF, 0xFF});
    Bytes jpegNoFrame{0xFF, 0xD8, 0xFF, 0xE0, 0, 4, 0, 0, 0xFF, 0xDA, 0, 2, 0xFF, 0xD9};
    // A segment whose contents look like a frame header is passed whole.
    Bytes jpegHiddenFrame{0xFF, 0xD8, 0xFF, 0xE1, 0, 11, 0xFF, 0xC0, 0, 11, 8, 0x7F, 0xFF, 0x7F, 0xFF};
    Bytes jpegTrailing = Jpeg(64, 48);
    jpegHiddenFrame.insert(jpegHiddenFrame.end(), jpegTrailing.begin() + 2, jpegTrailing.end());
    Bytes gifBogusBytes = Gif(64, 48, 64, 48);
    // SDL_image passes over bytes that start no block; a second frame
    // after them counts too.
    gifBogusBytes.pop_back();
    const Bytes second = Gif(1, 1, 9000, 30);
    gifBogusBytes.insert(gifBogusBytes.end(), {0x00, 0x42});
    gifBogusBytes.insert(gifBogusBytes.end(), second.begin() + 26, second.end());
    Bytes gifNoFrame = Gif(64, 48, 64, 48);
    gifNoFrame.resize(19);
    gifNoFrame.push_back(';');

    struct Case {
        const char* what;
        Bytes bytes;
        ImageFormat format;
        bool told;
        int64_t width, height;
    } cases[] = {
        {"JPEG after garbage and fill bytes", jpegAfterGarbage, ImageFormat::Jpeg, true, 5000, 6000},
        {"JPEG with image data before any frame header", jpegNoFrame, ImageFormat::Jpeg, false, 0, 0},
        {"JPEG with a frame header inside a segment", jpegHiddenFrame, ImageFormat::Jpeg, true, 64, 48},
        {"JPEG cut off inside its first segment", Bytes{0xFF, 0xD8, 0xFF, 0xE0, 0, 16, 'J'},
         ImageFormat::Jpeg, false, 0, 0},
        {"BMP of the smallest size", Bmp(1, 1), ImageFormat::Bmp, true, 1, 1},
        {"BMP with an info header of no known kind", [] {
             Bytes bytes = Bmp(64, 48);
             bytes[14] = 20;
             return bytes;
         }(), ImageFormat::Bmp, false, 0, 0},
        {"BMP with a negative width", Bmp(-9000, 48), ImageFormat::Bmp, true, 9000, 48},
        {"GIF with bytes that start no block, then a larger frame", gifBogusBytes, ImageFormat::Gif, true,
         9000, 48},
        {"GIF without a frame", gifNoFrame, ImageFormat::Gif, false, 0, 0},
        {"PNG", Png(640, 480), ImageFormat::Png, true, 640, 480},
        {"text", Text("GIF8 is not a signature"), ImageFormat::Unknown, false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ImageFormat format = ImageFormatOf(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(format, c.format);
        int64_t width = -1, height = -1;
        const char* reason = "";
        EXPECT_EQ(ImageHeaderSize(format, c.bytes.data(), c.bytes.size(), width, height, reason), c.told)
            << reason;
        if (c.told) {
            EXPECT_EQ(width, c.width);
            EXPECT_EQ(height, c.height);
        }
    }
}
