// pelrx-chart --json on the log of a real run, display report and all.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>

namespace {

using namespace faults;
using testfiles::ReadAll;

int Shell(const std::string &command)
{
    int status = std::system(command.c_str());
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

TEST(ChartExport, JsonOfARealRunNamesItsCommandsRowsAndMemory)
{
    Sandbox box;
    const std::string run = "cd '" + box.run().string() + "' && ";
    ASSERT_EQ(Shell(run + "env -u DISPLAY -u WAYLAND_DISPLAY '" PELRX_PATH "' AUTO, MAXSIZE 1, RUNSECS 1 "
                          "> /dev/null 2> ../err.txt"),
              0)
        << ReadAll(box.root() / "err.txt");
    // Written twice, so that the second entry stands after the first one's display report.
    ASSERT_EQ(Shell(run + "env -u DISPLAY -u WAYLAND_DISPLAY '" PELRX_PATH "' AUTO, MAXSIZE 1, RUNSECS 1, NOVESA "
                          "> /dev/null 2> ../err.txt"),
              0);
    ASSERT_EQ(Shell(run + "'" CHART_PATH "' --json ROROdod.txt:2 > ../out.json 2> ../err.txt"), 0)
        << ReadAll(box.root() / "err.txt");
    std::string json = ReadAll(box.root() / "out.json");
    for (const char *field :
         {"\"entry\": 2,", "\"finished\": true,", "\"batch_commands\": \"AUTO, MAXSIZE 1, RUNSECS 1, NOVESA\",",
          "\"os\": \"Linux Version ", "\"screen\": \"Screen setting ", "\"error\": null,\n", "\"version\": \"2.2\",",
          "\"write_through\": false,"})
        EXPECT_NE(json.find(field), std::string::npos) << field << "\n" << json;
    EXPECT_NE(json.find("{\"image_mb\": 0.5, "), std::string::npos) << json;
    EXPECT_NE(json.find("{\"image_mb\": 1.0, "), std::string::npos) << json;
    EXPECT_EQ(json.find("\"physical_mb\": null"), std::string::npos) << json;
    // A JSON reader of its own must take the whole text; tools/test.sh installs python3 for it.
    ASSERT_EQ(Shell("command -v python3 > /dev/null"), 0) << "python3 is missing: the JSON cannot be read back";
    EXPECT_EQ(
        Shell("python3 -c 'import json,sys; json.load(sys.stdin)' < '" + (box.root() / "out.json").string() + "'"), 0);
}

}  // namespace
