// The open-file dialog as a dialog of the layer: the folder, its listing (folders in brackets),
// the name field, the filter in use, Open and Cancel. A double click or Enter on a folder enters
// it; a file picked fills the name field; Open takes what the name field names.
#include "platform/user/user.h"
#include "platform/user/openfilestate.h"
#include "platform/gdi/gdi.h"

#include <unistd.h>

#include <climits>
#include <cstring>
#include <map>

namespace user {
namespace {

enum : int { kFolderLabel = 1091, kEntries = 1120, kNameField = 1152, kFilterLabel = 1136 };

struct OpenFile {
    OpenFileState state;
    std::string filterName;
    std::string chosen;
};
std::map<HWND, OpenFile *> dialogs;

// A text too wide for its place loses its start, so the end of a path stays readable.
std::string Fitted(const std::string &text, int width)
{
    if (gdi::TextWidth(text) <= width) return text;
    std::string tail = text;
    while (!tail.empty() && gdi::TextWidth("..." + tail) > width)
        tail.erase(0, 1);
    return "..." + tail;
}

// The description of the filter's pair in use ("File (*.txt)"), counted from 1 as Win32 does.
std::string FilterName(const char *filter, unsigned long index)
{
    std::string first;
    unsigned long at = 1;
    for (const char *p = filter; p && *p; ++at) {
        if (at == 1) first = p;
        if (at == index) return p;
        const char *pattern = p + std::strlen(p) + 1;
        p = pattern + std::strlen(pattern) + 1;
    }
    return first.empty() ? "All files (*)" : first;
}

void Refill(HWND dialog, OpenFile &f)
{
    HWND list = GetDlgItem(dialog, kEntries);
    SendMessageA(list, LB_RESETCONTENT, 0, 0);
    for (const FolderEntry &e : f.state.entries) {
        std::string line = e.folder ? "[" + e.name + "]" : e.name;
        SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    RECT label;
    GetClientRect(GetDlgItem(dialog, kFolderLabel), &label);
    SetDlgItemTextA(dialog, kFolderLabel, Fitted(f.state.folder, label.right).c_str());
    SetDlgItemTextA(dialog, kNameField, f.state.name.c_str());
}

int Selected(HWND dialog) { return static_cast<int>(SendDlgItemMessageA(dialog, kEntries, LB_GETCURSEL, 0, 0)); }

bool IsFolder(const OpenFile &f, int i)
{
    return i >= 0 && static_cast<size_t>(i) < f.state.entries.size() && f.state.entries[static_cast<size_t>(i)].folder;
}

// Open: a folder in the list with the focus is entered; otherwise the name field's file is
// the answer, or the folder it names is entered.
void Open(HWND dialog, OpenFile &f)
{
    int i = Selected(dialog);
    if (GetFocus() == GetDlgItem(dialog, kEntries) && IsFolder(f, i)) {
        PickEntry(f.state, static_cast<size_t>(i));
        Refill(dialog, f);
        return;
    }
    if (Accept(f.state, &f.chosen))
        EndDialog(dialog, IDOK);
    else
        Refill(dialog, f);
}

void Command(HWND dialog, OpenFile &f, int id, int code)
{
    int i = Selected(dialog);
    if (id == kEntries && code == LBN_SELCHANGE && i >= 0 && !IsFolder(f, i)) {
        f.state.name = f.state.entries[static_cast<size_t>(i)].name;
        SetDlgItemTextA(dialog, kNameField, f.state.name.c_str());
    } else if (id == kEntries && code == LBN_DBLCLK && i >= 0) {
        bool folder = IsFolder(f, i);
        PickEntry(f.state, static_cast<size_t>(i));
        if (folder)
            Refill(dialog, f);
        else if (Accept(f.state, &f.chosen))
            EndDialog(dialog, IDOK);
    } else if (id == kNameField && code == EN_CHANGE) {
        char name[MAX_PATH] = "";
        GetDlgItemTextA(dialog, kNameField, name, sizeof name);
        f.state.name = name;
    } else if (id == IDOK) {
        Open(dialog, f);
    } else if (id == IDCANCEL) {
        EndDialog(dialog, IDCANCEL);
    }
}

INT_PTR CALLBACK OpenFileProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG: {
        OpenFile &f = *(dialogs[dialog] = reinterpret_cast<OpenFile *>(lParam));
        SetDlgItemTextA(dialog, kFilterLabel, f.filterName.c_str());
        Refill(dialog, f);
        SetFocus(GetDlgItem(dialog, kNameField));
        return FALSE;
    }
    case WM_COMMAND:
        if (OpenFile *f = dialogs[dialog]) Command(dialog, *f, LOWORD(wParam), HIWORD(wParam));
        return TRUE;
    case WM_DESTROY: dialogs.erase(dialog); return FALSE;
    default: return FALSE;
    }
}

// In dialog units, which the dialog font's base units make pixels.
layer::ResControl Control(const char *cls, const char *text, int id, int x, int y, int cx, int cy, uint32_t style)
{
    return layer::ResControl{cls, text, id, x, y, cx, cy, static_cast<uint32_t>(WS_CHILD | WS_VISIBLE) | style, 0};
}

}  // namespace

bool RunOpenFileDialog(const OPENFILENAMEA &request, std::string *path)
{
    char cwd[PATH_MAX];
    std::string start = request.lpstrInitialDir && *request.lpstrInitialDir ? request.lpstrInitialDir
                        : getcwd(cwd, sizeof cwd)                           ? cwd
                                                                            : "/";
    OpenFile f;
    f.state = StartOpenFile(start, request.lpstrFile, FilterPatterns(request.lpstrFilter, request.nFilterIndex));
    f.filterName = FilterName(request.lpstrFilter, request.nFilterIndex);
    const uint32_t tab = WS_TABSTOP;
    const layer::ResControl controls[] = {
        Control("STATIC", "", kFolderLabel, 4, 4, 212, 7, SS_LEFT),
        Control("LISTBOX", "", kEntries, 4, 13, 212, 105, WS_BORDER | WS_VSCROLL | LBS_NOTIFY | tab),
        Control("STATIC", "File name:", -1, 4, 125, 44, 7, SS_LEFT),
        Control("EDIT", "", kNameField, 50, 122, 166, 11, WS_BORDER | tab),
        Control("STATIC", "Files of type:", -1, 4, 139, 50, 7, SS_LEFT),
        Control("STATIC", "", kFilterLabel, 58, 139, 158, 7, SS_LEFT),
        Control("BUTTON", "Open", IDOK, 130, 153, 40, 12, BS_DEFPUSHBUTTON | tab),
        Control("BUTTON", "Cancel", IDCANCEL, 176, 153, 40, 12, BS_PUSHBUTTON | tab),
    };
    const char *title = request.lpstrTitle && *request.lpstrTitle ? request.lpstrTitle : "Open";
    layer::ResDialog t{
        "OpenFile",
        0,
        title,
        0,
        0,
        220,
        170,
        static_cast<uint32_t>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE),
        0,
        nullptr,
        0,
        controls,
        static_cast<int>(sizeof controls / sizeof controls[0])};
    INT_PTR answer = DialogBoxFromTemplate(nullptr, &t, request.hwndOwner, OpenFileProc, reinterpret_cast<LPARAM>(&f));
    if (answer != IDOK) return false;
    *path = f.chosen;
    return true;
}

}  // namespace user
