// A whole run in this process gives back every block, bitmap, DC, window, file and file
// descriptor it took, whether it ends normally or by a failure.
#include "tests/app_fixture.h"

#include "platform/layer.h"

#include <dirent.h>
#include <sys/resource.h>

namespace {

using layer::Kind;

int OpenDescriptors()
{
    int count = 0;
    if (DIR *dir = opendir("/proc/self/fd")) {
        while (readdir(dir))
            ++count;
        closedir(dir);
    }
    return count;
}

struct Holdings {
    long counts[(int)Kind::Count];
    int descriptors;
    bool operator==(const Holdings &) const = default;
};

Holdings Held()
{
    Holdings held{};
    for (int kind = 0; kind < (int)Kind::Count; ++kind)
        held.counts[kind] = layer::LiveCount((Kind)kind);
    held.descriptors = OpenDescriptors();
    return held;
}

std::ostream &operator<<(std::ostream &out, const Holdings &held)
{
    const char *names[] = {"memory", "files", "modules", "windows", "DCs", "bitmaps"};
    for (int kind = 0; kind < (int)Kind::Count; ++kind)
        out << names[kind] << " " << held.counts[kind] << ", ";
    return out << "descriptors " << held.descriptors;
}

struct RunCase {
    const char *what;
    const char *commands;
    rlim_t fileSizeLimit;  // below the 2 MB size: its save fails as on a full disk
};

// Names the case in test listings instead of its bytes.
void PrintTo(const RunCase &c, std::ostream *out) { *out << c.what; }

class FaultsResources : public ::testing::TestWithParam<RunCase> {};

// The first run may leave what lives for the program's lifetime (the main window, classes,
// the lock on the log); a second identical run must then end with exactly what the first left.
TEST_P(FaultsResources, RunsEndWithWhatTheyStartedWith)
{
    apptest::TempWorkDir dir;
    rlimit saved = {};
    getrlimit(RLIMIT_FSIZE, &saved);
    std::vector<Holdings> after;
    for (int run = 0; run < 2; ++run) {
        testdesk::Reset();
        std::string line = GetParam().commands;
        const rlimit limit = {GetParam().fileSizeLimit, saved.rlim_max};
        setrlimit(RLIMIT_FSIZE, &limit);
        StartUp(GetModuleHandleA(nullptr), line.data());
        setrlimit(RLIMIT_FSIZE, &saved);
        testdesk::Reset();
        after.push_back(Held());
    }
    EXPECT_EQ(after[0], after[1]);
    EXPECT_EQ(after[1].counts[(int)Kind::Memory], 0);
    EXPECT_EQ(after[1].counts[(int)Kind::Bitmap], 0);
    EXPECT_EQ(after[1].counts[(int)Kind::Dc], 0);
    EXPECT_EQ(after[1].counts[(int)Kind::File], 1);  // the lock on the log, held while the program lives
}

INSTANTIATE_TEST_SUITE_P(Runs, FaultsResources,
                         ::testing::Values(RunCase{"WholeLadder", "AUTO MAXSIZE 4 RUNSECS 1 NOVESA", RLIM_INFINITY},
                                           RunCase{"FailedSave", "AUTO MAXSIZE 4 RUNSECS 1 NOVESA", 1 << 20}),
                         [](const auto &info) { return std::string(info.param.what); });

}  // namespace
