// PNG decoding of tile sheets: a whole file decodes, and a file cut short
// or damaged at its end is refused with its reason, as the player reads it.
#include <gtest/gtest.h>

#include <SDL.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/image/image.h"

namespace {

std::vector<unsigned char> Sheet()
{
    std::ifstream in(std::string(TOLVANE_SOURCE_DIR) + "/resources/tile.pdn", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(PngDecode, AFileIsWholeOnlyThroughItsEndChunk)
{
    const std::vector<unsigned char> sheet = Sheet();
    ASSERT_GT(sheet.size(), 1000u);
    struct Case {
        const char* name;
        std::vector<unsigned char> bytes;
        const char* reason;  // null: decodes
    };
    std::vector<unsigned char> badEnd = sheet;
    if (!badEnd.empty()) badEnd[badEnd.size() - 1] ^= 1;
    std::vector<unsigned char> trailing = sheet;
    trailing.insert(trailing.end(), {'x', 'y', 'z'});
    std::vector<unsigned char> badSignature = sheet;
    badSignature[0] ^= 1;
    const Case cases[] = {
        {"whole", sheet, nullptr},
        {"bytes after the end chunk", trailing, nullptr},
        {"cut in the image data", {sheet.begin(), sheet.begin() + 5000}, "the file ends before the image does"},
        {"cut after the image data, no end chunk", {sheet.begin(), sheet.end() - 12},
         "the file ends before the image does"},
        {"end chunk cut short", {sheet.begin(), sheet.end() - 1}, "the file ends before the image does"},
        {"end chunk's CRC wrong", badEnd, "IEND: CRC error"},
        {"no PNG signature", badSignature, "Not a PNG file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        char reason[256] = "";
        SDL_Surface* surface = DecodePng(c.bytes.data(), c.bytes.size(), 4096, reason, sizeof reason);
        if (c.reason == nullptr) {
            ASSERT_NE(surface, nullptr) << reason;
            EXPECT_EQ(surface->w, 640);
            EXPECT_EQ(surface->h, 480);
            SDL_FreeSurface(surface);
        } else {
            EXPECT_EQ(surface, nullptr);
            EXPECT_STREQ(reason, c.reason);
        }
    }
}

TEST(PngDecode, SidesAboveTheLimitAreRefusedBeforeDecoding)
{
    const std::vector<unsigned char> sheet = Sheet();
    char reason[256] = "";
    EXPECT_EQ(DecodePng(sheet.data(), sheet.size(), 639, reason, sizeof reason), nullptr);
    EXPECT_STREQ(reason, "Image width exceeds user limit in IHDR");
}

}  // namespace
