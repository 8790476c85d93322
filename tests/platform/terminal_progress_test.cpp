// The progress panel's line on a terminal: the bar is drawn again only when what it shows
// changes, and a line that something else ended is drawn anew.
#include "platform/presenter/headless.h"
#include "tests/platform/stderr_pty.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

namespace {

using platformtest::TerminalStderr;

// The bar lines drawn, in order: each begins with a carriage return and "[panel]".
std::vector<std::string> BarLines(const std::string &shown)
{
    std::vector<std::string> lines;
    for (size_t at = shown.find("\r[panel]"); at != std::string::npos; at = shown.find("\r[panel]", at + 1)) {
        size_t end = shown.find_first_of("\r\n", at + 1);
        lines.push_back(shown.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1));
    }
    return lines;
}

// An enlargement's bar steps twice as often as its range; a terminal sees each face once.
TEST(TerminalProgress, BarIsDrawnOnlyWhenItsTextChanges)
{
    TerminalStderr terminal;
    ASSERT_TRUE(terminal.Ready());
    const layer::Presenter &headless = layer::HeadlessPresenter();
    headless.panelText("Enlarge Image 408 x 408 to 816 x 816, Size    2.0 MB");
    const int range = 408;
    for (int position = 0; position <= 2 * range; ++position) {
        headless.panelBar(position / 2, 0, range);
        terminal.Shown();
    }
    headless.panelClosed();
    const std::vector<std::string> lines = BarLines(terminal.Shown());
    ASSERT_FALSE(lines.empty()) << terminal.Shown();
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_NE(lines[i], lines[i - 1]) << "drawn twice in a row";
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()).size(), lines.size());
    EXPECT_NE(lines.front().find("[..............................]   0%"), std::string::npos) << lines.front();
    EXPECT_NE(lines.back().find("[##############################] 100%"), std::string::npos) << lines.back();
    int percentsShown = 0;
    for (int percent = 0; percent <= 100; ++percent) {
        char text[8];
        std::snprintf(text, sizeof text, "%3d%%", percent);
        for (const std::string &line : lines)
            if (line.compare(line.size() - 4, 4, text) == 0) {
                ++percentsShown;
                break;
            }
    }
    EXPECT_EQ(percentsShown, 101) << "every percentage shows once";
}

TEST(TerminalProgress, BarLineEndedByAStatusLineIsDrawnAgain)
{
    TerminalStderr terminal;
    ASSERT_TRUE(terminal.Ready());
    const layer::Presenter &headless = layer::HeadlessPresenter();
    headless.panelText("Rotate Image 816 x 816, Size     2 MB");
    headless.panelBar(204, 0, 408);
    headless.statusLine(" Pelorix Rotate");
    headless.panelBar(204, 0, 408);
    headless.panelClosed();
    const std::string &shown = terminal.Shown();
    const size_t status = shown.find("[status]  Pelorix Rotate");
    ASSERT_NE(status, std::string::npos) << shown;
    EXPECT_EQ(BarLines(shown.substr(0, status)).size(), 1u) << shown;
    const std::vector<std::string> after = BarLines(shown.substr(status));
    ASSERT_EQ(after.size(), 1u) << shown;
    EXPECT_NE(after[0].find(" 50%"), std::string::npos) << after[0];
}

}  // namespace
