// The test desktop over the real Win32 API, for layer_tests.exe: the same calls as the layer's
// own test desktop, made only of documented calls (window enumeration, control messages,
// SendInput, hooks), so that the platform suites run unchanged against another implementation.
#include "platform/testdesk.h"

#include <cstdio>
#include <deque>
#include <set>

namespace testdesk {
namespace {

std::deque<int> boxAnswers;
std::vector<MessageBoxSeen> boxesSeen;
std::deque<std::function<void(HWND)>> idleActions;
std::set<int> keysDown;
HHOOK cbtHook = nullptr;

std::string Text(HWND hwnd)
{
    char text[1024] = "";
    GetWindowTextA(hwnd, text, sizeof text);
    return text;
}

bool ClassIs(HWND hwnd, const char *name)
{
    char cls[64] = "";
    GetClassNameA(hwnd, cls, sizeof cls);
    return lstrcmpiA(cls, name) == 0;
}

// The caption of a dialog template of this program, read from its resource.
bool TemplateCaption(const char *templateName, std::string *caption)
{
    HRSRC found = FindResourceA(nullptr, templateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!found) return false;
    const WORD *p = static_cast<const WORD *>(LockResource(LoadResource(nullptr, found)));
    if (!p) return false;
    const bool extended = p[0] == 1 && p[1] == 0xFFFF;
    p += extended ? 13 : 9;                    // up to the menu: DLGTEMPLATEEX or DLGTEMPLATE
    for (int field = 0; field < 2; ++field) {  // menu, class: none, an ordinal or a string
        if (*p == 0xFFFF)
            p += 2;
        else {
            while (*p)
                ++p;
            ++p;
        }
    }
    caption->clear();
    for (; *p; ++p)
        caption->push_back(static_cast<char>(*p));
    return true;
}

BOOL CALLBACK CollectCaption(HMODULE, LPCSTR, LPSTR name, LONG_PTR out)
{
    std::string caption;
    if (TemplateCaption(name, &caption)) reinterpret_cast<std::set<std::string> *>(out)->insert(caption);
    return TRUE;
}

// A message box is a dialog with the static text control 0xFFFF, as the About box is too: it is
// told apart by a caption that is none of this program's templates'.
bool IsMessageBox(HWND hwnd)
{
    static const std::set<std::string> templateCaptions = [] {
        std::set<std::string> captions;
        EnumResourceNamesA(nullptr, MAKEINTRESOURCEA(5), CollectCaption, reinterpret_cast<LONG_PTR>(&captions));
        return captions;
    }();
    return ClassIs(hwnd, "#32770") && GetDlgItem(hwnd, 0xFFFF) != nullptr && !templateCaptions.count(Text(hwnd));
}

BOOL CALLBACK Collect(HWND hwnd, LPARAM out)
{
    reinterpret_cast<std::vector<HWND> *>(out)->push_back(hwnd);
    return TRUE;
}

// Top-level windows of the test's thread, the topmost first (EnumThreadWindows' order).
std::vector<HWND> ThreadWindows()
{
    std::vector<HWND> found;
    EnumThreadWindows(GetCurrentThreadId(), Collect, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A modal dialog: a message box, or a dialog whose owner it disabled.
bool IsModal(HWND w)
{
    if (!ClassIs(w, "#32770") || !IsWindowVisible(w) || !IsWindowEnabled(w)) return false;
    HWND owner = GetWindow(w, GW_OWNER);
    return IsMessageBox(w) || (owner && !IsWindowEnabled(owner));
}

HWND TopModalDialog()
{
    for (HWND w : ThreadWindows())
        if (IsModal(w)) return w;
    return nullptr;
}

// The default push button is the one that says so (DLGC_DEFPUSHBUTTON); DM_GETDEFID is no
// guide, since a box need not set the dialog's default number.
int DefaultButton(HWND box)
{
    for (HWND c : Controls(box))
        if (SendMessageA(c, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON) return GetDlgCtrlID(c);
    return IDOK;
}

// A box with a queued answer takes it, one with none its default button; the answer 0 leaves
// it to the test's idle actions. Answered once its dialog procedure has set it up.
void AnswerBox(HWND box)
{
    int answer = 0;
    if (!boxAnswers.empty()) {
        answer = boxAnswers.front();
        boxAnswers.pop_front();
    } else {
        answer = DefaultButton(box);
    }
    boxesSeen.push_back(MessageBoxSeen{ControlText(box, 0xFFFF), Text(box), 0, GetWindow(box, GW_OWNER), answer});
    if (answer) PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

HWND boxToAnswer = nullptr;
UINT_PTR idleTimer = 0;

// The timer's message comes only when nothing else is queued: the modal loop is idle. The box
// just opened is answered; otherwise the next idle action runs with the topmost modal dialog,
// and a dialog left with no action is ended after a while, so that a test never hangs.
VOID CALLBACK IdleTick(HWND, UINT, UINT_PTR timer, DWORD)
{
    static HWND waiting = nullptr;
    static DWORD since = 0;
    if (boxToAnswer) {
        HWND box = boxToAnswer;
        boxToAnswer = nullptr;
        if (IsWindow(box)) AnswerBox(box);
        return;
    }
    HWND dialog = TopModalDialog();
    if (!dialog) {  // back out of the modal loop: the test's own queue has no timer in it
        KillTimer(nullptr, timer);
        idleTimer = 0;
        return;
    }
    if (!idleActions.empty()) {
        std::function<void(HWND)> action = std::move(idleActions.front());
        idleActions.pop_front();
        waiting = nullptr;
        action(dialog);
        return;
    }
    if (dialog != waiting) {
        waiting = dialog;
        since = GetTickCount();
    } else if (GetTickCount() - since > 3000) {
        std::fprintf(stderr, "testdesk: a modal dialog with nothing to do is ended with IDCANCEL\n");
        waiting = nullptr;
        EndDialog(dialog, IDCANCEL);
    }
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_ACTIVATE) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        static HWND answered = nullptr;
        if (hwnd != answered && IsMessageBox(hwnd)) {
            answered = hwnd;
            boxToAnswer = hwnd;
        }
        // A dialog being activated may be a modal one: watch for its loop's idle moments.
        if (!idleTimer && ClassIs(hwnd, "#32770")) idleTimer = SetTimer(nullptr, 0, 20, IdleTick);
    }
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

void Use()
{
    if (!cbtHook) cbtHook = SetWindowsHookExA(WH_CBT, CbtHook, nullptr, GetCurrentThreadId());
}

// The keys of the cluster between the main block and the number pad are extended keys: without
// the flag, End would be the number pad's 1.
bool IsExtendedKey(int virtualKey)
{
    switch (virtualKey) {
    case VK_PRIOR:
    case VK_NEXT:
    case VK_END:
    case VK_HOME:
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
    case VK_INSERT:
    case VK_DELETE: return true;
    default: return false;
    }
}

void SendKey(int virtualKey, bool down)
{
    INPUT in{};
    in.type = INPUT_KEYBOARD;
    in.ki.wVk = static_cast<WORD>(virtualKey);
    in.ki.wScan = static_cast<WORD>(MapVirtualKeyA(static_cast<UINT>(virtualKey), MAPVK_VK_TO_VSC));
    in.ki.dwFlags = (down ? 0 : KEYEVENTF_KEYUP) | (IsExtendedKey(virtualKey) ? KEYEVENTF_EXTENDEDKEY : 0);
    SendInput(1, &in, sizeof in);
    if (down)
        keysDown.insert(virtualKey);
    else
        keysDown.erase(virtualKey);
}

void SendButton(DWORD flags, DWORD data = 0)
{
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dwFlags = flags;
    in.mi.mouseData = data;
    SendInput(1, &in, sizeof in);
}

// The pointer moves as a mouse moves it, through the input queue (a window that tracks the
// pointer sees the move), and lands on the very pixel.
void MoveTo(int x, int y)
{
    const int cx = GetSystemMetrics(SM_CXSCREEN), cy = GetSystemMetrics(SM_CYSCREEN);
    INPUT in{};
    in.type = INPUT_MOUSE;
    in.mi.dx = (x * 65536 + cx - 1) / cx;  // normalised: 65536 across the screen
    in.mi.dy = (y * 65536 + cy - 1) / cy;
    in.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &in, sizeof in);
    SetCursorPos(x, y);
}

// Input arrives through the window system; give it time to reach the queue.
void Settle() { Sleep(30); }

}  // namespace

void Reset()
{
    Use();
    for (HWND w : TopLevelWindows())
        DestroyWindow(w);
    for (int key : std::set<int>(keysDown))
        SendKey(key, false);
    Settle();
    MSG m;
    while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
    }
    boxAnswers.clear();
    boxesSeen.clear();
    idleActions.clear();
    SetFocus(nullptr);
    for (int key = 1; key < 256; ++key)  // forgets the presses since the last read
        GetAsyncKeyState(key);
    HDC screen = GetDC(nullptr);
    RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(nullptr, screen);
}

HWND FindByTemplate(const char *templateName)
{
    Use();
    const bool box = lstrcmpiA(templateName, "MessageBox") == 0;
    std::string caption;
    if (!box && !TemplateCaption(templateName, &caption)) return nullptr;
    for (HWND w : ThreadWindows())
        if (ClassIs(w, "#32770") && (box ? IsMessageBox(w) : !IsMessageBox(w) && Text(w) == caption)) return w;
    return nullptr;
}

HWND FindByClass(const char *className)
{
    Use();
    for (HWND w : ThreadWindows())
        if (ClassIs(w, className)) return w;
    return nullptr;
}

std::vector<HWND> TopLevelWindows()
{
    Use();
    return ThreadWindows();
}

std::string Title(HWND window) { return Text(window); }

std::vector<HWND> Controls(HWND dialog)
{
    std::vector<HWND> found;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
        found.push_back(c);
    return found;
}

std::string ControlText(HWND dialog, int controlId)
{
    HWND item = GetDlgItem(dialog, controlId);
    return item ? Text(item) : std::string();
}

std::vector<std::string> ListItems(HWND dialog, int controlId)
{
    std::vector<std::string> items;
    HWND item = GetDlgItem(dialog, controlId);
    if (!item) return items;
    const bool combo = ClassIs(item, "COMBOBOX");
    const LRESULT count = SendMessageA(item, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i) {
        std::string text(static_cast<size_t>(SendMessageA(item, combo ? CB_GETLBTEXTLEN : LB_GETTEXTLEN, i, 0)) + 1,
                         '\0');
        SendMessageA(item, combo ? CB_GETLBTEXT : LB_GETTEXT, i, reinterpret_cast<LPARAM>(text.data()));
        text.resize(text.size() - 1);
        items.push_back(text);
    }
    return items;
}

int SelectedIndex(HWND dialog, int controlId)
{
    HWND item = GetDlgItem(dialog, controlId);
    if (!item) return -1;
    return static_cast<int>(SendMessageA(item, ClassIs(item, "COMBOBOX") ? CB_GETCURSEL : LB_GETCURSEL, 0, 0));
}

bool IsChecked(HWND dialog, int controlId) { return IsDlgButtonChecked(dialog, controlId) == BST_CHECKED; }

RECT ControlRect(HWND dialog, int controlId)
{
    RECT r{0, 0, 0, 0};
    if (HWND item = GetDlgItem(dialog, controlId)) {
        GetWindowRect(item, &r);
        MapWindowPoints(nullptr, dialog, reinterpret_cast<POINT *>(&r), 2);
    }
    return r;
}

void Click(HWND dialog, int controlId)
{
    if (HWND item = GetDlgItem(dialog, controlId)) SendMessageA(item, BM_CLICK, 0, 0);
}

// What a pick in the list does: the selection, then the owner is told.
void PickComboItem(HWND dialog, int controlId, int index)
{
    HWND item = GetDlgItem(dialog, controlId);
    if (!item) return;
    SendMessageA(item, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(controlId, CBN_SELCHANGE), reinterpret_cast<LPARAM>(item));
}

void CloseBox(HWND window) { SendMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0); }

void ChooseMenu(HWND window, int commandId) { PostMessageA(window, WM_COMMAND, MAKEWPARAM(commandId, 0), 0); }

void PointerClick(int x, int y)
{
    MoveTo(x, y);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    SendButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

void PointerMove(int x, int y)
{
    MoveTo(x, y);
    Settle();
}

void PointerDrag(int x0, int y0, int x1, int y1)
{
    MoveTo(x0, y0);
    SendButton(MOUSEEVENTF_LEFTDOWN);
    Settle();
    MoveTo(x1, y1);
    Settle();
    SendButton(MOUSEEVENTF_LEFTUP);
    Settle();
}

void Wheel(int x, int y, int delta)
{
    MoveTo(x, y);
    SendButton(MOUSEEVENTF_WHEEL, static_cast<DWORD>(delta));
    Settle();
}

void KeyStroke(int virtualKey, char)
{
    SendKey(virtualKey, true);
    SendKey(virtualKey, false);
    Settle();
}

RECT ScreenRect(HWND window)
{
    RECT r{0, 0, 0, 0};
    GetWindowRect(window, &r);
    return r;
}

void PressKey(int virtualKey)
{
    SendKey(virtualKey, true);
    Settle();
}

void ReleaseKey(int virtualKey)
{
    SendKey(virtualKey, false);
    Settle();
}

void AnswerNextMessageBox(int button)
{
    Use();
    boxAnswers.push_back(button);
}

std::vector<MessageBoxSeen> MessageBoxesSeen() { return boxesSeen; }

void WhenModalDialogIdle(std::function<void(HWND dialog)> action)
{
    Use();
    idleActions.push_back(std::move(action));
}

void DispatchPending()
{
    Use();
    MSG m;
    for (;;) {
        while (PeekMessageA(&m, nullptr, 0, 0, PM_REMOVE)) {
            if (m.message == WM_QUIT) {  // left for the test to see
                PostQuitMessage(static_cast<int>(m.wParam));
                return;
            }
            HWND top = m.hwnd ? GetAncestor(m.hwnd, GA_ROOT) : nullptr;
            if (top && ClassIs(top, "#32770") && IsDialogMessageA(top, &m)) continue;
            TranslateMessage(&m);
            DispatchMessageA(&m);
        }
        // What the window system still sends (exposures, input) comes within a moment.
        if (MsgWaitForMultipleObjects(0, nullptr, FALSE, 30, QS_ALLINPUT & ~QS_TIMER) == WAIT_TIMEOUT) return;
    }
}

unsigned ScreenPixel(int x, int y)
{
    GdiFlush();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
    HDC screen = GetDC(nullptr);
    COLORREF c = GetPixel(screen, x, y);
    ReleaseDC(nullptr, screen);
    if (c == CLR_INVALID) return 0xFFFFFFFFu;
    return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
}

}  // namespace testdesk
