// The test desktop: tests find windows, read them and act on them as a user would.
#include "platform/testdesk.h"

#include "platform/layer.h"
#include "platform/user/user.h"

#include <strings.h>

#include <algorithm>
#include <deque>

namespace testdesk {
namespace {

// Every call marks the desktop as driven by a test (WaitMessage then returns at once).
void Use() {
    user::EnsureStarted();
    user::UseTestDesk();
}

HWND Newest(bool (*matches)(const user::Window &, const char *), const char *name) {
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

bool ClassIs(HWND hwnd, const char *name) {
    user::Window *w = user::Find(hwnd);
    return w && w->cls && strcasecmp(w->cls->name.c_str(), name) == 0;
}

std::string Text(HWND hwnd) {
    int length = GetWindowTextLengthA(hwnd);
    std::string text(static_cast<size_t>(length) + 1, '\0');
    int got = GetWindowTextA(hwnd, text.data(), length + 1);
    text.resize(static_cast<size_t>(got > 0 ? got : 0));
    return text;
}

// Title actions that have come due, run by the actor window when their message arrives.
std::deque<std::function<void()>> dueTitleActions;
HWND titleActor = nullptr;

LRESULT CALLBACK TitleActorProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg != WM_USER || dueTitleActions.empty()) return DefWindowProcA(hwnd, msg, wParam, lParam);
    std::function<void()> action = std::move(dueTitleActions.front());
    dueTitleActions.pop_front();
    action();
    return 0;
}

HWND TitleActor() {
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

void Reset() {
    Use();
    for (HWND w : TopLevelWindows()) DestroyWindow(w);
    user::EmptyQueue();
    user::ForgetTestAnswers();
    dueTitleActions.clear();
    user::ReleaseAllKeys();
    SetFocus(nullptr);
    layer::Surface &screen = layer::Screen();
    std::fill(screen.pixels, screen.pixels + static_cast<size_t>(screen.width) * static_cast<size_t>(screen.height), 0u);
}

HWND FindByTemplate(const char *templateName) {
    Use();
    return Newest([](const user::Window &w, const char *n) { return w.isDialog && strcasecmp(w.templateName.c_str(), n) == 0; },
                  templateName);
}

HWND FindByClass(const char *className) {
    Use();
    return Newest([](const user::Window &w, const char *n) { return w.cls && strcasecmp(w.cls->name.c_str(), n) == 0; },
                  className);
}

std::vector<HWND> TopLevelWindows() {
    Use();
    std::vector<HWND> found;
    for (user::Window *w : user::AllWindows())
        if (!user::IsChildWindow(*w) && !w->destroying) found.push_back(w->handle);
    return found;
}

std::string Title(HWND window) {
    Use();
    return Text(window);
}

std::string ControlText(HWND dialog, int controlId) {
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    return item ? Text(item) : std::string();
}

std::vector<std::string> ListItems(HWND dialog, int controlId) {
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    return item ? layer::ListItemTexts(item) : std::vector<std::string>();
}

std::vector<int> TabStops(HWND dialog, int controlId) {
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    return item ? layer::ListBoxTabStops(item) : std::vector<int>();
}

int SelectedIndex(HWND dialog, int controlId) {
    Use();
    HWND item = GetDlgItem(dialog, controlId);
    if (!item) return -1;
    return static_cast<int>(SendMessageA(item, ClassIs(item, "COMBOBOX") ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

bool IsChecked(HWND dialog, int controlId) {
    Use();
    return IsDlgButtonChecked(dialog, controlId) == BST_CHECKED;
}

RECT ControlRect(HWND dialog, int controlId) {
    Use();
    user::Window *w = user::Find(GetDlgItem(dialog, controlId));
    return w ? w->rect : RECT{0, 0, 0, 0};
}

void Click(HWND dialog, int controlId) {
    Use();
    if (HWND item = GetDlgItem(dialog, controlId)) SendMessageA(item, BM_CLICK, 0, 0);
}

void PickComboItem(HWND dialog, int controlId, int index) {
    Use();
    if (HWND item = GetDlgItem(dialog, controlId)) layer::UserPicksComboItem(item, index);
}

void CloseBox(HWND window) {
    Use();
    SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
}

void ChooseMenu(HWND window, int commandId) {
    Use();
    PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0);
}

void PressKey(int virtualKey) {
    Use();
    user::SetKey(virtualKey, true);
}

void ReleaseKey(int virtualKey) {
    Use();
    user::SetKey(virtualKey, false);
}

void AnswerNextMessageBox(int button) {
    Use();
    user::QueueMessageBoxAnswer(button);
}

std::vector<MessageBoxSeen> MessageBoxesSeen() {
    Use();
    std::vector<MessageBoxSeen> seen;
    for (const user::BoxSeen &b : user::MessageBoxesSeen())
        seen.push_back(MessageBoxSeen{b.text, b.caption, b.type, b.owner, b.answer});
    return seen;
}

void AnswerNextFileDialog(const std::string &path) {
    Use();
    user::QueueFileDialogAnswer(path);
}

void WhenModalDialogIdle(std::function<void(HWND dialog)> action) {
    Use();
    user::QueueModalIdleAction(std::move(action));
}

void WhenTitleShows(const std::string &start, std::function<void()> action) {
    Use();
    HWND actor = TitleActor();
    user::QueueTitleAction(start, [actor, action = std::move(action)]() mutable {
        dueTitleActions.push_back(std::move(action));
        PostMessageA(actor, WM_USER, 0, 0);
    });
}

void DispatchPending() {
    Use();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
        if (m.message == WM_QUIT) {  // left for the test to see
            PostQuitMessage(static_cast<int>(m.wParam));
            return;
        }
        TranslateMessage(&m);
        DispatchMessageA(&m);
    }
}

unsigned ScreenPixel(int x, int y) {
    Use();
    layer::FlushDrawing();
    const layer::Surface &screen = layer::Screen();
    if (x < 0 || y < 0 || x >= screen.width || y >= screen.height) return 0xFFFFFFFFu;
    return screen.pixels[static_cast<size_t>(y) * static_cast<size_t>(screen.width) + static_cast<size_t>(x)];
}

}  // namespace testdesk
