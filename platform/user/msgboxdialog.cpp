// The message box as a dialog of the layer: a template made for its text and buttons, run
// like any modal dialog. Enter takes the default button, Escape and the close box Cancel
// (or the only button), as Windows' boxes do.
#include "platform/user/user.h"
#include "platform/user/msgboxbuttons.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <map>
#include <string>

namespace user {
namespace {

// Pixels of the layout, made dialog units with the dialog font's base units.
constexpr int kMargin = 16;
constexpr int kButtonWidth = 76;
constexpr int kButtonHeight = 24;
constexpr int kButtonGap = 8;

std::map<HWND, std::vector<int>> openBoxes;  // the buttons of each box shown

INT_PTR CALLBACK BoxProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam)
{
    switch (message) {
    case WM_INITDIALOG:
        openBoxes[box] = *reinterpret_cast<const std::vector<int> *>(lParam);
        return TRUE;  // the focus goes to the first tab stop: the default button
    case WM_COMMAND: {
        const std::vector<int> &buttons = openBoxes[box];
        int id = LOWORD(wParam);
        if (std::find(buttons.begin(), buttons.end(), id) != buttons.end())
            EndDialog(box, id);
        else if (id == IDCANCEL && buttons.size() == 1)
            EndDialog(box, buttons[0]);
        return TRUE;
    }
    case WM_DESTROY: openBoxes.erase(box); return FALSE;
    default: return FALSE;
    }
}

std::vector<std::string> Lines(const char *text)
{
    std::vector<std::string> lines(1);
    for (const char *p = text; *p; ++p) {
        if (*p == '\n')
            lines.emplace_back();
        else if (*p != '\r')
            lines.back() += *p;
    }
    return lines;
}

int UnitsX(int pixels) { return (pixels * 4 + gdi::DialogBaseUnits().cx - 1) / gdi::DialogBaseUnits().cx; }
int UnitsY(int pixels) { return (pixels * 8 + gdi::DialogBaseUnits().cy - 1) / gdi::DialogBaseUnits().cy; }

constexpr int kIcon = 32;
constexpr int kIconId = 20;  // the text is 0xFFFF, as in the boxes of Windows

// The system icon a box type shows, as its resource name ("#32513"); null for none.
const char *IconName(UINT type)
{
    switch (type & 0xF0) {
    case MB_ICONHAND: return "#32513";
    case MB_ICONQUESTION: return "#32514";
    case MB_ICONEXCLAMATION: return "#32515";
    case MB_ICONASTERISK: return "#32516";
    default: return nullptr;
    }
}

}  // namespace

int RunMessageBoxDialog(HWND owner, const char *text, const char *caption, UINT type)
{
    std::vector<int> buttons = MessageBoxButtons(type);
    int defaultButton = DefaultMessageBoxButton(type);
    std::vector<std::string> lines = Lines(text);
    int textWidth = 0;
    for (const std::string &line : lines)
        textWidth = std::max(textWidth, gdi::TextWidth(line));
    const char *icon = IconName(type);
    int textLeft = kMargin + (icon ? kIcon + kMargin : 0);
    int row = static_cast<int>(buttons.size()) * (kButtonWidth + kButtonGap) - kButtonGap;
    int width = std::max(textLeft + textWidth, kMargin + row) + kMargin;
    int textHeight = static_cast<int>(lines.size()) * gdi::LineHeight();
    int buttonsTop = kMargin + std::max(textHeight, icon ? kIcon : 0) + kMargin;
    int height = buttonsTop + kButtonHeight + kMargin;
    // The default button comes first among the controls, so that it takes the focus.
    std::vector<layer::ResControl> controls;
    std::vector<std::string> names;
    names.reserve(buttons.size());
    for (size_t i = 0; i < buttons.size(); ++i) {
        int x = (width - row) / 2 + static_cast<int>(i) * (kButtonWidth + kButtonGap);
        names.push_back(MessageBoxButtonName(buttons[i]));
        uint32_t kind = buttons[i] == defaultButton ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
        layer::ResControl button{"BUTTON",
                                 names.back().c_str(),
                                 buttons[i],
                                 UnitsX(x),
                                 UnitsY(buttonsTop),
                                 UnitsX(kButtonWidth),
                                 UnitsY(kButtonHeight),
                                 static_cast<uint32_t>(WS_CHILD | WS_VISIBLE | WS_TABSTOP) | kind,
                                 0};
        controls.insert(buttons[i] == defaultButton ? controls.begin() : controls.end(), button);
    }
    if (icon)
        controls.push_back(layer::ResControl{"STATIC", icon, kIconId, UnitsX(kMargin), UnitsY(kMargin), UnitsX(kIcon),
                                             UnitsY(kIcon), static_cast<uint32_t>(WS_CHILD | WS_VISIBLE | SS_ICON), 0});
    controls.push_back(layer::ResControl{"STATIC", text, -1, UnitsX(textLeft), UnitsY(kMargin), UnitsX(textWidth + 2),
                                         UnitsY(textHeight), static_cast<uint32_t>(WS_CHILD | WS_VISIBLE | SS_LEFT),
                                         0});
    layer::ResDialog t{
        "MessageBox",
        0,
        caption,
        0,
        0,
        UnitsX(width),
        UnitsY(height),
        static_cast<uint32_t>(WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | WS_VISIBLE),
        0,
        nullptr,
        0,
        controls.data(),
        static_cast<int>(controls.size())};
    INT_PTR answer = DialogBoxFromTemplate(nullptr, &t, owner, BoxProc, reinterpret_cast<LPARAM>(&buttons));
    return answer > 0 ? static_cast<int>(answer) : defaultButton;
}

}  // namespace user
