// Private to the standard controls: their window procedures and what they share.
//
// The controls are written on the public Win32 surface alone (RegisterClassA, DefWindowProcA,
// SendMessageA ...), the way an application writes custom controls, so they do not depend on
// how the window manager keeps its windows. A control that has state keeps it with its window,
// as a custom control does: a pointer in the class's extra bytes (WindowState below).
#pragma once

#include "platform/winapi.h"

#include <functional>
#include <list>
#include <string>
#include <string_view>
#include <vector>

namespace layer::controls {

LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ListBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ComboBoxProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK ProgressBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The extra bytes of every control class: room for the pointer to its state.
constexpr int kStateBytes = sizeof(LONG_PTR);

// Every live state of one kind of control. Found only through its window; kept here so that
// the controls still open when the program ends are given back with it, as its windows are.
template <typename State> std::list<State> &LiveStates()
{
    static std::list<State> states;
    return states;
}

// The state of a control of procedure proc: made at WM_NCCREATE, its first message, and
// dropped at WM_NCDESTROY, its last. Null for a window of another procedure (another class),
// for one whose creation never reached WM_NCCREATE, and from WM_NCDESTROY on.
template <typename State> State *WindowState(HWND hwnd, UINT message, WNDPROC proc)
{
    if (GetWindowLongPtrA(hwnd, GWLP_WNDPROC) != reinterpret_cast<LONG_PTR>(proc)) return nullptr;
    auto *state = reinterpret_cast<State *>(GetWindowLongPtrA(hwnd, 0));
    if (message == WM_NCCREATE && !state) {
        state = &LiveStates<State>().emplace_front();
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(state));
    } else if (message == WM_NCDESTROY) {
        SetWindowLongPtrA(hwnd, 0, 0);
        LiveStates<State>().remove_if([state](const State &live) { return &live == state; });
        return nullptr;
    }
    return state;
}

// The state of a control as it stands, for a look from outside its window procedure.
template <typename State> State *FindWindowState(HWND hwnd, WNDPROC proc) { return WindowState<State>(hwnd, 0, proc); }

// WM_COMMAND(MAKEWPARAM(id, code), control) sent to the control's parent. The parent may
// destroy the control before this returns, so callers touch nothing of it afterwards.
void NotifyParent(HWND control, WORD code);

// Painting (paint.cpp): runs draw between BeginPaint and EndPaint with the client rectangle,
// the text transparent and in the window text colour.
void Paint(HWND control, const std::function<void(HDC, const RECT &)> &draw);
int TextWidthOn(HDC dc, std::string_view text);
int LineHeightOn(HDC dc);
void PutText(HDC dc, int x, int y, std::string_view text);
// The words of text broken into lines no wider than width (a longer word stands alone).
std::vector<std::string> WrapWords(HDC dc, std::string_view text, int width);
// WM_SETTEXT of a control that shows its text: kept by DefWindowProcA, then painted anew.
LRESULT SetTextAndRepaint(HWND control, WPARAM wParam, LPARAM lParam);
// The dotted frame of the control that has the keyboard focus, in a system colour (the
// highlight's text colour over a highlighted row).
void FocusFrame(HDC dc, const RECT &r, int colour = COLOR_WINDOWTEXT);
// The dialog font's average character width in pixels (its horizontal base unit).
inline int BaseUnitX() { return LOWORD(GetDialogBaseUnits()); }

// The strings of a list box or of a combo box's list, and the one selected item (-1 for none).
// The functions return -1 (LB_ERR and CB_ERR alike) for an index outside the list.
struct ItemList {
    std::vector<std::string> items;
    int selection = -1;
};
bool HasItem(const ItemList &list, int index);
// Appends, or with sorted places the item after every item that compares equal or lower
// without regard to case; returns the new item's index.
int AddItem(ItemList &list, const char *text, bool sorted);
// Inserts before index; -1 appends. Returns the index the item took.
int InsertItem(ItemList &list, int index, const char *text);
// Returns the number of items left.
int DeleteItem(ItemList &list, int index);
// Selects index; -1 clears the selection and returns -1 without being an error.
int SelectItem(ItemList &list, int index);
int ItemTextLength(const ItemList &list, int index);
// Copies the item and its terminating zero into buffer; returns its length.
int CopyItemText(const ItemList &list, int index, char *buffer);

// The drop-down list of a combo box (droplist.cpp): shows the items below the box with the
// current one marked, and returns the item picked, or -1 when the list is left.
int RunDropList(HWND combo, const ItemList &list, int height);

// The items of a list box; empty for any other window.
std::vector<std::string> ListBoxItems(HWND listBox);

// One piece of a list box item between TAB characters, placed at x pixels from the item's left.
struct TextColumn {
    int x;
    std::string text;
    bool operator==(const TextColumn &) const = default;
};
using TextWidth = std::function<int(std::string_view)>;
// Expands the TABs of text to the tab stops (dialog units, as LB_SETTABSTOPS takes them: none
// means a stop every 32 units, one value a stop every that many units, several the stops
// themselves, continued past the last at the last interval). baseUnitX is the dialog font's
// average character width in pixels (4 dialog units); textWidth measures a piece in pixels.
std::vector<TextColumn> LayOutTabbedText(std::string_view text, const std::vector<int> &tabStops, int baseUnitX,
                                         const TextWidth &textWidth);
// Item index of a list box as it is drawn: expanded at its tab stops with LBS_USETABSTOPS,
// one column holding the whole text otherwise. Empty for a bad index.
std::vector<TextColumn> ListBoxItemColumns(HWND listBox, int index, int baseUnitX, const TextWidth &textWidth);

}  // namespace layer::controls
