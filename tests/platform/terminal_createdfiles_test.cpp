// The files a signal may still remove: those CreateFileA made and DeleteFileA has not taken.
#include "platform/kernel/createdfiles.h"
#include "platform/winapi.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

namespace {

namespace fs = std::filesystem;

bool Create(const fs::path &file, DWORD disposition)
{
    HANDLE handle = CreateFileA(file.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, disposition,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle == INVALID_HANDLE_VALUE) return false;
    CloseHandle(handle);
    return true;
}

TEST(CreatedFiles, RemovesWhatTheProcessMadeAndNothingElse)
{
    testfiles::TempFolder folder("createdfiles-");
    const fs::path made = folder.path() / "made.bmp", remade = folder.path() / "remade.bmp",
                   opened = folder.path() / "opened.bmp", deleted = folder.path() / "deleted.bmp",
                   fresh = folder.path() / "fresh.bmp", relative = folder.path() / "relative.bmp";
    std::ofstream(remade) << "from an earlier run";
    std::ofstream(opened) << "the user's";
    ASSERT_TRUE(Create(made, CREATE_NEW));
    ASSERT_TRUE(Create(remade, CREATE_ALWAYS));
    ASSERT_TRUE(Create(opened, OPEN_ALWAYS));  // existed: opened, not made
    ASSERT_TRUE(Create(opened, OPEN_EXISTING));
    ASSERT_TRUE(Create(fresh, OPEN_ALWAYS));  // made, but as a file to keep and add to (a log)
    ASSERT_TRUE(Create(deleted, CREATE_ALWAYS));
    ASSERT_TRUE(DeleteFileA(deleted.c_str()));
    std::ofstream(deleted) << "someone else's, made after the delete";
    // Recorded by its absolute path, so a later change of directory does not matter.
    const fs::path start = fs::current_path();
    fs::current_path(folder.path());
    ASSERT_TRUE(Create("relative.bmp", CREATE_ALWAYS));
    fs::current_path("/");

    layer::DeleteCreatedFiles();
    fs::current_path(start);
    EXPECT_FALSE(fs::exists(made));
    EXPECT_FALSE(fs::exists(remade));
    EXPECT_FALSE(fs::exists(relative));
    EXPECT_TRUE(fs::exists(fresh));
    EXPECT_TRUE(fs::exists(opened));
    EXPECT_TRUE(fs::exists(deleted));
}

// A name that is a link the layer follows (the user's own) is remembered as the name: the
// signal path removes the link and never the file it points to.
TEST(CreatedFiles, RemovesTheNameUsedNotWhatALinkPointsTo)
{
    testfiles::TempFolder folder("createdfiles-");
    const fs::path target = folder.path() / "target.txt", link = folder.path() / "made.bmp";
    std::ofstream(target) << "the user's";
    fs::create_symlink(target, link);
    ASSERT_TRUE(Create(link, CREATE_ALWAYS));

    layer::DeleteCreatedFiles();
    EXPECT_FALSE(fs::is_symlink(link));
    EXPECT_TRUE(fs::exists(target));
}

}  // namespace
