// The compose table left unread while video starts: in between, Xlib finds
// a compose file name that names no file; afterwards the environment holds
// what it held before, a name the player set or none, however often either
// step is taken.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/window/window_internal.h"

TEST(ComposeTable, UnreadDuringTheVideoStartAndTheEnvironmentAsBeforeAfterwards)
{
    struct Case {
        const char* before;  // null: unset
    };
    for (const Case& c : {Case{nullptr}, Case{"/home/player/.XCompose"}, Case{""}}) {
        SCOPED_TRACE(c.before != nullptr ? c.before : "(unset)");
        if (c.before != nullptr) {
            setenv("XCOMPOSEFILE", c.before, 1);
        } else {
            unsetenv("XCOMPOSEFILE");
        }
        // A second start after a failed one leaves it as the first did.
        LeaveComposeTableUnread();
        LeaveComposeTableUnread();
        const char* during = std::getenv("XCOMPOSEFILE");
        ASSERT_NE(during, nullptr);
        EXPECT_STREQ(during, "");
        RestoreComposeTable();
        RestoreComposeTable();
        const char* after = std::getenv("XCOMPOSEFILE");
        if (c.before == nullptr) {
            EXPECT_EQ(after, nullptr);
        } else {
            ASSERT_NE(after, nullptr);
            EXPECT_EQ(std::string(after), c.before);
        }
    }
    unsetenv("XCOMPOSEFILE");
}
