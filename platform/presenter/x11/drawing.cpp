// GDI on the display: device-dependent bitmaps as pixmaps, fills, copies, rows put as images,
// and pixels read back (a round trip, so the read waits for all drawing before it).
#include "platform/presenter/x11/x11.h"
#include "platform/presenter/x11/xdesk.h"

#include <X11/Xutil.h>

#include <vector>

namespace layer::x11 {
namespace {

// X coordinates and sizes are 16-bit: a pixmap can be at most 32767 pixels either way.
constexpr int kLargestPixmap = 32767;

// An image over 32-bit 0x00RRGGBB pixels in memory, which Xlib sends as they are.
XImage *ImageOver(uint8_t *pixels, int width, int height, int stride)
{
    Connection &c = X();
    XImage *image =
        XCreateImage(c.display, c.visual, static_cast<unsigned>(c.depth), ZPixmap, 0, reinterpret_cast<char *>(pixels),
                     static_cast<unsigned>(width), static_cast<unsigned>(height), 32, stride);
    if (image) {
        image->byte_order = LSBFirst;  // the pixels are little-endian words, whatever the server's order
        XInitImage(image);
    }
    return image;
}

void PutPixels(Drawable target, uint8_t *pixels, int stride, int sx, int sy, int x, int y, int width, int height)
{
    XImage *image = ImageOver(pixels, sx + width, sy + height, stride);
    if (!image) return;
    XPutImage(X().display, target, X().gc, image, sx, sy, x, y, static_cast<unsigned>(width),
              static_cast<unsigned>(height));
    image->data = nullptr;  // the pixels are the caller's
    XDestroyImage(image);
}

// The X window that GDI draws on, and where the DC's (0, 0) lies on it.
Shown *CanvasFor(const gdi::DrawPlace &place, POINT *offset)
{
    Shown *s = ShownFor(place.topLevel);
    if (s) *offset = POINT{place.origin.x - s->origin.x, place.origin.y - s->origin.y};
    return s;
}

bool BitmapMade(gdi::Bitmap &b)
{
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

void BitmapGone(gdi::Bitmap &b)
{
    XFreePixmap(X().display, b.displayCopy);
    b.displayCopy = 0;
}

void BitmapChanged(gdi::Bitmap &b, const RECT &r)
{
    PutPixels(b.displayCopy, b.pixels, static_cast<int>(b.stride), r.left, r.top, r.left, r.top, r.right - r.left,
              r.bottom - r.top);
}

void Fill(const gdi::DrawPlace &place, const RECT &r, uint32_t rgb)
{
    POINT o;
    if (Shown *s = CanvasFor(place, &o))
        FillBox(s->xid, r.left + o.x, r.top + o.y, r.right - r.left, r.bottom - r.top, rgb);
}

void CopyBitmap(const gdi::DrawPlace &place, const RECT &r, const gdi::Bitmap &b, int sx, int sy)
{
    POINT o;
    Shown *s = CanvasFor(place, &o);
    if (!s) return;
    XCopyArea(X().display, b.displayCopy, s->xid, X().gc, sx, sy, static_cast<unsigned>(r.right - r.left),
              static_cast<unsigned>(r.bottom - r.top), r.left + o.x, r.top + o.y);
}

void PutRows(const gdi::DrawPlace &place, const RECT &r, const uint8_t *top, ptrdiff_t step, int bitsPerPixel)
{
    POINT o;
    Shown *s = CanvasFor(place, &o);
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
    PutPixels(s->xid, out, width * 4, 0, 0, r.left + o.x, r.top + o.y, width, height);
}

bool ReadPixel(const gdi::DrawPlace &place, int x, int y, uint32_t *rgb)
{
    POINT o;
    Shown *s = CanvasFor(place, &o);
    if (!s) return false;
    XImage *image = XGetImage(X().display, s->xid, x + o.x, y + o.y, 1, 1, AllPlanes, ZPixmap);
    SyncAndTakeError();  // BadMatch when the window is not viewable: no pixel to read
    if (!image) return false;
    *rgb = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
    XDestroyImage(image);
    return true;
}

// Text in the core font, clipped to what the DC may draw on.
void Text(const gdi::DrawPlace &place, int x, int y, std::string_view text, uint32_t rgb, const RECT &clip)
{
    POINT o;
    Shown *s = CanvasFor(place, &o);
    if (!s || text.empty() || gdi::IsEmpty(clip)) return;
    XRectangle box{static_cast<short>(clip.left + o.x), static_cast<short>(clip.top + o.y),
                   static_cast<unsigned short>(clip.right - clip.left),
                   static_cast<unsigned short>(clip.bottom - clip.top)};
    XSetClipRectangles(X().display, X().gc, 0, 0, &box, 1, Unsorted);
    PutText(s->xid, x + o.x, y + o.y + Ascent(), std::string(text), rgb);
    XSetClipMask(X().display, X().gc, None);
}

int MeasureText(std::string_view text) { return TextWidth(std::string(text)); }

}  // namespace

const gdi::DisplayDraw &Drawing()
{
    static const gdi::DisplayDraw drawing{BitmapMade, BitmapGone, BitmapChanged, Fill,       CopyBitmap, PutRows,
                                          ReadPixel,  Text,       MeasureText,   LineHeight, Ascent};
    return drawing;
}

}  // namespace layer::x11
