// The save and load tests: whole blocks in K[i] pieces, the zero tail, Escape after a piece,
// and the texts of a short, a missing and an uncreatable file.
#include "tests/engine_fixture.h"

#include "imageops/enlarge.h"
#include "imageops/fileio.h"
#include "imageops/progress.h"

#include <filesystem>
#include <fstream>

namespace {

using namespace enginetest;

class FileTransferTest : public RunTest {
protected:
    void SetUp() override
    {
        RunTest::SetUp();
        savedPieces_ = LadderPieces[4];
        Start();
        SizeIndex = 4;  // 816 x 816, 2 MB
        ASSERT_EQ(AllocateWorkImage(), 1);
        FillPixels(WorkImage.memory, 816);
    }
    void TearDown() override
    {
        LadderPieces[4] = savedPieces_;
        RunTest::TearDown();
    }
    // Reads the size's file back into a fresh block as phase 6 does.
    int Load()
    {
        LoadSize = LadderBytes[4];
        SlotA.memory = CommitBlock(LoadSize);
        return LoadImageFile(SlotA.memory, SaveFileName);
    }
    int savedPieces_ = 0;
};

TEST_F(FileTransferTest, EveryPieceCountSavesAndLoadsTheWholeBlock)
{
    for (int pieces : {1, 2, 512}) {
        LadderPieces[4] = pieces;
        ASSERT_EQ(SaveImageFile(), 1) << ErrorText;
        const std::vector<BYTE> block(WorkImage.memory, WorkImage.memory + WorkSize);
        EXPECT_EQ(FileBytes("B816x816.bmp"), block) << pieces << " pieces";
        FreeBlock(SlotA.memory);
        ASSERT_EQ(Load(), 1) << ErrorText;
        EXPECT_EQ(std::vector<BYTE>(SlotA.memory, SlotA.memory + LoadSize), block) << pieces << " pieces";
    }
}

// The transfers must bypass the page cache: an unbuffered handle takes whole sectors only, so
// a piece of a third of 2 MiB (699,050 bytes) is refused, where a buffered one would take it.
TEST_F(FileTransferTest, PiecesThatAreNoWholeSectorsAreRefusedAsUnbufferedTransfersMustBe)
{
    LadderPieces[4] = 3;
    EXPECT_EQ(SaveImageFile(), 0);
    EXPECT_STREQ(ErrorText, "WriteFile B816x816.bmp failed, sizeToSave 2097152  Error 87 0x00000057");
    LadderPieces[4] = 2;
    ASSERT_EQ(SaveImageFile(), 1) << ErrorText;
    LadderPieces[4] = 3;
    EXPECT_EQ(Load(), 0);
    EXPECT_STREQ(ErrorText, "ReadFile B816x816.bmp failed, sizeToRead 2097152 Error 87 0x00000057");
    EXPECT_EQ(PanelWindow, nullptr);
}

TEST_F(FileTransferTest, TheFileEndsInZerosAfterWhatItsHeaderCounts)
{
    ASSERT_EQ(SaveImageFile(), 1) << ErrorText;
    const std::vector<BYTE> file = FileBytes("B816x816.bmp");
    ASSERT_EQ(file.size(), 2097152u);
    EXPECT_EQ(Read32(file.data() + 2), 1997622u);
    EXPECT_NE(file[1997621], 0);
    EXPECT_TRUE(std::all_of(file.begin() + 1997622, file.end(), [](BYTE b) { return b == 0; }));
}

TEST_F(FileTransferTest, EscapeStopsTheSaveAfterOnePiece)
{
    for (int pieces : {2, 512}) {
        LadderPieces[4] = pieces;
        testdesk::PressKey(VK_ESCAPE);
        EXPECT_EQ(SaveImageFile(), 0);
        testdesk::ReleaseKey(VK_ESCAPE);
        EXPECT_STREQ(ErrorText, "Escape Pressed");
        EXPECT_EQ(std::filesystem::file_size("B816x816.bmp"), (uintmax_t)(2097152 / pieces));
        EXPECT_EQ(PanelWindow, nullptr);
        EXPECT_FALSE(ExitCommandPosted()) << "only the enlargement asks to exit";
    }
}

TEST_F(FileTransferTest, ShortFileFailsOnItsLastPieceWithTheCountRead)
{
    ASSERT_EQ(SaveImageFile(), 1);
    std::filesystem::resize_file("B816x816.bmp", 1500000);
    EXPECT_EQ(Load(), 0);
    const std::string text = ErrorText;
    const std::string expected =
        " Failed to load file B816x816.bmp\n Dimensions 816\n sizeToRead 1048576\n dataLength 1997622\n"
        "bytesRead 451424\n Error ";
    EXPECT_EQ(text.substr(0, expected.size()), expected);
    EXPECT_EQ(PanelWindow, nullptr);
}

TEST_F(FileTransferTest, MissingFileNamesTheSystemCode)
{
    EXPECT_EQ(Load(), 0);
    EXPECT_STREQ(ErrorText, "Create Read Invalid Handle file B816x816.bmp Error 2 0x00000002");
}

TEST_F(FileTransferTest, FileThatCannotBeCreatedIsReported)
{
    std::filesystem::create_directory("B816x816.bmp");
    EXPECT_EQ(SaveImageFile(), 0);
    EXPECT_EQ(std::string(ErrorText).rfind("Create Write Invalid Handle file B816x816.bmp Error ", 0), 0u) << ErrorText;
}

// The start of the run deleted what earlier runs left, so a file that holds the name when the
// save comes is someone else's (put there since, or of a size the control panel added during
// the run): the save fails on it instead of replacing it.
TEST_F(FileTransferTest, AFileThatTookTheNameSinceTheStartIsNotReplaced)
{
    std::ofstream("B816x816.bmp") << "the user's";
    EXPECT_EQ(SaveImageFile(), 0);
    EXPECT_STREQ(ErrorText, "Create Write Invalid Handle file B816x816.bmp Error 80 0x00000050");
    EXPECT_EQ(testfiles::ReadAll("B816x816.bmp"), "the user's");
}

// The image files are the program's own, never a link: one put in place of a saved file is
// neither written through by the next save nor read by the load.
TEST_F(FileTransferTest, ALinkInPlaceOfTheFileIsRefused)
{
    ASSERT_EQ(SaveImageFile(), 1) << ErrorText;
    std::ofstream("victim.txt") << "the victim's";
    std::filesystem::remove("B816x816.bmp");
    std::filesystem::create_symlink("victim.txt", "B816x816.bmp");

    EXPECT_EQ(SaveImageFile(), 0);
    EXPECT_STREQ(ErrorText, "Create Write Invalid Handle file B816x816.bmp Error 5 0x00000005");
    EXPECT_EQ(Load(), 0);
    EXPECT_STREQ(ErrorText, "Create Read Invalid Handle file B816x816.bmp Error 5 0x00000005");
    EXPECT_EQ(testfiles::ReadAll("victim.txt"), "the victim's");
}

}  // namespace
