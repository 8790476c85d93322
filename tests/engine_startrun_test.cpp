// StartRun: the built-in images in their slots with the headers the BMP layout asks for,
// the run state it leaves, and a second start after a finished size.
#include "tests/engine_fixture.h"

#include "app/exitstatus.h"
#include "imageops/fileio.h"

#include <fstream>

namespace {

using namespace enginetest;

struct BuiltInCase {
    const ImageSlot *slot;
    int dim;
    uint32_t imageBytes;
};

TEST_F(RunTest, BuiltInImagesGetTheirInfoHeadersAndAZeroFileHeader)
{
    Start();
    const BuiltInCase cases[] = {{&SlotA, 204, 124848}, {&SlotB, 288, 248832}};
    for (const BuiltInCase &c : cases) {
        const BYTE *block = c.slot->memory;
        ASSERT_NE(block, nullptr);
        EXPECT_EQ((const void *)c.slot->header, (const void *)(block + 14));
        for (int i = 0; i < 14; ++i)
            EXPECT_EQ(block[i], 0) << "file header byte " << i;
        const uint32_t info[] = {40, (uint32_t)c.dim, (uint32_t)c.dim};
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Read32(block + 14 + 4 * k), info[k]);
        EXPECT_EQ(Read16(block + 26), 1);
        EXPECT_EQ(Read16(block + 28), 24);
        EXPECT_EQ(Read32(block + 30), 0u);
        EXPECT_EQ(Read32(block + 34), c.imageBytes);
        for (int offset = 38; offset < 54; offset += 4)
            EXPECT_EQ(Read32(block + offset), 0u) << "offset " << offset;
        EXPECT_NE(c.slot->bitmap, nullptr);
        EXPECT_NE(c.slot->dc, nullptr);
        // The picture was copied in: a photograph is not all zero.
        bool anyPixel = false;
        for (size_t i = 54; i < 54 + (size_t)c.imageBytes && !anyPixel; ++i)
            anyPixel = block[i] != 0;
        EXPECT_TRUE(anyPixel);
        // The block reaches the ladder size plus the extra bytes; its last byte is usable.
        EXPECT_EQ(block[LadderBytes[c.dim == 204 ? 0 : 1] + BuiltInExtraBytes - 1], 0);
    }
}

TEST_F(RunTest, LeavesTheRunReadyForItsFirstSize)
{
    Start();
    EXPECT_EQ(RunStarted, 1);
    EXPECT_EQ(Phase, 1);
    EXPECT_EQ(SizeIndex, 2);
    EXPECT_EQ(UseSlotA, 1);
    EXPECT_EQ(DisplaySource.memory, SlotA.memory);
    EXPECT_EQ(DisplaySource.dc, SlotA.dc);
    EXPECT_EQ(DisplaySource.valid, 1);
    EXPECT_EQ(DisplaySource.fast, 1);
    EXPECT_EQ(WorkImage.memory, nullptr);
    EXPECT_EQ(ShownWidth, 204);
    EXPECT_EQ(ImageHeight, 204);
    const auto lines = apptest::FileLines("ROROdod.txt");
    ASSERT_GE(lines.size(), 9u);
    EXPECT_EQ(lines[0], " " + std::string(68, '#'));
}

TEST_F(RunTest, SecondStartReleasesTheFirstRunAndItsFiles)
{
    Start();
    RunPhases(1, 5);
    ASSERT_TRUE(apptest::Exists("B408x408.bmp"));
    Start();
    EXPECT_FALSE(apptest::Exists("B408x408.bmp"));
    EXPECT_EQ(WorkImage.memory, nullptr);
    EXPECT_EQ(SizeIndex, 2);
    EXPECT_NE(SlotA.memory, nullptr);
    EXPECT_NE(SlotB.memory, nullptr);
    int separators = 0;
    for (const std::string &line : apptest::FileLines("ROROdod.txt"))
        separators += line == " " + std::string(68, '#');
    EXPECT_EQ(separators, 2);
}

TEST_F(RunTest, LogThatCannotOpenAnsweredNoRunsOnWithoutWritingIt)
{
    std::filesystem::create_directory("ROROdod.txt");  // a directory cannot be opened as the log
    testdesk::AnswerNextMessageBox(IDNO);
    Start();
    const auto boxes = testdesk::MessageBoxesSeen();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, "Cannot open results file - Exit ?");
    EXPECT_EQ(boxes[0].caption, "Error");
    EXPECT_EQ(boxes[0].type, (UINT)(MB_YESNO | MB_ICONQUESTION));
    EXPECT_EQ(RunStarted, 1);
    RunPhases(1, 1);
}

// A file of a name the run would write that no run of ours made: an interactive start says so
// in a box and gives the control panel back; an unattended one says so on the terminal and
// ends as a start that could not run. Nothing is written or deleted either way.
TEST_F(RunTest, AFileOfAnotherKeepsTheRunFromStarting)
{
    for (int autoMode : {0, 1}) {
        SCOPED_TRACE(autoMode);
        ForgetExitNotes();
        // Only the boxes of this start count. The desk is not reset for it: that would destroy
        // the main window, and a box whose owner is gone is refused, not shown.
        const size_t boxesBefore = testdesk::MessageBoxesSeen().size();
        AutoMode = autoMode;
        TopSizeIndex = 4;
        ShowPanelRequest = 0;
        std::ofstream("B576x576.bmp") << "the user's";
        apptest::LeaveLeftover(12);  // an earlier run's, which a run would delete
        testing::internal::CaptureStderr();
        EXPECT_EQ(StartRun(), 0);
        const std::string said = testing::internal::GetCapturedStderr();
        const std::string text =
            "B576x576.bmp in this folder is not an image file of this program: move it "
            "elsewhere or start the benchmark in another folder; nothing was written or deleted";
        const auto seen = testdesk::MessageBoxesSeen();
        const std::vector<testdesk::MessageBoxSeen> boxes(seen.begin() + (std::ptrdiff_t)boxesBefore, seen.end());
        ASSERT_EQ(boxes.size(), autoMode ? 0u : 1u);
        if (autoMode) {
            EXPECT_NE(said.find(text), std::string::npos) << said;
        } else {
            EXPECT_EQ(boxes[0].text, text);
        }
        EXPECT_EQ(ShowPanelRequest, autoMode ? 0 : 1);
        EXPECT_EQ(ProgramExitStatus(0), autoMode ? 2 : 0);
        EXPECT_EQ(Phase, 0);
        EXPECT_FALSE(apptest::Exists(LogFileName));
        EXPECT_TRUE(apptest::Exists(LadderFile[12]));
        EXPECT_EQ(testfiles::ReadAll("B576x576.bmp"), "the user's");
    }
}

}  // namespace
