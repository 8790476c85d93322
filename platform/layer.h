// Private to platform/: what the kernel, GDI and USER parts of our POSIX layer share.
//
// The program never includes this; it sees only winapi.h (and posix.h in its POSIX-only bodies). Each family keeps its
// own object structures in its folder; this header holds the few meeting points between families.
#pragma once

#include "platform/posix.h"
#include "platform/winapi.h"

#include <cstdint>
#include <string>
#include <vector>

namespace layer {

// Errors (kernel/errors.cpp; Win32ErrorFromErrno is in posix.h):
// SetLastError(Win32ErrorFromErrno(errno)); returns the code set.
DWORD SetLastErrorFromErrno();
// The same for a call that failed on path: a missing folder on the way is ERROR_PATH_NOT_FOUND.
DWORD SetLastErrorFromErrnoForPath(const char *path);

// Anonymous zero-filled memory for VirtualAlloc and the bitmaps' pixels (kernel/commitcharge.cpp).
// A committed block is charged against the commit left to the process and refused with
// ERROR_NOT_ENOUGH_MEMORY when it does not fit. Null on failure.
void *MapMemory(size_t length, int prot, bool commit);
// Unmaps a block of MapMemory and gives its charge back; false with the last error set.
[[nodiscard]] bool UnmapMemory(void *block, size_t length);

// The monotonic clock in nanoseconds, under QueryPerformanceCounter and GetTickCount (kernel/clock.cpp).
LONGLONG MonotonicNanos();

// Live-object counts (liveobjectcounts.cpp), so tests can prove that a run gives back everything
// it took.
enum class Kind { Memory, File, Module, Window, Dc, Bitmap, Count };
void CountUp(Kind kind);
void CountDown(Kind kind);
long LiveCount(Kind kind);

// The screen: one framebuffer of 32-bit pixels (0x00RRGGBB), row 0 at the top.
struct Surface {
    uint32_t *pixels;
    int width;
    int height;
};
Surface &Screen();

// USER tells GDI where a window's client area (or, with whole, the whole window) lies on the
// screen, and which top-level window holds it (user/ implements it). False when the window
// does not exist.
[[nodiscard]] bool WindowAreaOnScreen(HWND hwnd, bool whole, POINT *origin, SIZE *size);
// Where a window may draw on the screen: a child window within the client areas of all its
// parents, as Windows clips children; a top-level window anywhere (the whole screen).
RECT WindowClipOnScreen(HWND hwnd);
HWND TopLevelWindow(HWND hwnd);

// A display's pointer and keys become the messages a window system gives (user/ implements
// them): a button press or release, a move and a wheel turn at a screen point over a top-level
// window; a key going down or up, with the character it types (0 for none).
void PointerButton(HWND topLevel, POINT screen, bool down);
void PointerMoved(HWND topLevel, POINT screen);
void WheelTurned(HWND topLevel, POINT screen, int delta);
void KeyChanged(HWND topLevel, int virtualKey, char typed, bool down);
// A display made a top-level window the active one (a window manager gave it the keyboard).
void WindowActivated(HWND topLevel);

// GDI makes a DIB section from a BMP file image held in memory (gdi/ implements it);
// used by LoadImageA for the built-in bitmaps. Null with the last error set on failure.
HBITMAP CreateDibSectionFromBmpFile(const BYTE *file, size_t size);

// The presenter shows what was drawn; GetPixel calls this first so that a pixel read
// returns only after all drawing queued before it has been carried out (presenter/).
void FlushDrawing();

// The standard controls (user/controls/ implements them): "BUTTON", "STATIC", "LISTBOX",
// "COMBOBOX" and "msctls_progress32", registered as system classes at the layer's first use.
void RegisterControlClasses();
// What a user's pick in a drop-down combo box does: select the item, notify CBN_SELCHANGE.
void UserPicksComboItem(HWND combo, int index);
// The tab stops a list box holds, in dialog units, as LB_SETTABSTOPS gave them.
std::vector<int> ListBoxTabStops(HWND listBox);
// The items of a list box or of a combo box's list, in order; empty for any other window.
std::vector<std::string> ListItemTexts(HWND control);

}  // namespace layer
