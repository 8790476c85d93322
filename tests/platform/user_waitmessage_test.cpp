// WaitMessage with nobody at a display: one line on standard error and WM_QUIT with code 2.
#include "platform/winapi.h"

#include <gtest/gtest.h>

namespace {

// Runs in a fresh process (no test desktop in use there), as the program would.
void WaitWithNothingToWaitFor()
{
    WaitMessage();
    MSG m;
    BOOL got = GetMessageA(&m, nullptr, 0, 0);
    // Asked again (a modal loop that passed the quit on, say): quit again, but no second line.
    WaitMessage();
    MSG again;
    bool quitAgain = PeekMessageA(&again, nullptr, 0, 0, PM_REMOVE) && again.message == WM_QUIT;
    std::exit(got == FALSE && m.message == WM_QUIT && quitAgain ? static_cast<int>(m.wParam) : 99);
}

TEST(WaitMessageDeathTest, WithoutADisplayAsksTheProgramToQuitWithCodeTwo)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(WaitWithNothingToWaitFor(), ::testing::ExitedWithCode(2),
                "^pelrx: no display: nobody can work the panels; start with AUTO for an unattended run\n$");
}

TEST(WaitMessageDeathTest, ReturnsAtOnceWhenAMessageIsWaiting)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            PostMessageA(nullptr, WM_USER, 0, 0);
            WaitMessage();
            MSG m;
            std::exit(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE) && m.message == WM_USER ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "^$");
}

}  // namespace
