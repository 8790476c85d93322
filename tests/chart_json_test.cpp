// Log entries as JSON: the whole object of an entry, entries that ended in an error or were
// cut off, logs with CR LF line ends, and texts that need escaping.
#include "tools/chart/chartcsv.h"
#include "tools/chart/chartjson.h"
#include "tools/chart/svgchart.h"
#include "tests/app_fixture.h"
#include "tests/chart_fixture.h"

#include <gtest/gtest.h>

using namespace viewerfixture;

namespace {

class ChartJsonRead : public ::testing::Test {
protected:
    void SetUp() override { ResetRunState(); }
    apptest::TempWorkDir dir;

    std::string Json(const std::string &log)
    {
        std::vector<ChartEntry> entries;
        std::string message;
        EXPECT_TRUE(ReadChartEntries({log, {}}, entries, message)) << message;
        return ChartJson(entries);
    }
};

int Count(const std::string &text, const std::string &what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

std::string WithCrLf(const std::string &text)
{
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    return crlf;
}

Entry FinishedEntry()
{
    Entry entry;
    entry.table = {ResultsLine(0.5, 0.01, 0.00, 0.02, 0.1, 19075.1, 0.25, 3),
                   ResultsLine(64.0, 0.50, 12.25, 1.60, 12.5, 240.0, 0.80, 12)};
    entry.batchCommands = "AUTO, MAXSIZE 64";
    return entry;
}

const char FinishedJson[] = R"({
  "entries": [
    {
      "file": "log.txt",
      "entry": 1,
      "version": "2.2",
      "date": "Tue Dec  9 16:11:00 2003",
      "start_time": "2003-12-09T16:11:00",
      "end": "Tue Dec  9 16:20:31 2003",
      "end_time": "2003-12-09T16:20:31",
      "finished": true,
      "batch_commands": "AUTO, MAXSIZE 64",
      "os": "Windows NT Version 5.1, build 2600 Service Pack 2",
      "cpu": "CPU GenuineIntel, Features Code BFEBFBFF, Model Code 00000F29, 2793 MHz",
      "screen": "Screen setting 1024 x 768 x 32 bits =  3.1 MB",
      "write_through": false,
      "memory": {"physical_mb": 512, "max_load_percent": 87, "min_free_physical_mb": 12, "paging_file_mb": 1246, "min_free_paging_file_mb": 301, "virtual_mb": 2047, "min_free_virtual_mb": 1020},
      "page_file": {"requested_mb": null, "total_mb": 1246, "min_free_mb": 301},
      "results": [
        {"image_mb": 0.5, "enlarge_s": 0.01, "save_s": 0.00, "load_s": 0.02, "scroll_ms": 0.1, "scroll_mbps": 19075.1, "rotate_s": 0.25, "fast_bitblt": 3},
        {"image_mb": 64.0, "enlarge_s": 0.50, "save_s": 12.25, "load_s": 1.60, "scroll_ms": 12.5, "scroll_mbps": 240.0, "rotate_s": 0.80, "fast_bitblt": 12}
      ],
      "error": null,
      "display_report": []
    }
  ]
}
)";

// The same entry with either line end gives the same JSON, values in the log's decimals.
TEST_F(ChartJsonRead, FinishedEntryWhateverItsLineEnds)
{
    for (bool crlf : {false, true}) {
        std::string text = EntryText(FinishedEntry());
        WriteFile("log.txt", crlf ? WithCrLf(text) : text);
        EXPECT_EQ(Json("log.txt"), FinishedJson) << (crlf ? "CR LF" : "LF");
    }
}

TEST_F(ChartJsonRead, EntryThatEndedInAnErrorCarriesItsText)
{
    Entry entry = FinishedEntry();
    entry.table.resize(1);
    entry.errorText = "WriteFile B1k1x1k1.bmp failed, sizeToSave 4194304  Error 112 0x00000070";
    WriteFile("log.txt", WithCrLf(EntryText(entry)));
    std::string json = Json("log.txt");
    EXPECT_NE(json.find("\"error\": \"WriteFile B1k1x1k1.bmp failed, sizeToSave 4194304  Error 112 0x00000070\",\n"),
              std::string::npos)
        << json;
    EXPECT_NE(json.find("\"finished\": true"), std::string::npos);
    EXPECT_NE(json.find("\"results\": [\n        {\"image_mb\": 0.5,"), std::string::npos) << json;
    // The error block shifts the end-of-run block down; its lines are still found.
    EXPECT_NE(json.find("\"os\": \"Windows NT Version 5.1, build 2600 Service Pack 2\",\n"), std::string::npos) << json;
    EXPECT_NE(json.find("\"cpu\": \"CPU GenuineIntel, "), std::string::npos) << json;
    EXPECT_NE(json.find("\"physical_mb\": 512,"), std::string::npos) << json;
}

// The log reader hands out lines in pieces of 119 characters; the longest error text (199),
// OS text (199) and command line (255) come back whole.
TEST_F(ChartJsonRead, LongErrorTextAndCommandLineComeBackWhole)
{
    Entry entry = FinishedEntry();
    entry.errorText = "WriteFile " + std::string(180, 'E') + " Error 5";
    entry.batchCommands = "AUTO, " + std::string(240, 'C') + " NOVESA";
    entry.osText = " Linux Version 6.1, " + std::string(150, 'L');
    WriteFile("log.txt", EntryText(entry));
    std::string json = Json("log.txt");
    EXPECT_NE(json.find("\"error\": \"" + entry.errorText + "\",\n"), std::string::npos) << json;
    EXPECT_NE(json.find("\"batch_commands\": \"" + entry.batchCommands + "\",\n"), std::string::npos) << json;
    EXPECT_NE(json.find("\"os\": \"Linux Version 6.1, " + std::string(150, 'L') + "\",\n"), std::string::npos) << json;
}

// A figure of 0 is a figure: no free physical memory left is 0, not a missing line.
TEST_F(ChartJsonRead, AZeroMemoryFigureIsZeroNotNull)
{
    std::string text = EntryText(FinishedEntry());
    const std::string line = "  Free physical memory Mbytes  12\n";
    ASSERT_NE(text.find(line), std::string::npos);
    text.replace(text.find(line), line.size(), "  Free physical memory Mbytes  0\n");
    WriteFile("log.txt", text);
    std::string json = Json("log.txt");
    EXPECT_NE(json.find("\"min_free_physical_mb\": 0,"), std::string::npos) << json;
}

// A run killed before its end-of-run block: what it lacks is null, not made up.
TEST_F(ChartJsonRead, RunCutOffBeforeItsEndBlockHasNullsForWhatIsMissing)
{
    Entry entry;
    entry.endBlock = false;
    WriteFile("log.txt", EntryText(entry));
    std::string json = Json("log.txt");
    for (const char *field : {"\"end\": null", "\"end_time\": null", "\"finished\": false", "\"batch_commands\": null",
                              "\"os\": null", "\"cpu\": null", "\"screen\": null", "\"write_through\": null",
                              "\"physical_mb\": null", "\"min_free_virtual_mb\": null",
                              "\"page_file\": {\"requested_mb\": null, \"total_mb\": null, \"min_free_mb\": null}",
                              "\"results\": []", "\"error\": null", "\"display_report\": []"})
        EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
}

// What the end-of-run block and the display report below it tell: a figure of 0 is a figure,
// the write-through note, the page file the run asked for, the report's lines.
TEST_F(ChartJsonRead, EndBlockFactsAndTheDisplayReport)
{
    Entry entry = FinishedEntry();
    entry.batchCommands = "AUTO, PAGEFILE 0, WRITETHRU";
    std::string text = EntryText(entry);
    auto replace = [&text](const std::string &from, const std::string &to) {
        size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos) << from;
        text.replace(at, from.size(), to);
    };
    replace("  Free Mbytes of paging file   301\n", "  Free Mbytes of paging file   0\n");
    replace("  Revision CreateFile not using FILE_FLAG_WRITE_THROUGH \n",
            "  Original CreateFile using FILE_FLAG_WRITE_THROUGH \n");
    text += "  Commands AUTO, PAGEFILE 0, WRITETHRU\n\n Display report (vesa.exe)\n \n  indented \"line\"\n";
    WriteFile("log.txt", text + EntryText(FinishedEntry()));
    std::string json = Json("log.txt");
    for (const char *field :
         {"\"write_through\": true,", "\"min_free_paging_file_mb\": 0,",
          "\"page_file\": {\"requested_mb\": 0, \"total_mb\": 1246, \"min_free_mb\": 0},",
          "\"display_report\": [\n        \" Commands AUTO, PAGEFILE 0, WRITETHRU\",\n        \"\",\n"
          "        \"Display report (vesa.exe)\",\n        \"\",\n        \" indented \\\"line\\\"\"\n      ]\n",
          "\"display_report\": []\n"})
        EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
}

// A DEBUG run writes trace lines between its results lines, short ones and long ones: every
// results line is a row of the JSON, the CSV and the chart alike.
TEST_F(ChartJsonRead, TraceLinesNeverCutTheTableShort)
{
    Entry entry;
    const std::string shortTrace = " Phase  1 Size 393216  MB Free RAM 212 PageFile 301\n";
    const std::string longTrace = " Phase 11 Size 33554432 after displayBMP2  MB Free RAM 20453 PageFile 20453\n";
    ASSERT_LT(shortTrace.size(), 56u);
    ASSERT_GE(longTrace.size(), 56u);
    for (double mb : {0.5, 1.0, 2.0, 4.0, 8.0}) {
        entry.table.push_back(shortTrace);
        entry.table.push_back(longTrace);
        entry.table.push_back(ResultsLine(mb, mb / 100, mb / 100, mb / 100, 1.0, 900.0, mb / 100, 3));
        entry.table.push_back(" Phase 13 Size 0  after run  MB Free RAM 212 PageFile 301\n");
    }
    WriteFile("log.txt", EntryText(entry));
    std::vector<ChartEntry> entries;
    std::string message;
    ASSERT_TRUE(ReadChartEntries({"log.txt", {}}, entries, message)) << message;
    ASSERT_EQ(entries.size(), 1u);
    ASSERT_EQ(entries[0].log.rows.size(), 5u);
    EXPECT_DOUBLE_EQ(entries[0].log.rows[4].values[ImageMBColumn], 8.0);

    std::string json = ChartJson(entries);
    EXPECT_EQ(Count(json, "{\"image_mb\": "), 5) << json;
    std::string csv = ChartCsv(entries);
    EXPECT_EQ(Count(csv, "\n"), 1 + 5) << csv;
    std::string svg = ChartSvg(entries);
    EXPECT_EQ(Count(svg, "class=\"marker\""), 5 * ChartPanelCount + 1)
        << "five points in every panel, one in the legend";
}

TEST(ChartJson, TextsAreEscapedIntoValidJson)
{
    struct Case {
        const char *text;
        const char *json;
    };
    const Case cases[] = {
        {"say \"hi\"", R"("say \"hi\"")"},
        {"C:\\logs", R"("C:\\logs")"},
        {"tab\there", R"("tab\u0009here")"},
        {"caf\xc3\xa9", "\"caf\xc3\xa9\""},           // UTF-8 stays as it is
        {"caf\xe9", R"("caf\u00e9")"},                // a Windows code page byte, taken as Latin-1
        {"\xc3", R"("\u00c3")"},                      // a cut-off sequence
        {"\xed\xa0\x80", R"("\u00ed\u00a0\u0080")"},  // a surrogate is no UTF-8
    };
    for (const Case &c : cases) {
        ChartEntry entry;
        entry.file = c.text;
        std::string json = ChartJson({entry});
        EXPECT_NE(json.find(std::string("\"file\": ") + c.json + ",\n"), std::string::npos) << c.text << "\n" << json;
    }
}

}  // namespace
