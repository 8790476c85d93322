// The test desktop: tests find windows, read them and act on them as a user would.
#include "platform/testdesk.h"

#include "platform/gdi/gdi.h"
#include "platform/layer.h"
#include "platform/user/user.h"

#include <strings.h>

#include <algorithm>
#include <deque>

namespace testdesk {
namespace {

// Every call marks the desktop as driven by a test (WaitMessage then returns at once).
void Use()
{
    user::EnsureStarted();
    user::UseTestDesk();
}

HWND Newest(bool (*matches)(const user::Window &, const char *), const char *name)
{
    HWND found = nullptr;
    unsigned long newest = 0;
    for (user::Window *w : user::AllWindows()) {
        if (!w->destroying && matches(*w, name) && w->serial >= newest) {
            newest = w->serial;
            found = w->handle;
        }
    }
    return found;
}

bool ClassIs(HWND hwnd, const char *name)
{
    user::Window *w = user::Find(hwnd);
    return w && w->cls && strcasecmp(w->cls->name.c_str(), name) == 0;
}

std::string Text(HWND hwnd)
{
    int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// Title actions that have come due, run by the actor window when their message arrives.
std::deque<std::function<void()>> dueTitleActions;
HWND titleActor = nullptr;

LRESULT CALLBACK TitleActorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam)
{
    if (msg != WM_USER || dueTitleActions.empty()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    std::function<void()> action = std::move(dueTitleActions.front());
    dueTitleActions.pop_front();
    action();
    return 0;
}

HWND TitleActor()
{
    if (titleActor && IsWindow(titleActor)) return titleActor;
    WNDCLASSA actorClass = {};
    actorClass.lpfnWndProc = TitleActorProc;
    actorClass.hInstance = GetModuleHandleA(nullptr);
    actorClass.lpszClassName = "TestDeskTitleActor";
    RegisterClassA(&actorClass);  // fails harmlessly when already registered
    titleActor = CreateWindowExA(0, "TestDeskTitleActor", "", WS_POPUP, 0, 0, 1, 1, nullptr, nullptr,
                                 GetModuleHandleA(nullptr), nullptr);
    return titleActor;
}

}  // namespace

void Reset()
{
    Use();
    for (HWND w : TopLevelWindows())
        DestroyWindow(w);
    user::EmptyQueue();
    user::ForgetTestAnswers();
    dueTitleActions.clear();
    user::ReleaseAllKeys();
    SetFocus(nullptr);
    layer::Surface &screen = layer::Screen();
    std::fill(screen.pixels, screen.pixels + static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height),
              0u);
}

HWND FindByTemplate(const char *templateName)
{
    Use();
    return Newest(
        [](const user::Window &w, const char *n) { return w.isDialog && strcasecmp(w.templateName.c_str(), n) == 0; },
        templateName);
}

HWND FindByClass(const char *className)
{
    Use();
    return Newest([](const user::Window &w, const char *n) { return w.cls && strcasecmp(w.cls->name.c_str(), n) == 0; },
                  className);
}

std::vector<HWND> TopLevelWindows()
{
    Use();
    std::vector<HWND> found;
    for (user::Window *w : user::AllWindows())
        if (!user::IsChildWindow(*w) && !w->destroying) found.push_back(w->handle);
    return found;
}

std::string Title(HWND window)
{
    Use();
    return Text(window);
}

std::vector<HWND> Controls(HWND dialog)
{
    Use();
    user::Window *w = user::Find(dialog);
    return w ? w->children : std::vector<HWND>();
}

std::string ControlText(HWND dialog, int controlId)
{
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    return item ? Text(item) : std::string();
}

std::vector<std::string> ListItems(HWND dialog, int controlId)
{
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    return item ? layer::ListItemTexts(item) : std::vector<std::string>();
}

std::vector<int> TabStops(HWND dialog, int controlId)
{
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    return item ? layer::ListBoxTabStops(item) : std::vector<int>();
}

int SelectedIndex(HWND dialog, int controlId)
{
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    if (!item) return -1;
    return static_cast<int>(SendMessageA(item, ClassIs(item, "COMBOBOX") ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

bool IsChecked(HWND dialog, int controlId)
{
    Use();
    return IsDlgButtonChecked(dialog, controlId) == BST_CHECKED;
}

RECT ControlRect(HWND dialog, int controlId)
{
    Use();
    user::Window *w = user::Find(GetDlgItem(dialog, controlId));
    return w ? w->rect : RECT{0, 0, 0, 0};
}

void Click(HWND dialog, int controlId)
{
    Use();
    if (HWND item = GetDlgItem(dialog, controlId)) SendMessageA(item, BM_CLICK, 0, 0);
}

void PickComboItem(HWND dialog, int controlId, int index)
{
    Use();
    if (HWND item = GetDlgItem(dialog, controlId)) layer::UserPicksComboItem(item, index);
}

void CloseBox(HWND window)
{
    Use();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void ChooseMenu(HWND window, int commandId)
{
    Use();
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

namespace {

// The newest visible top-level window at a screen point: the one on top.
HWND TopLevelAt(POINT p)
{
    HWND found = nullptr;
    for (user::Window *w : user::AllWindows()) {
        RECT r = user::WindowRectOnScreen(*w);
        if (!user::IsChildWindow(*w) && !w->destroying && IsWindowVisible(w->handle) && p.x >= r.left &&
            p.x < r.right && p.y >= r.top && p.y < r.bottom)
            found = w->handle;
    }
    return found;
}

// Keys go to the top-level window that holds the focus, else to the newest visible one.
HWND KeyWindow()
{
    if (user::Window *top = user::TopLevelOf(user::Find(GetFocus()))) return top->handle;
    HWND found = nullptr;
    for (HWND w : TopLevelWindows())
        if (IsWindowVisible(w)) found = w;
    return found;
}

}  // namespace

void PointerClick(int x, int y)
{
    Use();
    POINT p{x, y};
    HWND top = TopLevelAt(p);
    layer::PointerButton(top, p, true);
    layer::PointerButton(top, p, false);
}

void PointerMove(int x, int y)
{
    Use();
    POINT p{x, y};
    layer::PointerMoved(TopLevelAt(p), p);
}

void PointerDrag(int x0, int y0, int x1, int y1)
{
    Use();
    POINT from{x0, y0}, to{x1, y1};
    layer::PointerButton(TopLevelAt(from), from, true);
    layer::PointerMoved(TopLevelAt(to), to);
    layer::PointerButton(TopLevelAt(to), to, false);
}

void Wheel(int x, int y, int delta)
{
    Use();
    POINT p{x, y};
    layer::WheelTurned(TopLevelAt(p), p, delta);
}

void KeyStroke(int virtualKey, char typed)
{
    Use();
    HWND target = KeyWindow();
    layer::KeyChanged(target, virtualKey, typed, true);
    layer::KeyChanged(target, virtualKey, typed, false);
}

void KeyWithAlt(int virtualKey, char typed)
{
    Use();
    HWND target = KeyWindow();
    layer::KeyChanged(target, VK_MENU, 0, true);
    KeyStroke(virtualKey, typed);
    layer::KeyChanged(target, VK_MENU, 0, false);
}

RECT ScreenRect(HWND window)
{
    Use();
    RECT r{0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
}

void PressKey(int virtualKey)
{
    Use();
    user::SetKey(virtualKey, true);
}

void ReleaseKey(int virtualKey)
{
    Use();
    user::SetKey(virtualKey, false);
}

void AnswerNextMessageBox(int button)
{
    Use();
    user::QueueMessageBoxAnswer(button);
}

std::vector<MessageBoxSeen> MessageBoxesSeen()
{
    Use();
    std::vector<MessageBoxSeen> seen;
    for (const user::BoxSeen &b : user::MessageBoxesSeen())
        seen.push_back(MessageBoxSeen{b.text, b.caption, b.type, b.owner, b.answer});
    return seen;
}

void AnswerNextFileDialog(const std::string &path)
{
    Use();
    user::QueueFileDialogAnswer(path);
}

void ShowNextFileDialog()
{
    Use();
    user::ShowNextFileDialog();
}

void WhenModalDialogIdle(std::function<void(HWND dialog)> action)
{
    Use();
    user::QueueModalIdleAction(std::move(action));
}

void WhenTitleShows(const std::string &start, std::function<void()> action)
{
    Use();
    HWND actor = TitleActor();
    user::QueueTitleAction(start, [actor, action = std::move(action)]() mutable {
        dueTitleActions.push_back(std::move(action));
        PostMessageA(actor, WM_USER, 0, 0);
    });
}

void DispatchPending()
{
    Use();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {  // left for the test to see
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        user::Window *top = user::TopLevelOf(user::Find(m.hwnd));
        if (top && top->isDialog && IsDialogMessageA(top->handle, &m)) continue;
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

unsigned ScreenPixel(int x, int y)
{
    Use();
    layer::FlushDrawing();
    const layer::Surface &screen = layer::Screen();
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0xFFFFFFFFu;
    return screen.pixels[static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)];
}

int LineHeight()
{
    Use();
    return gdi::LineHeight();
}

}  // namespace testdesk
