// The SDL back end offscreen, on pixels: the clear, a cell's square at each
// scale, regions off the texture, the colour key and real alpha, call order,
// the HUD text, skipped presents, and the tile-sheet loader's refusals. The
// sheet is a small synthetic one written as a PNG named tile.pdn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "board/board.h"
#include "platform/gfx/gfx_sdl.h"
#include "platform/graphics.h"
#include "render/draw_cell.h"
#include "render/graphics_objects.h"

namespace {

constexpr uint32_t ClearColour = 0xFF5987B2u;
constexpr uint32_t Red = 0xFFFF0000u;
constexpr uint32_t Green = 0xFF00FF00u;
constexpr uint32_t Blue = 0xFF0000FFu;
constexpr uint32_t Yellow = 0xFFFFFF00u;
constexpr uint32_t OpaqueBlack = 0xFF000000u;
constexpr uint32_t NearBlack = 0xFF010101u;
constexpr uint32_t White = 0xFFFFFFFFu;

void RemoveAll(const std::string& path)
{
    const int status = std::system(("rm -rf '" + path + "'").c_str());
    ASSERT_EQ(status, 0) << path;
}

// A fresh directory for the running test.
std::string TestDir()
{
    // The process id too: two builds' suites may run at once on one machine.
    const std::string dir = ::testing::TempDir() + "gfx-" +
                            ::testing::UnitTest::GetInstance()->current_test_info()->name() + "-" +
                            std::to_string(getpid());
    RemoveAll(dir);
    mkdir(dir.c_str(), 0755);
    // As the loader names it in its messages.
    char resolved[4096];
    return realpath(dir.c_str(), resolved) != nullptr ? resolved : dir;
}

void Fill(SDL_Surface* s, int32_t x, int32_t y, int32_t w, int32_t h, uint32_t argb)
{
    SDL_Rect r{x, y, w, h};
    SDL_FillRect(s, &r, argb);
}

// The test sheet, at width by height (coordinates below are for 640 by
// 480): cell 0 has four opaque quadrants, red, green over blue, yellow, so
// a turn shows; cell 1 is opaque black over white over near-black; cell 2
// is white at half alpha; everything else is opaque black, as around the
// game's tiles.
SDL_Surface* MakeSheet(int32_t width, int32_t height)
{
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    const int32_t cell = width / 10;
    const int32_t half = cell / 2;
    const int32_t eighth = cell / 8;
    Fill(s, 0, 0, width, height, OpaqueBlack);
    Fill(s, 0, 0, half, half, Red);
    Fill(s, half, 0, half, half, Green);
    Fill(s, 0, half, half, half, Blue);
    Fill(s, half, half, half, half, Yellow);
    Fill(s, cell, half, cell, 3 * eighth, White);
    Fill(s, cell, cell - eighth, cell, eighth, NearBlack);
    Fill(s, 2 * cell, 0, cell, cell, 0x80FFFFFFu);
    return s;
}

void WriteSheetPng(const std::string& path, int32_t width = 640, int32_t height = 480)
{
    SDL_Surface* s = MakeSheet(width, height);
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(s);
}

std::vector<char> ReadBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteBytes(const std::string& path, const char* data, size_t size)
{
    std::ofstream(path, std::ios::binary).write(data, static_cast<std::streamsize>(size));
}

int32_t Channel(uint32_t argb, int32_t shift)
{
    return static_cast<int32_t>((argb >> shift) & 0xFF);
}

bool Near(uint32_t a, uint32_t b, int32_t tolerance)
{
    for (int32_t shift : {0, 8, 16, 24}) {
        if (std::abs(Channel(a, shift) - Channel(b, shift)) > tolerance) return false;
    }
    return true;
}

struct Box {
    int32_t left, top, right, bottom;  // right and bottom exclusive
};

// The game's objects offscreen, as InitD3D makes them, with the test sheet
// loaded from tile.pdn in the test's own working directory.
class Offscreen : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = TestDir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        WriteSheetPng(dir_ + "/tile.pdn");
        g_d3d = GfxCreateSystem();
        ASSERT_NE(g_d3d, nullptr) << GfxLastError();
        g_device = GfxCreateDevice(g_d3d, nullptr);
        ASSERT_NE(g_device, nullptr) << GfxLastError();
        g_tileSheet = GfxLoadTexture(g_device, "tile.pdn", 640, 480, OpaqueBlack);
        ASSERT_NE(g_tileSheet, nullptr) << GfxLastError();
        g_font = GfxCreateFont(g_device, 12, 700, "돋음");
        ASSERT_NE(g_font, nullptr) << GfxLastError();
        g_sprite = GfxCreateSprite(g_device);
        ASSERT_NE(g_sprite, nullptr) << GfxLastError();
    }

    void TearDown() override { Cleanup(); }

    // One frame as the frame pass makes it, with draws in the sprite batch.
    void Frame(const std::function<void()>& draws)
    {
        GfxClear(g_device, ClearColour);
        GfxBeginScene(g_device);
        GfxBeginSprites(g_sprite);
        draws();
        GfxEndSprites(g_sprite);
        GfxEndScene(g_device);
        GfxPresent(g_device);
        ReadFrame();
    }

    void ReadFrame()
    {
        pixels_.assign(640 * 460, 0);
        ASSERT_EQ(SDL_RenderReadPixels(GfxSdlRenderer(g_device), nullptr, SDL_PIXELFORMAT_ARGB8888,
                                       pixels_.data(), 640 * 4),
                  0);
    }

    uint32_t At(int32_t x, int32_t y) const { return pixels_[static_cast<size_t>(y) * 640 + x]; }

    // How many pixels in the box differ from the clear colour.
    int32_t Painted(const Box& box) const
    {
        int32_t count = 0;
        for (int32_t y = box.top; y < box.bottom; ++y) {
            for (int32_t x = box.left; x < box.right; ++x) count += At(x, y) != ClearColour;
        }
        return count;
    }

    // The box is painted all over and the one-pixel ring around it is not.
    void ExpectCovers(const Box& box) const
    {
        EXPECT_EQ(Painted(box), (box.right - box.left) * (box.bottom - box.top));
        EXPECT_EQ(Painted(Box{box.left - 1, box.top - 1, box.right + 1, box.top}), 0) << "above";
        EXPECT_EQ(Painted(Box{box.left - 1, box.bottom, box.right + 1, box.bottom + 1}), 0) << "below";
        EXPECT_EQ(Painted(Box{box.left - 1, box.top, box.left, box.bottom}), 0) << "left";
        EXPECT_EQ(Painted(Box{box.right, box.top, box.right + 1, box.bottom}), 0) << "right";
    }

    std::string dir_;
    std::vector<uint32_t> pixels_;
};

TEST_F(Offscreen, ClearColourWhereNothingIsDrawn)
{
    Frame([] {});
    EXPECT_EQ(Painted(Box{0, 0, 640, 460}), 0);
    EXPECT_EQ(At(0, 0), ClearColour);
}

TEST_F(Offscreen, ScaleOneCoversExactlyTheCellSquareTexelForTexel)
{
    Frame([] { DrawCell(g_tileSheet, 32, 48, 1.0f, 0, 0, 64, 64); });
    ExpectCovers(Box{32, 48, 96, 112});
    EXPECT_EQ(At(32, 48), Red);
    EXPECT_EQ(At(63, 79), Red);
    EXPECT_EQ(At(64, 48), Green);
    EXPECT_EQ(At(32, 80), Blue);
    EXPECT_EQ(At(95, 111), Yellow);
}

TEST_F(Offscreen, ScaledSquaresAreCentredOnTheCellAndNegativeTurnsThem)
{
    // The cell's centre is (64, 80); a side of 64 |s|, corners rounded.
    struct Case {
        float scale;
        Box box;
        bool turned;
    } cases[] = {
        {2.0f, {0, 16, 128, 144}, false},
        {0.1f, {61, 77, 67, 83}, false},
        {-0.4f, {51, 67, 77, 93}, true},
        {1.3f, {22, 38, 106, 122}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scale);
        Frame([&] { DrawCell(g_tileSheet, 32, 48, c.scale, 0, 0, 64, 64); });
        ExpectCovers(c.box);
        if (c.box.right - c.box.left < 20) continue;
        const int32_t x1 = c.box.left + (c.box.right - c.box.left) / 4;
        const int32_t x3 = c.box.right - 1 - (c.box.right - c.box.left) / 4;
        const int32_t y1 = c.box.top + (c.box.bottom - c.box.top) / 4;
        const int32_t y3 = c.box.bottom - 1 - (c.box.bottom - c.box.top) / 4;
        EXPECT_PRED3(Near, At(x1, y1), c.turned ? Yellow : Red, 8);
        EXPECT_PRED3(Near, At(x3, y1), c.turned ? Blue : Green, 8);
        EXPECT_PRED3(Near, At(x1, y3), c.turned ? Green : Blue, 8);
        EXPECT_PRED3(Near, At(x3, y3), c.turned ? Red : Yellow, 8);
    }
}

TEST_F(Offscreen, ScaleZeroDrawsNothing)
{
    Frame([] { DrawCell(g_tileSheet, 32, 48, 0.0f, 0, 0, 64, 64); });
    EXPECT_EQ(Painted(Box{0, 0, 640, 460}), 0);
}

TEST_F(Offscreen, RegionsOffTheSheetDrawOnlyWhatLiesOnIt)
{
    struct Case {
        const char* what;
        int32_t left, top;
        Box painted;  // empty when nothing is drawn
    } cases[] = {
        // An empty cell's region, one cell left of the sheet.
        {"empty cell", -64, 0, {0, 0, 0, 0}},
        {"below the sheet", 0, 480, {0, 0, 0, 0}},
        // Half off the left edge: the sheet's first 32 texel columns land
        // where they would have landed, the rest stays clear.
        {"half off the left", -32, 0, {64, 48, 96, 112}},
        {"half off the top", 0, -32, {32, 80, 96, 112}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Frame([&] { DrawCell(g_tileSheet, 32, 48, 1.0f, c.left, c.top, 64, 64); });
        const int32_t area = (c.painted.right - c.painted.left) * (c.painted.bottom - c.painted.top);
        EXPECT_EQ(Painted(Box{0, 0, 640, 460}), area);
        if (area > 0) {
            ExpectCovers(c.painted);
            EXPECT_EQ(At(c.painted.left, c.painted.top), Red);
        }
    }
    // A half turn of a region half off the sheet still keeps to it.
    Frame([] { DrawCell(g_tileSheet, 32, 48, -1.0f, -32, 0, 64, 64); });
    ExpectCovers(Box{32, 48, 64, 112});
    EXPECT_EQ(At(63, 111), Red);
}

TEST_F(Offscreen, OpaqueBlackIsTransparentAndRealAlphaBlends)
{
    Frame([] {
        DrawCell(g_tileSheet, 32, 48, 1.0f, 64, 0, 64, 64);
        DrawCell(g_tileSheet, 160, 48, 1.0f, 128, 0, 64, 64);
    });
    // Exactly opaque black shows the clear colour; one step off black stays.
    EXPECT_EQ(Painted(Box{32, 48, 96, 80}), 0);
    ExpectCovers(Box{32, 80, 96, 112});
    EXPECT_EQ(At(40, 90), White);
    EXPECT_EQ(At(40, 108), NearBlack);
    // White at alpha 128 over the clear colour, halfway.
    const uint32_t half = 0xFF000000u | ((0x59 + (255 - 0x59) * 128 / 255) << 16) |
                          ((0x87 + (255 - 0x87) * 128 / 255) << 8) | (0xB2 + (255 - 0xB2) * 128 / 255);
    EXPECT_PRED3(Near, At(170, 60), half, 2);

    // Enlarged and filtered, white meeting keyed black fades into the clear
    // colour without a dark fringe: no channel drops below the clear colour.
    Frame([] { DrawCell(g_tileSheet, 32, 48, 1.7f, 64, 0, 64, 64); });
    for (int32_t y = 20; y < 115; ++y) {
        const uint32_t pixel = At(64, y);
        for (int32_t shift : {0, 8, 16}) {
            EXPECT_GE(Channel(pixel, shift), Channel(ClearColour, shift) - 1) << "y " << y << std::hex << " " << pixel;
        }
    }
}

TEST_F(Offscreen, LaterDrawsLieOnTopAndTextOnTopOfAll)
{
    Frame([] {
        DrawCell(g_tileSheet, 32, 48, 1.0f, 0, 0, 64, 64);
        DrawCell(g_tileSheet, 64, 48, 1.0f, 32, 32, 64, 64);  // yellow corner first
        GfxDrawText(g_font, g_sprite, "MMMM", GfxRect{32, 48, 640, 480}, 0xFF00FF00u);
    });
    EXPECT_EQ(At(70, 60), Yellow);  // the second draw covers the first
    int32_t green = 0;
    for (int32_t y = 48; y < 60; ++y) {
        for (int32_t x = 32; x < 64; ++x) green += Channel(At(x, y), 8) > 200 && Channel(At(x, y), 16) < 100;
    }
    EXPECT_GT(green, 10) << "the text is drawn over the tile";
}

TEST_F(Offscreen, HudTextIsGreenLeftTopAndClippedToItsRectangle)
{
    Frame([] { GfxDrawText(g_font, g_sprite, "SCORE [10]  Frame Rate 60.0", GfxRect{0, 0, 640, 480}, 0xFF00FF00u); });
    // A line no taller than 12 pixels, starting at the left edge.
    EXPECT_GT(Painted(Box{0, 0, 8, 12}), 0);
    EXPECT_EQ(Painted(Box{0, 12, 640, 460}), 0);
    for (int32_t y = 0; y < 12; ++y) {
        for (int32_t x = 0; x < 640; ++x) {
            const uint32_t p = At(x, y);
            if (p != ClearColour) {
                ASSERT_GE(Channel(p, 8), Channel(p, 16)) << x << "," << y;
            }
        }
    }
    const int32_t wholeLine = Painted(Box{0, 0, 640, 12});

    Frame([] { GfxDrawText(g_font, g_sprite, "SCORE [10]  Frame Rate 60.0", GfxRect{2, 1, 30, 6}, 0xFF00FF00u); });
    EXPECT_GT(Painted(Box{2, 1, 30, 6}), 0);
    EXPECT_EQ(Painted(Box{0, 0, 640, 460}), Painted(Box{2, 1, 30, 6}));
    EXPECT_LT(Painted(Box{2, 1, 30, 6}), wholeLine);
}

TEST_F(Offscreen, PresentOfAnUnchangedFrameIsSkipped)
{
    int32_t overlays = 0;
    GfxSetOverlay(
        g_device, [](SDL_Renderer*, const PicturePlacement&, void* user) { ++*static_cast<int32_t*>(user); },
        &overlays);
    const auto cell = [] { DrawCell(g_tileSheet, 32, 48, 1.0f, 0, 0, 64, 64); };
    const auto text = [](const char* line) {
        return [line] { GfxDrawText(g_font, g_sprite, line, GfxRect{0, 0, 640, 480}, 0xFF00FF00u); };
    };
    const int64_t start = GfxPresentedFrames(g_device);
    struct Step {
        const char* what;
        std::function<void()> draws;
        bool invalidate;
        uint64_t overlayState;  // what the shell says its overlay shows
        int64_t presented;      // after the step, since the start
    } steps[] = {
        {"first frame", cell, false, 0, 1},
        {"same again", cell, false, 0, 1},
        {"same, invalidated", cell, true, 0, 2},
        {"same frame, the overlay changed", cell, false, 7, 3},
        {"same frame, the overlay as before", cell, false, 7, 3},
        {"same frame, the overlay back to what it was", cell, false, 0, 4},
        {"text added", [&] { cell(); text("SCORE [4]")(); }, false, 0, 5},
        {"same text", [&] { cell(); text("SCORE [4]")(); }, false, 0, 5},
        {"text changed", [&] { cell(); text("SCORE [5]")(); }, false, 0, 6},
        {"cell moved", [] { DrawCell(g_tileSheet, 33, 48, 1.0f, 0, 0, 64, 64); }, false, 0, 7},
    };
    for (const Step& step : steps) {
        GfxSetOverlayState(g_device, step.overlayState);
        if (step.invalidate) GfxInvalidate(g_device);
        Frame(step.draws);
        EXPECT_EQ(GfxPresentedFrames(g_device) - start, step.presented) << step.what;
        EXPECT_EQ(overlays, step.presented) << step.what;
    }
    // The moved cell is what the target holds, and what a redraw shows.
    EXPECT_EQ(At(33, 48), Red);
    EXPECT_EQ(At(32, 48), ClearColour);
    GfxRedraw(g_device);
    EXPECT_EQ(GfxPresentedFrames(g_device) - start, 8);
    EXPECT_EQ(overlays, 8);
}

TEST_F(Offscreen, TheOverlayIsDrawnAgainOnlyWherePartsOfTheFrameMeetItsReach)
{
    // An overlay that fills a box of the client area green, and says so.
    struct Shell {
        int32_t draws;
        int32_t reachCount;  // beyond the capacity asked: anywhere
    } shell{0, 1};
    static const GfxRect Box{400, ClientTop + 300, 480, ClientTop + 380};
    GfxSetOverlay(
        g_device,
        [](SDL_Renderer* renderer, const PicturePlacement& placement, void* user) {
            ++static_cast<Shell*>(user)->draws;
            const GfxRect w = WindowRect(placement, Box);
            const SDL_Rect rect{w.left, w.top, w.right - w.left, w.bottom - w.top};
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, 0, 255, 0, 255);
            SDL_RenderFillRect(renderer, &rect);
        },
        &shell);
    GfxSetOverlayReach(g_device, [](GfxRect* rects, int32_t capacity, void* user) {
        if (capacity > 0) rects[0] = Box;
        return static_cast<Shell*>(user)->reachCount;
    });
    struct Step {
        const char* what;
        int32_t cellX, cellY;
        int32_t reachCount;
        bool drawn;
    } steps[] = {
        {"the first frame, whole", 32, 48, 1, true},
        {"a cell moved far from the box", 40, 48, 1, false},
        {"a cell moved under the box", 380, 290, 1, true},
        {"a cell moved away from under it", 32, 48, 1, true},
        {"a reach of more rectangles than asked for", 40, 48, 9, true},
    };
    for (const Step& step : steps) {
        shell.reachCount = step.reachCount;
        const int32_t before = shell.draws;
        Frame([&] { DrawCell(g_tileSheet, step.cellX, step.cellY, 1.0f, 0, 0, 64, 64); });
        EXPECT_EQ(shell.draws - before, step.drawn ? 1 : 0) << step.what;
        // Drawn or not, the box is the overlay's and the cell the frame's.
        EXPECT_EQ(At(440, 340), Green) << step.what;
        EXPECT_EQ(At(step.cellX, step.cellY), Red) << step.what;
        EXPECT_EQ(At(399, 299), step.cellX == 380 ? Red : ClearColour) << step.what;
    }
    GfxSetOverlay(g_device, nullptr, nullptr);
}

TEST_F(Offscreen, WriteFrameWritesTheCurrentFrameEvenAfterASkip)
{
    const std::string path = dir_ + "/frame.png";
    EXPECT_FALSE(GfxWriteFrame(g_device, path.c_str()));
    EXPECT_STREQ(GfxLastError(), "no frame has been drawn yet");
    Frame([] { DrawCell(g_tileSheet, 32, 48, 1.0f, 0, 0, 64, 64); });
    Frame([] { DrawCell(g_tileSheet, 32, 48, 1.0f, 0, 0, 64, 64); });
    ASSERT_TRUE(GfxWriteFrame(g_device, path.c_str())) << GfxLastError();
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* frame = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    ASSERT_EQ(frame->w, 640);
    ASSERT_EQ(frame->h, 460);
    const auto pixel = [&](int32_t x, int32_t y) {
        return reinterpret_cast<uint32_t*>(static_cast<char*>(frame->pixels) + y * frame->pitch)[x];
    };
    EXPECT_EQ(pixel(32, 48), Red);
    EXPECT_EQ(pixel(95, 111), Yellow);
    EXPECT_EQ(pixel(96, 111), ClearColour);
    SDL_FreeSurface(frame);

    struct Bad {
        std::string path;
        const char* reason;
    } bad[] = {
        {dir_ + "/no/such/dir/frame.png", "No such file or directory"},
        {dir_, "Is a directory"},
    };
    for (const Bad& b : bad) {
        EXPECT_FALSE(GfxWriteFrame(g_device, b.path.c_str())) << b.path;
        EXPECT_STREQ(GfxLastError(), b.reason);
    }
}

// The loader on its own, with whatever file lies at tile.pdn.
class SheetLoader : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir_ = TestDir();
        ASSERT_EQ(chdir(dir_.c_str()), 0);
        system_ = GfxCreateSystem();
        ASSERT_NE(system_, nullptr) << GfxLastError();
        device_ = GfxCreateDevice(system_, nullptr);
        ASSERT_NE(device_, nullptr) << GfxLastError();
    }

    void TearDown() override
    {
        GfxRelease(device_);
        GfxRelease(system_);
    }

    std::string Message(const char* reason) const
    {
        return "cannot load tile sheet 'tile.pdn' from " + dir_ + ": " + reason;
    }

    // Draws the sheet's cell 0 at scale 1 at (32, 48) and reads one pixel.
    uint32_t DrawnAt(GfxTexture* sheet, int32_t x, int32_t y)
    {
        GfxSprite* sprite = GfxCreateSprite(device_);
        GfxClear(device_, ClearColour);
        GfxBeginSprites(sprite);
        GfxSetTransform(sprite, GfxMatrix{1, 1, 32, 48});
        GfxDrawRegion(sprite, sheet, GfxRect{0, 0, 64, 64}, 0xFFFFFFFFu);
        GfxEndSprites(sprite);
        GfxPresent(device_);
        GfxRelease(sprite);
        uint32_t pixel = 0;
        const SDL_Rect one{x, y, 1, 1};
        SDL_RenderReadPixels(GfxSdlRenderer(device_), &one, SDL_PIXELFORMAT_ARGB8888, &pixel, 4);
        return pixel;
    }

    std::string dir_;
    GfxSystem* system_ = nullptr;
    GfxDevice* device_ = nullptr;
};

TEST_F(SheetLoader, ReadsImagesByContentWhateverTheNameAndScalesThem)
{
    struct Case {
        const char* what;
        int32_t width, height;
        char format;  // 'p' PNG, 'b' BMP, 'j' JPEG
    } cases[] = {
        {"a PNG", 640, 480, 'p'},
        {"a BMP", 640, 480, 'b'},
        {"a JPEG", 640, 480, 'j'},
        {"a smaller PNG", 320, 240, 'p'},
        {"a larger PNG", 1280, 960, 'p'},
    };
    for (const Case& c : cases) {
        SDL_Surface* image = MakeSheet(c.width, c.height);
        if (c.format == 'b') {
            SDL_SaveBMP(image, "tile.pdn");
        } else if (c.format == 'j') {
            IMG_SaveJPG(image, "tile.pdn", 100);
        } else {
            IMG_SavePNG(image, "tile.pdn");
        }
        SDL_FreeSurface(image);
        // Read when asked for, and decoded beside the main thread first.
        for (const bool prepared : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (prepared ? ", prepared" : ""));
            if (prepared) GfxPrepareTexture("tile.pdn", 640, 480, OpaqueBlack);
            GfxTexture* sheet = GfxLoadTexture(device_, "tile.pdn", 640, 480, OpaqueBlack);
            ASSERT_NE(sheet, nullptr) << GfxLastError();
            // Cell 0's red and yellow quadrants land where the 640 by 480
            // layout puts them.
            EXPECT_PRED3(Near, DrawnAt(sheet, 40, 56), Red, 8);
            EXPECT_PRED3(Near, DrawnAt(sheet, 88, 104), Yellow, 8);
            GfxRelease(sheet);
        }
    }

    // A single pixel is an image too: scaled, it fills the whole sheet. A
    // sheet prepared with other arguments is not the one loaded.
    SDL_Surface* dot = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(dot, nullptr, Green);
    IMG_SavePNG(dot, "tile.pdn");
    SDL_FreeSurface(dot);
    GfxPrepareTexture("tile.pdn", 320, 240, OpaqueBlack);
    GfxTexture* sheet = GfxLoadTexture(device_, "tile.pdn", 640, 480, OpaqueBlack);
    ASSERT_NE(sheet, nullptr) << GfxLastError();
    EXPECT_EQ(DrawnAt(sheet, 60, 70), Green);
    GfxRelease(sheet);

    // So is a GIF of one green pixel: a screen and a frame of 1 by 1, two
    // colours, and the frame's data of a clear code, colour 0 and the end.
    const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 255, 0, 255, 255,
                                 255, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 0x44, 0x01, 0, ';'};
    WriteBytes("tile.pdn", reinterpret_cast<const char*>(gif), sizeof gif);
    sheet = GfxLoadTexture(device_, "tile.pdn", 640, 480, OpaqueBlack);
    ASSERT_NE(sheet, nullptr) << GfxLastError();
    EXPECT_EQ(DrawnAt(sheet, 60, 70), Green);
    GfxRelease(sheet);
}

TEST_F(SheetLoader, RefusesWhatIsNoUsableImageWithOneLineSayingWhy)
{
    WriteSheetPng(dir_ + "/good.png");
    const std::vector<char> png = ReadBytes(dir_ + "/good.png");
    // A PNG header that claims 5000 by 5000, the rest cut off.
    std::vector<char> huge(png.begin(), png.begin() + 33);
    const char side[4] = {0, 0, 0x13, static_cast<char>(0x88)};
    std::memcpy(huge.data() + 16, side, 4);
    std::memcpy(huge.data() + 20, side, 4);

    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;  // the message's end, or its start when it ends in '('
    } cases[] = {
        {"missing", [] {}, "No such file or directory"},
        {"empty", [] { WriteBytes("tile.pdn", "", 0); }, "the file is empty"},
        {"text", [] { WriteBytes("tile.pdn", "not a picture\n", 14); },
         "not an image in a format the game reads ("},
        // The reason is the image's own, not an error left from before.
        {"GIF with a frame of 0 by 0", [] {
             const unsigned char gif[] = {'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0, 255, 0, 255, 255,
                                          255, ',', 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 2, 0x44, 0x01, 0, ';'};
             WriteBytes("tile.pdn", reinterpret_cast<const char*>(gif), sizeof gif);
         },
         "a damaged GIF (a frame without pixels)"},
        {"truncated PNG", [&] { WriteBytes("tile.pdn", png.data(), png.size() / 2); },
         "a damaged PNG ("},
        {"PNG with a damaged chunk", [&] {
             std::vector<char> damaged = png;
             damaged[damaged.size() / 2] ^= 0x55;
             WriteBytes("tile.pdn", damaged.data(), damaged.size());
         },
         "a damaged PNG ("},
        {"folder", [] { mkdir("tile.pdn", 0755); }, "Is a directory"},
        {"5000 by 5000", [&] { WriteBytes("tile.pdn", huge.data(), huge.size()); },
         "the image is 5000 by 5000 pixels, larger than the 4096 by 4096 a tile sheet may be"},
    };
    for (const Case& c : cases) {
        // A sheet decoded beside the main thread is refused with the same
        // line, on the main thread's error line (first, so that the line
        // cannot stand from the case before).
        for (const bool prepared : {true, false}) {
            SCOPED_TRACE(std::string(c.what) + (prepared ? ", prepared" : ""));
            RemoveAll("tile.pdn");
            c.make();
            if (prepared) GfxPrepareTexture("tile.pdn", 640, 480, OpaqueBlack);
            SDL_SetError("Couldn't open icon16.png");
            EXPECT_EQ(GfxLoadTexture(device_, "tile.pdn", 640, 480, OpaqueBlack), nullptr);
            const std::string message = GfxLastError();
            const std::string reason = c.reason;
            if (reason.back() == '(') {
                EXPECT_EQ(message.rfind(Message(c.reason), 0), 0u) << message;
                EXPECT_EQ(message.back(), ')') << message;
            } else {
                EXPECT_EQ(message, Message(c.reason));
            }
            EXPECT_EQ(message.find('\n'), std::string::npos);
        }
    }
}

TEST_F(SheetLoader, UnreadableFileIsRefused)
{
    WriteSheetPng(dir_ + "/tile.pdn");
    ASSERT_EQ(chmod("tile.pdn", 0), 0);
    // The superuser reads a file without read permission: as root the load
    // runs in a child that has become nobody, and reports back through a
    // pipe whether it was refused and why.
    const bool root = geteuid() == 0;
    int report[2];
    ASSERT_EQ(pipe(report), 0);
    ASSERT_EQ(chmod(dir_.c_str(), 0755), 0);
    const pid_t child = root ? fork() : 0;
    ASSERT_GE(child, 0) << std::strerror(errno);
    if (child == 0) {
        if (root && (setgroups(0, nullptr) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) _exit(3);
        GfxTexture* sheet = GfxLoadTexture(device_, "tile.pdn", 640, 480, OpaqueBlack);
        const std::string said = sheet == nullptr ? GfxLastError() : "loaded";
        GfxRelease(sheet);
        const bool whole = write(report[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
        if (root) _exit(whole ? 0 : 4);
    }
    close(report[1]);
    int status = 0;
    if (root) {
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "child status " << status;
    }
    std::string said(4096, '\0');
    const ssize_t got = read(report[0], &said[0], said.size());
    close(report[0]);
    said.resize(got > 0 ? static_cast<size_t>(got) : 0);
    EXPECT_EQ(said, Message("Permission denied"));
}

TEST(GfxFailures, CreatingWithoutWhatItNeedsReturnsNullAndSaysWhy)
{
    EXPECT_EQ(GfxCreateDevice(nullptr, nullptr), nullptr);
    EXPECT_NE(std::string(GfxLastError()).find("graphics system"), std::string::npos);
    EXPECT_EQ(GfxLoadTexture(nullptr, "tile.pdn", 640, 480, OpaqueBlack), nullptr);
    EXPECT_NE(std::string(GfxLastError()).find("no graphics device"), std::string::npos);
    EXPECT_EQ(GfxCreateFont(nullptr, 12, 700, "돋음"), nullptr);
    EXPECT_EQ(GfxCreateSprite(nullptr), nullptr);
    EXPECT_FALSE(GfxWriteFrame(nullptr, "x.png"));
    const std::string noDevice = GfxLastError();
    EXPECT_NE(noDevice.find("no graphics device"), std::string::npos) << noDevice;
    // Drawing with nothing does nothing: no crash, no file, and no error of
    // its own in place of the last one.
    GfxClear(nullptr, ClearColour);
    GfxPresent(nullptr);
    GfxDrawRegion(nullptr, nullptr, GfxRect{0, 0, 64, 64}, 0xFFFFFFFFu);
    EXPECT_EQ(GfxLastError(), noDevice);
    EXPECT_NE(access("x.png", F_OK), 0);
}

}  // namespace

// A start-up that fails after the board was made (fontconfig knows no font
// at all) leaves nothing behind, the board included.
TEST(StartUp, FailingAfterTheBoardReleasesTheBoardToo)
{
    const std::string dir = TestDir();
    ASSERT_EQ(chdir(dir.c_str()), 0);
    WriteSheetPng(dir + "/tile.pdn");
    const std::string conf = dir + "/fonts.conf";
    std::ofstream(conf) << "<?xml version=\"1.0\"?>\n<fontconfig>\n  <dir>" << dir << "/no-fonts</dir>\n"
                        << "  <cachedir>" << dir << "/font-cache</cachedir>\n</fontconfig>\n";
    setenv("FONTCONFIG_FILE", conf.c_str(), 1);
    const bool started = InitD3D(nullptr);
    unsetenv("FONTCONFIG_FILE");
    EXPECT_FALSE(started);
    EXPECT_NE(std::string(GfxLastError()).find("cannot open the HUD font"), std::string::npos) << GfxLastError();
    EXPECT_EQ(g_board, nullptr);
    EXPECT_EQ(g_tileSheet, nullptr);
    EXPECT_EQ(g_device, nullptr);
}
