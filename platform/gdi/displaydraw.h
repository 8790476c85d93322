// Private to platform/: drawing that a real display carries out itself instead of the framebuffer.
//
// A display presenter fills this table; GDI sends window DCs' drawing to it and lets it keep a
// server-side copy of each device-dependent bitmap. With no such presenter (headless) every
// call draws into the in-memory screen as before. Rectangles are in the window's client
// coordinates, already clipped to what the DC may draw on.
#pragma once

#include "platform/gdi/gdi.h"

namespace gdi {

struct DisplayDraw {
    // A device-dependent bitmap was made and filled: give it its display copy. False (with the
    // last error set) when the display has no room for it.
    bool (*bitmapMade)(Bitmap &bitmap);
    void (*bitmapGone)(Bitmap &bitmap);
    // Pixels of a bitmap with a display copy changed in memory (picture coordinates).
    void (*bitmapChanged)(Bitmap &bitmap, const RECT &area);
    void (*fill)(HWND window, const RECT &area, uint32_t rgb);
    // Copies the bitmap's (sx, sy) corner to area of the window.
    void (*copyBitmap)(HWND window, const RECT &area, const Bitmap &bitmap, int sx, int sy);
    // Shows rows of pixels (bitsPerPixel 24 or 32) at area: top is the row for area.top,
    // step the distance from one shown row to the next (negative for bottom-up storage).
    void (*putRows)(HWND window, const RECT &area, const uint8_t *top, ptrdiff_t step, int bitsPerPixel);
    // Reads one pixel back from the display: waits until all drawing before it is done.
    bool (*readPixel)(HWND window, int x, int y, uint32_t *rgb);
};

// The table of the presenter in use; null when the screen is the in-memory framebuffer.
const DisplayDraw *ActiveDisplayDraw();

}  // namespace gdi
