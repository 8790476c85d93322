// The test desktop over the real Win32 API, for layer_tests.exe: the same calls as the layer's
// own test desktop, made only of documented calls (window enumeration, control messages,
// SendInput, hooks), so that the platform suites run unchanged against another implementation.
#include "platform/testdesk.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <map>
#include <set>

namespace testdesk {
namespace {

std::deque<int> boxAnswers;
std::vector<MessageBoxSeen> boxesSeen;
std::deque<std::string> fileDialogAnswers;
std::deque<std::function<void(HWND)>> idleActions;
std::vector<std::pair<std::string, std::function<void()>>> titleActions;  // waiting for their title
std::deque<std::function<void()>> dueTitleActions;
std::map<HWND, std::vector<int>> tabStops;
std::set<int> keysDown;
HHOOK cbtHook = nullptr, titleHook = nullptr;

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

// Skips a template's variable field: none, an ordinal, or a string of WORDs.
const WORD *SkipField(const WORD *p)
{
    if (*p == 0xFFFF) return p + 2;
    while (*p)
        ++p;
    return p + 1;
}

// The caption of a dialog template of this program and its controls' numbers, read from its
// resource (a DIALOG template; the program has no other kind).
bool TemplateFacts(const char *templateName, std::string *caption, std::vector<WORD> *ids = nullptr)
{
    HRSRC found = FindResourceA(nullptr, templateName, MAKEINTRESOURCEA(5));  // RT_DIALOG
    if (!found) return false;
    const WORD *start = static_cast<const WORD *>(LockResource(LoadResource(nullptr, found)));
    if (!start) return false;
    const DWORD style = *reinterpret_cast<const DWORD *>(start);
    const WORD count = start[4];
    const WORD *p = SkipField(SkipField(start + 9));  // the menu and the class
    caption->clear();
    for (; *p; ++p)
        caption->push_back(static_cast<char>(*p));
    ++p;
    if (style & DS_SETFONT) p = SkipField(p + 1);  // the point size and the face name
    for (WORD i = 0; ids && i < count; ++i) {
        p = reinterpret_cast<const WORD *>((reinterpret_cast<uintptr_t>(p) + 3) & ~uintptr_t{3});
        ids->push_back(p[8]);             // after style, extended style, x, y, cx and cy
        p = SkipField(SkipField(p + 9));  // the class and the text
        p += 1 + *p / sizeof(WORD);       // the creation data
    }
    return true;
}

BOOL CALLBACK CollectCaption(HMODULE, LPCSTR, LPSTR name, LONG_PTR out)
{
    std::string caption;
    if (TemplateFacts(name, &caption)) reinterpret_cast<std::set<std::string> *>(out)->insert(caption);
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

// The type a box was made with, read back from what it shows: its buttons, its icon (one of
// the system's), its default button.
UINT BoxType(HWND box)
{
    std::vector<int> buttons;
    HICON icon = nullptr;
    UINT defaultBit = 0;
    for (HWND c : Controls(box)) {
        const LRESULT code = SendMessageA(c, WM_GETDLGCODE, 0, 0);
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
            if (code & DLGC_DEFPUSHBUTTON) defaultBit = static_cast<UINT>(buttons.size()) * MB_DEFBUTTON2;
            buttons.push_back(GetDlgCtrlID(c));
        } else if (code & DLGC_STATIC) {
            if (HICON shown = reinterpret_cast<HICON>(SendMessageA(c, STM_GETICON, 0, 0))) icon = shown;
        }
    }
    static const std::pair<std::vector<int>, UINT> kinds[] = {
        {{IDOK}, MB_OK},
        {{IDOK, IDCANCEL}, MB_OKCANCEL},
        {{IDABORT, IDRETRY, IDIGNORE}, MB_ABORTRETRYIGNORE},
        {{IDYES, IDNO, IDCANCEL}, MB_YESNOCANCEL},
        {{IDYES, IDNO}, MB_YESNO},
        {{IDRETRY, IDCANCEL}, MB_RETRYCANCEL},
    };
    UINT type = 0;
    for (const auto &[ids, kind] : kinds)
        if (ids == buttons) type = kind;
    static const std::pair<LPCSTR, UINT> icons[] = {{IDI_HAND, MB_ICONHAND},
                                                    {IDI_QUESTION, MB_ICONQUESTION},
                                                    {IDI_EXCLAMATION, MB_ICONEXCLAMATION},
                                                    {IDI_ASTERISK, MB_ICONASTERISK}};
    for (const auto &[name, bit] : icons)
        if (icon && icon == LoadIconA(nullptr, name)) type |= bit;
    return type | defaultBit;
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
    boxesSeen.push_back(
        MessageBoxSeen{ControlText(box, 0xFFFF), Text(box), BoxType(box), GetWindow(box, GW_OWNER), answer});
    if (answer) PostMessageA(box, WM_COMMAND, MAKEWPARAM(answer, BN_CLICKED), 0);
}

// The open-file dialog: its file name field is the combo box cmb13 of the Explorer style, or
// the edit field edt1 of the old style.
constexpr int kFileNameCombo = 0x47c, kFileNameEdit = 0x480;
bool IsFileDialog(HWND hwnd)
{
    return ClassIs(hwnd, "#32770") && (GetDlgItem(hwnd, kFileNameCombo) || GetDlgItem(hwnd, kFileNameEdit));
}

HWND boxToAnswer = nullptr, fileDialogToAnswer = nullptr;
std::string fileNameToType;  // the second step of an answer, once the folder is open

void Type(HWND dialog, const std::string &text)
{
    SetDlgItemTextA(dialog, GetDlgItem(dialog, kFileNameCombo) ? kFileNameCombo : kFileNameEdit, text.c_str());
    PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

// As a person answers it: the folder typed and opened, then the file name typed and OK, so the
// dialog moves to the folder as it does when a person goes there; an empty path cancels.
void AnswerFileDialog(HWND dialog)
{
    if (!fileNameToType.empty()) {
        Type(dialog, fileNameToType);
        fileNameToType.clear();
        return;
    }
    if (fileDialogAnswers.empty()) return;  // left to the test's idle actions
    std::string path = fileDialogAnswers.front();
    fileDialogAnswers.pop_front();
    std::replace(path.begin(), path.end(), '/', '\\');  // typed with the system's separator
    if (path.empty()) {
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
        return;
    }
    const size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        Type(dialog, path);
        return;
    }
    fileNameToType = path.substr(slash + 1);
    fileDialogToAnswer = dialog;  // answered again at the next idle moment
    Type(dialog, path.substr(0, slash + 1));
}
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
    if (fileDialogToAnswer) {
        HWND dialog = fileDialogToAnswer;
        fileDialogToAnswer = nullptr;
        if (IsWindow(dialog)) AnswerFileDialog(dialog);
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

// A list box keeps no record of its tab stops that a program can read: each is subclassed as it
// is made, and the stops it is given are noted on the way.
std::map<HWND, WNDPROC> listBoxProcs;
LRESULT CALLBACK NoteTabStops(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    WNDPROC original = listBoxProcs[hwnd];
    if (message == LB_SETTABSTOPS) {
        const int *stops = reinterpret_cast<const int *>(lParam);
        tabStops[hwnd].assign(stops, stops + (stops ? wParam : 0));
    } else if (message == WM_NCDESTROY) {
        listBoxProcs.erase(hwnd);
    }
    return CallWindowProcA(original, hwnd, message, wParam, lParam);
}

LRESULT CALLBACK CbtHook(int code, WPARAM wParam, LPARAM lParam)
{
    if (code == HCBT_CREATEWND && ClassIs(reinterpret_cast<HWND>(wParam), "ListBox")) {
        HWND list = reinterpret_cast<HWND>(wParam);
        listBoxProcs[list] =
            reinterpret_cast<WNDPROC>(SetWindowLongPtrA(list, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NoteTabStops)));
    }
    if (code == HCBT_ACTIVATE) {
        HWND hwnd = reinterpret_cast<HWND>(wParam);
        static HWND answered = nullptr;
        if (hwnd != answered && IsFileDialog(hwnd)) {
            answered = hwnd;
            fileDialogToAnswer = hwnd;
        } else if (hwnd != answered && IsMessageBox(hwnd)) {
            answered = hwnd;
            boxToAnswer = hwnd;
        }
        // A dialog being activated may be a modal one: watch for its loop's idle moments.
        if (!idleTimer && ClassIs(hwnd, "#32770")) idleTimer = SetTimer(nullptr, 0, 20, IdleTick);
    }
    return CallNextHookEx(cbtHook, code, wParam, lParam);
}

// Runs the title actions that came due, as the thread's next loop dispatches the message.
LRESULT CALLBACK TitleActorProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam)
{
    if (message != WM_USER) return DefWindowProcA(hwnd, message, wParam, lParam);
    while (!dueTitleActions.empty()) {
        std::function<void()> action = std::move(dueTitleActions.front());
        dueTitleActions.pop_front();
        action();
    }
    return 0;
}

HWND TitleActor()
{
    static HWND actor = [] {
        WNDCLASSA actorClass{};
        actorClass.lpfnWndProc = TitleActorProc;
        actorClass.lpszClassName = "TestDeskTitleActor";
        RegisterClassA(&actorClass);
        // A message-only window: no top-level window a test counts or a reset destroys.
        return CreateWindowExA(0, "TestDeskTitleActor", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    }();
    return actor;
}

// The new titles windows are sent while a test waits for one. The hook is there only then: it
// slows every message the thread sends.
LRESULT CALLBACK TitleHook(int code, WPARAM wParam, LPARAM lParam)
{
    const CWPSTRUCT *sent = reinterpret_cast<const CWPSTRUCT *>(lParam);
    if (code == HC_ACTION && sent->message == WM_SETTEXT && sent->lParam) {
        const std::string title = reinterpret_cast<const char *>(sent->lParam);
        for (auto it = titleActions.begin(); it != titleActions.end(); ++it) {
            if (title.rfind(it->first, 0) != 0) continue;
            dueTitleActions.push_back(std::move(it->second));
            titleActions.erase(it);
            PostMessageA(TitleActor(), WM_USER, 0, 0);
            break;
        }
    }
    return CallNextHookEx(titleHook, code, wParam, lParam);
}

void WatchTitles(bool watch)
{
    if (watch && !titleHook) titleHook = SetWindowsHookExA(WH_CALLWNDPROC, TitleHook, nullptr, GetCurrentThreadId());
    if (!watch && titleHook) UnhookWindowsHookEx(titleHook);
    if (!watch) titleHook = nullptr;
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
    if (idleTimer) KillTimer(nullptr, idleTimer);
    idleTimer = 0;
    boxAnswers.clear();
    boxesSeen.clear();
    fileDialogAnswers.clear();
    fileNameToType.clear();
    idleActions.clear();
    titleActions.clear();
    WatchTitles(false);
    dueTitleActions.clear();
    tabStops.clear();
    SetFocus(nullptr);
    for (int key = 1; key < 256; ++key)  // forgets the presses since the last read
        GetAsyncKeyState(key);
    HDC screen = GetDC(nullptr);
    RECT all{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    FillRect(screen, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    ReleaseDC(nullptr, screen);
}

// A dialog made from the template: its caption and every numbered control of it (two
// templates share the caption "Results").
bool MadeFrom(HWND w, const std::string &caption, const std::vector<WORD> &ids)
{
    if (!ClassIs(w, "#32770") || IsMessageBox(w) || Text(w) != caption) return false;
    for (WORD id : ids)
        if (id != 0xFFFF && !GetDlgItem(w, id)) return false;
    return true;
}

HWND FindByTemplate(const char *templateName)
{
    Use();
    const bool box = lstrcmpiA(templateName, "MessageBox") == 0;
    std::string caption;
    std::vector<WORD> ids;
    if (!box && !TemplateFacts(templateName, &caption, &ids)) return nullptr;
    for (HWND w : ThreadWindows())
        if (box ? ClassIs(w, "#32770") && IsMessageBox(w) : MadeFrom(w, caption, ids)) return w;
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

std::vector<int> TabStops(HWND dialog, int controlId)
{
    auto found = tabStops.find(GetDlgItem(dialog, controlId));
    return found == tabStops.end() ? std::vector<int>() : found->second;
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

void KeyWithAlt(int virtualKey, char typed)
{
    SendKey(VK_MENU, true);
    KeyStroke(virtualKey, typed);
    SendKey(VK_MENU, false);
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

void AnswerNextFileDialog(const std::string &path)
{
    Use();
    fileDialogAnswers.push_back(path);
}

void WhenModalDialogIdle(std::function<void(HWND dialog)> action)
{
    Use();
    idleActions.push_back(std::move(action));
}

void WhenTitleShows(const std::string &start, std::function<void()> action)
{
    Use();
    TitleActor();
    titleActions.emplace_back(start, std::move(action));
    WatchTitles(true);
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
