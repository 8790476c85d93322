// A dialog's controls drawn from their window state: texts, list boxes at their tab stops,
// the combo box, check boxes, push buttons and the progress bar.
#include "presenter/x11/xdesk.h"

#include "platform/user/controls/controls.h"
#include "platform/user/user.h"

#include <strings.h>

namespace layer::x11 {
namespace {

constexpr int kBaseUnitX = 8;  // the dialogs' base units are 8 x 16 pixels
constexpr uint32_t kText = 0x000000;
constexpr uint32_t kSelected = 0x000080;

bool ClassIs(const user::Window &w, const char *name) {
    return w.cls && strcasecmp(w.cls->name.c_str(), name) == 0;
}

std::string ItemText(HWND control, UINT lenMessage, UINT textMessage, int index) {
    LRESULT length = SendMessageA(control, lenMessage, static_cast<WPARAM>(index), 0);
    if (length < 0) return "";
    std::string text(static_cast<size_t>(length) + 1, '\0');
    SendMessageA(control, textMessage, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text.data()));
    text.resize(static_cast<size_t>(length));
    return text;
}

int Count(HWND control, UINT message) {
    LRESULT n = SendMessageA(control, message, 0, 0);
    return n < 0 ? 0 : static_cast<int>(n);
}

// The first item a list box of visibleLines lines shows: the selection stays in view, and a
// one-line list (a progress panel's) shows its newest line.
int FirstShown(int count, int selection, int visibleLines) {
    if (visibleLines <= 1) return count > 0 ? (selection >= 0 ? selection : count - 1) : 0;
    if (selection >= visibleLines) return selection - visibleLines + 1;
    return 0;
}

int TextTop(int y, int cy) { return y + (cy - LineHeight()) / 2 + Ascent(); }

void PaintListBox(::Window xw, const user::Window &c, const RECT &r) {
    int width = r.right - r.left, height = r.bottom - r.top;
    FillBox(xw, r.left, r.top, width, height, 0xFFFFFF);
    FrameBox(xw, r.left, r.top, width, height, 0x808080);
    int count = Count(c.handle, LB_GETCOUNT);
    int selection = static_cast<int>(SendMessageA(c.handle, LB_GETCURSEL, 0, 0));
    int lines = (height - 2) / LineHeight();
    auto measure = [](std::string_view piece) { return TextWidth(std::string(piece)); };
    for (int i = FirstShown(count, selection, lines), row = 0; i < count && row < (lines > 0 ? lines : 1); ++i, ++row) {
        int top = r.top + 1 + row * LineHeight();
        uint32_t ink = kText;
        if (i == selection) {
            FillBox(xw, r.left + 1, top, width - 2, LineHeight(), kSelected);
            ink = 0xFFFFFF;
        }
        for (const controls::TextColumn &column : controls::ListBoxItemColumns(c.handle, i, kBaseUnitX, measure))
            PutText(xw, r.left + 3 + column.x, top + Ascent(), column.text, ink);
    }
}

void PaintCombo(::Window xw, const user::Window &c, const RECT &r) {
    int height = LineHeight() + 6;
    int width = r.right - r.left;
    FillBox(xw, r.left, r.top, width, height, 0xFFFFFF);
    FrameBox(xw, r.left, r.top, width, height, 0x808080);
    RaisedBox(xw, r.right - height, r.top + 1, height - 1, height - 2);
    int arrowX = r.right - height / 2 - 4;
    for (int i = 0; i < 4; ++i) FillBox(xw, arrowX + i, r.top + height / 2 - 2 + i, 8 - 2 * i, 1, kText);
    int selection = static_cast<int>(SendMessageA(c.handle, CB_GETCURSEL, 0, 0));
    if (selection >= 0)
        PutText(xw, r.left + 3, TextTop(r.top, height), ItemText(c.handle, CB_GETLBTEXTLEN, CB_GETLBTEXT, selection),
                kText);
}

void PaintButton(::Window xw, const user::Window &c, const RECT &r) {
    DWORD kind = c.style & 0x0F;
    int width = r.right - r.left, height = r.bottom - r.top;
    if (kind == BS_CHECKBOX || kind == BS_AUTOCHECKBOX) {
        int box = height < 13 ? height : 13;
        int top = r.top + (height - box) / 2;
        FillBox(xw, r.left, top, box, box, 0xFFFFFF);
        FrameBox(xw, r.left, top, box, box, 0x404040);
        if (SendMessageA(c.handle, BM_GETCHECK, 0, 0) == BST_CHECKED)
            for (int i = 2; i < box - 2; ++i) {
                FillBox(xw, r.left + i, top + i, 1, 1, kText);
                FillBox(xw, r.left + box - 1 - i, top + i, 1, 1, kText);
            }
        PutText(xw, r.left + box + 4, TextTop(r.top, height), c.text, kText);
        return;
    }
    RaisedBox(xw, r.left, r.top, width, height);
    if (kind == BS_DEFPUSHBUTTON) FrameBox(xw, r.left, r.top, width, height, kText);
    PutText(xw, r.left + (width - TextWidth(c.text)) / 2, TextTop(r.top, height), c.text, kText);
}

void PaintStatic(::Window xw, const user::Window &c, const RECT &r) {
    DWORD kind = c.style & 0x0F;
    if (kind == SS_ICON) {
        FrameBox(xw, r.left, r.top, r.right - r.left, r.bottom - r.top, 0x000080);
        return;
    }
    int x = kind == SS_CENTER ? r.left + (r.right - r.left - TextWidth(c.text)) / 2 : r.left;
    PutText(xw, x, r.top + Ascent(), c.text, kText);
}

void PaintProgress(::Window xw, const user::Window &c, const RECT &r) {
    int width = r.right - r.left, height = r.bottom - r.top;
    FillBox(xw, r.left, r.top, width, height, 0xFFFFFF);
    FrameBox(xw, r.left, r.top, width, height, 0x808080);
    const BarRange &range = LastBarRange();
    int position = static_cast<int>(SendMessageA(c.handle, PBM_GETPOS, 0, 0));
    if (range.high <= range.low) return;
    int clamped = position < range.low ? range.low : position > range.high ? range.high : position;
    int filled = static_cast<int>(static_cast<long long>(clamped - range.low) * (width - 4) / (range.high - range.low));
    FillBox(xw, r.left + 2, r.top + 2, filled, height - 4, kSelected);
}

}  // namespace

int ListBoxItemAt(HWND listBox, int y) {
    user::Window *c = user::Find(listBox);
    if (!c) return -1;
    int count = Count(listBox, LB_GETCOUNT);
    int selection = static_cast<int>(SendMessageA(listBox, LB_GETCURSEL, 0, 0));
    int lines = (c->rect.bottom - c->rect.top - 2) / LineHeight();
    int row = (y - c->rect.top - 1) / LineHeight();
    int index = FirstShown(count, selection, lines) + row;
    return row >= 0 && index < count ? index : -1;
}

// Everything a dialog shows, as one string: drawn again only when this changes.
std::string DialogState(HWND dialog) {
    user::Window *d = user::Find(dialog);
    if (!d) return "";
    std::string state = d->text;
    for (HWND child : d->children) {
        user::Window *c = user::Find(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        state += '\x1f';
        state += c->text;
        state += std::to_string(c->rect.left) + ',' + std::to_string(c->rect.top);
        if (ClassIs(*c, "LISTBOX")) {
            state += ':' + std::to_string(SendMessageA(child, LB_GETCURSEL, 0, 0));
            for (const std::string &item : layer::ListItemTexts(child)) state += '\x1e' + item;
        } else if (ClassIs(*c, "COMBOBOX")) {
            state += ':' + std::to_string(SendMessageA(child, CB_GETCURSEL, 0, 0));
        } else if (ClassIs(*c, "BUTTON")) {
            state += ':' + std::to_string(SendMessageA(child, BM_GETCHECK, 0, 0));
        } else if (ClassIs(*c, "msctls_progress32")) {
            state += ':' + std::to_string(SendMessageA(child, PBM_GETPOS, 0, 0));
        }
    }
    return state.empty() ? std::string(1, '\x1f') : state;
}

void PaintDialog(Shown &shown) {
    user::Window *d = user::Find(shown.hwnd);
    if (!d) return;
    SIZE size = user::ClientSize(*d);
    FillBox(shown.xid, 0, 0, size.cx, size.cy, kFace);
    for (HWND child : d->children) {
        user::Window *c = user::Find(child);
        if (!c || !(c->style & WS_VISIBLE)) continue;
        const RECT &r = c->rect;
        if (ClassIs(*c, "LISTBOX")) PaintListBox(shown.xid, *c, r);
        else if (ClassIs(*c, "COMBOBOX")) PaintCombo(shown.xid, *c, r);
        else if (ClassIs(*c, "BUTTON")) PaintButton(shown.xid, *c, r);
        else if (ClassIs(*c, "STATIC")) PaintStatic(shown.xid, *c, r);
        else if (ClassIs(*c, "msctls_progress32")) PaintProgress(shown.xid, *c, r);
    }
    shown.paintedState = DialogState(shown.hwnd);
}

}  // namespace layer::x11
