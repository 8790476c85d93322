// Reading log entries back: the table of numbers, the system lines and the summaries.
#include "app/runstate.h"
#include "results/viewer.h"
#include "tests/app_fixture.h"
#include "tests/viewer_logfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

using namespace viewerfixture;

namespace {

class ViewerParse : public ::testing::Test {
protected:
    void SetUp() override { ResetRunState(); }
    apptest::TempWorkDir dir;
};

Entry TwoRowEntry()
{
    Entry entry;
    entry.table = {ResultsLine(0.5, 0.01, 0.02, 0.03, 1.5, 150.2, 0.04, 12),
                   ResultsLine(1.0, 0.11, 0.22, 0.33, 2.5, 250.7, 0.44, 24)};
    return entry;
}

TEST_F(ViewerParse, CompleteEntryGivesTableAndSystemLines)
{
    Entry first;
    first.table = {ResultsLine(9, 9, 9, 9, 9, 9, 9, 9)};
    first.osText = " Windows 95 Version 4.0, build 950 ";
    std::string file = WriteFile("log.txt", EntryText(first) + EntryText(TwoRowEntry()));

    ASSERT_EQ(View(file, 1), 1);
    EXPECT_EQ(EntryCount, 2);
    ASSERT_EQ(RowCount, 2);
    const double expected[2][8] = {{0.5, 0.01, 0.02, 0.03, 1.5, 150.2, 0.04, 12},
                                   {1.0, 0.11, 0.22, 0.33, 2.5, 250.7, 0.44, 24}};
    for (int r = 0; r < 2; ++r)
        for (int v = 0; v < 8; ++v)
            EXPECT_DOUBLE_EQ(ResultRows[r][v], expected[r][v]) << "row " << r << " value " << v;
    EXPECT_EQ(ResultRows[2][0], 0.0);

    EXPECT_STREQ(EntryOs, "  Windows NT Version 5.1, build 2600 Service Pack 2");
    EXPECT_STREQ(EntryCpu, "  CPU GenuineIntel, Features Code BFEBFBFF, Model Code 00000F29, 2793 MHz");
    EXPECT_STREQ(DetailLines[0], "  Memory Status Maximum Use");
    const char *memory[7] = {
        "  Mbytes_of_physical_memory____      \t512", "  Percent_of_memory_in_use_____      \t87",
        "  Free_physical_memory_Mbytes__      \t12",  "  Mbytes_of_paging_file________      \t1246",
        "  Free_Mbytes_of_paging_file___      \t301", "  User_Mbytes_of_virtual_space_      \t2047",
        "  Free_user_virtual_Mbytes_____      \t1020"};
    for (int i = 0; i < 7; ++i)
        EXPECT_STREQ(DetailLines[1 + i], memory[i]);
    EXPECT_STREQ(DetailLines[8], "  Screen setting 1024 x 768 x 32 bits =  3.1 MB");
    // The End line stands 15th in the block, past the place where it is looked for.
    EXPECT_STREQ(DetailLines[9], "");
    EXPECT_STREQ(EntryDate, "Tue Dec  9 16:11:00 2003");
}

TEST_F(ViewerParse, ErrorBlockShiftsTheSystemLines)
{
    Entry entry = TwoRowEntry();
    entry.errorText = "WriteFile 2 Failed Error 112 0x00000070";
    std::string file = WriteFile("log.txt", EntryText(TwoRowEntry()) + EntryText(entry));

    ASSERT_EQ(View(file, 1), 1);
    EXPECT_EQ(RowCount, 2);
    EXPECT_STREQ(EntryOs, "  OS?");
    EXPECT_STREQ(EntryCpu, "  CPU?");
    // Line 7 is then the physical-memory line; nothing of the entry parsed before is left.
    for (int i = 0; i < 10; ++i)
        EXPECT_STREQ(DetailLines[i], i == 4 ? "  Mbytes_of_physical_memory____      \t512" : "") << "detail " << i;
}

TEST_F(ViewerParse, DebugTraceLinesEndOrJoinTheTable)
{
    const std::string shortTrace = " Phase  1 Size 1048576  MB Free RAM 310 PageFile 822\n";
    const std::string longTrace = " Phase  1 Size 536870912  MB Free RAM 123456 PageFile 654321\n";
    ASSERT_LT(shortTrace.size(), 56u);
    ASSERT_GE(longTrace.size(), 56u);

    Entry entry = TwoRowEntry();
    entry.table.insert(entry.table.begin(), shortTrace);
    ASSERT_EQ(View(WriteFile("short.txt", EntryText(entry)), 1), 1);
    EXPECT_EQ(RowCount, 0);

    entry = TwoRowEntry();
    entry.table.insert(entry.table.begin(), longTrace);
    ASSERT_EQ(View(WriteFile("long.txt", EntryText(entry)), 1), 1);
    ASSERT_EQ(RowCount, 3);
    // " Phase  " | "1 Size 5" | "36870912" | ...: each field read on its own.
    EXPECT_EQ(ResultRows[0][0], 0.0);
    EXPECT_EQ(ResultRows[0][1], 1.0);
    EXPECT_EQ(ResultRows[0][2], 36870912.0);
    EXPECT_DOUBLE_EQ(ResultRows[1][0], 0.5);
}

// A killed run leaves no end-of-run block; its table must stop where the next entry begins,
// whether that entry opens with its separator or (cut) with its title line.
TEST_F(ViewerParse, TableOfAKilledRunStopsAtTheNextEntry)
{
    Entry killed = TwoRowEntry();
    killed.endBlock = false;
    const std::string next = EntryText(TwoRowEntry());
    const std::string cases[] = {next, next.substr(next.find('\n') + 1)};
    for (const std::string &following : cases) {
        std::string file = WriteFile("log.txt", EntryText(killed) + following);
        ASSERT_EQ(View(file, 0), 1);
        ASSERT_EQ(EntryCount, 2);
        ASSERT_EQ(ParseEntry(1), 1);
        EXPECT_EQ(RowCount, 2) << following.substr(0, 3);
        EXPECT_DOUBLE_EQ(ResultRows[1][0], 1.0);
        EXPECT_EQ(ResultRows[2][5], 0.0);
    }
}

TEST_F(ViewerParse, EntryPastTheEndLeavesPlaceholders)
{
    std::string file = WriteFile("log.txt", EntryText(TwoRowEntry()));
    ASSERT_EQ(View(file, 1), 1);
    ASSERT_EQ(RowCount, 2);

    EXPECT_EQ(ParseEntry(2), 1);
    EXPECT_EQ(RowCount, 0);
    EXPECT_EQ(ResultRows[0][0], 0.0);
    EXPECT_STREQ(EntryOs, "  OS?");
    EXPECT_STREQ(EntryCpu, "  CPU?");
    EXPECT_STREQ(EntryDate, "date?");
}

TEST_F(ViewerParse, FilesWithoutEntries)
{
    struct Case {
        const char *name;
        std::string bytes;
    } cases[] = {
        {"empty", ""},
        {"no line ends", std::string(5000, 'x')},
        {"title without its leading blank", "BMP Image Save/Load/Edit Test Version 2.2\n"},
        {"title cut short", " BMP Image Save/Load/Edit Tes\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        for (int last : {1, 0}) {
            ASSERT_EQ(View(WriteFile("log.txt", c.bytes), last), 1);
            EXPECT_EQ(EntryCount, 0);
            EXPECT_EQ(RowCount, 0);
            EXPECT_STREQ(EntryOs, "  OS?");
        }
    }
}

TEST_F(ViewerParse, TitleIsRecognisedWithoutRegardToCase)
{
    std::string text = EntryText(TwoRowEntry());
    text.replace(text.find(" BMP Image Save/Load/Edit Test"), 30, " bmp IMAGE save/load/EDIT test");
    ASSERT_EQ(View(WriteFile("log.txt", text), 1), 1);
    EXPECT_EQ(EntryCount, 1);
    EXPECT_EQ(RowCount, 2);
}

TEST_F(ViewerParse, MoreThanFortyRowsKeepsTheFirstForty)
{
    Entry entry;
    for (int r = 0; r < 45; ++r)
        entry.table.push_back(ResultsLine(r, 0, 0, 0, 0, 0, 0, r));
    ASSERT_EQ(View(WriteFile("log.txt", EntryText(entry)), 1), 1);
    ASSERT_EQ(RowCount, MaxResultRows);
    EXPECT_EQ(ResultRows[39][0], 39.0);
    EXPECT_EQ(ResultRows[39][7], 39.0);
    // The rows dropped are still read over, so the block after them is found.
    EXPECT_STREQ(EntryOs, "  Windows NT Version 5.1, build 2600 Service Pack 2");
}

TEST_F(ViewerParse, FixedFieldsAreConvertedOneByOne)
{
    // Eight fields, 8 characters each (the last one 7 and the line end).
    struct Case {
        const char *field;
        double value;
    } cases[] = {
        {"   12.50", 12.5}, {"  -0.25 ", -0.25}, {" +3     ", 3}, {"  1.5e2x", 150}, {"    abc ", 0},
        {"        ", 0},    {"  0x10  ", 0},     {"    inf ", 0}, {"   nan  ", 0},   {"   .5   ", 0.5},
        {"   7.   ", 7},    {"  2e+   ", 2},     {"  -     ", 0}, {"  .     ", 0},   {"1e999999", INFINITY},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        ASSERT_EQ(std::string(c.field).size(), 8u);
        std::string line;
        for (int v = 0; v < 7; ++v)
            line += std::string(c.field, 8);
        line += std::string(c.field, 7) + "\n";
        Entry entry;
        entry.table = {line};
        ASSERT_EQ(View(WriteFile("log.txt", EntryText(entry)), 1), 1);
        ASSERT_EQ(RowCount, 1);
        for (int v = 0; v < 7; ++v)
            EXPECT_EQ(ResultRows[0][v], c.value) << "value " << v;
    }
}

TEST_F(ViewerParse, ShortResultsLinesAndWideValues)
{
    // 56 characters with the line end: the last field holds only the line end.
    std::string shortest = ResultsLine(4, 1, 2, 3, 4, 5, 6, 7).substr(0, 55) + "\n";
    // A save time of 10000 seconds or more pushes the later values right by one.
    std::string wide = ResultsLine(4, 1, 12345.67, 3, 4, 5, 6, 7);
    Entry entry;
    entry.table = {shortest, wide};
    ASSERT_EQ(View(WriteFile("log.txt", EntryText(entry)), 1), 1);
    ASSERT_EQ(RowCount, 2);
    EXPECT_EQ(ResultRows[0][6], 6.0);
    EXPECT_EQ(ResultRows[0][7], 0.0);
    EXPECT_EQ(ResultRows[1][1], 1.0);
    EXPECT_DOUBLE_EQ(ResultRows[1][2], 12345.6);  // " 12345.6" | "7    3.0" ...
    EXPECT_EQ(ResultRows[1][3], 7.0);
}

TEST_F(ViewerParse, OsLineOfEitherProgram)
{
    struct Case {
        const char *osText;
        bool taken;
    } cases[] = {
        {" Windows NT Version 4.0, build 1381 Service Pack 6", true},
        {" windows 98 Version 4.10, build 2222 A", true},
        {" Linux Version 6.1, build 0, #1 SMP PREEMPT_DYNAMIC", true},
        {" Darwin Version 23.1, build 0, root:xnu", true},
        {"OS?", false},
        {" Linux 6.1, build 0", false},
        {" Linux  Version 6.1", false},
        {" Linux Versions 6.1", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.osText);
        Entry entry = TwoRowEntry();
        entry.osText = c.osText;
        ASSERT_EQ(View(WriteFile("log.txt", EntryText(entry)), 1), 1);
        EXPECT_EQ(std::string(EntryOs), c.taken ? " " + std::string(c.osText) : "  OS?");
        EXPECT_NE(std::string(EntryCpu), "  CPU?");
    }
}

TEST_F(ViewerParse, LinesAroundTheLineBuffer)
{
    // An OS line of 118 characters fits one read; one of 119 or more leaves its rest as a
    // line of its own, so every later line stands one place later than expected.
    struct Case {
        size_t characters;  // before the line end
        bool cpuTaken;
    } cases[] = {{118, true}, {119, false}, {120, false}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        Entry entry = TwoRowEntry();
        entry.osText = " Windows NT Version 5.1 ";
        entry.osText += std::string(c.characters - 1 - entry.osText.size(), 'x');
        ASSERT_EQ(View(WriteFile("log.txt", EntryText(entry)), 1), 1);
        EXPECT_EQ(std::string(EntryOs), ("  Windows NT Version 5.1 " + std::string(200, 'x')).substr(0, 99));
        EXPECT_EQ(std::string(EntryCpu) != "  CPU?", c.cpuTaken);
        EXPECT_EQ(std::string(DetailLines[0]).empty(), !c.cpuTaken);
    }
}

TEST_F(ViewerParse, LogWithCarriageReturnsReadsAlike)
{
    std::string text = EntryText(TwoRowEntry()), crlf;
    for (char ch : text)
        crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
    ASSERT_EQ(View(WriteFile("log.txt", crlf), 1), 1);
    EXPECT_EQ(RowCount, 2);
    EXPECT_DOUBLE_EQ(ResultRows[1][6], 0.44);
    EXPECT_STREQ(EntryOs, "  Windows NT Version 5.1, build 2600 Service Pack 2");
    EXPECT_STREQ(DetailLines[1], "  Mbytes_of_physical_memory____      \t512");
}

TEST_F(ViewerParse, OddBytesGiveASoundResult)
{
    std::string binary;
    for (int i = 0; i < 300000; ++i)
        binary += (char)((i * 7919u) % 251u);
    std::string withNul = EntryText(TwoRowEntry());
    withNul[withNul.find("  Mbytes of physical")] = '\0';

    ASSERT_EQ(View(WriteFile("binary.txt", binary), 1), 1);
    ASSERT_EQ(View(WriteFile("binary.txt", EntryText(TwoRowEntry()) + binary), 0), 1);
    EXPECT_EQ(EntryCount, 1);
    EXPECT_EQ(RowCount, 2);

    // A NUL byte ends the line's text there: that memory line is lost, the rest stands.
    ASSERT_EQ(View(WriteFile("nul.txt", withNul), 1), 1);
    EXPECT_STREQ(DetailLines[1], "");
    EXPECT_STREQ(DetailLines[2], "  Percent_of_memory_in_use_____      \t87");
}

TEST_F(ViewerParse, EndLineAtItsExpectedPlace)
{
    // Without the write-through note the End line stands 13th.
    std::string text = EntryText(TwoRowEntry());
    std::string note = "\n  Revision CreateFile not using FILE_FLAG_WRITE_THROUGH \n";
    text.erase(text.find(note), note.size());
    ASSERT_EQ(View(WriteFile("log.txt", text), 0), 1);
    EXPECT_STREQ(DetailLines[9], "  End at Tue Dec  9 16:20:31 2003 ");

    // An End line of just its first 23 characters.
    size_t end = text.find("                    End at");
    text.replace(end, text.find('\n', end) + 1 - end, "                    END\n");
    ASSERT_EQ(View(WriteFile("log.txt", text), 1), 1);
    EXPECT_STREQ(DetailLines[9], "  END");
}

TEST_F(ViewerParse, SummariesOfEveryEntry)
{
    std::string text;
    for (int k = 1; k <= 53; ++k) {
        Entry entry = TwoRowEntry();
        entry.date = "Mon Dec " + std::to_string(k % 28 + 1) + " 16:11:00 2003";
        entry.osText = " Linux Version 6." + std::to_string(k);
        text += EntryText(entry);
    }
    ASSERT_EQ(View(WriteFile("log.txt", text), 0), 1);
    EXPECT_EQ(EntryCount, 53);
    const std::string cpu = "\tCPU GenuineIntel, Fea";
    EXPECT_EQ(std::string(EntrySummary[1]), " Mon Dec 2 16:11:00 2003\tLinux Version 6.1" + cpu);
    EXPECT_EQ(std::string(EntrySummary[50]), " Mon Dec 23 16:11:00 2003\tLinux Version 6.50" + cpu);
    // Afterwards the last entry's data are held.
    EXPECT_STREQ(EntryOs, "  Linux Version 6.53");
    EXPECT_EQ(RowCount, 2);
}

// Each summary shows its entry's date and what the entry has of its OS and CPU lines, cut to
// the selection list's columns.
TEST_F(ViewerParse, SummaryShowsTheEntrysOwnLinesCutToFit)
{
    Entry complete = TwoRowEntry();
    complete.date = "Wed Jan  5 09:00:00 2005";
    Entry failed = TwoRowEntry();
    failed.date = "Thu Jan  6 10:30:00 2005";
    failed.errorText = "WriteFile 2 Failed Error 112 0x00000070";
    failed.osText = " Windows 98 Version 4.10";
    failed.cpuText = " CPU AuthenticAMD, 450 MHz";
    Entry longLines = TwoRowEntry();
    longLines.osText = " Windows NT Version 5.1 " + std::string(93, 'o');
    longLines.cpuText = " CPU " + std::string(112, 'c');
    std::string text = EntryText(complete) + EntryText(failed) + EntryText(longLines);
    // A title without a date.
    text += " BMP Image Save/Load/Edit Test Version 2.2\n";
    ASSERT_EQ(View(WriteFile("log.txt", text), 0), 1);
    ASSERT_EQ(EntryCount, 4);
    EXPECT_STREQ(EntrySummary[1], " Wed Jan  5 09:00:00 2005\tWindows NT Version 5.1, \tCPU GenuineIntel, Fea");
    EXPECT_STREQ(EntrySummary[2], " Thu Jan  6 10:30:00 2005\tWindows 98 Version 4.10\tCPU AuthenticAMD, 450");
    EXPECT_STREQ(EntrySummary[3], " Tue Dec  9 16:11:00 2003\tWindows NT Version 5.1 o\tCPU ccccccccccccccccc");
    EXPECT_STREQ(EntrySummary[4], " date?\tOS?\tCPU?");
}

TEST_F(ViewerParse, LastEntryModeWritesNoSummary)
{
    EntrySummary[1][0] = 0;
    ASSERT_EQ(View(WriteFile("log.txt", EntryText(TwoRowEntry())), 1), 1);
    EXPECT_STREQ(EntrySummary[1], "");
}

}  // namespace
