// Reference frames: tolvane-sim renders each script of tests/frames/ headless
// with the real tile sheet, and the frame of its last tick must match the
// PNG kept beside the script. tools/make-frames.sh renders them anew.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

// Per channel; enough for rounding in another build of the libraries, far
// below what a wrongly placed, scaled or keyed tile changes.
constexpr int32_t Tolerance = 12;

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

class ReferenceFrame : public ::testing::TestWithParam<const char*> {};

TEST_P(ReferenceFrame, SimRendersTheKeptPicture)
{
    const std::string name = GetParam();
    const std::string frames = TOLVANE_SOURCE_DIR "/tests/frames/";
    const std::string out = ::testing::TempDir() + "/frame-" + name + ".png";
    std::remove(out.c_str());
    // The sim reads tile.pdn from its working directory, as the game does.
    const std::string command = "cd '" TOLVANE_SOURCE_DIR "/resources' && { cat '" + frames + name +
                                ".txt'; echo 'frame " + out + "'; } | '" TOLVANE_SIM "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;

    SDL_Surface* actual = LoadArgb(out);
    SDL_Surface* expected = LoadArgb(frames + name + ".png");
    ASSERT_NE(actual, nullptr) << IMG_GetError();
    ASSERT_NE(expected, nullptr) << IMG_GetError();
    ASSERT_EQ(actual->w, 640);
    ASSERT_EQ(actual->h, 460);
    ASSERT_EQ(expected->w, actual->w);
    ASSERT_EQ(expected->h, actual->h);
    int32_t worst = 0;
    int32_t differing = 0;
    int32_t firstX = -1, firstY = -1;
    for (int32_t y = 0; y < actual->h; ++y) {
        for (int32_t x = 0; x < actual->w; ++x) {
            const uint32_t a = PixelOf(actual, x, y);
            const uint32_t e = PixelOf(expected, x, y);
            for (int32_t shift : {0, 8, 16, 24}) {
                const int32_t d = std::abs(static_cast<int32_t>((a >> shift) & 0xFF) -
                                           static_cast<int32_t>((e >> shift) & 0xFF));
                if (d > worst) worst = d;
                if (d > Tolerance) {
                    if (differing == 0) firstX = x, firstY = y;
                    ++differing;
                }
            }
        }
    }
    EXPECT_EQ(differing, 0) << "largest channel difference " << worst << ", first at (" << firstX
                            << ", " << firstY << "); frame written to " << out;
    SDL_FreeSurface(actual);
    SDL_FreeSurface(expected);
}

INSTANTIATE_TEST_SUITE_P(Frames, ReferenceFrame,
                         ::testing::Values("start", "hover", "selected", "swap-half", "vanish", "fall",
                                           "refill", "gameover"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                             std::string name = info.param;
                             for (char& c : name) {
                                 if (c == '-') c = '_';
                             }
                             return name;
                         });

}  // namespace
