// The built program started as a user would, without a display to work its panels.
#include "tests/app_fixture.h"
#include "tests/testfiles.h"

#include <sys/wait.h>

#include <cstdlib>

namespace {

// Tests run in build/tests; the program is built next to that folder.
const std::filesystem::path ProgramPath = std::filesystem::current_path().parent_path() / "pelrx";

TEST(ProgramEndToEnd, InteractiveStartWithNobodyToAnswerEndsWithStatusTwoAndDeletesNothing)
{
    if (!std::filesystem::exists(ProgramPath)) GTEST_SKIP() << "pelrx is not built";
    apptest::TempWorkDir outside;
    std::filesystem::create_directory("run");
    std::ofstream("run/B408x408.bmp") << "someone's own picture";  // not the program's to delete
    std::string command =
        "cd run && env -u DISPLAY -u WAYLAND_DISPLAY '" + ProgramPath.string() + "' MAXSIZE 1 2> ../stderr.txt";
    int status = std::system(command.c_str());
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 2);
    EXPECT_FALSE(testfiles::ReadAll("stderr.txt").empty());
    EXPECT_EQ(std::filesystem::file_size("run/B408x408.bmp"), 21u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("run"), {}), 1);
}

}  // namespace
