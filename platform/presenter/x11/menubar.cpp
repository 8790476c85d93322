// The main window's menu bar, drawn from its menu resource, and its pop-ups.
#include "presenter/x11/xdesk.h"

#include "platform/resources.h"
#include "platform/user/user.h"

#include <algorithm>

namespace layer::x11 {
namespace {

constexpr int kTitleGap = 12;

// Menu texts without their '&' markers.
std::string Plain(const char *text) {
    std::string out;
    for (const char *p = text; p && *p; ++p)
        if (*p != '&') out += *p;
    return out;
}

const ResMenu *MenuOf(const Shown &shown) {
    user::Window *w = user::Find(shown.hwnd);
    return w ? user::FindMenu(w->menu) : nullptr;
}

// The left edge of each title, and one past the last.
std::vector<int> TitleEdges(const ResMenu &menu) {
    std::vector<int> edges{4};
    for (int i = 0; i < menu.itemCount; ++i) edges.push_back(edges.back() + TextWidth(Plain(menu.items[i].text)) + kTitleGap);
    return edges;
}

POINT OnScreen(const Shown &shown, int x, int y) {
    int rx = 0, ry = 0;
    ::Window child;
    XTranslateCoordinates(X().display, shown.xid, X().root, x, y, &rx, &ry, &child);
    return POINT{rx, ry};
}

// Runs one pop-up at (x, y); a pop-up inside it opens to its right.
void RunMenu(const Shown &shown, const ResMenuItem *items, int count, int x, int y) {
    std::vector<std::string> lines;
    std::vector<bool> selectable;
    int width = 0;
    for (int i = 0; i < count; ++i) {
        std::string line = items[i].text ? Plain(items[i].text) + (items[i].popupItems ? "  >" : "") : "";
        width = std::max(width, TextWidth(line));
        lines.push_back(line);
        selectable.push_back(items[i].text != nullptr);
    }
    width += 16;
    int chosen = RunPopupList(x, y, width, lines, selectable);
    if (chosen < 0) return;
    const ResMenuItem &item = items[chosen];
    if (item.popupItems)
        RunMenu(shown, item.popupItems, item.popupCount, x + width, y + 2 + chosen * LineHeight());
    else
        PostMessageA(shown.hwnd, WM_COMMAND, MAKEWPARAM(item.id, 0), 0);
}

}  // namespace

void PaintMenuBar(const Shown &shown) {
    const ResMenu *menu = MenuOf(shown);
    XWindowAttributes attributes;
    XGetWindowAttributes(X().display, shown.xid, &attributes);
    FillBox(shown.xid, 0, 0, attributes.width, shown.clientTop - 1, kFace);
    FillBox(shown.xid, 0, shown.clientTop - 1, attributes.width, 1, 0x808080);
    if (!menu) return;
    std::vector<int> edges = TitleEdges(*menu);
    for (int i = 0; i < menu->itemCount; ++i)
        PutText(shown.xid, edges[static_cast<size_t>(i)], (shown.clientTop - LineHeight()) / 2 + Ascent(),
                Plain(menu->items[i].text), 0x000000);
}

void MenuBarClick(const Shown &shown, int x) {
    const ResMenu *menu = MenuOf(shown);
    if (!menu) return;
    std::vector<int> edges = TitleEdges(*menu);
    for (int i = 0; i < menu->itemCount; ++i) {
        if (x < edges[static_cast<size_t>(i)] || x >= edges[static_cast<size_t>(i) + 1]) continue;
        const ResMenuItem &title = menu->items[i];
        POINT at = OnScreen(shown, edges[static_cast<size_t>(i)], shown.clientTop);
        if (title.popupItems)
            RunMenu(shown, title.popupItems, title.popupCount, at.x, at.y);
        else if (title.text)
            PostMessageA(shown.hwnd, WM_COMMAND, MAKEWPARAM(title.id, 0), 0);
        return;
    }
}

}  // namespace layer::x11
