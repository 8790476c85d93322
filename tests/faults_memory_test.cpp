// The real program under an address-space limit: a refused image block ends the run with the
// stated message; a refused device-dependent bitmap only takes the slow display path.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <regex>

namespace {

using namespace faults;
using testfiles::ReadAll;

constexpr const char *LargeRun = "AUTO, MAXSIZE 64, NOVESA, RUNSECS 1";

TEST(FaultsMemory, RefusedImageBlockEndsTheRunWithTheStatedMessage)
{
    if (AddressSanitized) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
    Sandbox box;
    WriteAll(box.log(), EarlierEntry);
    Limits limits;
    limits.addressSpace = 190ull << 20;  // the program's own few MB, then the sizes up to 32 MB
    Outcome outcome = RunProgram(box, LargeRun, limits);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 1);  // the run ended on the error path

    const std::string error = LoggedError(box);
    std::smatch found;
    ASSERT_TRUE(std::regex_match(
        error, found, std::regex("VirtualAlloc [1-5] - Cannot allocate ([0-9]+) MB memory Error 8 0x00000008")))
        << error;
    EXPECT_GE(std::stoi(found[1]), 32);
    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--error", error, "--commands", LargeRun, "--no-vesa"}, &report)) << report;
    EXPECT_EQ(ReadAll(box.log()).rfind(EarlierEntry, 0), 0u) << "the earlier entry changed";
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

// At 64 MB the 24-bit image needs an 85 MB bitmap in the screen's 32-bit format; the limit
// leaves room for the image blocks but not for every such bitmap beside them.
TEST(FaultsMemory, RefusedBitmapTakesTheSlowPathAndTheRunGoesOn)
{
    if (AddressSanitized) GTEST_SKIP() << "AddressSanitizer cannot run under an address-space limit";
    Sandbox box;
    Limits limits;
    limits.addressSpace = 255ull << 20;
    Outcome outcome = RunProgram(box, LargeRun, limits);
    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 0);

    std::string report;
    EXPECT_TRUE(LogChecks(box, {"--rows", "8", "--commands", LargeRun, "--no-vesa"}, &report)) << report;
    EXPECT_EQ(LoggedError(box), "");
    std::vector<int> counts = FastCounts(box);
    ASSERT_EQ(counts.size(), 8u);
    EXPECT_EQ(counts[0], 3) << "small sizes use the fast path";
    EXPECT_LT(counts.back(), 3) << "the 64 MB bitmap should have been refused";
    EXPECT_EQ(FilesIn(box.run()), std::set<std::string>{"ROROdod.txt"});
}

}  // namespace
