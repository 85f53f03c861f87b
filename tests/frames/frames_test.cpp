// Reference frames: tolvane-sim renders each script of tests/frames/ headless
// with the real tile sheet, at 1x and at 2x, and the frame of its last tick
// must match the PNG kept beside the script (NAME.png, NAME@2x.png).
// tools/make-frames.sh renders them anew.
#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <tuple>

namespace {

// Per channel; enough for rounding in another build of the libraries, far
// below what a wrongly placed, scaled or keyed tile changes.
constexpr int32_t Tolerance = 12;

const std::string Frames = TOLVANE_SOURCE_DIR "/tests/frames/";

SDL_Surface* LoadArgb(const std::string& path)
{
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (loaded == nullptr) return nullptr;
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    return converted;
}

uint32_t PixelOf(const SDL_Surface* s, int32_t x, int32_t y)
{
    return reinterpret_cast<const uint32_t*>(static_cast<const char*>(s->pixels) + y * s->pitch)[x];
}

int32_t Channel(uint32_t argb, int32_t shift)
{
    return static_cast<int32_t>((argb >> shift) & 0xFF);
}

int32_t Difference(uint32_t a, uint32_t b)
{
    int32_t worst = 0;
    for (int32_t shift : {0, 8, 16, 24}) {
        const int32_t d = std::abs(Channel(a, shift) - Channel(b, shift));
        if (d > worst) worst = d;
    }
    return worst;
}

std::string Suffix(int32_t scale)
{
    return scale == 1 ? "" : "@" + std::to_string(scale) + "x";
}

// Runs a script of tests/frames/ in the sim at a scale; the frame's path.
std::string RenderFrame(const std::string& name, int32_t scale)
{
    // Named after the running test too: ctest runs the tests that render
    // the same script side by side.
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    for (char& c : test) {
        if (c == '/') c = '-';
    }
    const std::string out = ::testing::TempDir() + "/frame-" + name + Suffix(scale) + "-" + test + "-" +
                            std::to_string(getpid()) + ".png";
    std::remove(out.c_str());
    // The sim reads tile.pdn from its working directory, as the game does.
    const std::string command = "cd '" TOLVANE_SOURCE_DIR "/resources' && { cat '" + Frames + name +
                                ".txt'; echo 'frame " + out + "'; } | '" TOLVANE_SIM "' --scale " +
                                std::to_string(scale);
    EXPECT_EQ(std::system(command.c_str()), 0) << command;
    return out;
}

class ReferenceFrame : public ::testing::TestWithParam<std::tuple<const char*, int32_t>> {};

TEST_P(ReferenceFrame, SimRendersTheKeptPicture)
{
    const std::string name = std::get<0>(GetParam());
    const int32_t scale = std::get<1>(GetParam());
    const std::string out = RenderFrame(name, scale);
    SDL_Surface* actual = LoadArgb(out);
    SDL_Surface* expected = LoadArgb(Frames + name + Suffix(scale) + ".png");
    ASSERT_NE(actual, nullptr) << IMG_GetError();
    ASSERT_NE(expected, nullptr) << IMG_GetError();
    ASSERT_EQ(actual->w, 640 * scale);
    ASSERT_EQ(actual->h, 460 * scale);
    ASSERT_EQ(expected->w, actual->w);
    ASSERT_EQ(expected->h, actual->h);
    int32_t worst = 0;
    int32_t differing = 0;
    int32_t firstX = -1, firstY = -1;
    for (int32_t y = 0; y < actual->h; ++y) {
        for (int32_t x = 0; x < actual->w; ++x) {
            const int32_t d = Difference(PixelOf(actual, x, y), PixelOf(expected, x, y));
            if (d > worst) worst = d;
            if (d > Tolerance) {
                if (differing == 0) firstX = x, firstY = y;
                ++differing;
            }
        }
    }
    EXPECT_EQ(differing, 0) << "largest channel difference " << worst << ", first at (" << firstX
                            << ", " << firstY << "); frame written to " << out;
    SDL_FreeSurface(actual);
    SDL_FreeSurface(expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, ReferenceFrame,
                         ::testing::Combine(::testing::Values("start", "hover", "selected", "swap-half", "vanish",
                                                              "fall", "refill", "gameover"),
                                            ::testing::Values(1, 2)),
                         [](const ::testing::TestParamInfo<ReferenceFrame::ParamType>& param) {
                             std::string name = std::get<0>(param.param);
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name + "_" + std::to_string(std::get<1>(param.param)) + "x";
                         });

// How many neighbouring pixels along the rows differ sharply: an edge drawn
// at the picture's resolution steps at once where a stretched one ramps.
int64_t SharpSteps(const SDL_Surface* s)
{
    int64_t steps = 0;
    for (int32_t y = 0; y < s->h; ++y) {
        for (int32_t x = 1; x < s->w; ++x) steps += Difference(PixelOf(s, x, y), PixelOf(s, x - 1, y)) > 48;
    }
    return steps;
}

// At 2x the frame is drawn at its own resolution: from the larger sheet and
// with text rasterised at the larger size. A 1x frame doubled texel for
// texel, or stretched with filtering, is a different and a blurrier picture.
TEST(ScaledFrame, IsNeitherTheSmallFrameDoubledNorStretched)
{
    for (const char* name : {"start", "vanish", "gameover"}) {
        SCOPED_TRACE(name);
        SDL_Surface* small = LoadArgb(RenderFrame(name, 1));
        SDL_Surface* large = LoadArgb(RenderFrame(name, 2));
        ASSERT_NE(small, nullptr);
        ASSERT_NE(large, nullptr);
        ASSERT_EQ(large->w, 2 * small->w);
        SDL_Surface* doubled = SDL_CreateRGBSurfaceWithFormat(0, large->w, large->h, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_Surface* stretched = SDL_CreateRGBSurfaceWithFormat(0, large->w, large->h, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_EQ(SDL_SoftStretch(small, nullptr, doubled, nullptr), 0);
        ASSERT_EQ(SDL_SoftStretchLinear(small, nullptr, stretched, nullptr), 0);
        for (SDL_Surface* copy : {doubled, stretched}) {
            int32_t differing = 0;
            for (int32_t y = 0; y < large->h; ++y) {
                for (int32_t x = 0; x < large->w; ++x) {
                    if (Difference(PixelOf(large, x, y), PixelOf(copy, x, y)) > Tolerance) ++differing;
                }
            }
            EXPECT_GT(differing, large->w * large->h / 100) << (copy == doubled ? "doubled" : "stretched");
        }
        EXPECT_GT(SharpSteps(large), 2 * SharpSteps(stretched)) << "no sharper than a stretched frame";
        SDL_FreeSurface(doubled);
        SDL_FreeSurface(stretched);
        SDL_FreeSurface(small);
        SDL_FreeSurface(large);
    }
}

}  // namespace
