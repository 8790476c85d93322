// The "STATIC" class: a text (left-aligned or centred) or an icon that only shows.
#include "user/controls/controls.h"

namespace layer::controls {

// The text is the window's own, kept by DefWindowProcA; SS_LEFT, SS_CENTER and SS_ICON
// matter only to a presenter that draws it.
LRESULT CALLBACK StaticProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PaintPlainFrame(hwnd);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace layer::controls
