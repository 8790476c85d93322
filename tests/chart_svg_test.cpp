// The throughput chart's SVG: well-formed XML, one line per entry and panel on a logarithmic
// size axis, and labels that survive markup characters.
#include "tools/chart/svgchart.h"
#include "tests/chart_fixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <regex>
#include <sstream>

namespace {

// A small well-formedness check: nested and matching tags, quoted attributes, one root,
// only the five predefined entity references, no control characters.
std::string XmlProblem(const std::string &xml)
{
    std::vector<std::string> open;
    int roots = 0;
    auto entityAt = [&](size_t i) {
        for (const char *entity : {"&amp;", "&lt;", "&gt;", "&quot;", "&apos;"})
            if (xml.compare(i, std::strlen(entity), entity) == 0) return true;
        return false;
    };
    for (size_t i = 0; i < xml.size();) {
        unsigned char c = xml[i];
        if (c < 0x20 && c != '\n' && c != '\t' && c != '\r') return "control character at " + std::to_string(i);
        if (c == '&' && !entityAt(i)) return "bad entity at " + std::to_string(i);
        if (c != '<') {
            if (open.empty() && !std::isspace(c)) return "text outside the root at " + std::to_string(i);
            ++i;
            continue;
        }
        if (xml.compare(i, 2, "<?") == 0) {
            size_t end = xml.find("?>", i);
            if (end == std::string::npos) return "open declaration";
            i = end + 2;
            continue;
        }
        size_t end = i + 1;
        char quote = 0;
        for (; end < xml.size() && (quote || xml[end] != '>'); ++end) {
            if (quote && xml[end] == '<') return "'<' in an attribute at " + std::to_string(end);
            if (quote && xml[end] == '&' && !entityAt(end))
                return "bad entity in an attribute at " + std::to_string(end);
            if (xml[end] == '"' || xml[end] == '\'') quote = quote == xml[end] ? 0 : quote ? quote : xml[end];
        }
        if (end == xml.size()) return "unclosed tag at " + std::to_string(i);
        std::string tag = xml.substr(i + 1, end - i - 1);
        i = end + 1;
        if (tag.empty()) return "empty tag";
        if (tag[0] == '/') {
            if (open.empty() || open.back() != tag.substr(1))
                return "</" + tag.substr(1) + "> closes " + (open.empty() ? "nothing" : "<" + open.back() + ">");
            open.pop_back();
            continue;
        }
        bool selfClosing = tag.back() == '/';
        std::string name = tag.substr(0, tag.find_first_of(" \t\n/"));
        // Attributes: name="value" pairs, nothing else.
        std::string rest = tag.substr(name.size(), tag.size() - name.size() - (selfClosing ? 1 : 0));
        static const std::regex attributes(R"((\s+[A-Za-z_:][-A-Za-z0-9_:.]*="[^"]*")*\s*)");
        if (!std::regex_match(rest, attributes)) return "bad attributes in <" + name + ">";
        if (open.empty() && ++roots > 1) return "second root <" + name + ">";
        if (!selfClosing) open.push_back(name);
    }
    return open.empty() ? (roots == 1 ? "" : "no root") : "<" + open.back() + "> left open";
}

int Count(const std::string &text, const std::string &what)
{
    int count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1))
        ++count;
    return count;
}

LogRow Row(double mb, double enlarge, double save, double load, double scrollRate, double rotate)
{
    return {{mb, enlarge, save, load, 1.0, scrollRate, rotate, 3}};
}

std::vector<ChartEntry> TwoMachines()
{
    ChartEntry fast = chartfixture::MadeEntry("ROROdod.txt", 1, "Mon Jan  5 10:00:00 2004", "Windows NT Version 5.1",
                                              "CPU Fast & <Cheap>", "");
    ChartEntry slow = chartfixture::MadeEntry("limited/ROROdod.txt", 2, "Wed Mar 17 08:30:12 2027", "Linux Version 6.1",
                                              "CPU AuthenticAMD", "");
    fast.memoryLegend = "memory 24027 MB (the machine's)";
    slow.memoryLegend = "memory 256 MB (RAMCAP 256)";
    for (double mb : {1.0, 2.0, 4.0, 8.0}) {
        fast.log.rows.push_back(Row(mb, mb / 400, mb / 200, mb / 300, 900, mb / 100));
        // Past 2 MB this machine pages: the rate falls to a tenth.
        double rate = mb > 2 ? 10 : 100;
        slow.log.rows.push_back(Row(mb, mb / rate, mb / rate, mb / rate, rate, mb / rate));
    }
    return {fast, slow};
}

// The x and y values of each polyline, in document order.
std::vector<std::vector<std::pair<double, double>>> Polylines(const std::string &svg)
{
    std::vector<std::vector<std::pair<double, double>>> lines;
    static const std::regex polyline("<polyline[^>]* points=\"([^\"]*)\"");
    for (std::sregex_iterator it(svg.begin(), svg.end(), polyline), end; it != end; ++it) {
        std::istringstream points((*it)[1].str());
        std::vector<std::pair<double, double>> line;
        double x, y;
        char comma;
        while (points >> x >> comma >> y)
            line.push_back({x, y});
        lines.push_back(line);
    }
    return lines;
}

TEST(ChartSvg, TwoEntriesGiveAWellFormedChartWithALinePerEntryAndPanel)
{
    std::string svg = ChartSvg(TwoMachines());
    EXPECT_EQ(XmlProblem(svg), "");
    EXPECT_EQ(svg.find("<script"), std::string::npos);
    EXPECT_EQ(svg.find("@import"), std::string::npos);
    EXPECT_EQ(Count(svg, "<polyline"), 2 * ChartPanelCount);
    EXPECT_EQ(Count(svg, "class=\"marker\""), 2 * ChartPanelCount * 4 + 2);  // the legend shows one each
    for (const ChartPanel &panel : ChartPanels)
        EXPECT_NE(svg.find(std::string(">") + panel.title + "</text>"), std::string::npos) << panel.title;
    for (const char *label : {"ROROdod.txt #1  Mon Jan  5 10:00:00 2004  memory 24027 MB (the machine&apos;s)",
                              "limited/ROROdod.txt #2  Wed Mar 17 08:30:12 2027  memory 256 MB (RAMCAP 256)",
                              "Windows NT Version 5.1", "Linux Version 6.1", "CPU Fast &amp; &lt;Cheap&gt;"})
        EXPECT_NE(svg.find(label), std::string::npos) << label;
}

TEST(ChartSvg, SizesLieOnALogarithmicAxisAndRatesOnALinearOne)
{
    std::string svg = ChartSvg(TwoMachines());
    auto lines = Polylines(svg);
    ASSERT_EQ(lines.size(), 2u * ChartPanelCount);
    // Panel 1 holds the first machine's enlarge line: 400 MB/s at every size.
    const auto &steady = lines[0];
    ASSERT_EQ(steady.size(), 4u);
    double step = steady[1].first - steady[0].first;
    EXPECT_GT(step, 0);
    for (size_t p = 1; p < steady.size(); ++p) {
        EXPECT_NEAR(steady[p].first - steady[p - 1].first, step, 0.2) << "doubling sizes are equally spaced";
        EXPECT_NEAR(steady[p].second, steady[0].second, 0.05) << "a steady rate is a flat line";
    }
    // The second machine's line in the same panel: 100 MB/s, then 10 MB/s lies nine
    // tenths of the way down from it to zero (SVG's y grows downwards).
    const auto &cliff = lines[1];
    ASSERT_EQ(cliff.size(), 4u);
    double zero = cliff[0].second + (cliff[0].second - steady[0].second) / 3;  // from 400 and 100 MB/s
    EXPECT_NEAR(cliff[2].second, cliff[0].second + 0.9 * (zero - cliff[0].second), 0.2);
    EXPECT_NEAR(cliff[2].first, steady[2].first, 0.05);
}

TEST(ChartSvg, EntryWithoutResultsIsInTheLegendOnly)
{
    std::vector<ChartEntry> entries = TwoMachines();
    entries.push_back(chartfixture::MadeEntry("ROROdod.txt", 3, "Thu Mar 18 09:00:00 2027", "OS?", "CPU?",
                                              "Cannot open B408x408.bmp"));
    ChartEntry untimed =
        chartfixture::MadeEntry("ROROdod.txt", 4, "Fri Mar 19 09:00:00 2027", "Linux Version 6.1", "CPU?", "");
    untimed.log.rows.push_back(Row(0.5, 0, 0, 0, 0, 0));  // every time logged as 0.00
    entries.push_back(untimed);
    entries[1].log.finished = false;

    std::string svg = ChartSvg(entries);
    EXPECT_EQ(XmlProblem(svg), "");
    EXPECT_EQ(Count(svg, "<polyline"), 2 * ChartPanelCount);
    EXPECT_NE(svg.find("ended in error: Cannot open B408x408.bmp"), std::string::npos);
    EXPECT_NE(svg.find("ROROdod.txt #4"), std::string::npos);
    EXPECT_NE(svg.find("cut off: the entry has no end-of-run block"), std::string::npos);
}

TEST(ChartSvg, ChartOfNothingMeasuredIsStillADocument)
{
    std::vector<ChartEntry> entries = {
        chartfixture::MadeEntry("ROROdod.txt", 1, "Thu Mar 18 09:00:00 2027", "OS?", "CPU?", "out of memory")};
    std::string svg = ChartSvg(entries);
    EXPECT_EQ(XmlProblem(svg), "");
    EXPECT_EQ(Count(svg, "<polyline"), 0);
    EXPECT_EQ(Count(svg, "no measured times"), ChartPanelCount);
    EXPECT_EQ(svg.find("nan"), std::string::npos);
    EXPECT_EQ(svg.find("inf"), std::string::npos);
}

TEST(ChartSvg, TextIsMadeSafeForXml)
{
    struct Case {
        std::string text, safe;
    } cases[] = {
        {"a & b < c > d", "a &amp; b &lt; c &gt; d"},
        {"say \"hi\" it's", "say &quot;hi&quot; it&apos;s"},
        {"bell\x07 tab\t", "bell? tab\t"},
        {"M\xc3\xbcnchen", "M\xc3\xbcnchen"},  // UTF-8 kept
        {"Latin-1 \xfc!", "Latin-1 ?!"},       // a lone byte is not
        {"cut \xe2\x82", "cut ??"},            // a sequence the text ends in
        {"overlong \xc0\xaf", "overlong ??"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(XmlText(c.text), c.safe) << c.text;
}

}  // namespace
