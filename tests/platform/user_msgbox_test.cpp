// Message boxes: what they deliver while open, their answers, their default buttons.
#include "tests/platform/guitestwindows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// An answer queued on our test desktop ends the box before the box's loop takes what was posted
// after it opened, which a Win32 box keeps delivering: layer_tests.exe (under Wine) leaves this
// case out.
#ifndef _WIN32
int commandsSeen = 0;
LRESULT CALLBACK CountCommands(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg == WM_COMMAND) {
        ++commandsSeen;
        PostMessageA(hwnd, WM_COMMAND, 99, 0);  // posted while the box is open: left queued
    }
    return DefWindowProcA(hwnd, msg, wParam, lParam);
}

TEST(MessageBox, DeliversACommandPostedBeforeItOpens)
{
    testdesk::Reset();
    WNDCLASSA wc{};
    wc.lpfnWndProc = CountCommands;
    wc.lpszClassName = "GuiTestCommandCounter";
    RegisterClassA(&wc);
    HWND main =
        CreateWindowExA(0, "GuiTestCommandCounter", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    commandsSeen = 0;
    PostMessageA(main, WM_COMMAND, 9, 0);
    testdesk::AnswerNextMessageBox(IDNO);
    EXPECT_EQ(MessageBoxA(main, "Question", "Caption", MB_YESNO), IDNO);
    EXPECT_EQ(commandsSeen, 1);  // delivered inside the box, the one it posted was not waited for
    MSG m;
    ASSERT_TRUE(PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 99u);
    auto seen = testdesk::MessageBoxesSeen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, "Question");
    EXPECT_EQ(seen[0].caption, "Caption");
    EXPECT_EQ(seen[0].owner, main);
    EXPECT_EQ(seen[0].answer, IDNO);
}

#endif

TEST(MessageBox, WithoutAnAnswerTakesTheDefaultButton)
{
    testdesk::Reset();
    EXPECT_EQ(MessageBoxA(nullptr, "Cannot open results file - Exit ?", "Error", MB_YESNO | MB_ICONQUESTION), IDYES);
    EXPECT_EQ(MessageBoxA(nullptr, "x", "y", MB_OK), IDOK);
    EXPECT_EQ(testdesk::MessageBoxesSeen().size(), 2u);
}

// A box whose owner window is gone is refused, as Win32 refuses a call given a handle that names
// no window: nothing is shown and no button comes back. Failure is 0 by MessageBox's page (our
// layer gives that and ERROR_INVALID_WINDOW_HANDLE); Wine gives -1, so only that is asked here.
TEST(MessageBox, AnOwnerThatIsGoneIsRefused)
{
    testdesk::Reset();
    HWND owner = CreateWindowExA(0, "STATIC", "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(owner, nullptr);
    ASSERT_TRUE(DestroyWindow(owner));
    testdesk::AnswerNextMessageBox(IDOK);  // taken only if the box is shown after all
    SetLastError(0);
    const int answer = MessageBoxA(owner, "Question", "Caption", MB_OK);
#ifdef _WIN32
    EXPECT_LE(answer, 0);
#else
    EXPECT_EQ(answer, 0);
    EXPECT_EQ(GetLastError(), (DWORD)ERROR_INVALID_WINDOW_HANDLE);
#endif
    EXPECT_TRUE(testdesk::MessageBoxesSeen().empty());
}

TEST(MessageBox, DefaultButtonsFollowTheTypeAndDefButtonBits)
{
    struct Case {
        UINT type;
        int button;
    } cases[] = {
        {MB_OK, IDOK},
        {MB_OK | MB_DEFBUTTON2, IDOK},
        {MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
        {MB_YESNO, IDYES},
        {MB_YESNO | MB_DEFBUTTON2, IDNO},
        {0x30, IDOK},  // exclamation icon, OK
        {MB_YESNO | MB_ICONQUESTION, IDYES},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MessageBoxA(nullptr, "Default", "Box", c.type), c.button) << std::hex << c.type;
}

// What a person reads on a button: its text without the marks of its access keys.
std::string Shown(std::string text)
{
    text.erase(std::remove(text.begin(), text.end(), '&'), text.end());
    return text;
}

// Whether a dialog shows an icon: a static control of the icon kind that holds one.
bool ShowsIcon(HWND dialog)
{
    for (HWND c : testdesk::Controls(dialog))
        if ((SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_STATIC) && (GetWindowLongA(c, GWL_STYLE) & 0x1F) == SS_ICON &&
            SendMessageA(c, STM_GETICON, 0, 0))
            return true;
    return false;
}

struct KeyCase {
    const char *name;
    UINT type;
    std::vector<std::pair<int, char>> keys;
    int answer;
    std::vector<std::pair<int, std::string>> buttons;  // left to right
};

// The box a person answers is a dialog: its text (the control 0xFFFF) and buttons are controls,
// and the keys pressed while it is open answer it.
void AnswerByKeys(const KeyCase &c)
{
    SCOPED_TRACE(c.name);
    testdesk::Reset();
    HWND owner = guitest::MakeTopLevel(0, 0, 400, 300);
    std::vector<std::pair<int, std::string>> buttons;
    std::string text;
    bool icon = false;
    testdesk::WhenModalDialogIdle([&](HWND box) {
        icon = ShowsIcon(box);
        EXPECT_EQ(box, testdesk::FindByTemplate("MessageBox"));
        EXPECT_EQ(testdesk::Title(box), "Caption");
        for (const auto &[id, name] : c.buttons)
            buttons.push_back({id, Shown(testdesk::ControlText(box, id))});
        text = testdesk::ControlText(box, 0xFFFF);
        for (auto [key, typed] : c.keys)
            testdesk::KeyStroke(key, typed);
    });
    testdesk::AnswerNextMessageBox(0);
    EXPECT_EQ(MessageBoxA(owner, "Line one\nLine two", "Caption", c.type), c.answer);
    EXPECT_EQ(text, "Line one\nLine two");
    EXPECT_EQ(icon, (c.type & MB_ICONERROR) != 0) << "an icon where the type asks for one";
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(testdesk::FindByTemplate("MessageBox"), nullptr);
    EXPECT_TRUE(IsWindowEnabled(owner)) << "the owner takes input again";
}

// Enter takes the button with the focus (the default one at first), Escape Cancel, Tab and Space
// another one.
TEST(MessageBox, ShownAsADialogIsWorkedByKeys)
{
    KeyCase cases[] = {
        {"Enter: the default", MB_YESNO, {{VK_RETURN, '\r'}}, IDYES, {{IDYES, "Yes"}, {IDNO, "No"}}},
        {"Enter: the second default",
         MB_OKCANCEL | MB_DEFBUTTON2 | MB_ICONERROR,
         {{VK_RETURN, '\r'}},
         IDCANCEL,
         {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
        {"Escape: Cancel", MB_OKCANCEL, {{VK_ESCAPE, 0x1B}}, IDCANCEL, {{IDOK, "OK"}, {IDCANCEL, "Cancel"}}},
        {"Tab and Space: the other", MB_YESNO, {{VK_TAB, '\t'}, {VK_SPACE, ' '}}, IDNO, {{IDYES, "Yes"}, {IDNO, "No"}}},
    };
    for (const KeyCase &c : cases)
        AnswerByKeys(c);
}

// A box without Cancel but with OK answers Escape with OK (MessageBox's documentation).
TEST(MessageBox, EscapeOnABoxWithOnlyOkAnswersOk)
{
    AnswerByKeys({"Escape: the only button", MB_OK, {{VK_ESCAPE, 0x1B}}, IDOK, {{IDOK, "OK"}}});
}

}  // namespace
