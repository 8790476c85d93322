// What the presenter shows of the desktop: the main window's title as the status line, and
// the one line of a progress panel.
#include "platform/user/user.h"
#include "platform/presenter/presenter.h"

#include <strings.h>

namespace user {
namespace {

bool ClassIs(const Window &w, const char *name) { return w.cls && strcasecmp(w.cls->name.c_str(), name) == 0; }

// A progress panel: a modeless dialog with a single list box and no buttons.
bool IsProgressPanel(const Window &dialog)
{
    if (!dialog.isDialog || dialog.modal) return false;
    int lists = 0;
    for (HWND child : dialog.children) {
        Window *c = Find(child);
        if (!c) continue;
        if (ClassIs(*c, "BUTTON")) return false;
        if (ClassIs(*c, "LISTBOX")) ++lists;
    }
    return lists == 1;
}

}  // namespace

// The program's main window: top-level, not a dialog, with a caption and a menu.
void MirrorTitle(const Window &w)
{
    if (IsChildWindow(w) || w.isDialog || (w.style & WS_CAPTION) != WS_CAPTION || !w.menu) return;
    layer::CurrentPresenter().statusLine(w.text.c_str());
}

void MirrorListText(HWND control, UINT message, LPARAM lParam)
{
    (void)message;
    Window *c = Find(control);
    if (!c || !ClassIs(*c, "LISTBOX") || !lParam) return;
    Window *dialog = Find(c->parent);
    if (!dialog || !IsProgressPanel(*dialog)) return;
    dialog->showsProgress = true;
    layer::CurrentPresenter().panelText(reinterpret_cast<const char *>(lParam));
}

void MirrorDestroyed(const Window &w)
{
    if (w.showsProgress) layer::CurrentPresenter().panelClosed();
}

}  // namespace user
