// A copy or present that fails in a window is told once, on standard
// error, with SDL's reason; offscreen nothing is said (each frame is
// checked where it is written).
#include <SDL.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/gfx/gfx_internal.h"

namespace {

// What the calls wrote on standard error.
template <typename Calls>
std::string StandardErrorOf(Calls calls)
{
    const std::string path = ::testing::TempDir() + "tolvane-draw-failure-" + std::to_string(getpid());
    std::fflush(stderr);
    const int saved = dup(2);
    std::FILE* file = std::fopen(path.c_str(), "w");
    dup2(fileno(file), 2);
    calls();
    std::fflush(stderr);
    dup2(saved, 2);
    close(saved);
    std::fclose(file);
    std::ifstream in(path);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return text;
}

}  // namespace

TEST(DrawFailure, AFailedCopyInAWindowIsOneLineOnce)
{
    int stand = 0;  // a window only as far as the device's pointer goes
    GfxDevice windowed{};
    windowed.window = reinterpret_cast<GfxWindow*>(&stand);
    GfxDevice offscreen{};
    const std::string said = StandardErrorOf([&] {
        CheckDraw(&windowed, "SDL_RenderCopy", 0);
        SDL_SetError("the surface is lost");
        CheckDraw(&windowed, "SDL_RenderCopy", -1);
        CheckDraw(&windowed, "SDL_UpdateWindowSurfaceRects", -1);
        CheckDraw(&offscreen, "SDL_RenderCopy", -1);
    });
    EXPECT_EQ(said, "tolvane: SDL_RenderCopy failed, the window may not show the game: the surface is lost\n");
}
