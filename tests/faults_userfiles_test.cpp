// Files of the user (or of another user) in the start folder: a file under a ladder name that
// no run of ours wrote stops the start before anything is written or deleted, and a link
// planted by another user in a shared (1777) folder is never written through, nor is a
// secret it points to copied into the log.
#include "tests/faults_spawn.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

using namespace faults;
using testfiles::ReadAll;

constexpr uid_t Nobody = 65534;

// Every file of the folder with its bytes (a link as "-> target", a folder or FIFO by kind).
std::map<std::string, std::string> Contents(const fs::path &dir)
{
    std::map<std::string, std::string> contents;
    for (const auto &entry : fs::directory_iterator(dir)) {
        const fs::path &path = entry.path();
        std::string &what = contents[path.filename().string()];
        if (fs::is_symlink(path))
            what = "-> " + fs::read_symlink(path).string();
        else if (fs::is_directory(path))
            what = "(folder)";
        else if (fs::is_fifo(path))
            what = "(fifo)";
        else
            what = ReadAll(path);
    }
    return contents;
}

// A picture of the user's own: a complete 24-bit BMP of 100 x 100 pixels.
std::string UsersPicture()
{
    std::string bmp(54 + 100 * 100 * 3, '\x40');
    const unsigned char header[54] = {'B', 'M', 0x66, 0x75, 0, 0, 0, 0,   0, 0, 54, 0, 0, 0,  40,
                                      0,   0,   0,    100,  0, 0, 0, 100, 0, 0, 0,  1, 0, 24, 0};
    bmp.replace(0, 54, reinterpret_cast<const char *>(header), 54);
    return bmp;
}

// A folder that every user may write and only an entry's owner may remove from, as /tmp.
void MakeShared(const Sandbox &box) { chmod(box.run().c_str(), 01777); }

// A link that another user (nobody) made in the start folder.
void PlantLink(const Sandbox &box, const std::string &name, const fs::path &target)
{
    ASSERT_EQ(geteuid(), 0u) << "a link of another user needs root to make";
    const fs::path link = box.run() / name;
    fs::create_symlink(target, link);
    ASSERT_EQ(lchown(link.c_str(), Nobody, Nobody), 0);
}

struct Obstacle {
    const char *what;
    const char *commands;
    const char *firstName;  // the name the refusal must give
    bool unprivileged;
    std::function<void(const Sandbox &)> plant;
};

// Names the case in test listings instead of its bytes.
void PrintTo(const Obstacle &c, std::ostream *out) { *out << c.what; }

class FaultsUserFiles : public ::testing::TestWithParam<Obstacle> {};

TEST_P(FaultsUserFiles, StartStopsAndLeavesEveryFileAsItWas)
{
    const Obstacle &c = GetParam();
    Sandbox box;
    WriteAll(box.log(), EarlierEntry, fs::perms::all);
    const fs::path victim = box.root() / "victim";
    WriteAll(victim, "the victim's bytes\n", fs::perms::owner_read | fs::perms::owner_write);
    c.plant(box);
    const auto before = Contents(box.run());
    Limits limits;
    limits.unprivileged = c.unprivileged;

    Outcome outcome = RunProgram(box, c.commands, limits, 60);

    ASSERT_TRUE(outcome.finished) << "the start hung at the obstacle";
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 2);
    const std::string terminal = ReadAll(box.terminal());
    EXPECT_NE(terminal.find(std::string(c.firstName) + " in this folder is not an image file of this program"),
              std::string::npos)
        << terminal;
    EXPECT_EQ(Contents(box.run()), before);
    EXPECT_EQ(ReadAll(victim), "the victim's bytes\n");
}

INSTANTIATE_TEST_SUITE_P(
    Names, FaultsUserFiles,
    ::testing::Values(
        Obstacle{"PictureNotesAndAnEmptyFile", "AUTO, MAXSIZE 8, RUNSECS 1", "B408x408.bmp", false,
                 [](const Sandbox &box) {
                     WriteAll(box.run() / "B408x408.bmp", UsersPicture());
                     WriteAll(box.run() / "B1k1x1k1.bmp", "my notes\n");
                     WriteAll(box.run() / "B1k6x1k6.bmp", "");
                 }},
        // Empty, and no run of ours wrote the sizes below it first.
        Obstacle{"EmptyFileAboveNothing", "AUTO, MAXSIZE 8, RUNSECS 1", "B1k6x1k6.bmp", false,
                 [](const Sandbox &box) { WriteAll(box.run() / "B1k6x1k6.bmp", ""); }},
        Obstacle{"Directory", RunCommands, "B408x408.bmp", true,
                 [](const Sandbox &box) { fs::create_directory(box.run() / "B408x408.bmp"); }},
        Obstacle{"ReadOnlyFile", RunCommands, "B576x576.bmp", true,
                 [](const Sandbox &box) { WriteAll(box.run() / "B576x576.bmp", "old", fs::perms::owner_read); }},
        Obstacle{"ReadOnlyFileAsRoot", RunCommands, "B576x576.bmp", false,
                 [](const Sandbox &box) { WriteAll(box.run() / "B576x576.bmp", "old", fs::perms::owner_read); }},
        Obstacle{"Fifo", RunCommands, "B816x816.bmp", false,
                 [](const Sandbox &box) { mkfifo((box.run() / "B816x816.bmp").c_str(), 0666); }},
        // Root in a shared folder, where another user planted a link to a file of root's.
        Obstacle{"LinkOfAnotherUser", "AUTO, MAXSIZE 1, RUNSECS 1", "B408x408.bmp", false,
                 [](const Sandbox &box) {
                     MakeShared(box);
                     PlantLink(box, "B408x408.bmp", box.root() / "victim");
                 }},
        Obstacle{"LinkOfAnotherUserAtASizeAbove", RunCommands, "B1k6x1k6.bmp", false,
                 [](const Sandbox &box) {
                     MakeShared(box);
                     PlantLink(box, "B1k6x1k6.bmp", box.root() / "victim");
                 }}),
    [](const auto &info) { return std::string(info.param.what); });

struct LinkedFile {
    const char *what;
    const char *name;  // planted as a link to the victim
    int code;
    const char *told;  // on the terminal
};

void PrintTo(const LinkedFile &c, std::ostream *out) { *out << c.what; }

class FaultsPlantedLink : public ::testing::TestWithParam<LinkedFile> {};

// Root runs in a shared folder where another user linked a name of the program's to a secret
// of root's: nothing is written through the link, the secret is not copied into the log, and
// the link and its target stay as they were.
TEST_P(FaultsPlantedLink, NothingGoesThroughALinkOfAnotherUser)
{
    const LinkedFile &c = GetParam();
    Sandbox box;
    MakeShared(box);
    const fs::path secret = box.root() / "secret";
    WriteAll(secret, "root's secret line\n", fs::perms::owner_read | fs::perms::owner_write);
    PlantLink(box, c.name, secret);

    Outcome outcome = RunProgram(box, "AUTO, MAXSIZE 1, RUNSECS 1");

    ASSERT_TRUE(outcome.finished);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, c.code);
    EXPECT_EQ(ReadAll(secret), "root's secret line\n");
    EXPECT_EQ(fs::read_symlink(box.run() / c.name), secret);
    const std::string terminal = ReadAll(box.terminal());
    EXPECT_NE(terminal.find(c.told), std::string::npos) << terminal;
    if (!fs::is_symlink(box.log())) {
        EXPECT_EQ(ReadAll(box.log()).find("secret"), std::string::npos) << ReadAll(box.log());
    }
    EXPECT_EQ(terminal.find("secret line"), std::string::npos) << terminal;
}

INSTANTIATE_TEST_SUITE_P(Names, FaultsPlantedLink,
                         ::testing::Values(LinkedFile{"Log", "ROROdod.txt", 1, "Cannot open results file - Exit ?"},
                                           // The built vesa.exe beside the program writes the report.
                                           LinkedFile{"Report", "whatvesa.txt", 0, "Cannot open file whatvesa.txt"}),
                         [](const auto &info) { return std::string(info.param.what); });

// A link the user made to keep the log elsewhere is the user's choice: it is followed.
TEST(FaultsOwnLink, LogLinkedByTheUserIsFollowed)
{
    Sandbox box;
    const fs::path kept = box.root() / "kept-log.txt";
    WriteAll(kept, EarlierEntry);
    fs::create_symlink(kept, box.log());
    Outcome outcome = RunProgram(box, RunCommands);
    ASSERT_TRUE(outcome.exited) << "signal " << outcome.signal;
    EXPECT_EQ(outcome.code, 0);
    EXPECT_TRUE(fs::is_symlink(box.log()));
    const std::string log = ReadAll(kept);
    EXPECT_EQ(log.rfind(EarlierEntry, 0), 0u);
    EXPECT_NE(log.find("  Batch Commands: AUTO, MAXSIZE 8, NOVESA, RUNSECS 1\n"), std::string::npos);
}

}  // namespace
