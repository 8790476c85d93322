// GDI on the display: device-dependent bitmaps as pixmaps, fills, copies, rows put as images,
// and pixels read back (a round trip, so the read waits for all drawing before it).
#include "presenter/x11/x11.h"
#include "presenter/x11/xdesk.h"

#include <X11/Xutil.h>

#include <vector>

namespace layer::x11 {
namespace {

// X coordinates and sizes are 16-bit: a pixmap can be at most 32767 pixels either way.
constexpr int kLargestPixmap = 32767;

// An image over 32-bit 0x00RRGGBB pixels in memory, which Xlib sends as they are.
XImage *ImageOver(uint8_t *pixels, int width, int height, int stride) {
    Connection &c = X();
    XImage *image = XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0,
                                 reinterpret_cast<char *>(pixels), static_cast<unsigned>(width),
                                 static_cast<unsigned>(height), 32, stride);
    if (image) {
        image->byte_order = LSBFirst;  // the pixels are little-endian words, whatever the server's order
        XInitImage(image);
    }
    return image;
}

void PutPixels(Drawable target, uint8_t *pixels, int stride, int sx, int sy, int x, int y, int width, int height) {
    XImage *image = ImageOver(pixels, sx + width, sy + height, stride);
    if (!image) return;
    XPutImage(X().display, target, X().gc, image, sx, sy, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;  // the pixels are the caller's
    XDestroyImage(image);
}

// The window that GDI draws on; dialogs are drawn from their controls' state by this
// presenter alone, so their own painting is not shown over it.
Shown *CanvasFor(HWND window) {
    Shown *s = ShownFor(window);
    return s && !s->dialog ? s : nullptr;
}

bool BitmapMade(gdi::Bitmap &b) {
    Connection &c = X();
    if (b.width > kLargestPixmap || b.height > kLargestPixmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    SyncAndTakeError();
    Pixmap pixmap = XCreatePixmap(c.display, c.root, static_cast<unsigned>(b.width), static_cast<unsigned>(b.height),
                                  static_cast<unsigned>(c.depth));
    PutPixels(pixmap, b.pixels, static_cast<int>(b.stride), 0, 0, 0, 0, b.width, b.height);
    if (SyncAndTakeError() != 0) {  // BadAlloc: the server has no room for it
        XFreePixmap(c.display, pixmap);
        SyncAndTakeError();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    b.displayCopy = pixmap;
    return true;
}

void BitmapGone(gdi::Bitmap &b) {
    XFreePixmap(X().display, b.displayCopy);
    b.displayCopy = 0;
}

void BitmapChanged(gdi::Bitmap &b, const RECT &r) {
    PutPixels(b.displayCopy, b.pixels, static_cast<int>(b.stride), r.left, r.top, r.left, r.top, r.right - r.left,
              r.bottom - r.top);
}

void Fill(HWND window, const RECT &r, uint32_t rgb) {
    if (Shown *s = CanvasFor(window)) FillBox(s->xid, r.left, r.top + s->clientTop, r.right - r.left, r.bottom - r.top, rgb);
}

void CopyBitmap(HWND window, const RECT &r, const gdi::Bitmap &b, int sx, int sy) {
    Shown *s = CanvasFor(window);
    if (!s) return;
    XCopyArea(X().display, b.displayCopy, s->xid, X().gc, sx, sy, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top), r.left, r.top + s->clientTop);
}

void PutRows(HWND window, const RECT &r, const uint8_t *top, ptrdiff_t step, int bitsPerPixel) {
    Shown *s = CanvasFor(window);
    if (!s) return;
    const int width = r.right - r.left;
    const int height = r.bottom - r.top;
    // Converted into the display's format here, as a display driver converts a DIB.
    static std::vector<uint32_t> rows;
    rows.resize(static_cast<size_t>(width) * static_cast<size_t>(height));
    uint8_t *out = reinterpret_cast<uint8_t *>(rows.data());
    for (int y = 0; y < height; ++y)
        gdi::CopyPixels(out + static_cast<size_t>(y) * static_cast<size_t>(width) * 4, 32, top + y * step, bitsPerPixel,
                        width);
    PutPixels(s->xid, out, width * 4, 0, 0, r.left, r.top + s->clientTop, width, height);
}

bool ReadPixel(HWND window, int x, int y, uint32_t *rgb) {
    Shown *s = CanvasFor(window);
    if (!s) return false;
    XImage *image = XGetImage(X().display, s->xid, x, y + s->clientTop, 1, 1, AllPlanes, ZPixmap);
    SyncAndTakeError();  // BadMatch when the window is not viewable: no pixel to read
    if (!image) return false;
    *rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

}  // namespace

const gdi::DisplayDraw &Drawing() {
    static const gdi::DisplayDraw drawing{BitmapMade, BitmapGone, BitmapChanged, Fill, CopyBitmap, PutRows, ReadPixel};
    return drawing;
}

}  // namespace layer::x11
