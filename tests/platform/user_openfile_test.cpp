// The open-file dialog's listing of a folder, its filter and its answers, on disk.
#include "platform/user/openfilestate.h"

#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using user::OpenFileState;

std::vector<std::string> Names(const OpenFileState &state)
{
    std::vector<std::string> names;
    for (const user::FolderEntry &e : state.entries)
        names.push_back(e.folder ? "[" + e.name + "]" : e.name);
    return names;
}

std::string CurrentFolder()
{
    char cwd[PATH_MAX];
    return getcwd(cwd, sizeof cwd) ? cwd : "";
}

// A folder with sub-folders, logs and other files, as the dialog finds them on disk.
class OpenFileFolder : public ::testing::Test {
protected:
    const testfiles::TempFolder scratch{"openfile-"};
    std::string top;
    void SetUp() override
    {
        ASSERT_FALSE(scratch.path().empty());
        top = scratch.path().string();
        for (const char *folder : {"beta", "Alpha", "Alpha/inner"})
            mkdir((top + "/" + folder).c_str(), 0755);
        for (const char *file : {"ROROdod.txt", "b.TXT", "notes.log", ".hidden.txt", "Alpha/old.txt"})
            std::fclose(std::fopen((top + "/" + file).c_str(), "w"));
        ASSERT_EQ(symlink("/nonexistent-target", (top + "/gone.txt").c_str()), 0);
    }
};

TEST(OpenFileFilter, TakesThePatternsOfTheChosenPair)
{
    struct Case {
        const char *filter;
        unsigned long index;
        std::vector<std::string> patterns;
    };
    const Case cases[] = {
        {"File (*.txt)\0*.txt\0", 1, {"*.txt"}},
        {"Text\0*.txt\0Logs\0*.log; *.old\0", 2, {"*.log", "*.old"}},
        {"Text\0*.txt\0Logs\0*.log\0", 0, {"*.txt"}},  // 0 names the custom filter, which there is none of
        {"Text\0*.txt\0Logs\0*.log\0", 9, {"*.txt"}},
        {"All\0*.*\0", 1, {"*"}},
        {nullptr, 1, {"*"}},
        {"", 1, {"*"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(user::FilterPatterns(c.filter, c.index), c.patterns);
    }
}

TEST_F(OpenFileFolder, ListsParentThenFoldersThenMatchingFiles)
{
    OpenFileState state = user::StartOpenFile(top, "ROROdod.txt", {"*.txt"});
    EXPECT_EQ(state.folder, top);
    EXPECT_EQ(state.name, "ROROdod.txt");
    // Case is ignored in matching and order; hidden names and a dangling link are left out.
    EXPECT_EQ(Names(state), (std::vector<std::string>{"[..]", "[Alpha]", "[beta]", "b.TXT", "ROROdod.txt"}));
    EXPECT_EQ(Names(user::StartOpenFile("/", "", {"*"}))[0].rfind("[..]", 0), std::string::npos)
        << "the root has no parent to list";
}

// Opened entries move through folders and fill the name field, and OK gives the full path, while the
// current directory stays where it was (a cancel then has nothing to put back).
TEST_F(OpenFileFolder, ClicksBrowseAndOkGivesTheFullPath)
{
    const std::string before = CurrentFolder();
    OpenFileState state = user::StartOpenFile(top, "ROROdod.txt", {"*.txt"});
    user::PickEntry(state, 1);  // [Alpha]
    EXPECT_EQ(state.folder, top + "/Alpha");
    EXPECT_EQ(Names(state), (std::vector<std::string>{"[..]", "[inner]", "old.txt"}));
    EXPECT_EQ(state.name, "ROROdod.txt") << "entering a folder keeps the name typed";
    user::PickEntry(state, 2);  // old.txt
    EXPECT_EQ(state.name, "old.txt");
    std::string path;
    ASSERT_TRUE(user::Accept(state, &path));
    EXPECT_EQ(path, top + "/Alpha/old.txt");
    user::PickEntry(state, 0);  // [..]
    EXPECT_EQ(state.folder, top);
    user::PickEntry(state, 99);  // below the list: nothing
    EXPECT_EQ(state.folder, top);
    EXPECT_EQ(CurrentFolder(), before);
}

TEST_F(OpenFileFolder, OkHandlesWhatTheNameFieldNames)
{
    OpenFileState state = user::StartOpenFile(top, "", {"*.txt"});
    std::string path = "unchanged";
    EXPECT_FALSE(user::Accept(state, &path)) << "an empty name chooses nothing";
    EXPECT_EQ(path, "unchanged");
    state.name = "Alpha";
    EXPECT_FALSE(user::Accept(state, &path)) << "a folder's name enters it";
    EXPECT_EQ(state.folder, top + "/Alpha");
    EXPECT_EQ(state.name, "");
    state.name = "new.txt";
    ASSERT_TRUE(user::Accept(state, &path)) << "a file that does not exist yet may be named";
    EXPECT_EQ(path, top + "/Alpha/new.txt");
    state.name = "/etc/hostname";
    ASSERT_TRUE(user::Accept(state, &path));
    EXPECT_EQ(path, "/etc/hostname");
}

TEST_F(OpenFileFolder, ANameWithAFolderPartStartsThere)
{
    OpenFileState state = user::StartOpenFile(top, "Alpha/old.txt", {"*.txt"});
    EXPECT_EQ(state.folder, top + "/Alpha");
    EXPECT_EQ(state.name, "old.txt");
}

}  // namespace
