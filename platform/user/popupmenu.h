// Private to platform/user: the pop-up menu windows that the menu loop opens and works.
#pragma once

#include "platform/user/user.h"

#include <string>

namespace user {

// A pop-up menu's items and the one under the highlight (-1 for none).
struct PopupState {
    const layer::ResMenuItem *items = nullptr;
    int count = 0;
    int highlight = -1;
};
PopupState &PopupOf(HWND popup);

// A menu text without its '&' markers.
std::string MenuText(const char *text);
// Draws a menu text at (x, y) with its mnemonic (the letter after '&') underlined.
void DrawMenuText(HDC hdc, int x, int y, const char *text);
// The item whose mnemonic is letter (upper-cased), -1 for none.
int MnemonicItem(const layer::ResMenuItem *items, int count, char letter);
// Opens a pop-up of the items with its top left corner at a screen point, shown and painted.
HWND OpenPopupMenu(HWND owner, const layer::ResMenuItem *items, int count, POINT at);
void HighlightPopupItem(HWND popup, int index);
// The item at y of the pop-up's client area (-1 for none or a separator), and an item's top.
int PopupItemAt(const PopupState &p, int y);
int PopupItemTop(const PopupState &p, int index);
// The next item that can be chosen from from, step +1 or -1, going round.
int NextPopupItem(const PopupState &p, int from, int step);

}  // namespace user
