// GetOpenFileNameA: the queued answer, the current directory it leaves, cancels.
#include "platform/testdesk.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

OPENFILENAMEA Request(char *buffer, DWORD size) {
    OPENFILENAMEA ofn{};
    ofn.lStructSize = 76;
    ofn.lpstrFilter = "File (*.txt)\0*.txt\0";
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = buffer;
    ofn.nMaxFile = size;
    ofn.Flags = OFN_HIDEREADONLY;
    ofn.lpstrDefExt = "";
    return ofn;
}

TEST(GetOpenFileName, ReturnsTheAnswerAndMovesToItsFolder) {
    testdesk::Reset();
    char start[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, start);
    char folderTemplate[] = "/tmp/gui-filedialog-XXXXXX";
    ASSERT_NE(mkdtemp(folderTemplate), nullptr);
    std::string folder = folderTemplate;

    char name[MAX_PATH] = "ROROdod.txt";
    OPENFILENAMEA ofn = Request(name, MAX_PATH);
    testdesk::AnswerNextFileDialog(folder + "/old.txt");
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(name), folder + "/old.txt");
    EXPECT_EQ(std::string(name + ofn.nFileOffset), "old.txt");
    EXPECT_EQ(std::string(name + ofn.nFileExtension), "txt");
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_EQ(std::string(now), folder);
    SetCurrentDirectoryA(start);
    rmdir(folder.c_str());
}

TEST(GetOpenFileName, CancelsOnAnEmptyAnswerOrNone) {
    testdesk::Reset();
    char name[MAX_PATH] = "ROROdod.txt";
    OPENFILENAMEA ofn = Request(name, MAX_PATH);
    testdesk::AnswerNextFileDialog("");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));  // nothing queued
    EXPECT_EQ(CommDlgExtendedError(), 0u);
    EXPECT_STREQ(name, "ROROdod.txt");
}

TEST(GetOpenFileName, ReportsABufferTooSmall) {
    testdesk::Reset();
    char name[8] = "a.txt";
    OPENFILENAMEA ofn = Request(name, sizeof name);
    testdesk::AnswerNextFileDialog("/tmp/a-much-longer-name.txt");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0x3003u);
}

}  // namespace
