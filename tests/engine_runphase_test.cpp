// RunPhase: what the holders hold at each moment of one size, the results lines with and
// without MinTime, and a failure in the middle of a run.
#include "tests/engine_fixture.h"

#include "imageops/fileio.h"
#include "platform/layer.h"
#include "platform/testdesk.h"

#include <cstdio>

namespace {

using namespace enginetest;
using apptest::ResultsLines;

TEST_F(RunTest, HoldersThroughOneSize)
{
    Start();
    BYTE *builtIn288 = SlotB.memory;
    RunPhases(1, 1);
    ASSERT_NE(WorkImage.memory, nullptr);
    EXPECT_EQ(Read32(WorkImage.memory + 2), 499446u);  // headers written, pixels zero
    EXPECT_EQ(WorkImage.memory[54], 0);
    EXPECT_EQ(DisplaySource.memory, SlotA.memory);
    EXPECT_EQ(DisplaySource.valid, 1);
    EXPECT_EQ(WorkSize, 499712);
    EXPECT_EQ(FileSize, 499446);
    EXPECT_EQ(ImageWidth, 408);
    EXPECT_STREQ(SaveFileName, "B408x408.bmp");

    RunPhases(2, 2);
    EXPECT_EQ(SlotA.memory, nullptr);
    EXPECT_EQ(SlotA.dc, nullptr);
    EXPECT_EQ(SlotB.memory, builtIn288);
    EXPECT_EQ(DisplaySource.valid, 0);
    EXPECT_NE(WorkImage.memory[54], 0);  // enlarged

    RunPhases(3, 5);
    EXPECT_EQ(WorkImage.memory, nullptr);
    EXPECT_EQ(WorkImage.bitmap, nullptr);
    EXPECT_EQ(WorkImage.dc, nullptr);
    EXPECT_TRUE(apptest::Exists("B408x408.bmp"));

    RunPhases(6, 6);
    ASSERT_NE(SlotA.memory, nullptr);
    EXPECT_EQ(FileBytes("B408x408.bmp"), std::vector<BYTE>(SlotA.memory, SlotA.memory + 499712));
    EXPECT_EQ(DisplaySource.memory, SlotA.memory);
    EXPECT_EQ(DisplaySource.valid, 1);
    EXPECT_EQ(SlotB.memory, builtIn288);

    RunPhases(7, 9);
    EXPECT_NE(WorkImage.memory, nullptr);  // the rotation's target
    RunPhases(10, 11);
    EXPECT_EQ(WorkImage.memory, nullptr);
    RunPhases(12, 12);
    EXPECT_EQ(UseSlotA, 0);
    EXPECT_NE(SlotA.memory, nullptr);
    EXPECT_EQ(FastCount, 3);
    EXPECT_GT(SizeResult[2].scrollStepSecs, 0.0);
    EXPECT_GT(SizeResult[2].rotateSecs, 0.0);
}

TEST_F(RunTest, LastSizeReleasesTheOtherSlotBeforeItLoads)
{
    TopSizeIndex = 3;
    MinTime = 1;
    Start();
    RunPhases(1, 5);
    ASSERT_NE(SlotB.memory, nullptr);
    RunPhases(6, 6);
    EXPECT_EQ(SlotB.memory, nullptr);
    EXPECT_NE(SlotA.memory, nullptr);
}

TEST_F(RunTest, MinTimeLeavesScrollAndRotateColumnsZero)
{
    MinTime = 1;
    Start();
    RunSize();
    RunSize();
    const auto lines = ResultsLines();
    ASSERT_EQ(lines.size(), 2u);
    const char *firstMB[] = {"     0.5", "     1.0"};
    for (size_t k = 0; k < lines.size(); ++k) {
        double v[7];
        int fast = -1;
        std::sscanf(lines[k].c_str(), " %lf %lf %lf %lf %lf %lf %lf %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5],
                    &v[6], &fast);
        EXPECT_EQ(lines[k].substr(0, 8), firstMB[k]);
        EXPECT_EQ(v[4], 0.0);
        EXPECT_EQ(v[5], 0.0);
        EXPECT_EQ(v[6], 0.0);
        EXPECT_EQ(fast, 2);
    }
    EXPECT_GT(SizeResult[3].loadDisplaySecs, 0.0);
}

TEST_F(RunTest, EscapeInPhaseTwoOfTheThirdSizeEndsTheRunInTheLog)
{
    MinTime = 1;
    Start();
    RunSize();
    RunSize();
    RunPhases(1, 1);
    testdesk::PressKey(VK_ESCAPE);
    Phase = 2;
    EXPECT_EQ(RunPhase(), 0);
    EXPECT_EQ(QuitRequested, 1);
    EXPECT_STREQ(ErrorText, "Escape Pressed");
    const auto lines = apptest::FileLines("ROROdod.txt");
    EXPECT_EQ(ResultsLines().size(), 2u);
    bool errorLine = false;
    for (size_t k = 0; k + 1 < lines.size(); ++k)
        if (lines[k] == "  ERROR MESSAGE Escape Pressed ") {
            errorLine = true;
            EXPECT_EQ(lines[k - 1], "");
            EXPECT_EQ(lines[k + 1], "");
        }
    EXPECT_TRUE(errorLine);
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lines[lines.size() - 2].rfind("                    End at ", 0), 0u);
    for (int i = 2; i < LadderSize; ++i)
        EXPECT_FALSE(apptest::Exists(LadderFile[i])) << LadderFile[i];
    EXPECT_EQ(SlotA.memory, nullptr);
    EXPECT_EQ(SlotB.memory, nullptr);
    EXPECT_EQ(WorkImage.memory, nullptr);
}

// The save's bar cannot be made: the bar's own box, then the save's, both with the code of
// the refused window, although the first box's cleanup meets a read-only leftover that it
// cannot delete (Error 5); the file the save had created is gone. It takes the progress bar's
// class away and gives it back, which only our layer lets a program do: layer_tests.exe (under
// Wine) leaves it out.
#ifndef _WIN32
TEST_F(RunTest, RefusedProgressBarNamesItsCodeInBothBoxes)
{
    apptest::LeaveLeftover(12);
    std::filesystem::permissions(LadderFile[12], std::filesystem::perms::owner_read);
    Start();
    RunPhases(1, 4);
    ASSERT_TRUE(UnregisterClassA(PROGRESS_CLASSA, nullptr));
    Phase = 5;
    const int result = RunPhase();
    layer::RegisterControlClasses();  // the bar class back for the tests that follow

    EXPECT_EQ(result, 0);
    auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_EQ(boxes[0].text, "Create Progress Window Failed Error 1407 0x0000057f");
    EXPECT_EQ(boxes[1].text, "startProgress failed Error 1407 0x0000057f");
    EXPECT_FALSE(apptest::Exists(LadderFile[2]));
    EXPECT_TRUE(apptest::Exists(LadderFile[12]));
}
#endif

TEST_F(RunTest, PhasesOutsideTheSequenceDoNothing)
{
    Start();
    for (int phase : {0, 14, -1}) {
        Phase = phase;
        EXPECT_EQ(RunPhase(), 1);
    }
    EXPECT_EQ(WorkImage.memory, nullptr);
}

}  // namespace
