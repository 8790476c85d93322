// Gathering chart entries from logs: entry selection, dates, error blocks and bad files.
#include "tools/chart/chartdata.h"
#include "tests/app_fixture.h"
#include "tests/chart_fixture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace viewerfixture;
using chartfixture::DatedEntry;

namespace {

class ChartRead : public ::testing::Test {
protected:
    void SetUp() override { ResetRunState(); }
    apptest::TempWorkDir dir;

    // Two entries: the first from a Windows machine, the second from a Linux one.
    std::string TwoEntryLog()
    {
        Entry first, second;
        first.table = {ResultsLine(0.5, 0.10, 0.05, 0.20, 1.0, 900.0, 0.25, 3),
                       ResultsLine(1.0, 0.20, 0.00, 0.40, 1.0, 950.0, 0.50, 3)};
        second.table = {ResultsLine(0.5, 0.01, 0.02, 0.03, 1.0, 1500.0, 0.04, 5)};
        return WriteFile("two.txt", DatedEntry(first, "Mon Jan  5 10:00:00 2004", " Windows NT Version 5.1") +
                                        DatedEntry(second, "Wed Mar 17 08:30:12 2027", " Linux Version 6.1, build 7"));
    }
};

TEST_F(ChartRead, EveryEntryWithItsDateSystemTextsAndRows)
{
    std::string log = TwoEntryLog();
    std::vector<ChartEntry> entries;
    std::string message;
    ASSERT_TRUE(ReadChartEntries({log, {}}, entries, message)) << message;
    ASSERT_EQ(entries.size(), 2u);

    EXPECT_EQ(entries[0].number, 1);
    EXPECT_EQ(entries[0].log.date, "Mon Jan  5 10:00:00 2004");
    EXPECT_EQ(entries[0].log.os, "Windows NT Version 5.1");
    EXPECT_EQ(entries[0].log.cpu, "CPU GenuineIntel, Features Code BFEBFBFF, Model Code 00000F29, 2793 MHz");
    EXPECT_EQ(entries[0].log.error, "");
    ASSERT_EQ(entries[0].log.rows.size(), 2u);
    const double second[8] = {1.0, 0.20, 0.00, 0.40, 1.0, 950.0, 0.50, 3};
    for (int v = 0; v < 8; ++v)
        EXPECT_DOUBLE_EQ(entries[0].log.rows[1].values[v], second[v]) << "value " << v;

    EXPECT_EQ(entries[1].number, 2);
    EXPECT_EQ(entries[1].log.date, "Wed Mar 17 08:30:12 2027");
    EXPECT_EQ(entries[1].log.os, "Linux Version 6.1, build 7");
    ASSERT_EQ(entries[1].log.rows.size(), 1u);
    EXPECT_DOUBLE_EQ(entries[1].log.rows[0].values[5], 1500.0);
}

TEST_F(ChartRead, ChosenEntriesComeInTheOrderAsked)
{
    std::string log = TwoEntryLog();
    LogRequest request;
    std::string message;
    ASSERT_TRUE(ParseLogArgument(log + ":2,1-2", request, message)) << message;
    std::vector<ChartEntry> entries;
    ASSERT_TRUE(ReadChartEntries(request, entries, message)) << message;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].number, 2);
    EXPECT_EQ(entries[0].log.os, "Linux Version 6.1, build 7");
    EXPECT_EQ(entries[1].number, 1);
    EXPECT_EQ(entries[2].number, 2);
}

TEST_F(ChartRead, EntryThatEndedInAnErrorKeepsItsRowsAndErrorText)
{
    Entry failed;
    failed.table = {ResultsLine(0.5, 0.10, 0.05, 0.20, 1.0, 900.0, 0.25, 3)};
    failed.errorText = "AllocateWorkImage VirtualAlloc failed, code 8";
    Entry early;  // stopped before its first results line
    early.errorText = "Cannot open B408x408.bmp";
    std::string log = WriteFile("error.txt", EntryText(failed) + EntryText(early));

    std::vector<ChartEntry> entries;
    std::string message;
    ASSERT_TRUE(ReadChartEntries({log, {}}, entries, message)) << message;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].log.error, "AllocateWorkImage VirtualAlloc failed, code 8");
    EXPECT_EQ(entries[0].log.rows.size(), 1u);
    // The block after an error stands where the viewer does not look for the OS line; the
    // reader finds it by its memory heading.
    EXPECT_EQ(entries[0].log.os, "Windows NT Version 5.1, build 2600 Service Pack 2");
    EXPECT_EQ(entries[0].log.cpu, "CPU GenuineIntel, Features Code BFEBFBFF, Model Code 00000F29, 2793 MHz");
    EXPECT_EQ(entries[1].log.error, "Cannot open B408x408.bmp");
    EXPECT_TRUE(entries[1].log.rows.empty());
}

TEST_F(ChartRead, RunCutOffBeforeItsEndBlockKeepsOnlyItsOwnRows)
{
    Entry killed;  // a run the system stopped: the next run's header follows its table
    killed.table = {ResultsLine(1.0, 0.10, 0.05, 0.20, 1.0, 900.0, 0.25, 3),
                    ResultsLine(2.0, 0.20, 0.10, 0.40, 1.0, 900.0, 0.50, 3)};
    killed.endBlock = false;
    Entry next;
    next.table = {ResultsLine(4.0, 0.40, 0.20, 0.80, 1.0, 900.0, 1.00, 3)};
    std::string log = WriteFile("cut.txt", EntryText(killed) + EntryText(next));

    std::vector<ChartEntry> entries;
    std::string message;
    ASSERT_TRUE(ReadChartEntries({log, {}}, entries, message)) << message;
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_FALSE(entries[0].log.finished);
    ASSERT_EQ(entries[0].log.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(entries[0].log.rows[1].values[0], 2.0);
    EXPECT_TRUE(entries[1].log.finished);
    EXPECT_EQ(entries[1].log.rows.size(), 1u);
}

// The legend tells a capped run from one on the whole machine by the memory each ran with.
TEST_F(ChartRead, EachEntryNamesItsMemoryAndTheCapThatSetIt)
{
    Entry capped, machine, killed;
    capped.batchCommands = "AUTO, RAMCAP 256, MAXSIZE 512, NOVESA";
    machine.batchCommands = "AUTO, MAXSIZE 512, NOVESA";
    killed.batchCommands = "AUTO, RAMCAP 64";
    killed.endBlock = false;
    for (Entry *entry : {&capped, &machine, &killed})
        entry->table = {ResultsLine(1.0, 0.10, 0.05, 0.20, 1.0, 900.0, 0.25, 3)};
    std::string log = WriteFile("memory.txt", EntryText(capped) + EntryText(machine) + EntryText(killed));

    std::vector<ChartEntry> entries;
    std::string message;
    ASSERT_TRUE(ReadChartEntries({log, {}}, entries, message)) << message;
    ASSERT_EQ(entries.size(), 3u);
    EXPECT_EQ(entries[0].memoryLegend, "memory 512 MB (RAMCAP 256)");
    EXPECT_EQ(entries[1].memoryLegend, "memory 512 MB (the machine's)");
    EXPECT_EQ(entries[2].memoryLegend, "") << "a cut-off entry never logged its memory";
}

TEST_F(ChartRead, LongTraceLinesAreNoMeasurements)
{
    Entry traced;
    std::string trace = " Phase  3 Size 2097152 after displayBMP2  MB Free RAM 20453 PageFile 20453\n";
    ASSERT_GE(trace.size(), 56u);
    traced.table = {ResultsLine(1.0, 0.10, 0.05, 0.20, 1.0, 900.0, 0.25, 3), trace,
                    ResultsLine(2.0, 0.20, 0.10, 0.40, 1.0, 900.0, 0.50, 3)};
    std::string log = WriteFile("trace.txt", EntryText(traced));

    std::vector<ChartEntry> entries;
    std::string message;
    ASSERT_TRUE(ReadChartEntries({log, {}}, entries, message)) << message;
    ASSERT_EQ(entries[0].log.rows.size(), 2u);
    EXPECT_DOUBLE_EQ(entries[0].log.rows[0].values[0], 1.0);
    EXPECT_DOUBLE_EQ(entries[0].log.rows[1].values[0], 2.0);
}

TEST_F(ChartRead, BadLogsGiveAMessageThatNamesThem)
{
    std::string two = TwoEntryLog();
    std::string foreign = WriteFile("notes.txt", "shopping list\nmilk\n");
    std::string empty = WriteFile("empty.txt", "");
    std::filesystem::create_directory("folder");
    struct Case {
        LogRequest request;
        std::string message;
    } cases[] = {
        {{foreign, {}}, foreign + ": no Pelorix entries"},
        {{empty, {}}, empty + ": no Pelorix entries"},
        {{"missing.txt", {}}, "missing.txt: No such file or directory"},
        {{"folder", {}}, "folder: Is a directory"},
        {{two, {1, 3}}, two + ": no entry 3, it holds 2 entries"},
        {{std::string(300, 'x'), {}}, std::string(300, 'x') + ": File name too long"},
    };
    for (const Case &c : cases) {
        std::vector<ChartEntry> entries;
        std::string message;
        EXPECT_FALSE(ReadChartEntries(c.request, entries, message)) << c.request.file;
        EXPECT_EQ(message, c.message);
    }
}

TEST_F(ChartRead, LogArgumentsSplitOnlyAtAListOfEntryNumbers)
{
    apptest::Touch("odd:2");
    struct Case {
        std::string argument;
        bool valid;
        std::string file;
        std::vector<int> entries;
    } cases[] = {
        {"ROROdod.txt", true, "ROROdod.txt", {}},
        {"ROROdod.txt:2", true, "ROROdod.txt", {2}},
        {"logs/a.txt:1,3-5", true, "logs/a.txt", {1, 3, 4, 5}},
        {"odd:2", true, "odd:2", {}},  // an existing file named so
        {"C:\\logs\\ROROdod.txt", true, "C:\\logs\\ROROdod.txt", {}},
        {"a.txt:0", false, "", {}},
        {"a.txt:3-1", false, "", {}},
        {"a.txt:1,,2", false, "", {}},
        {"a.txt:2-", false, "", {}},
    };
    for (const Case &c : cases) {
        LogRequest request;
        std::string message;
        ASSERT_EQ(ParseLogArgument(c.argument, request, message), c.valid) << c.argument;
        if (!c.valid) {
            EXPECT_NE(message.find(c.argument), std::string::npos) << message;
            continue;
        }
        EXPECT_EQ(request.file, c.file) << c.argument;
        EXPECT_EQ(request.entries, c.entries) << c.argument;
    }
}

}  // namespace
