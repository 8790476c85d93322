// The real program when a write of its log is lost: the file-size limit is reached by the log
// itself (after a run that otherwise went well), or by the first image and then the log.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

namespace {

using namespace faults;
using testfiles::ReadAll;

const std::string LostWrite = "Cannot write results file ROROdod.txt Error 112 0x00000070";

struct LimitCase {
    const char *what;
    rlim_t fileSize;
    size_t earlierBytes;  // the log before the run, up to this size
};

// Names the case in test listings instead of its bytes.
void PrintTo(const LimitCase &c, std::ostream *out) { *out << c.what; }

class FaultsLogWrite : public ::testing::TestWithParam<LimitCase> {};

TEST_P(FaultsLogWrite, LostWriteIsToldAndEndsTheRunWithStatusOne)
{
    const LimitCase &c = GetParam();
    Sandbox box;
    std::string earlier = EarlierEntry;
    earlier.resize(c.earlierBytes, '\n');
    WriteAll(box.log(), earlier);
    Limits limits;
    limits.fileSize = c.fileSize;
    Outcome outcome = RunProgram(box, "AUTO, MAXSIZE 1, NOVESA, RUNSECS 1", limits);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 1);

    const std::string terminal = ReadAll(box.terminal());
    EXPECT_NE(terminal.find(LostWrite + "\n"), std::string::npos) << terminal;
    EXPECT_EQ(terminal.find(LostWrite, terminal.find(LostWrite) + 1), std::string::npos) << "told once";
    const std::string log = ReadAll(box.log());
    EXPECT_EQ(log.rfind(earlier, 0), 0u) << "the earlier entry changed";
    EXPECT_EQ(log.size(), (size_t)c.fileSize);
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

// 1 MB holds the 576 x 576 image (999,424 bytes): with the log 700 bytes short of it, the
// header and both results lines fit and the end-of-run block does not.
INSTANTIATE_TEST_SUITE_P(Limits, FaultsLogWrite,
                         ::testing::Values(LimitCase{"EndOfRunBlock", 1 << 20, (1 << 20) - 700},
                                           LimitCase{"AfterAFailedSave", 1024, 0}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
