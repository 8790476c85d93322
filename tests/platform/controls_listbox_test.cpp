// List boxes: items and their order, selection, bad indices, tab stops and item columns.
#include "tests/platform/controls_fixture.h"
#include "platform/testdesk.h"
#ifndef _WIN32
#include "platform/user/controls/controls.h"
#endif

#include <ostream>
#include <string>

#ifndef _WIN32
namespace layer::controls {
// Failures show the columns, not their bytes.
void PrintTo(const TextColumn &column, std::ostream *out) { *out << column.x << ":\"" << column.text << '"'; }
}  // namespace layer::controls
#endif

namespace {

using controls_test::ControlsTest;
using ListBoxTest = ControlsTest;

constexpr DWORD kPanelStyle = WS_BORDER | WS_VSCROLL | WS_TABSTOP | LBS_NOTIFY | LBS_USETABSTOPS;

LRESULT Add(HWND list, const char *text) { return SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }

std::vector<std::string> Items(HWND list)
{
    std::vector<std::string> items;
    LRESULT count = SendMessageA(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        char buffer[256];
        LRESULT length = SendMessageA(list, LB_GETTEXT, i, reinterpret_cast<LPARAM>(buffer));
        EXPECT_EQ(length, SendMessageA(list, LB_GETTEXTLEN, i, 0));
        items.emplace_back(buffer, length);
    }
    return items;
}

TEST_F(ListBoxTest, AddAppendsUnlessSorted)
{
    HWND plain = Child("LISTBOX", kPanelStyle, 700);
    EXPECT_EQ(Add(plain, "  Memory Status Start"), 0);
    EXPECT_EQ(Add(plain, "beta"), 1);
    EXPECT_EQ(Add(plain, ""), 2);
    EXPECT_EQ(Items(plain), (std::vector<std::string>{"  Memory Status Start", "beta", ""}));

    // Sorted without regard to case; where two items differ only in case is left undocumented.
    HWND sorted = Child("LISTBOX", LBS_SORT, 701);
    EXPECT_EQ(Add(sorted, "beta"), 0);
    EXPECT_EQ(Add(sorted, "Alpha"), 0);
    EXPECT_EQ(Add(sorted, "gamma"), 2);
    EXPECT_EQ(Add(sorted, "Delta"), 2);
    EXPECT_EQ(Items(sorted), (std::vector<std::string>{"Alpha", "beta", "Delta", "gamma"}));
}

TEST_F(ListBoxTest, SelectionFollowsItsItemThroughInsertAndDelete)
{
    HWND list = Child("LISTBOX", kPanelStyle, 700);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "none selected at first";
    for (const char *text : {"a", "b", "c"})
        Add(list, text);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, 1, 0), 1);

    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, 0, reinterpret_cast<LPARAM>("first")), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageA(list, LB_INSERTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("last")), 4);
    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 0, 0), 4) << "returns the items left";
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
    EXPECT_EQ(Items(list), (std::vector<std::string>{"a", "b", "c", "last"}));

    EXPECT_EQ(SendMessageA(list, LB_DELETESTRING, 1, 0), 3);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "the selected item went";

    SendMessageA(list, LB_SETCURSEL, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_SETCURSEL, static_cast<WPARAM>(-1), 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR) << "-1 clears the selection";

    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), 0);
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), LB_ERR);
}

TEST_F(ListBoxTest, BadIndicesFailWithLbErrAndChangeNothing)
{
    HWND list = Child("LISTBOX", kPanelStyle, 700);
    Add(list, "one");
    Add(list, "two");
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    char buffer[16] = "untouched";
    struct Case {
        UINT message;
        WPARAM index;
        LPARAM lParam;
    } cases[] = {
        {LB_GETTEXT, 2, reinterpret_cast<LPARAM>(buffer)},
        {LB_GETTEXT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(buffer)},
        {LB_GETTEXTLEN, 2, 0},
        {LB_DELETESTRING, 2, 0},
        {LB_DELETESTRING, static_cast<WPARAM>(-1), 0},
        {LB_INSERTSTRING, 3, reinterpret_cast<LPARAM>("x")},
        {LB_SETCURSEL, 2, 0},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(SendMessageA(list, c.message, c.index, c.lParam), LB_ERR)
            << "message 0x" << std::hex << c.message << " index " << std::dec << static_cast<int>(c.index);
    }
    EXPECT_STREQ(buffer, "untouched");
    EXPECT_EQ(Items(list), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(SendMessageA(list, LB_GETCURSEL, 0, 0), 1);
}

// LB_SETTOPINDEX takes the index of an item and answers an error with LB_ERR (its
// documentation): there is no item 2 in a list of two.
TEST_F(ListBoxTest, TopIndexPastTheItemsFails)
{
    HWND list = Child("LISTBOX", kPanelStyle, 700);
    Add(list, "one");
    Add(list, "two");
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 2, 0), LB_ERR);
    EXPECT_EQ(SendMessageA(list, LB_SETTOPINDEX, 1, 0), 0);
}

// With or without LBS_NOTIFY, the parent hears when the list box gains and loses the focus.
TEST_F(ListBoxTest, TellsItsParentOfTheFocus)
{
    ShowWindow(parent, SW_SHOW);
    HWND list = Child("LISTBOX", WS_BORDER, 700);
    HWND other = Child("BUTTON", BS_PUSHBUTTON, 1);
    SetFocus(list);
    SetFocus(other);
    std::vector<int> codes;
    for (const controls_test::Command &c : controls_test::commands)
        if (c.id == 700) codes.push_back(c.code);
    EXPECT_EQ(codes, (std::vector<int>{LBN_SETFOCUS, LBN_KILLFOCUS}));
}

TEST_F(ListBoxTest, HorizontalExtentIsKept)
{
    HWND list = Child("LISTBOX", kPanelStyle | WS_HSCROLL, 801);
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 0);
    SendMessageA(list, LB_SETHORIZONTALEXTENT, 900, 0);
    EXPECT_EQ(SendMessageA(list, LB_GETHORIZONTALEXTENT, 0, 0), 900);
}

// The item columns are our layer's own reading of its tab stops, which Win32 cannot show a
// program: layer_tests.exe (under Wine) leaves these cases out.
#ifndef _WIN32
// With the headless system font: 8 pixels a character, so one dialog unit across is 2 pixels.
constexpr int kBaseUnitX = 8;
int FixedWidth(std::string_view text) { return 8 * static_cast<int>(text.size()); }

using Columns = std::vector<layer::controls::TextColumn>;

TEST_F(ListBoxTest, TabStopsPlaceTheColumnsOfAnItem)
{
    struct Case {
        const char *name;
        std::vector<int> stops;
        const char *item;
        Columns expected;
    } cases[] = {
        // No stops given: one every 32 units (64 pixels).
        {"default", {}, "ab\tc\td", {{0, "ab"}, {64, "c"}, {128, "d"}}},
        // One value: a stop every that many units; a piece reaching a stop goes to the next.
        {"interval", {20}, "abc\tx", {{0, "abc"}, {40, "x"}}},
        {"interval exact", {20}, "abcde\t\ty", {{0, "abcde"}, {120, "y"}}},
        // The control panel's stops at 120, 130 and 140 units; past the last the interval repeats.
        {"panel", {120, 130, 140}, "Memory Load\t 42 %", {{0, "Memory Load"}, {240, " 42 %"}}},
        {"past last", {120, 130, 140}, "a\tb\tc\td\te", {{0, "a"}, {240, "b"}, {260, "c"}, {280, "d"}, {300, "e"}}},
        {"long first piece",
         {120, 130, 140},
         "abcdefghijklmnopqrstuvwxyz0123456\tX",
         {{0, "abcdefghijklmnopqrstuvwxyz0123456"}, {280, "X"}}},
        {"leading tab", {120, 130, 140}, "\tX", {{240, "X"}}},
    };
    for (const Case &c : cases) {
        HWND list = Child("LISTBOX", kPanelStyle, 700);
        EXPECT_EQ(SendMessageA(list, LB_SETTABSTOPS, c.stops.size(), reinterpret_cast<LPARAM>(c.stops.data())), TRUE);
        EXPECT_EQ(layer::ListBoxTabStops(list), c.stops) << c.name;
        Add(list, c.item);
        EXPECT_EQ(layer::controls::ListBoxItemColumns(list, 0, kBaseUnitX, FixedWidth), c.expected) << c.name;
        DestroyWindow(list);
    }
}

TEST_F(ListBoxTest, WithoutUseTabStopsAnItemIsOneColumn)
{
    HWND list = Child("LISTBOX", WS_BORDER, 700);
    Add(list, "a\tb");
    EXPECT_EQ(layer::controls::ListBoxItemColumns(list, 0, kBaseUnitX, FixedWidth), (Columns{{0, "a\tb"}}));
    EXPECT_TRUE(layer::controls::ListBoxItemColumns(list, 1, kBaseUnitX, FixedWidth).empty());
}

TEST_F(ListBoxTest, DestroyedListBoxForgetsItsTabStops)
{
    HWND list = Child("LISTBOX", kPanelStyle, 700);
    int stops[] = {120, 130, 140};
    SendMessageA(list, LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
    DestroyWindow(list);
    EXPECT_TRUE(layer::ListBoxTabStops(list).empty());
}

#endif
}  // namespace

// Rows are as high as the list box says (LB_GETITEMHEIGHT: its font's line).
int RowHeight(HWND list) { return static_cast<int>(SendMessageA(list, LB_GETITEMHEIGHT, 0, 0)); }

// As on Windows, a list box's scroll bar is there only while its items outnumber its rows:
// with fewer it is taken away (the style loses WS_VSCROLL) and the rows get its width.
TEST_F(ListBoxTest, ScrollBarShowsOnlyWhileTheItemsOutnumberTheRows)
{
    HWND list = Child("LISTBOX", kPanelStyle, 700);
    auto barShown = [list] { return (GetWindowLongA(list, GWL_STYLE) & WS_VSCROLL) != 0; };
    auto client = [list] {
        RECT r;
        GetClientRect(list, &r);
        return r;
    };
    const int full = client().right;
    const int rows = client().bottom / RowHeight(list);
    EXPECT_FALSE(barShown()) << "empty";
    for (int i = 0; i < rows; ++i)
        Add(list, "row");
    EXPECT_FALSE(barShown()) << "as many items as rows";
    Add(list, "one more");
    EXPECT_TRUE(barShown());
    EXPECT_EQ(client().right, full - GetSystemMetrics(SM_CXVSCROLL));
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    EXPECT_FALSE(barShown()) << "back to as many as the rows";
    EXPECT_EQ(client().right, full);
    SendMessageA(list, LB_SETTOPINDEX, 0, 0);
    EXPECT_FALSE(barShown());
}

// As on Windows, a list box shows no part row: unless made with LBS_NOINTEGRALHEIGHT, its
// height is cut to its border and the whole rows that fit.
TEST_F(ListBoxTest, HeightIsCutToTheWholeRows)
{
    for (DWORD style : {kPanelStyle, kPanelStyle | static_cast<DWORD>(LBS_NOINTEGRALHEIGHT)}) {
        HWND list = Child("LISTBOX", style, 700);  // made 200 x 100
        RECT r, client;
        GetWindowRect(list, &r);
        GetClientRect(list, &client);
        const int border = (r.bottom - r.top - client.bottom) / 2, row = RowHeight(list);
        if (style & LBS_NOINTEGRALHEIGHT)
            EXPECT_EQ(r.bottom - r.top, 100);
        else
            EXPECT_EQ(r.bottom - r.top, 2 * border + (100 - 2 * border) / row * row);
        EXPECT_EQ(r.right - r.left, 200);
        DestroyWindow(list);
    }
}
