// Bitmaps: device-dependent bitmaps from DIBs, DIB sections from BMP files, GetDIBits.
#include "platform/gdi/gdi.h"
#include "platform/gdi/displaydraw.h"

#include <sys/mman.h>

#include <cstring>
#include <limits>

namespace gdi {
namespace {

// Pixel memory is committed memory of its own, charged as VirtualAlloc's is, so that a bitmap
// the system cannot hold is refused (the program then draws the slow way) and a freed bitmap
// gives its memory back at once.
uint8_t *MapPixels(size_t bytes)
{
    return static_cast<uint8_t *>(layer::MapMemory(bytes, PROT_READ | PROT_WRITE, true));
}

// A new bitmap with zeroed pixels; null with the last error set.
std::unique_ptr<Bitmap> NewBitmap(int width, int height, int bits, bool bottomUp)
{
    if (width <= 0 || height <= 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    size_t stride = DibStride(width, bits);
    if (static_cast<size_t>(height) > std::numeric_limits<size_t>::max() / stride) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    auto b = std::make_unique<Bitmap>();
    b->width = width;
    b->height = height;
    b->bitsPerPixel = b->reportedBits = bits;
    b->bottomUp = bottomUp;
    b->stride = stride;
    b->mappedBytes = stride * static_cast<size_t>(height);
    b->pixels = MapPixels(b->mappedBytes);
    if (!b->pixels) return nullptr;
    return b;
}

bool SupportedDibHeader(const BITMAPINFOHEADER &h)
{
    return h.biSize >= sizeof(BITMAPINFOHEADER) && h.biWidth > 0 && h.biHeight != 0 &&
           (h.biBitCount == 24 || h.biBitCount == 32) && h.biCompression == BI_RGB;
}

int Abs(LONG v) { return v < 0 ? -v : v; }

// Row y (0 = top of the picture) of a bitmap.
uint8_t *BitmapRow(const Bitmap &b, int y)
{
    int stored = b.bottomUp ? b.height - 1 - y : y;
    return b.pixels + static_cast<size_t>(stored) * b.stride;
}

}  // namespace
}  // namespace gdi

using namespace gdi;

HBITMAP WINAPI CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *pbmih, DWORD flInit, const void *pjBits,
                              const BITMAPINFO *pbmi, UINT iUsage)
{
    (void)hdc;  // the bitmap always takes the screen's format
    bool init = (flInit & CBM_INIT) != 0 && pjBits != nullptr;
    if (!pbmih || (init && (!pbmi || iUsage != DIB_RGB_COLORS))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER shape = ReadInfoHeader(pbmih);
    const BITMAPINFOHEADER src = init ? ReadInfoHeader(pbmi) : shape;
    if (shape.biWidth <= 0 || shape.biHeight == 0 || (init && !SupportedDibHeader(src)) ||
        (!init && shape.biBitCount != 24 && shape.biBitCount != 32)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int width = shape.biWidth;
    int height = Abs(shape.biHeight);
    std::unique_ptr<Bitmap> b = NewBitmap(width, height, 32, false);
    if (!b) return nullptr;
    if (init) {
        size_t srcStride = DibStride(src.biWidth, src.biBitCount);
        int rows = Abs(src.biHeight) < height ? Abs(src.biHeight) : height;
        int cols = src.biWidth < width ? src.biWidth : width;
        const uint8_t *bits = static_cast<const uint8_t *>(pjBits);
        for (int y = 0; y < rows; ++y) {
            // The DIB's rows, bottom-up when its height is positive, go top-down into the bitmap.
            int srcRow = src.biHeight > 0 ? Abs(src.biHeight) - 1 - y : y;
            CopyPixels(BitmapRow(*b, y), 32, bits + static_cast<size_t>(srcRow) * srcStride, src.biBitCount, cols);
        }
    }
    if (const DisplayDraw *display = ActiveDisplayDraw(); display && !display->bitmapMade(*b)) {
        (void)layer::UnmapMemory(b->pixels, b->mappedBytes);  // the display's refusal is the error told
        return nullptr;
    }
    return AdoptBitmap(std::move(b));
}

namespace layer {

HBITMAP CreateDibSectionFromBmpFile(const BYTE *file, size_t size)
{
    BITMAPFILEHEADER fh;
    BITMAPINFOHEADER ih;
    if (!file || size < sizeof fh + sizeof ih) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::memcpy(&fh, file, sizeof fh);
    std::memcpy(&ih, file + sizeof fh, sizeof ih);
    if (fh.bfType != 0x4D42 || !SupportedDibHeader(ih)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    int height = Abs(ih.biHeight);
    size_t stride = DibStride(ih.biWidth, ih.biBitCount);
    if (fh.bfOffBits > size || (size - fh.bfOffBits) / stride < static_cast<size_t>(height)) {
        SetLastError(ERROR_INVALID_DATA);
        return nullptr;
    }
    std::unique_ptr<Bitmap> b = NewBitmap(ih.biWidth, height, ih.biBitCount, ih.biHeight > 0);
    if (!b) return nullptr;
    b->dibSection = true;
    std::memcpy(b->pixels, file + fh.bfOffBits, stride * static_cast<size_t>(height));  // bits kept as they are
    return AdoptBitmap(std::move(b));
}

}  // namespace layer

int WINAPI GetDIBits(HDC hdc, HBITMAP hbm, UINT start, UINT cLines, LPVOID lpvBits, LPBITMAPINFO lpbmi, UINT usage)
{
    // Win32 reads the bits through a device context and refuses the call without one.
    Bitmap *b = FindBitmap(hbm);
    if (!FindDc(hdc) || !b || !lpbmi || ReadInfoHeader(lpbmi).biSize < sizeof(BITMAPINFOHEADER) ||
        usage != DIB_RGB_COLORS) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAPINFOHEADER h = ReadInfoHeader(lpbmi);
    if (!lpvBits) {
        // Describe the bitmap: its size, and its depth unless the caller asks for one.
        if (h.biBitCount == 0) h.biBitCount = static_cast<WORD>(b->reportedBits == 1 ? 1 : 32);
        h.biWidth = b->width;
        h.biHeight = b->height;
        h.biPlanes = 1;
        h.biCompression = BI_RGB;
        h.biSizeImage = static_cast<DWORD>(DibStride(b->width, h.biBitCount) * static_cast<size_t>(b->height));
        WriteInfoHeader(lpbmi, h);
        return b->height;
    }
    if (h.biWidth <= 0 || h.biHeight == 0 || (h.biBitCount != 24 && h.biBitCount != 32) || h.biCompression != BI_RGB) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (start >= static_cast<UINT>(b->height)) return 0;
    UINT lines = cLines < static_cast<UINT>(b->height) - start ? cLines : static_cast<UINT>(b->height) - start;
    size_t dstStride = DibStride(h.biWidth, h.biBitCount);
    int cols = h.biWidth < b->width ? h.biWidth : b->width;
    uint8_t *dst = static_cast<uint8_t *>(lpvBits);
    for (UINT i = 0; i < lines; ++i) {
        // Scan line s of a bottom-up DIB is the picture's row height - 1 - s; of a top-down DIB row s.
        UINT scan = start + i;
        int row = h.biHeight > 0 ? b->height - 1 - static_cast<int>(scan) : static_cast<int>(scan);
        CopyPixels(dst + i * dstStride, h.biBitCount, BitmapRow(*b, row), b->bitsPerPixel, cols);
    }
    return static_cast<int>(lines);
}
