// The web build's faces: the subsets tools/web-fonts.sh cuts from
// NanumGothic must draw every character the game's text can hold, and
// draw it exactly as the whole faces do through SDL_ttf, at the sizes the
// HUD, the menus and the boxes take at the picture's scales, with either
// hinting the game sets (light hinting is FreeType's auto-hinter, which
// measures a face on reference glyphs a careless subset leaves out).
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

const char* const WholeFaces = "/usr/share/fonts/truetype/nanum";

std::string Output(const std::string& command)
{
    std::string text;
    std::FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr) return text;
    char buffer[4096];
    size_t got = 0;
    while ((got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) text.append(buffer, got);
    if (pclose(pipe) != 0) text.clear();
    return text;
}

// The code points of a UTF-8 text.
std::vector<uint32_t> CodePoints(const std::string& text)
{
    std::vector<uint32_t> points;
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const int length = c < 0x80 ? 1 : c < 0xE0 ? 2 : c < 0xF0 ? 3 : 4;
        uint32_t point = length == 1 ? c : c & (0x7F >> length);
        for (int k = 1; k < length && i + k < text.size(); ++k) point = point << 6 | (text[i + k] & 0x3F);
        points.push_back(point);
        i += length;
    }
    return points;
}

// The pixels of a text drawn white on nothing, or empty when it cannot be.
std::vector<uint32_t> Draw(TTF_Font* font, const std::string& text, int& width, int& height)
{
    const SDL_Color white{255, 255, 255, 255};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, text.c_str(), white);
    std::vector<uint32_t> pixels;
    width = height = 0;
    if (surface == nullptr) return pixels;
    width = surface->w;
    height = surface->h;
    for (int y = 0; y < surface->h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const char*>(surface->pixels) + y * surface->pitch);
        pixels.insert(pixels.end(), row, row + surface->w);
    }
    SDL_FreeSurface(surface);
    return pixels;
}

class WebFonts : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        folder = fs::path(testing::TempDir()) / ("tolvane-web-fonts-" + std::to_string(getpid()));
        made = Output("'" TOLVANE_SOURCE_DIR "/tools/web-fonts.sh' '" + folder.string() + "' 2>&1");
        text = Output("/usr/bin/python3 '" TOLVANE_SOURCE_DIR "/tools/game-text.py' '" TOLVANE_SOURCE_DIR "'");
        if (!text.empty() && text.back() == '\n') text.pop_back();
        TTF_Init();
    }
    static void TearDownTestSuite()
    {
        TTF_Quit();
        fs::remove_all(folder);
    }

    static inline fs::path folder;
    static inline std::string made;
    static inline std::string text;
};

TEST_F(WebFonts, SubsetsDrawTheGamesTextAsTheWholeFaces)
{
    ASSERT_NE(made.find("web-fonts: wrote"), std::string::npos) << made;
    ASSERT_GT(text.size(), 95u) << "tools/game-text.py printed no text";
    // Lines as the game shows them, besides every character at once.
    const std::vector<std::string> lines = {
        text,
        "SCORE [10]              Frame Rate 60.0",
        "\xED\x9D\xAC\xEB\xA7\x9D\xEC\x9D\x98 \xEC\x84\xB8\xEA\xB3\x84 Tolvane (V 0.1)",
        "Swap tiles, link the pipes.",
        "File  Help  New Game  F2  Restart  Ctrl+R  Exit  Ctrl+Q",
    };
    for (const char* name : {"NanumGothic", "NanumGothicBold"}) {
        const std::string whole = std::string(WholeFaces) + "/" + name + ".ttf";
        const std::string cut = (folder / (std::string(name) + ".ttf")).string();
        ASSERT_TRUE(fs::exists(whole)) << whole;
        ASSERT_TRUE(fs::exists(cut)) << cut;
        EXPECT_LT(fs::file_size(cut), fs::file_size(whole) / 20) << cut << " is hardly smaller than " << whole;
        // 12 pixels at the picture's scales, 1 to 4 and between; each font
        // opened for one hinting, as the game opens its own (a face drawn
        // with one hinting and then another draws otherwise than fresh).
        for (int pixels = 8; pixels <= 48; ++pixels) {
            for (int hinting : {TTF_HINTING_NORMAL, TTF_HINTING_LIGHT}) {
                TTF_Font* a = TTF_OpenFont(whole.c_str(), pixels);
                TTF_Font* b = TTF_OpenFont(cut.c_str(), pixels);
                ASSERT_NE(a, nullptr) << TTF_GetError();
                ASSERT_NE(b, nullptr) << TTF_GetError();
                TTF_SetFontHinting(a, hinting);
                TTF_SetFontHinting(b, hinting);
                if (pixels == 12 && hinting == TTF_HINTING_NORMAL) {
                    for (uint32_t point : CodePoints(text)) {
                        EXPECT_TRUE(TTF_GlyphIsProvided32(b, point)) << name << " lacks U+" << std::hex << point;
                    }
                }
                for (const std::string& line : lines) {
                    int aw = 0, ah = 0, bw = 0, bh = 0;
                    const std::vector<uint32_t> fromWhole = Draw(a, line, aw, ah);
                    const std::vector<uint32_t> fromCut = Draw(b, line, bw, bh);
                    ASSERT_FALSE(fromWhole.empty()) << TTF_GetError();
                    EXPECT_TRUE(aw == bw && ah == bh && fromWhole == fromCut)
                        << name << " at " << pixels << " px, hinting " << hinting << ": \"" << line
                        << "\" is drawn otherwise from the subset";
                }
                TTF_CloseFont(a);
                TTF_CloseFont(b);
            }
        }
    }
}

}  // namespace
