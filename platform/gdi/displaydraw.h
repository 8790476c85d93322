// Private to platform/: drawing that a real display carries out itself instead of the framebuffer.
//
// A display presenter fills this table; GDI sends window DCs' drawing to it and lets it keep a
// server-side copy of each device-dependent bitmap. With no such presenter (headless) every
// call draws into the in-memory screen. Rectangles are in the DC's coordinates, already clipped
// to what the DC may draw on; the place says where the DC's (0, 0) lies.
#pragma once

#include "platform/gdi/gdi.h"

#include <string_view>

namespace gdi {

// Where a window DC's drawing lands: the top-level window that shows it and the screen position
// of the DC's (0, 0) (the client origin, or the window's corner for a whole-window DC).
struct DrawPlace {
    HWND topLevel = nullptr;
    POINT origin{};
};

struct DisplayDraw {
    // A device-dependent bitmap was made and filled: give it its display copy. False (with the
    // last error set) when the display has no room for it.
    bool (*bitmapMade)(Bitmap &bitmap);
    void (*bitmapGone)(Bitmap &bitmap);
    // Pixels of a bitmap with a display copy changed in memory (picture coordinates).
    void (*bitmapChanged)(Bitmap &bitmap, const RECT &area);
    void (*fill)(const DrawPlace &place, const RECT &area, uint32_t rgb);
    // The same with two colours in a checker of single pixels, first where x + y is even.
    void (*fillChecker)(const DrawPlace &place, const RECT &area, uint32_t first, uint32_t second);
    // Copies the bitmap's (sx, sy) corner to area of the window.
    void (*copyBitmap)(const DrawPlace &place, const RECT &area, const Bitmap &bitmap, int sx, int sy);
    // Shows rows of pixels (bitsPerPixel 24 or 32) at area: top is the row for area.top,
    // step the distance from one shown row to the next (negative for bottom-up storage).
    void (*putRows)(const DrawPlace &place, const RECT &area, const uint8_t *top, ptrdiff_t step, int bitsPerPixel);
    // Reads one pixel back from the display: waits until all drawing before it is done.
    bool (*readPixel)(const DrawPlace &place, int x, int y, uint32_t *rgb);
    // A line of text in the display's font, its cell's top left at (x, y), clipped to clip.
    void (*text)(const DrawPlace &place, int x, int y, std::string_view text, FontPick pick, uint32_t rgb,
                 const RECT &clip);
    // The font's measures: the width of a text, and the height and ascent of a line.
    int (*textWidth)(std::string_view text, FontPick pick);
    int (*lineHeight)(FontPick pick);
    int (*ascent)(FontPick pick);
};

// The table of the presenter in use; null when the screen is the in-memory framebuffer.
const DisplayDraw *ActiveDisplayDraw();

}  // namespace gdi
