// GetOpenFileNameA: the queued answer, the current directory it leaves, cancels.
#include "platform/testdesk.h"
#include "platform/winapi.h"
#include "tests/testfiles.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

OPENFILENAMEA Request(char *buffer, DWORD size)
{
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

TEST(GetOpenFileName, ReturnsTheAnswerAndMovesToItsFolder)
{
    testdesk::Reset();
    char start[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, start);
    const testfiles::TempFolder scratch("gui-filedialog-");
    ASSERT_FALSE(scratch.path().empty());
    const std::string folder = scratch.path().string();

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
}

TEST(GetOpenFileName, CancelsOnAnEmptyAnswerOrNone)
{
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

TEST(GetOpenFileName, ReportsABufferTooSmall)
{
    testdesk::Reset();
    char name[8] = "a.txt";
    OPENFILENAMEA ofn = Request(name, sizeof name);
    testdesk::AnswerNextFileDialog("/tmp/a-much-longer-name.txt");
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), 0x3003u);
}

// The dialog a person answers: a folder of its own with a log inside a sub-folder.
class OpenFileDialogShown : public ::testing::Test {
protected:
    const testfiles::TempFolder scratch{"gui-openfile-"};
    std::string folder;
    char start[MAX_PATH] = "";
    void SetUp() override
    {
        testdesk::Reset();
        GetCurrentDirectoryA(MAX_PATH, start);
        ASSERT_FALSE(scratch.path().empty());
        folder = scratch.path().string();
        ASSERT_EQ(std::system(("mkdir '" + folder + "/logs' && touch '" + folder + "/logs/ROROdod.txt' '" + folder +
                               "/logs/notes.log'")
                                  .c_str()),
                  0);
        SetCurrentDirectoryA(folder.c_str());
        testdesk::ShowNextFileDialog();
    }
    void TearDown() override { SetCurrentDirectoryA(start); }
    void Type(const std::string &text)
    {
        for (char c : text)
            testdesk::KeyStroke(c == '\r' ? VK_RETURN : c == '\b' ? VK_BACK : 0xBA, c);
    }
};

// As the dialog manager does, Tab into the name field selects its text: what is typed then
// replaces the name instead of joining it.
TEST_F(OpenFileDialogShown, TabIntoTheNameFieldSelectsItsText)
{
    LRESULT selection = 0;
    testdesk::WhenModalDialogIdle([&](HWND dialog) {
        for (int i = 0; i < 4; ++i)  // from the field round Open, Cancel and the list, back to it
            testdesk::KeyStroke(VK_TAB, '\t');
        testdesk::DispatchPending();
        selection = SendDlgItemMessageA(dialog, 1152, EM_GETSEL, 0, 0);
        Type("logs\r");
    });
    testdesk::WhenModalDialogIdle([&](HWND) { Type("ROROdod.txt\r"); });
    char name[MAX_PATH] = "ROROdod.txt";
    OPENFILENAMEA ofn = Request(name, MAX_PATH);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(selection, MAKELRESULT(0, 11)) << "the whole start name selected";
    EXPECT_EQ(std::string(name), folder + "/logs/ROROdod.txt");
}

TEST_F(OpenFileDialogShown, KeysEnterTheFolderAndNameTheFile)
{
    std::vector<std::string> listed, listedInside;
    std::string filter;
    testdesk::WhenModalDialogIdle([&](HWND dialog) {
        EXPECT_EQ(dialog, testdesk::FindByTemplate("OpenFile"));
        listed = testdesk::ListItems(dialog, 1120);
        filter = testdesk::ControlText(dialog, 1136);
        Type(std::string(11, '\b') + "logs\r");  // the name field has the focus and the start name
    });
    testdesk::WhenModalDialogIdle([&](HWND dialog) {
        listedInside = testdesk::ListItems(dialog, 1120);
        Type("ROROdod.txt\r");
    });
    char name[MAX_PATH] = "ROROdod.txt";
    OPENFILENAMEA ofn = Request(name, MAX_PATH);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(name), folder + "/logs/ROROdod.txt");
    EXPECT_EQ(listed, (std::vector<std::string>{"[..]", "[logs]"}));
    EXPECT_EQ(listedInside, (std::vector<std::string>{"[..]", "ROROdod.txt"})) << "the filter leaves notes.log out";
    EXPECT_EQ(filter, "File (*.txt)") << "the filter in use is shown";
}

TEST_F(OpenFileDialogShown, DoubleClickEntersAFolderAndOpenTakesThePickedFile)
{
    std::string field;
    auto row = [](HWND dialog, int i) {
        RECT list = testdesk::ScreenRect(GetDlgItem(dialog, 1120));
        return POINT{list.left + 40, list.top + 1 + i * 13 + 6};
    };
    testdesk::WhenModalDialogIdle([&](HWND dialog) {
        POINT logs = row(dialog, 1);
        testdesk::PointerClick(logs.x, logs.y);
        testdesk::PointerClick(logs.x, logs.y);
    });
    testdesk::WhenModalDialogIdle([&](HWND dialog) {
        POINT log = row(dialog, 1);
        testdesk::PointerClick(log.x, log.y);
    });
    testdesk::WhenModalDialogIdle([&](HWND dialog) {
        field = testdesk::ControlText(dialog, 1152);
        RECT open = testdesk::ScreenRect(GetDlgItem(dialog, IDOK));
        testdesk::PointerClick((open.left + open.right) / 2, (open.top + open.bottom) / 2);
    });
    char name[MAX_PATH] = "";
    OPENFILENAMEA ofn = Request(name, MAX_PATH);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(field, "ROROdod.txt") << "a click on a file names it";
    EXPECT_EQ(std::string(name), folder + "/logs/ROROdod.txt");
}

TEST_F(OpenFileDialogShown, CancelLeavesEverythingAsItWas)
{
    testdesk::WhenModalDialogIdle([](HWND) { testdesk::KeyStroke(VK_ESCAPE, 0x1B); });
    char name[MAX_PATH] = "ROROdod.txt";
    OPENFILENAMEA ofn = Request(name, MAX_PATH);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(name, "ROROdod.txt");
    char now[MAX_PATH];
    GetCurrentDirectoryA(MAX_PATH, now);
    EXPECT_EQ(std::string(now), folder);
}

}  // namespace
