// Block transfers: BitBlt between DCs and StretchDIBits from a DIB at 1:1.
#include "platform/gdi/gdi.h"
#include "platform/gdi/displaydraw.h"

#include <cstring>

using namespace gdi;

BOOL WINAPI BitBlt(HDC hdc, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop)
{
    Target dst, src;
    if (rop != SRCCOPY || !ResolveTarget(hdc, &dst) || !ResolveTarget(hdcSrc, &src)) {
        SetLastError(rop != SRCCOPY ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (cx <= 0 || cy <= 0) return TRUE;
    // Clip the destination rectangle by what is visible of the source and of the destination.
    RECT d{x, y, x + cx, y + cy};
    RECT srcVisibleAtDst{src.visible.left - x1 + x, src.visible.top - y1 + y, src.visible.right - x1 + x,
                         src.visible.bottom - y1 + y};
    d = Intersect(Intersect(d, srcVisibleAtDst), dst.visible);
    if (IsEmpty(d)) return TRUE;
    int width = d.right - d.left;
    int sx = d.left - x + x1;
    int sy = d.top - y + y1;
    const DisplayDraw *display;
    DrawPlace window;
    if (OnDisplay(hdc, &display, &window)) {
        // A device-dependent bitmap is copied on the display itself; other sources are put there.
        Dc *srcDc = FindDc(hdcSrc);
        Bitmap *b = srcDc && srcDc->memory ? FindBitmap(srcDc->bitmap) : nullptr;
        if (b && b->displayCopy)
            display->copyBitmap(window, d, *b, sx, sy);
        else
            display->putRows(window, d, PixelAt(src, sx, sy), src.step, src.bitsPerPixel);
        return TRUE;
    }
    // Rows go bottom first when an overlapping copy moves down within one surface.
    bool backwards = dst.top == src.top && d.top > sy + dst.offset.y - src.offset.y;
    for (int i = 0; i < d.bottom - d.top; ++i) {
        int row = backwards ? d.bottom - d.top - 1 - i : i;
        CopyPixels(PixelAt(dst, d.left, d.top + row), dst.bitsPerPixel, PixelAt(src, sx, sy + row), src.bitsPerPixel,
                   width);
    }
    MemoryDrawn(hdc, d);
    return TRUE;
}

// Only 1:1 copies are supported (source and destination sizes equal, no mirroring): the program
// never scales. Other scales fail with ERROR_INVALID_PARAMETER.
int WINAPI StretchDIBits(HDC hdc, int xDest, int yDest, int DestWidth, int DestHeight, int xSrc, int ySrc, int SrcWidth,
                         int SrcHeight, const void *lpBits, const BITMAPINFO *lpbmi, UINT iUsage, DWORD rop)
{
    Target dst;
    if (!ResolveTarget(hdc, &dst)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return static_cast<int>(GDI_ERROR);
    }
    if (rop != SRCCOPY || iUsage != DIB_RGB_COLORS || !lpBits || !lpbmi || SrcWidth != DestWidth ||
        SrcHeight != DestHeight || DestWidth < 0 || DestHeight < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<int>(GDI_ERROR);
    }
    const BITMAPINFOHEADER h = ReadInfoHeader(lpbmi);
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biWidth <= 0 || h.biHeight == 0 ||
        (h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return static_cast<int>(GDI_ERROR);
    }
    const int dibHeight = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    const size_t stride = DibStride(h.biWidth, h.biBitCount);
    const uint8_t *bits = static_cast<const uint8_t *>(lpBits);
    // The source rectangle, clipped to the DIB; for a bottom-up DIB ySrc counts from its bottom row.
    RECT s{xSrc, ySrc, xSrc + SrcWidth, ySrc + SrcHeight};
    s = Intersect(s, RECT{0, 0, h.biWidth, dibHeight});
    if (IsEmpty(s)) return 0;
    const DisplayDraw *display;
    DrawPlace window;
    const bool onDisplay = OnDisplay(hdc, &display, &window);
    int drawn = 0, firstRow = 0, left = 0, right = 0;
    const uint8_t *firstBits = nullptr;
    for (int j = 0; j < DestHeight; ++j) {
        // Destination row j (from the top) shows stored row ySrc + SrcHeight - 1 - j of a
        // bottom-up DIB, stored row ySrc + j of a top-down one.
        int stored = h.biHeight > 0 ? ySrc + SrcHeight - 1 - j : ySrc + j;
        int dy = yDest + j;
        if (stored < s.top || stored >= s.bottom || dy < dst.visible.top || dy >= dst.visible.bottom) continue;
        left = xDest + (s.left - xSrc);
        right = xDest + (s.right - xSrc);
        if (left < dst.visible.left) left = dst.visible.left;
        if (right > dst.visible.right) right = dst.visible.right;
        if (left >= right) continue;
        const uint8_t *row =
            bits + static_cast<size_t>(stored) * stride + static_cast<size_t>(left - xDest + xSrc) * (h.biBitCount / 8);
        if (drawn++ == 0) {
            firstRow = dy;
            firstBits = row;
        }
        // The rows shown are consecutive, so the display takes them in one piece below.
        if (!onDisplay) CopyPixels(PixelAt(dst, left, dy), dst.bitsPerPixel, row, h.biBitCount, right - left);
    }
    if (drawn == 0) return 0;
    const ptrdiff_t step = h.biHeight > 0 ? -static_cast<ptrdiff_t>(stride) : static_cast<ptrdiff_t>(stride);
    if (onDisplay)
        display->putRows(window, RECT{left, firstRow, right, firstRow + drawn}, firstBits, step, h.biBitCount);
    else
        MemoryDrawn(hdc, RECT{left, firstRow, right, firstRow + drawn});
    return drawn;
}
