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

}  // namespace
