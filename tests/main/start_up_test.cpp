// The start once the window stands, on the recording back end and the
// scripted interface: all of it or nothing, the board included.
#include <gtest/gtest.h>

#include <string>

#include "app/main/start_up.h"
#include "board/board.h"
#include "platform/shell_view/shell_view.h"
#include "render/graphics_objects.h"
#include "tests/doubles/fake_shell.h"

TEST(StartUp, AFailedInterfaceLeavesNeitherGraphicsNorTheBoard)
{
    for (const bool fails : {true, false}) {
        SCOPED_TRACE(fails ? "the interface fails" : "all starts");
        g_fakeUiStartFails = fails;
        std::string error;
        EXPECT_EQ(StartGraphicsAndInterface(nullptr, error), !fails);
        EXPECT_EQ(error, fails ? "no interface font (fake)" : "");
        EXPECT_EQ(g_board == nullptr, fails);
        EXPECT_EQ(g_device == nullptr, fails);
        EXPECT_EQ(g_tileSheet == nullptr, fails);
        if (!fails) {
            UiStop();
            Cleanup();
            DestroyBoard();
        }
    }
    g_fakeUiStartFails = false;
}
