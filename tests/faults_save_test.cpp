// The real program when a save cannot complete: the file-size limit runs out, or the image's
// name is taken by a directory or a read-only file.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

namespace {

using namespace faults;
using testfiles::ReadAll;

// No image file of the run may stay behind; only what the test put there itself.
void ExpectOnly(const Sandbox &box, std::set<std::string> names)
{
    names.insert("ROROdod.txt");
    EXPECT_EQ(FilesIn(box.run()), names);
}

TEST(FaultsSave, FileSizeLimitFailsTheSaveAndTheLogSaysSo)
{
    Sandbox box;
    WriteAll(box.log(), EarlierEntry);
    Limits limits;
    limits.fileSize = 3 << 20;  // the 2 MB file fits, the 4 MB one does not
    Outcome outcome = RunProgram(box, RunCommands, limits);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 1);  // the run ended on the error path

    const std::string error = "WriteFile B1k1x1k1.bmp failed, sizeToSave 4194304  Error 112 0x00000070";
    EXPECT_EQ(LoggedError(box), error);
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--rows", "3", "--error", error, "--commands", RunCommands, "--no-vesa"}, &report))
        << report;
    EXPECT_EQ(ReadAll(box.log()).rfind(EarlierEntry, 0), 0u) << "the earlier entry changed";
    ExpectOnly(box, {});
}

struct TakenName {
    const char *what;
    bool directory;
    bool unprivileged;  // root too must find a read-only file refused, as every user on Windows
};

// Names the case in test listings instead of its bytes.
void PrintTo(const TakenName &c, std::ostream *out) { *out << c.what; }

class FaultsTakenName : public ::testing::TestWithParam<TakenName> {};

TEST_P(FaultsTakenName, SaveOfTheFirstSizeFailsWithAccessDenied)
{
    Sandbox box;
    WriteAll(box.log(), EarlierEntry, fs::perms::all);
    const fs::path taken = box.run() / "B408x408.bmp";
    if (GetParam().directory)
        fs::create_directory(taken);
    else
        WriteAll(taken, "old", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    Limits limits;
    limits.unprivileged = GetParam().unprivileged;
    Outcome outcome = RunProgram(box, RunCommands, limits);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 1);  // the run ended on the error path

    const std::string error = "Create Write Invalid Handle file B408x408.bmp Error 5 0x00000005";
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--rows", "0", "--error", error, "--commands", RunCommands, "--no-vesa"}, &report))
        << report;
    EXPECT_EQ(ReadAll(box.log()).rfind(EarlierEntry, 0), 0u) << "the earlier entry changed";
    // Neither the start's cleanup nor the save may remove or change what stood there.
    if (GetParam().directory)
        EXPECT_TRUE(fs::is_directory(taken));
    else
        EXPECT_TRUE(ReadAll(taken) == "old") << "the read-only file was overwritten";
    ExpectOnly(box, {"B408x408.bmp"});
}

INSTANTIATE_TEST_SUITE_P(Obstacles, FaultsTakenName,
                         ::testing::Values(TakenName{"Directory", true, true}, TakenName{"ReadOnlyFile", false, true},
                                           TakenName{"ReadOnlyFileAsRoot", false, false}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
