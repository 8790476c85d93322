// The buttons of each message box type and the default among them.
#include "platform/user/msgboxbuttons.h"

namespace user {
namespace {

const int buttons[][3] = {
    {IDOK, 0, 0},                  // MB_OK
    {IDOK, IDCANCEL, 0},           // MB_OKCANCEL
    {IDABORT, IDRETRY, IDIGNORE},  // MB_ABORTRETRYIGNORE
    {IDYES, IDNO, IDCANCEL},       // MB_YESNOCANCEL
    {IDYES, IDNO, 0},              // MB_YESNO
    {IDRETRY, IDCANCEL, 0},        // MB_RETRYCANCEL
};

UINT Kind(UINT type)
{
    UINT kind = type & MB_TYPEMASK;
    return kind >= sizeof buttons / sizeof buttons[0] ? 0 : kind;
}

}  // namespace

std::vector<int> MessageBoxButtons(UINT type)
{
    std::vector<int> list;
    for (int b : buttons[Kind(type)])
        if (b) list.push_back(b);
    return list;
}

int DefaultMessageBoxButton(UINT type)
{
    UINT kind = Kind(type);
    UINT which = (type >> 8) & 0x03;  // MB_DEFBUTTON1 .. MB_DEFBUTTON3
    if (which > 2 || buttons[kind][which] == 0) which = 0;
    return buttons[kind][which];
}

const char *MessageBoxButtonName(int button)
{
    switch (button) {
    case IDOK: return "OK";
    case IDCANCEL: return "Cancel";
    case IDABORT: return "Abort";
    case IDRETRY: return "Retry";
    case IDIGNORE: return "Ignore";
    case IDYES: return "Yes";
    case IDNO: return "No";
    default: return "?";
    }
}

}  // namespace user
