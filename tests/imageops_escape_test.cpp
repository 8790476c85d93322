// Escape during the enlargement and the rotation: what is written before the stop, and that
// only the enlargement asks the program to exit.
#include "tests/engine_fixture.h"

#include "imageops/enlarge.h"
#include "imageops/progress.h"
#include "imageops/rotate.h"

#include <algorithm>

namespace {

using namespace enginetest;

bool AllZero(const BYTE *from, const BYTE *to)
{
    return std::all_of(from, to, [](BYTE b) { return b == 0; });
}

TEST_F(RunTest, EscapeDuringTheEnlargementWritesTwoTargetRowsAndPostsExit)
{
    Start();
    RunPhases(1, 1);
    FillPixels(DisplaySource.memory, 204);
    testdesk::PressKey(VK_ESCAPE);
    EXPECT_EQ(EnlargeImage(), 0);
    EXPECT_STREQ(ErrorText, "Escape Pressed");
    EXPECT_TRUE(ExitCommandPosted());
    EXPECT_EQ(PanelWindow, nullptr);
    EXPECT_EQ(PanelBar, nullptr);
    const BYTE *pixels = WorkImage.memory + 54;
    const size_t twoRows = 2 * 3 * 408;
    EXPECT_NE(pixels[0], 0);
    EXPECT_NE(pixels[twoRows - 1], 0);
    EXPECT_TRUE(AllZero(pixels + twoRows, pixels + 3 * 408 * 408));
}

TEST_F(RunTest, EscapeDuringTheRotationWritesOneTargetColumn)
{
    MinTime = 1;
    Start();
    RunPhases(1, 6);
    const int N = 408;
    FillPixels(DisplaySource.memory, N);
    ASSERT_EQ(AllocateWorkImage(), 1);
    testdesk::PressKey(VK_ESCAPE);
    EXPECT_EQ(RotateImage(), 0);
    EXPECT_STREQ(ErrorText, "Escape Pressed");
    EXPECT_FALSE(ExitCommandPosted());
    EXPECT_EQ(PanelWindow, nullptr);
    const BYTE *source = DisplaySource.memory + 54;
    const BYTE *target = WorkImage.memory + 54;
    for (int row = 0; row < N; ++row) {
        const BYTE *pixel = target + (size_t)3 * N * row;
        // Column 0 holds source row 0 read from the top of the picture down.
        EXPECT_EQ(0, std::memcmp(pixel, source + 3 * (N - 1 - row), 3)) << "row " << row;
        ASSERT_TRUE(AllZero(pixel + 3, pixel + 3 * N)) << "row " << row;
    }
}

}  // namespace
