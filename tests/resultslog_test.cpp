// The results log's entries byte for byte, and what its writers do while it is closed.
#include "results/resultslog.h"

#include "app/exitstatus.h"
#include "app/runstate.h"
#include "tests/app_fixture.h"
#include "results/sizeresults.h"
#include "system/memmonitor.h"
#include "system/sysdesc.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>

namespace {

constexpr unsigned long long MiB = 1ull << 20;

using testfiles::ReadAll;

// True when text holds a date of the form "Tue Dec  9 16:11:00 2003" at position at.
bool IsDateAt(const std::string &text, size_t at)
{
    static const char form[] = "Aaa Aaa _9 99:99:99 9999";  // A/a letter, 9 digit, _ blank or digit
    if (at + sizeof form - 1 > text.size()) return false;
    for (size_t i = 0; i + 1 < sizeof form; ++i) {
        unsigned char c = text[at + i];
        bool fits = form[i] == 'A'   ? std::isupper(c)
                    : form[i] == 'a' ? std::islower(c)
                    : form[i] == '9' ? std::isdigit(c)
                    : form[i] == '_' ? (c == ' ' || std::isdigit(c))
                                     : c == (unsigned char)form[i];
        if (!fits) return false;
    }
    return true;
}

// Replaces the digits that follow every occurrence of label with <N>.
std::string MaskNumbersAfter(std::string text, const std::string &label)
{
    for (size_t at = text.find(label); at != std::string::npos; at = text.find(label, at + 1)) {
        size_t begin = at + label.size();
        size_t end = begin;
        while (end < text.size() && std::isdigit((unsigned char)text[end]))
            ++end;
        text.replace(begin, end - begin, "<N>");
    }
    return text;
}

// Dates and the live free-memory figures of trace lines differ from run to run.
std::string Masked(const std::string &text)
{
    std::string masked;
    for (size_t at = 0; at < text.size();) {
        if (IsDateAt(text, at)) {
            masked += "<DATE>";
            at += 24;
        } else {
            masked += text[at++];
        }
    }
    return MaskNumbersAfter(MaskNumbersAfter(masked, "Free RAM "), "PageFile ");
}

class ResultsLogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRunState();
        CloseResultsLog();
        EndBlockWritten = 0;
        std::strcpy(OsText, " Linux Version 6.1, build 0, #1 SMP");
        std::strcpy(CpuText, " CPU GenuineIntel, Features Code 0000ABCD, Model Code 000906EA, 3000 MHz");
        ScreenWidth = 1024;
        ScreenHeight = 768;
        ScreenBits = 32;
        SizeIndex = 2;
        LoadSize = 2 * MiB;
        FastCount = 1;
        SizeResult[2] = SizeResultRecord{1.234, 12345.678, 0.5, 0.0123, 456.78, 2.0};
    }
    void TearDown() override { CloseResultsLog(); }

    // Figures above 4 GB, so a 32-bit count anywhere would show.
    static void SetMemoryFigures()
    {
        MemoryMonitor::Status = MEMORYSTATUSEX{};
        MemoryMonitor::Status.ullTotalPhys = 16384 * MiB;
        MemoryMonitor::Status.ullTotalPageFile = 20480 * MiB + 12345;
        MemoryMonitor::Status.ullTotalVirtual = 134217728 * MiB;
        MemoryMonitor::MaxMemoryLoad = 87;
        MemoryMonitor::MinAvailPhys = 5000 * MiB + MiB - 1;
        MemoryMonitor::MinAvailPageFile = 6000 * MiB;
        MemoryMonitor::MinAvailVirtual = 134000000 * MiB;
    }

    apptest::TempWorkDir workDir_;
};

const char HeaderText[] =
    " ####################################################################\n"
    " BMP Image Save/Load/Edit Test Version 2.2 <DATE>\n"
    "\n"
    "           Pelorix benchmark - measures image work as images outgrow memory\n"
    "\n"
    "   Input Enlarge    Save    Load  Scroll  Scroll  Rotate     Use\n"
    "   Image Display         Display /Repeat Overall  90 deg    Fast\n"
    "  Mbytes    Secs    Secs    Secs   msecs  MB/Sec    Secs  BitBlt\n"
    "\n";

const char MemoryRowsText[] =
    "  Memory Status Maximum Use\n"
    "  Mbytes of physical memory    16384\n"
    "  Percent of memory in use     87\n"
    "  Free physical memory Mbytes  5000\n"
    "  Mbytes of paging file        20480\n"
    "  Free Mbytes of paging file   6000\n"
    "  User Mbytes of virtual space 134217728\n"
    "  Free user virtual Mbytes     134000000\n"
    "  Screen setting 1024 x 768 x 32 bits =  3.1 MB\n";

TEST_F(ResultsLogTest, FullEntryAfterAFatalErrorWithBatchCommandsAndWriteThrough)
{
    std::ofstream("ROROdod.txt") << "an earlier entry\n";
    std::strcpy(BatchCommands, "AUTO WRITETHRU");
    std::strcpy(ErrorText, "VirtualAlloc 4 - Cannot allocate 64 MB memory Error 8 0x00000008");
    WriteThrough = 1;

    ASSERT_EQ(OpenResultsLog(), 1);
    WriteLogHeader();
    WriteResultsLine();
    Phase = 3;
    WriteTraceLine("", Phase, 499446);
    SetMemoryFigures();
    WriteErrorBlock();
    WriteEndBlock();

    std::string expected = std::string("an earlier entry\n") + HeaderText +
                           // The save time is wider than its column and pushes the rest right.
                           "     2.0    1.23 12345.68    0.50    12.3   456.8    2.00      1\n"
                           " Phase  3 Size 499446  MB Free RAM <N> PageFile <N>\n"
                           "\n  ERROR MESSAGE VirtualAlloc 4 - Cannot allocate 64 MB memory Error 8 0x00000008 \n\n"
                           "\n  Linux Version 6.1, build 0, #1 SMP\n"
                           "  CPU GenuineIntel, Features Code 0000ABCD, Model Code 000906EA, 3000 MHz\n" +
                           MemoryRowsText +
                           "  Batch Commands: AUTO WRITETHRU\n"
                           "\n  Original CreateFile using FILE_FLAG_WRITE_THROUGH \n"
                           "\n                    End at <DATE>\n \n";
    EXPECT_EQ(Masked(ReadAll("ROROdod.txt")), expected);
    EXPECT_FALSE(LogIsOpen());
    EXPECT_EQ(EndBlockWritten, 1);
}

// The note stands between the size and the memory figures with one space after it; the
// plain trace that starts a phase has none.
TEST_F(ResultsLogTest, TraceLinesPlaceTheirNoteBeforeTheMemoryFigures)
{
    struct Case {
        const char *note;
        int phase;
        int size;
        const char *line;
    };
    const Case cases[] = {
        {"", 1, 0, " Phase  1 Size 0  MB Free RAM <N> PageFile <N>\n"},
        {"after run", 13, 8388608, " Phase 13 Size 8388608 after run  MB Free RAM <N> PageFile <N>\n"},
        {"WM_PAINT,", 4, 1048576, " Phase  4 Size 1048576 WM_PAINT,  MB Free RAM <N> PageFile <N>\n"},
    };
    ASSERT_EQ(OpenResultsLog(), 1);
    std::string expected;
    for (const Case &c : cases) {
        WriteTraceLine(c.note, c.phase, c.size);
        expected += c.line;
    }
    CloseResultsLog();
    EXPECT_EQ(Masked(ReadAll("ROROdod.txt")), expected);
}

// The figures are those of the sample the line takes: the free physical memory and the free
// page file (the commit left), not the page file's size.
TEST_F(ResultsLogTest, TraceLinesGiveTheFreeMemoryOfTheirSample)
{
    ASSERT_EQ(OpenResultsLog(), 1);
    WriteTraceLine("", 5, 2097152);
    CloseResultsLog();
    const MEMORYSTATUSEX sample = MemoryMonitor::Status;
    ASSERT_NE(WholeMB((long long)sample.ullAvailPageFile), WholeMB((long long)sample.ullTotalPageFile))
        << "a machine whose page file is all free cannot tell the two apart";
    int ram = -1, pageFile = -1;
    const std::string line = ReadAll("ROROdod.txt");
    ASSERT_EQ(std::sscanf(line.c_str(), " Phase  5 Size 2097152  MB Free RAM %d PageFile %d", &ram, &pageFile), 2)
        << line;
    EXPECT_EQ(ram, WholeMB((long long)sample.ullAvailPhys));
    EXPECT_EQ(pageFile, WholeMB((long long)sample.ullAvailPageFile));
}

TEST_F(ResultsLogTest, EndBlockWithoutBatchCommandsNotesNoWriteThrough)
{
    ASSERT_EQ(OpenResultsLog(), 1);
    SetMemoryFigures();
    WriteEndBlock();

    std::string expected = std::string("\n  Linux Version 6.1, build 0, #1 SMP\n") +
                           "  CPU GenuineIntel, Features Code 0000ABCD, Model Code 000906EA, 3000 MHz\n" +
                           MemoryRowsText +
                           "\n  Revision CreateFile not using FILE_FLAG_WRITE_THROUGH \n"
                           "\n                    End at <DATE>\n \n";
    EXPECT_EQ(Masked(ReadAll("ROROdod.txt")), expected);
}

TEST_F(ResultsLogTest, ResultsLinesFollowTheHeaderWithoutGaps)
{
    ASSERT_EQ(OpenResultsLog(), 1);
    WriteLogHeader();
    WriteResultsLine();
    SizeIndex = 3;
    LoadSize = 4 * MiB;
    SizeResult[3] = SizeResultRecord{0.126, 0.25, 0.375, 0.001, 12.0, 0.75};
    FastCount = 0;
    WriteResultsLine();
    CloseResultsLog();

    std::string expected = std::string(HeaderText) +
                           "     2.0    1.23 12345.68    0.50    12.3   456.8    2.00      1\n"
                           "     4.0    0.13    0.25    0.38     1.0    12.0    0.75      0\n";
    EXPECT_EQ(Masked(ReadAll("ROROdod.txt")), expected);
}

TEST_F(ResultsLogTest, EndBlockFillsTheMemoryLinesOfThePanel)
{
    ASSERT_EQ(OpenResultsLog(), 1);
    SetMemoryFigures();
    WriteEndBlock();
    EXPECT_STREQ(MemoryMaxLines[0], "  Mbytes of physical memory    \t16384");
    EXPECT_STREQ(MemoryMaxLines[1], "  Percent of memory in use     \t87");
    EXPECT_STREQ(MemoryMaxLines[2], "  Free physical memory Mbytes  \t5000");
    EXPECT_STREQ(MemoryMaxLines[6], "  Free user virtual Mbytes     \t134000000");
}

TEST_F(ResultsLogTest, NothingIsWrittenOrChangedWhileTheLogIsClosed)
{
    std::strcpy(ErrorText, "some failure");
    std::strcpy(MemoryMaxLines[0], "untouched");
    MemoryMonitor::Status.ullAvailPhys = 12345;  // a trace line would take a fresh sample

    WriteLogHeader();
    WriteResultsLine();
    WriteTraceLine("", 1, 0);
    WriteErrorBlock();
    WriteEndBlock();

    EXPECT_FALSE(apptest::Exists("ROROdod.txt"));
    EXPECT_EQ(EndBlockWritten, 0);
    EXPECT_STREQ(MemoryMaxLines[0], "untouched");
    EXPECT_EQ(MemoryMonitor::Status.ullAvailPhys, 12345u);
}

// A disk that takes no more than a part of the header (a file size limit below it): the first
// flush finds the write lost. It is told once, in a box only where somebody can answer it; the
// run counts as failed and nothing more is written.
TEST_F(ResultsLogTest, LostWriteIsToldOnceAndTheLogIsGivenUp)
{
    const std::string text = "Cannot write results file ROROdod.txt Error 112 0x00000070";
    rlimit saved = {};
    getrlimit(RLIMIT_FSIZE, &saved);
    const rlimit cut = {200, saved.rlim_max};  // room for the captured standard error, not the header
    struct RestoreLimit {
        const rlimit &saved;
        ~RestoreLimit() { setrlimit(RLIMIT_FSIZE, &saved); }
    } restore{saved};
    for (int autoMode : {0, 1}) {
        SCOPED_TRACE(autoMode);
        testdesk::Reset();
        ForgetExitNotes();
        AutoMode = autoMode;
        ASSERT_EQ(OpenResultsLog(), 1);
        ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &cut), 0);
        testing::internal::CaptureStderr();

        WriteLogHeader();
        WriteResultsLine();
        WriteEndBlock();

        const std::string err = testing::internal::GetCapturedStderr();
        EXPECT_EQ(err.rfind(text + "\n", 0), 0u) << err;
        auto boxes = testdesk::MessageBoxesSeen();
        ASSERT_EQ(boxes.size(), autoMode ? 0u : 1u);
        if (!autoMode) {
            EXPECT_EQ(boxes[0].text, text);
            EXPECT_EQ(boxes[0].caption, "Error");
        }
        EXPECT_FALSE(LogIsOpen());
        EXPECT_EQ(EndBlockWritten, 0);
        EXPECT_EQ(ProgramExitStatus(0), 1);
    }
}

// A write that a full disk cut short left the log without its last line end: the next entry
// still begins on a line of its own, and that line end is not counted as the entry's.
TEST_F(ResultsLogTest, AnEntryStartsOnALineOfItsOwnAfterACutLine)
{
    const std::string cut = " ####################################################################\n BMP Image Save/Lo";
    std::ofstream("ROROdod.txt", std::ios::binary) << cut;
    ASSERT_EQ(OpenResultsLog(), 1);
    WriteLogHeader();
    CloseResultsLog();
    const std::string log = ReadAll("ROROdod.txt");
    EXPECT_EQ(log.rfind(cut + "\n ####", 0), 0u) << log;
    EXPECT_EQ(EntryStartOffset, (long)cut.size() + 1);
}

TEST_F(ResultsLogTest, TwoRunsLeaveTwoEntriesInOrder)
{
    for (int run = 0; run < 2; ++run) {
        ASSERT_EQ(OpenResultsLog(), 1);
        WriteLogHeader();
        WriteResultsLine();
        WriteEndBlock();
    }
    std::vector<std::string> lines = apptest::FileLines("ROROdod.txt");
    std::vector<size_t> separators;
    for (size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == " ####################################################################")
            separators.push_back(i);
    ASSERT_EQ(separators.size(), 2u);
    EXPECT_EQ(separators[0], 0u);
    // The first entry ends with its End line and the line of one blank, just before the second.
    EXPECT_EQ(lines[separators[1] - 1], " ");
    EXPECT_EQ(lines[separators[1] - 2].rfind("                    End at ", 0), 0u);
}

TEST_F(ResultsLogTest, EndBlockPutsBackTheMainWindowTitle)
{
    testdesk::Reset();
    MainWindow = CreateWindowExA(0, "STATIC", " Pelorix Enlarge 408 x 408", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    ASSERT_NE(MainWindow, nullptr);
    ASSERT_EQ(OpenResultsLog(), 1);
    WriteEndBlock();
    EXPECT_EQ(testdesk::Title(MainWindow), "   BMP Save/Load/Move/Edit Benchmark ");
    DestroyWindow(MainWindow);
    MainWindow = nullptr;
}

TEST(DateTextTest, HasTheRuntimeLibrarysDateForm)
{
    // Retried across a second boundary so both readings see the same clock second.
    for (;;) {
        std::time_t before = std::time(nullptr);
        MakeDateText();
        if (std::time(nullptr) != before) continue;
        EXPECT_STREQ(DateText, std::asctime(std::localtime(&before)));
        EXPECT_EQ(std::strlen(DateText), 25u);
        EXPECT_EQ(DateText[24], '\n');
        return;
    }
}

}  // namespace
