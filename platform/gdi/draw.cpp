// Drawing: Rectangle with the DC's pen and brush, rectangle and checker fills, GetPixel.
#include "platform/gdi/gdi.h"
#include "platform/gdi/displaydraw.h"

#include <utility>

using namespace gdi;

namespace gdi {

namespace {

// A fill of the part of rect the DC may draw on: by the display where the DC is a window's on
// one, else into its memory a row at a time (row(target, part, y) fills row y of the part).
template <typename OnTheDisplay, typename Row>
void FillOnDc(HDC hdc, const RECT &rect, OnTheDisplay onTheDisplay, Row row)
{
    Target t;
    if (!ResolveTarget(hdc, &t)) return;
    RECT r = Intersect(rect, t.visible);
    if (IsEmpty(r)) return;
    const DisplayDraw *display;
    DrawPlace window;
    if (OnDisplay(hdc, &display, &window)) {
        onTheDisplay(*display, window, r);
        return;
    }
    for (int y = r.top; y < r.bottom; ++y)
        row(t, r, y);
    MemoryDrawn(hdc, r);
}

}  // namespace

void FillRectOnDc(HDC hdc, const RECT &rect, uint32_t rgb)
{
    FillOnDc(
        hdc, rect,
        [rgb](const DisplayDraw &display, const DrawPlace &window, const RECT &r) { display.fill(window, r, rgb); },
        [rgb](const Target &t, const RECT &r, int y) {
            FillPixels(PixelAt(t, r.left, y), t.bitsPerPixel, rgb, r.right - r.left);
        });
}

void FillCheckerOnDc(HDC hdc, const RECT &rect, uint32_t first, uint32_t second)
{
    FillOnDc(
        hdc, rect,
        [=](const DisplayDraw &display, const DrawPlace &window, const RECT &r) {
            display.fillChecker(window, r, first, second);
        },
        [=](const Target &t, const RECT &r, int y) {
            for (int x = r.left; x < r.right; ++x)
                FillPixels(PixelAt(t, x, y), t.bitsPerPixel, ((x + y) & 1) == 0 ? first : second, 1);
        });
}

}  // namespace gdi

BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom)
{
    Dc *dc = FindDc(hdc);
    if (!dc) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (right < left) std::swap(left, right);
    if (bottom < top) std::swap(top, bottom);
    uint32_t pen = 0, brush = 0;
    bool framed = PenColour(dc->pen, &pen);
    bool filled = BrushColour(dc->brush, &brush);
    if (framed) {
        // A one-pixel frame inside left..right-1, top..bottom-1, the inside filled by the brush.
        if (filled) FillRectOnDc(hdc, RECT{left + 1, top + 1, right - 1, bottom - 1}, brush);
        FillRectOnDc(hdc, RECT{left, top, right, top + 1}, pen);
        FillRectOnDc(hdc, RECT{left, bottom - 1, right, bottom}, pen);
        FillRectOnDc(hdc, RECT{left, top, left + 1, bottom}, pen);
        FillRectOnDc(hdc, RECT{right - 1, top, right, bottom}, pen);
    } else if (filled) {
        // Without a pen the filled area is one pixel narrower and lower, as documented.
        FillRectOnDc(hdc, RECT{left, top, right - 1, bottom - 1}, brush);
    }
    return TRUE;
}

COLORREF WINAPI GetPixel(HDC hdc, int x, int y)
{
    layer::FlushDrawing();
    Target t;
    if (!ResolveTarget(hdc, &t) || x < t.visible.left || x >= t.visible.right || y < t.visible.top ||
        y >= t.visible.bottom)
        return CLR_INVALID;
    const DisplayDraw *display;
    DrawPlace window;
    if (OnDisplay(hdc, &display, &window)) {
        uint32_t rgb;
        if (!display->readPixel(window, x, y, &rgb)) return CLR_INVALID;
        return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
    }
    const uint8_t *p = PixelAt(t, x, y);
    return RGB(p[2], p[1], p[0]);
}
