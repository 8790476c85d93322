// GetAsyncKeyState: the down bit and the pressed-since-last-read bit.
#include "platform/testdesk.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

namespace {

TEST(GetAsyncKeyState, ReportsDownAndPressedSinceTheLastRead)
{
    testdesk::Reset();
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    testdesk::PressKey(VK_ESCAPE);
    SHORT first = GetAsyncKeyState(VK_ESCAPE);
    EXPECT_EQ(static_cast<uint16_t>(first), 0x8001u);
    EXPECT_LT(static_cast<int>(first), 0);  // widened with its sign, as the program does
    EXPECT_EQ(static_cast<uint16_t>(GetAsyncKeyState(VK_ESCAPE)), 0x8000u);  // the press was reported
    testdesk::ReleaseKey(VK_ESCAPE);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    // A press and release between two reads still leaves bit 0.
    testdesk::PressKey(VK_ESCAPE);
    testdesk::ReleaseKey(VK_ESCAPE);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 1);
    EXPECT_EQ(GetAsyncKeyState(VK_ESCAPE), 0);
    EXPECT_EQ(GetAsyncKeyState(VK_RETURN), 0);  // other keys are untouched
    EXPECT_EQ(GetAsyncKeyState(-1), 0);
    EXPECT_EQ(GetAsyncKeyState(1000), 0);
}

}  // namespace
