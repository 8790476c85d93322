// The log reader: pieces around the line buffer, line ends, where entries begin.
#include "results/logreader.h"
#include "tests/app_fixture.h"
#include "tests/viewer_logfixture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

using viewerfixture::WriteFile;

namespace {

// Every piece the reader returns for the file's bytes, as text.
std::vector<std::string> Pieces(const std::string &bytes)
{
    std::FILE *file = std::fopen(WriteFile("lines.txt", bytes).c_str(), "r");
    EXPECT_NE(file, nullptr);
    std::vector<std::string> pieces;
    char line[LogLineSize];
    int length;
    while ((length = ReadLogLine(file, line)) >= 0) {
        EXPECT_EQ((size_t)length, std::string(line).size());
        pieces.push_back(line);
    }
    std::fclose(file);
    return pieces;
}

TEST(ViewerLogReader, LongLinesAreReadInPieces)
{
    apptest::TempWorkDir dir;
    struct Case {
        size_t characters;  // before the line end
        std::vector<size_t> pieces;
    } cases[] = {
        {118, {119, 4}},
        {119, {119, 1, 4}},
        {120, {119, 2, 4}},
        {300, {119, 119, 63, 4}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.characters);
        std::vector<std::string> pieces = Pieces(std::string(c.characters, 'a') + "\nend\n");
        ASSERT_EQ(pieces.size(), c.pieces.size());
        for (size_t i = 0; i < pieces.size(); ++i)
            EXPECT_EQ(pieces[i].size(), c.pieces[i]) << "piece " << i;
        EXPECT_EQ(pieces.back(), "end\n");
    }
}

TEST(ViewerLogReader, LineEnds)
{
    apptest::TempWorkDir dir;
    struct Case {
        const char *name;
        std::string bytes;
        std::vector<std::string> pieces;
    } cases[] = {
        {"empty file", "", {}},
        {"no final line end", "ab\ncd", {"ab\n", "cd"}},
        {"empty lines", "\n\nx\n", {"\n", "\n", "x\n"}},
        {"CR LF", "ab\r\n\r\ncd\r\n", {"ab\n", "\n", "cd\n"}},
        {"lone CR stays", "a\rb\n", {"a\rb\n"}},
        {"CR LF across the buffer", std::string(118, 'c') + "\r\nz\n", {std::string(118, 'c') + "\n", "z\n"}},
        {"CR ending a full piece", std::string(118, 'c') + "\rz\n", {std::string(118, 'c') + "\r", "z\n"}},
        {"NUL ends the text", std::string("ab\0cd\nef\n", 9), {"ab", "ef\n"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Pieces(c.bytes), c.pieces);
    }
}

TEST(ViewerLogReader, EntriesAreCountedAndFoundByTheirTitle)
{
    apptest::TempWorkDir dir;
    const std::string title = " BMP Image Save/Load/Edit Test Version 2.2 Tue Dec  9 16:11:00 2003\n";
    std::string text = "junk\n" + title + "a\n" + " bmp image save/load/edit TEST\n" + "b\n" +
                       "  BMP Image Save/Load/Edit Test\n" + std::string(119, 'x') + title + "c\n";
    std::FILE *file = std::fopen(WriteFile("log.txt", text).c_str(), "r");
    ASSERT_NE(file, nullptr);
    LogContents log = ReadLog(file, true);
    std::fclose(file);
    EXPECT_EQ(log.readError, 0);
    // The third title stands after a piece of 119 characters, so it begins a line of its own;
    // what stands before the first title belongs to no entry.
    ASSERT_EQ(log.entries.size(), 3u);
    EXPECT_EQ(log.entries[0].lines, (std::vector<std::string>{"a\n"}));
    EXPECT_EQ(log.entries[0].date, "Tue Dec  9 16:11:00 2003");
    EXPECT_EQ(log.entries[0].version, "2.2");
    EXPECT_EQ(log.entries[1].lines,
              (std::vector<std::string>{"b\n", "  BMP Image Save/Load/Edit Test\n", std::string(119, 'x')}));
    EXPECT_EQ(log.entries[1].date, "");
    EXPECT_EQ(log.entries[2].lines, (std::vector<std::string>{"c\n"}));
}

}  // namespace
