// The layer's windows worked as a person works them, on the headless desktop: the pointer and
// the keys arrive as messages, list boxes scroll, menus open, highlight and cascade, combo
// boxes drop their list, and what is drawn (captions, panels, scroll bars) is on the screen
// when the call that changed it returns.
#include "tests/platform/guitestwindows.h"
#include "platform/testdesk.h"
#include "platform/winapi.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

namespace {

// A system colour as the screen holds it: 0x00RRGGBB.
unsigned Colour(int index)
{
    COLORREF c = GetSysColor(index);
    return (static_cast<unsigned>(GetRValue(c)) << 16) | (static_cast<unsigned>(GetGValue(c)) << 8) | GetBValue(c);
}

constexpr unsigned kWhite = 0xFFFFFF;

// A list box's row: its font's line.
int RowOf(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }
#ifndef _WIN32
int Row() { return testdesk::LineHeight(); }  // the headless font's line: a menu's row
#endif

// Runs look when the message posted now is delivered: from inside whatever loop runs then.
LRESULT CALLBACK LookerProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_USER) (*reinterpret_cast<std::function<void()> *>(lParam))();
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void LookFromTheLoop(std::function<void()> look)
{
    static std::function<void()> pending;
    pending = std::move(look);
    WNDCLASSA looker{};
    looker.lpfnWndProc = LookerProc;
    looker.lpszClassName = "UserInputLooker";
    RegisterClassA(&looker);  // fails harmlessly when already registered
    HWND window = CreateWindowExA(0, "UserInputLooker", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    PostMessageA(window, WM_USER, 0, reinterpret_cast<LPARAM>(&pending));
}

class UserInput : public ::testing::Test {
protected:
    void SetUp() override
    {
        testdesk::Reset();
        guitest::Log().clear();
    }
    // A dialog-like owner window with a list box of count lines "line 0" ..., five rows high
    // inside its border.
    HWND ListOf(int count, DWORD style)
    {
        HWND owner = guitest::MakeTopLevel(100, 100, 300, 300);
        HWND list = CreateWindowExA(0, "LISTBOX", "", WS_CHILD | WS_VISIBLE | style, 10, 10, 200, 200, owner,
                                    reinterpret_cast<HMENU>(801), nullptr, nullptr);
        RECT frame, client;
        GetWindowRect(list, &frame);
        GetClientRect(list, &client);
        const int border = (frame.right - frame.left - client.right) / 2;
        MoveWindow(list, 10, 10, 200, 2 * border + 5 * RowOf(list), TRUE);
        for (int i = 0; i < count; ++i)
            SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(("line " + std::to_string(i)).c_str()));
        testdesk::DispatchPending();
        return list;
    }
    int Top(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETTOPINDEX, 0, 0)); }
    // Whether a row of the screen holds any pixel of colour between x0 and x1.
    bool RowHas(int y, int x0, int x1, unsigned colour)
    {
        for (int x = x0; x < x1; ++x)
            if (testdesk::ScreenPixel(x, y) == colour) return true;
        return false;
    }
    HWND MainWithMenu()
    {
        guitest::RegisterRecorder();
        HWND main = CreateWindowExA(0, "GuiTestRecorder", "status", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 640, 480,
                                    nullptr, LoadMenuA(nullptr, "GenericMenu"), nullptr, nullptr);
        testdesk::DispatchPending();
        return main;
    }
    std::vector<int> Commands()
    {
        std::vector<int> ids;
        for (const guitest::Received &r : guitest::Only(WM_COMMAND))
            ids.push_back(LOWORD(r.wParam));
        return ids;
    }
};

// Every line of a list longer than the box comes into view by keys, the wheel and the bar.
TEST_F(UserInput, ListBoxScrollsByKeysWheelAndBar)
{
    HWND list = ListOf(27, WS_BORDER | WS_VSCROLL);
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    RECT r = testdesk::ScreenRect(list);
    const int border = GetSystemMetrics(SM_CXBORDER), arrow = GetSystemMetrics(SM_CYVSCROLL);
    const int barX = r.right - border - GetSystemMetrics(SM_CXVSCROLL) / 2;
    const int trackTop = r.top + border + arrow, trackBottom = r.bottom - border - arrow;
    struct Step {
        const char *name;
        std::function<void()> act;
        int top;
    } steps[] = {
        {"End", [] { testdesk::KeyStroke(VK_END); }, 22},
        {"Home", [] { testdesk::KeyStroke(VK_HOME); }, 0},
        {"wheel down", [&] { testdesk::Wheel(r.left + 20, r.top + 20, -WHEEL_DELTA); }, 3},
        {"wheel up", [&] { testdesk::Wheel(r.left + 20, r.top + 20, WHEEL_DELTA); }, 0},
        {"bar's down arrow", [&] { testdesk::PointerClick(barX, trackBottom + arrow / 2); }, 1},
        {"bar's track below the thumb", [&] { testdesk::PointerClick(barX, trackBottom - 2); }, 6},
        {"bar's up arrow", [&] { testdesk::PointerClick(barX, trackTop - arrow / 2); }, 5},
        {"Home again", [] { testdesk::KeyStroke(VK_HOME); }, 0},
        // The thumb is at the top of the track now; dragged beyond the track's end (onto the down
        // arrow: a pointer far from the bar puts the thumb back) it shows the last page.
        {"the thumb dragged past the bottom",
         [&] { testdesk::PointerDrag(barX, trackTop + 2, barX, trackBottom + arrow / 2); }, 22},
    };
    SetFocus(list);
    for (const Step &s : steps) {
        s.act();
        testdesk::DispatchPending();
        EXPECT_EQ(Top(list), s.top) << s.name;
    }
    // From the bottom of the track to its middle: somewhere in the middle of the list.
    testdesk::PointerDrag(barX, trackBottom - 2, barX, (trackTop + trackBottom) / 2);
    testdesk::DispatchPending();
    EXPECT_GT(Top(list), 3) << "the thumb dragged to the middle";
    EXPECT_LT(Top(list), 19) << "the thumb dragged to the middle";
    testdesk::KeyStroke(VK_END);
    testdesk::DispatchPending();
    // The last line is the selected one, drawn in the highlight at the bottom row.
    const int row = RowOf(list);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 26);
    EXPECT_EQ(testdesk::ScreenPixel(r.left + 100, r.top + border + 4 * row + row / 2), Colour(COLOR_HIGHLIGHT));
}

TEST_F(UserInput, ListBoxClickSelectsTheRowUnderThePointer)
{
    HWND list = ListOf(8, WS_BORDER | LBS_NOTIFY);
    RECT r = testdesk::ScreenRect(list);
    const int row = RowOf(list);
    testdesk::PointerClick(r.left + 30, r.top + GetSystemMetrics(SM_CYBORDER) + 2 * row + row / 2);
    testdesk::DispatchPending();
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), list);
}

// The status line is the caption: drawn before SetWindowTextA returns, with no message read.
TEST_F(UserInput, CaptionShowsTheNewTitleAtOnce)
{
    guitest::RegisterRecorder();  // the program's main window's style
    HWND main = CreateWindowExA(0, "GuiTestRecorder", "status", WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_VISIBLE, 0, 0,
                                640, 480, nullptr, nullptr, nullptr, nullptr);
    SetFocus(main);  // the active window: its caption in the active colours
    testdesk::DispatchPending();
    // The middle row of the caption band, under the frame.
    const int textY = GetSystemMetrics(SM_CYFIXEDFRAME) + GetSystemMetrics(SM_CYCAPTION) / 2;
    const unsigned text = Colour(COLOR_CAPTIONTEXT);
    EXPECT_FALSE(RowHas(textY, 200, 300, text)) << "a short title leaves the caption empty there";
    SetWindowTextA(main, std::string(40, 'W').c_str());
    EXPECT_TRUE(RowHas(textY, 200, 300, text));
}

// A panel created and updated is on the screen before the work that follows it.
TEST_F(UserInput, UpdateWindowPaintsTheDialogAndItsControlsNow)
{
    HWND owner = guitest::MakeTopLevel(0, 0, 640, 480);
    HWND panel = CreateDialogParamA(
        nullptr, "Progress2", owner, [](HWND, UINT, WPARAM, LPARAM) -> INT_PTR { return FALSE; }, 0);
    ASSERT_NE(panel, nullptr);
    SendDlgItemMessageA(panel, IDC_TEXT_LIST, LB_ADDSTRING, 0,
                        reinterpret_cast<LPARAM>("Display Rotated Image 1 Second"));
    UpdateWindow(panel);
    HWND textList = GetDlgItem(panel, IDC_TEXT_LIST);
    RECT list = testdesk::ScreenRect(textList);
    const int row = RowOf(textList);
    EXPECT_TRUE(RowHas(list.top + 2 + row / 2, list.left + 2, list.left + 100, Colour(COLOR_WINDOWTEXT)))
        << "the panel's text";
    RECT text = testdesk::ScreenRect(GetDlgItem(panel, 0xFFFF));
    bool inked = false;  // somewhere on the static's first line
    for (int y = text.top; y < text.top + row && !inked; ++y)
        inked = RowHas(y, text.left, text.right, Colour(COLOR_WINDOWTEXT));
    EXPECT_TRUE(inked) << "the centred warning";
}

// The Options menu opens under its title, "Display Results..." cascades to its right, the
// item under the pointer is highlighted, and a click chooses it.
// Our layer tracks a menu without a loop of its own; Win32's menu loop is modal, so these clicks
// and keys cannot come one by one from the test's thread: layer_tests.exe (under Wine) leaves
// these cases out.
#ifndef _WIN32
TEST_F(UserInput, MenusCascadeHighlightAndChooseByPointer)
{
    HWND main = MainWithMenu();
    RECT frame = testdesk::ScreenRect(main);
    POINT client{0, 0};
    ClientToScreen(main, &client);
    int barY = client.y - GetSystemMetrics(SM_CYMENU) / 2;
    int itemX = frame.left + 30;
    int rowHeight = Row() + 4;
    int displayY = client.y + 1 + rowHeight + 8 + rowHeight / 2;  // under Run Tests and a separator
    testdesk::PointerClick(itemX, barY);
    testdesk::PointerMove(itemX, displayY);
    testdesk::PointerMove(itemX + 200, displayY);  // into the cascade, over its first item
    // The menu loop ends when nothing more is queued: the look is taken from inside it.
    int menusOpen = 0;
    unsigned titlePixel = 0, itemPixel = 0;
    LookFromTheLoop([&] {
        std::vector<HWND> menus;
        for (HWND w : testdesk::TopLevelWindows())
            if (testdesk::Title(w).empty() && IsWindowVisible(w) && w != main) menus.push_back(w);
        menusOpen = static_cast<int>(menus.size());
        titlePixel = testdesk::ScreenPixel(client.x + 4, barY);
        RECT cascade = testdesk::ScreenRect(testdesk::FindByClass("#32768"));
        itemPixel = testdesk::ScreenPixel(cascade.left + 4, displayY);
    });
    testdesk::DispatchPending();
    EXPECT_EQ(menusOpen, 2) << "Options and its cascade";
    EXPECT_EQ(titlePixel, Colour(COLOR_HIGHLIGHT)) << "the open title is highlighted";
    EXPECT_EQ(itemPixel, Colour(COLOR_HIGHLIGHT)) << "the item under the pointer is highlighted";
    EXPECT_TRUE(Commands().empty()) << "moving chooses nothing";
    // Once more, and this time click the cascade's first item: Last Results (10).
    testdesk::PointerClick(itemX, barY);
    testdesk::PointerMove(itemX, displayY);
    testdesk::PointerClick(itemX + 200, displayY);
    testdesk::DispatchPending();
    testdesk::DispatchPending();
    EXPECT_EQ(Commands(), std::vector<int>{10});
    EXPECT_EQ(testdesk::FindByClass("#32768"), nullptr) << "the menus close after the choice";
}

// As on Windows: F10 or Alt alone highlights the bar with no menu open, a menu opened by a key
// has its first item highlighted, letters open and choose by the mnemonics, Escape goes back
// one level.
TEST_F(UserInput, MenusWorkByKeyboard)
{
    struct Key {
        int vk;
        char typed = 0;
        bool alt = false;
    };
    const Key f10{VK_F10}, down{VK_DOWN}, up{VK_UP}, right{VK_RIGHT}, enter{VK_RETURN, '\r'}, escape{VK_ESCAPE};
    struct Case {
        const char *name;
        std::vector<Key> keys;
        int command;  // 0: none chosen
    } cases[] = {
        {"F10 Down Enter: Run Tests", {f10, down, enter}, 12},
        {"into the cascade: Select Results", {f10, down, down, right, down, enter}, 15},
        {"Right to Help, Up from the top: Batch Parameters", {f10, right, up, enter}, 4},
        {"Escape twice leaves", {f10, down, escape, escape, enter}, 0},
        {"Alt+H then A: About", {{'H', 'h', true}, {'A', 'a'}}, 1},
        {"F10 then H: Help with About highlighted", {f10, {'H', 'h'}, enter}, 1},
        {"Alt alone, Down, Enter: Run Tests", {{VK_MENU}, down, enter}, 12},
        {"a letter in the menu: Alt+O then E, Exit", {{'O', 'o', true}, {'E', 'e'}}, 9},
        {"the cascade by its letter: Alt+O D S", {{'O', 'o', true}, {'D', 'd'}, {'S', 's'}}, 15},
        {"Alt+Z: no menu of that letter", {{'Z', 'z', true}, enter}, 0},
        {"Escape from a menu leaves the bar highlighted", {f10, down, escape, right, down, enter}, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        testdesk::Reset();
        guitest::Log().clear();
        SetFocus(MainWithMenu());
        for (const Key &key : c.keys) {
            if (key.alt)
                testdesk::KeyWithAlt(key.vk, key.typed);
            else
                testdesk::KeyStroke(key.vk, key.typed);
        }
        testdesk::DispatchPending();
        testdesk::DispatchPending();
        EXPECT_EQ(Commands(), c.command ? std::vector<int>{c.command} : std::vector<int>{});
    }
}

// F10 only highlights the first title: no menu opens until a key asks for one.
TEST_F(UserInput, F10HighlightsTheMenuBarWithNoMenuOpen)
{
    HWND main = MainWithMenu();
    SetFocus(main);
    POINT client{0, 0};
    ClientToScreen(main, &client);
    int barY = client.y - GetSystemMetrics(SM_CYMENU) / 2;
    testdesk::KeyStroke(VK_F10);
    HWND menu = nullptr;
    unsigned titlePixel = 0;
    LookFromTheLoop([&] {
        menu = testdesk::FindByClass("#32768");
        titlePixel = testdesk::ScreenPixel(client.x + 4, barY);
    });
    testdesk::DispatchPending();
    EXPECT_EQ(menu, nullptr);
    EXPECT_EQ(titlePixel, Colour(COLOR_HIGHLIGHT)) << "Options is highlighted";
}
#endif

// A click drops the combo box's list below it with the current item marked; Down and Enter
// pick the next one, which the parent hears of. The look is taken when the parent hears that
// the list drops, from whatever loop then runs.
std::function<void()> lookAtTheDroppedList;
LRESULT CALLBACK ComboParentProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message == WM_COMMAND) {
        guitest::Log().push_back(guitest::Received{hwnd, message, wParam, lParam});
        if (HIWORD(wParam) == CBN_DROPDOWN) LookFromTheLoop(lookAtTheDroppedList);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(UserInput, ComboBoxDropsItsListWithTheCurrentItemMarked)
{
    WNDCLASSA parentClass{};
    parentClass.lpfnWndProc = ComboParentProc;
    parentClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    parentClass.lpszClassName = "UserInputComboParent";
    RegisterClassA(&parentClass);  // fails harmlessly when already registered
    HWND owner = CreateWindowExA(0, "UserInputComboParent", "", WS_POPUP | WS_CAPTION | WS_VISIBLE, 100, 100, 300, 300,
                                 nullptr, nullptr, nullptr, nullptr);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 100,
                                 150, owner, reinterpret_cast<HMENU>(1700), nullptr, nullptr);
    for (const char *size : {"0.5", "1.0", "2.0", "4.0"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    SendMessageA(combo, CB_SETCURSEL, 1, 0);
    testdesk::DispatchPending();
    RECT box = testdesk::ScreenRect(combo);
    EXPECT_LT(box.bottom - box.top, 2 * SendMessageA(combo, CB_GETITEMHEIGHT, 0, 0)) << "the box is one line high";
    int listed = -1;
    unsigned marked = 0;
    RECT dropped{0, 0, 0, 0};
    lookAtTheDroppedList = [&] {
        HWND drop = testdesk::FindByClass("ComboLBox");
        UpdateWindow(drop);  // shown, and painted before its paint message comes
        listed = static_cast<int>(SendMessageA(drop, LB_GETCURSEL, 0, 0));
        dropped = testdesk::ScreenRect(drop);
        const int row = RowOf(drop);
        marked = testdesk::ScreenPixel(dropped.left + 60, dropped.top + 1 + row + row / 2);  // the second row
        testdesk::KeyStroke(VK_DOWN);
        testdesk::KeyStroke(VK_RETURN, '\r');
    };
    guitest::Log().clear();
    testdesk::PointerClick(box.left + 20, box.top + 5);
    testdesk::DispatchPending();
    EXPECT_EQ(listed, 1);
    EXPECT_EQ(dropped.top, box.bottom) << "the list opens below the box";
    EXPECT_EQ(marked, Colour(COLOR_HIGHLIGHT));
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    // The parent hears that the list drops, of the one change, and that the list closed; the
    // order of the last two is not given.
    std::vector<int> codes;
    for (const guitest::Received &r : guitest::Only(WM_COMMAND)) {
        EXPECT_EQ(LOWORD(r.wParam), 1700);
        codes.push_back(HIWORD(r.wParam));
    }
    auto count = [&codes](int code) { return std::count(codes.begin(), codes.end(), code); };
    EXPECT_EQ(count(CBN_SELCHANGE), 1);
    EXPECT_EQ(count(CBN_DROPDOWN), 1);
    EXPECT_EQ(count(CBN_CLOSEUP), 1);
    EXPECT_LT(std::find(codes.begin(), codes.end(), CBN_DROPDOWN) - codes.begin(),
              std::find(codes.begin(), codes.end(), CBN_SELCHANGE) - codes.begin());
    EXPECT_FALSE(IsWindowVisible(testdesk::FindByClass("ComboLBox"))) << "the list closes after the pick";
}

// A pick with the pointer leaves the focus with the box, as on Windows, where the dropped list
// never takes it.
TEST_F(UserInput, ComboBoxKeepsTheFocusAfterAPickByThePointer)
{
    HWND owner = guitest::MakeTopLevel(100, 100, 300, 300);
    HWND combo = CreateWindowExA(0, "COMBOBOX", "", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 10, 10, 100,
                                 150, owner, reinterpret_cast<HMENU>(1700), nullptr, nullptr);
    for (const char *size : {"0.5", "1.0", "2.0", "4.0"})
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(size));
    testdesk::DispatchPending();
    RECT box = testdesk::ScreenRect(combo);
    testdesk::PointerClick(box.left + 20, box.top + 5);
    LookFromTheLoop([&] {
        HWND drop = testdesk::FindByClass("ComboLBox");
        RECT r = testdesk::ScreenRect(drop);
        const int row = RowOf(drop);
        testdesk::PointerClick(r.left + 20, r.top + 1 + 2 * row + row / 2);  // the third row
    });
    testdesk::DispatchPending();
    EXPECT_EQ(SendMessageA(combo, CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(GetFocus(), combo);
}

// A check box shows a tick, not a cross: ink low in the middle, none in the top corners.
TEST_F(UserInput, CheckBoxShowsATick)
{
    HWND owner = guitest::MakeTopLevel(100, 100, 300, 200);
    HWND box = CreateWindowExA(0, "BUTTON", "", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 10, 10, 22, 20, owner,
                               reinterpret_cast<HMENU>(1800), nullptr, nullptr);
    testdesk::DispatchPending();
    RECT r = testdesk::ScreenRect(box);
    int top = r.top + (20 - 13) / 2;
    EXPECT_EQ(testdesk::ScreenPixel(r.left + 6, top + 7), kWhite) << "unchecked: empty";
    testdesk::PointerClick(r.left + 5, r.top + 10);
    testdesk::DispatchPending();
    EXPECT_EQ(SendMessageA(box, BM_GETCHECK, 0, 0), BST_CHECKED);
    EXPECT_EQ(testdesk::ScreenPixel(r.left + 5, top + 7), 0x000000u) << "the bottom of the tick";
    EXPECT_EQ(testdesk::ScreenPixel(r.left + 3, top + 3), kWhite) << "a cross would have ink here";
    EXPECT_EQ(testdesk::ScreenPixel(r.left + 9, top + 9), kWhite) << "and here";
}

}  // namespace
