// GDI on the display: device-dependent bitmaps as pixmaps (in strips a screen wide), fills, copies,
// rows put as images, and pixels read back (a round trip, so the read waits for all drawing before it).
#include "platform/presenter/x11/x11.h"
#include "platform/presenter/x11/xdesk.h"

#include <X11/Xutil.h>

#include <algorithm>
#include <unordered_map>
#include <vector>

namespace layer::x11 {
namespace {

// X coordinates and sizes are 16-bit: a pixmap can be at most 32767 pixels either way (the
// strips below keep its width to the screen's).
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

// A display copy wider than the screen is kept as strips a screen wide, side by side, as a
// display driver lays out the surfaces it keeps so that what is near on the picture is near in
// memory. The server copies a pixmap row by row in memory order: from one wide pixmap the rows
// of a screenful lie far apart, and on Xvfb the same screenful copied from a 6528-wide pixmap
// ran at half the speed of one from a 1280-wide pixmap, and less steadily. With strips every
// bitmap width gives a screenful's copy the same layout, so the scroll test measures the
// machine rather than the bitmap's width. The bitmap's displayCopy is its first strip.
struct Strips {
    int width = 0;  // of every strip but the last
    std::vector<Pixmap> pixmaps;
};

std::unordered_map<unsigned long, Strips> &DisplayCopies()
{
    static std::unordered_map<unsigned long, Strips> copies;
    return copies;
}

// Calls part(pixmap, stripLeft, left, right) for each strip that holds columns of [left, right),
// with the part's columns in bitmap coordinates.
template <typename Part> void ForStrips(const gdi::Bitmap &b, int left, int right, Part part)
{
    const Strips &strips = DisplayCopies().at(b.displayCopy);
    for (size_t i = 0; i < strips.pixmaps.size(); ++i) {
        const int stripLeft = static_cast<int>(i) * strips.width;
        const int from = std::max(left, stripLeft);
        const int to = std::min({right, stripLeft + strips.width, b.width});
        if (from < to) part(strips.pixmaps[i], stripLeft, from, to);
    }
}

void FreeStrips(const Strips &strips)
{
    for (Pixmap pixmap : strips.pixmaps)
        XFreePixmap(X().display, pixmap);
}

bool BitmapMade(gdi::Bitmap &b)
{
    Connection &c = X();
    if (b.height > kLargestPixmap) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    Strips strips;
    strips.width = std::min(b.width, DisplayWidth(c.display, c.screen));
    SyncAndTakeError();
    for (int left = 0; left < b.width; left += strips.width) {
        const int width = std::min(strips.width, b.width - left);
        Pixmap pixmap = XCreatePixmap(c.display, c.root, static_cast<unsigned>(width), static_cast<unsigned>(b.height),
                                      static_cast<unsigned>(c.depth));
        strips.pixmaps.push_back(pixmap);
        PutPixels(pixmap, b.pixels + static_cast<size_t>(left) * 4, static_cast<int>(b.stride), 0, 0, 0, 0, width,
                  b.height);
    }
    if (SyncAndTakeError() != 0) {  // BadAlloc: the server has no room for it
        FreeStrips(strips);
        SyncAndTakeError();
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    b.displayCopy = strips.pixmaps.front();
    DisplayCopies().emplace(b.displayCopy, std::move(strips));
    return true;
}

void BitmapGone(gdi::Bitmap &b)
{
    auto it = DisplayCopies().find(b.displayCopy);
    FreeStrips(it->second);
    DisplayCopies().erase(it);
    b.displayCopy = 0;
}

void BitmapChanged(gdi::Bitmap &b, const RECT &r)
{
    ForStrips(b, r.left, r.right, [&](Pixmap strip, int stripLeft, int left, int right) {
        PutPixels(strip, b.pixels + static_cast<size_t>(stripLeft) * 4, static_cast<int>(b.stride), left - stripLeft,
                  r.top, left - stripLeft, r.top, right - left, r.bottom - r.top);
    });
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
    ForStrips(b, sx, sx + (r.right - r.left), [&](Pixmap strip, int stripLeft, int left, int right) {
        XCopyArea(X().display, strip, s->xid, X().gc, left - stripLeft, sy, static_cast<unsigned>(right - left),
                  static_cast<unsigned>(r.bottom - r.top), r.left + o.x + (left - sx), r.top + o.y);
    });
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

// The checker: the 2 x 2 stipple laid from the DC's (0, 0), set bits in the first colour.
void FillChecker(const gdi::DrawPlace &place, const RECT &r, uint32_t first, uint32_t second)
{
    POINT o;
    Shown *s = CanvasFor(place, &o);
    if (!s) return;
    Connection &c = X();
    XSetForeground(c.display, c.gc, first);
    XSetBackground(c.display, c.gc, second);
    XSetStipple(c.display, c.gc, c.checker);
    XSetTSOrigin(c.display, c.gc, o.x, o.y);
    XSetFillStyle(c.display, c.gc, FillOpaqueStippled);
    XFillRectangle(c.display, s->xid, c.gc, r.left + o.x, r.top + o.y, static_cast<unsigned>(r.right - r.left),
                   static_cast<unsigned>(r.bottom - r.top));
    XSetFillStyle(c.display, c.gc, FillSolid);
}

// Text in the layer's font through Xft, clipped to what the DC may draw on.
void Text(const gdi::DrawPlace &place, int x, int y, std::string_view text, gdi::FontPick pick, uint32_t rgb,
          const RECT &clip)
{
    POINT o;
    Shown *s = CanvasFor(place, &o);
    if (!s || text.empty() || gdi::IsEmpty(clip)) return;
    XRectangle box{static_cast<short>(clip.left + o.x), static_cast<short>(clip.top + o.y),
                   static_cast<unsigned short>(clip.right - clip.left),
                   static_cast<unsigned short>(clip.bottom - clip.top)};
    PutText(*s, x + o.x, y + o.y + x11::Ascent(pick), text, pick, rgb, box);
}

}  // namespace

const gdi::DisplayDraw &Drawing()
{
    static const gdi::DisplayDraw drawing{BitmapMade,  BitmapGone,     BitmapChanged,   Fill,
                                          FillChecker, CopyBitmap,     PutRows,         ReadPixel,
                                          Text,        x11::TextWidth, x11::LineHeight, x11::Ascent};
    return drawing;
}

}  // namespace layer::x11
