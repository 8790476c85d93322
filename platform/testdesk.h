// The test desktop: lets tests act as the user of the POSIX layer's headless desktop.
//
// Tests run the program's own code (window procedures, dialog procedures, the main loop) on
// the test's thread; these calls find windows, read what they show and act on them the way
// a person would, through the same messages a real click or key press produces.
#pragma once

#include "platform/winapi.h"

#include <functional>
#include <string>
#include <vector>

namespace testdesk {

// A fresh desktop: destroys every window, empties the queue, forgets queued answers,
// releases keys and clears the screen to black. Call at the start of every GUI test.
void Reset();

// Windows by the dialog template they were made from ("DIALOG_8", case ignored), or by class
// name; null when none exists. The newest one wins when several match.
HWND FindByTemplate(const char *templateName);
HWND FindByClass(const char *className);
std::vector<HWND> TopLevelWindows();

std::string Title(HWND window);
// The controls of a dialog, in the order of its template.
std::vector<HWND> Controls(HWND dialog);
std::string ControlText(HWND dialog, int controlId);
// Items of a list box or of a combo box's list, in order.
std::vector<std::string> ListItems(HWND dialog, int controlId);
// Tab stops a list box was given, in dialog units, as LB_SETTABSTOPS received them.
std::vector<int> TabStops(HWND dialog, int controlId);
int SelectedIndex(HWND dialog, int controlId);  // list box or combo box; -1 for none
bool IsChecked(HWND dialog, int controlId);
// Position and size of a control in its dialog's client area, in pixels.
RECT ControlRect(HWND dialog, int controlId);

// A mouse click: push buttons notify BN_CLICKED, automatic check boxes flip first.
void Click(HWND dialog, int controlId);
// Picks item index of a drop-down combo box as a user would (CBN_SELCHANGE follows).
void PickComboItem(HWND dialog, int controlId, int index);
// The close box of a top-level window or dialog (a dialog receives IDCANCEL).
void CloseBox(HWND window);
// Chooses a menu item of a window's menu (WM_COMMAND with the item's number).
void ChooseMenu(HWND window, int commandId);

// The pointer and the keys as a display gives them: the messages are posted for the window
// under the point (screen coordinates; the newest visible top-level window there takes it) or
// with the focus, and are delivered by the next dispatch (DispatchPending or a modal loop).
void PointerClick(int x, int y);  // button 1 pressed and released
void PointerMove(int x, int y);
// Button 1 pressed at (x0, y0), the pointer moved to (x1, y1) and released there.
void PointerDrag(int x0, int y0, int x1, int y1);
void Wheel(int x, int y, int delta);  // WHEEL_DELTA per notch, positive away from the user
// A key pressed and released; typed is the character it types (0 for none).
void KeyStroke(int virtualKey, char typed = 0);
// The same with Alt held down around it (Alt+F4, Alt+H).
void KeyWithAlt(int virtualKey, char typed = 0);
// A control's place on the screen (its whole window), for pointing at it.
RECT ScreenRect(HWND window);

// Keyboard state for GetAsyncKeyState.
void PressKey(int virtualKey);
void ReleaseKey(int virtualKey);

// Answers for message boxes and the open-file dialog, taken in order as they open. A box
// with no queued answer takes its default button, as the headless desktop does; the answer 0
// shows the box as the dialog a person would answer (template name "MessageBox"), for the
// test to work with keys and clicks.
void AnswerNextMessageBox(int button);
struct MessageBoxSeen {
    std::string text;
    std::string caption;
    UINT type;
    HWND owner;
    int answer;
};
std::vector<MessageBoxSeen> MessageBoxesSeen();
// The next open-file dialog returns this path (folder and file); an empty path cancels it.
void AnswerNextFileDialog(const std::string &path);
// The next open-file dialog is shown as a person would see it (template name "OpenFile"), for
// the test to work with keys and clicks.
void ShowNextFileDialog();

// Modal dialogs run their own loop on the test's thread; this runs action once, with the
// dialog's handle, the next time a modal dialog's loop finds nothing queued (actions are taken
// in order). A modal dialog with nothing queued and no action left is ended with IDCANCEL,
// with a line on standard error, so that a test never hangs.
void WhenModalDialogIdle(std::function<void(HWND dialog)> action);

// Runs action once, as a user who waits for a title: the first time a window is given a
// title that begins with start, the action is posted, and it runs when the next message loop
// of the thread dispatches it (for the main loop: after the step that set the title).
void WhenTitleShows(const std::string &start, std::function<void()> action);

// Runs the queued messages of the thread until none is left (without calling the program's
// main loop), so a posted command or a pending repaint is delivered. Messages for a dialog
// go through IsDialogMessageA first, as a program's loop hands them to its dialogs.
void DispatchPending();

// The screen's pixel as 0x00RRGGBB, after all drawing queued before has been done.
unsigned ScreenPixel(int x, int y);
// The height of a line of the dialog font: a row of list boxes, menus and texts.
int LineHeight();

}  // namespace testdesk
