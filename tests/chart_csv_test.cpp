// The throughput chart's CSV: its columns, the implied rates and the quoting of texts.
#include "tools/chart/chartcsv.h"
#include "tests/chart_fixture.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

std::vector<std::string> Lines(const std::string &text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    return lines;
}

TEST(ChartCsv, ColumnsRowsAndImpliedRates)
{
    ChartEntry entry = chartfixture::MadeEntry("logs/ROROdod.txt", 2, "Wed Mar 17 08:30:12 2027",
                                               "Linux Version 6.1, build 7", "CPU \"Fast\" one", "");
    entry.log.rows.push_back({{0.5, 0.01, 0.00, 0.02, 0.1, 19075.1, 0.25, 3}});
    entry.log.rows.push_back({{64.0, 0.50, 2.00, 1.60, 12.5, 240.0, 0.80, 12}});
    ChartEntry failed = chartfixture::MadeEntry("b.txt", 1, "Thu Mar 18 09:00:00 2027", "OS?", "CPU?", "out of memory");

    std::vector<std::string> lines = Lines(ChartCsv({entry, failed}));
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0],
              "file,entry,date,os,cpu,image_mb,enlarge_s,save_s,load_s,scroll_ms,scroll_mbps,rotate_s,"
              "fast_bitblt,enlarge_mbps,save_mbps,load_mbps,rotate_mbps");
    const std::string head =
        "logs/ROROdod.txt,2,Wed Mar 17 08:30:12 2027,\"Linux Version 6.1, build 7\",\"CPU \"\"Fast\"\" one\",";
    // A save logged as 0.00 seconds implies no rate: its field stays empty.
    EXPECT_EQ(lines[1], head + "0.5,0.01,0,0.02,0.1,19075.1,0.25,3,50.00,,25.00,2.00");
    EXPECT_EQ(lines[2], head + "64,0.5,2,1.6,12.5,240,0.8,12,128.00,32.00,40.00,80.00");
}

}  // namespace
