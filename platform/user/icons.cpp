// DrawIcon: the program's icons, read from their icon file images (32-bit colour with the
// transparency mask), drawn pixel run by pixel run.
#include "user.h"
#include "platform/gdi/gdi.h"

#include <cstring>

namespace {

uint32_t Read32(const BYTE *p) {
    uint32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// The first image of the file: its header, colour rows (bottom-up) and mask rows; false for a
// layout this reader does not know.
struct IconImage {
    int width = 0;
    int height = 0;
    const BYTE *colours = nullptr;
    const BYTE *mask = nullptr;
};

bool ReadIcon(const layer::ResBlob &blob, IconImage *image) {
    if (blob.size < 6 + 16) return false;
    uint32_t offset = Read32(blob.data + 6 + 12);
    if (offset > blob.size || blob.size - offset < sizeof(BITMAPINFOHEADER)) return false;
    BITMAPINFOHEADER h = gdi::ReadInfoHeader(blob.data + offset);
    if (h.biBitCount != 32 || h.biWidth <= 0 || h.biHeight <= 0 || h.biWidth > 256) return false;
    image->width = h.biWidth;
    image->height = h.biHeight / 2;  // the colour and mask bitmaps counted together
    size_t colourBytes = static_cast<size_t>(image->width) * image->height * 4;
    size_t maskBytes = static_cast<size_t>((image->width + 31) / 32 * 4) * image->height;
    if (blob.size - offset - h.biSize < colourBytes + maskBytes) return false;
    image->colours = blob.data + offset + h.biSize;
    image->mask = image->colours + colourBytes;
    return true;
}

bool Transparent(const IconImage &image, int x, int row) {
    const BYTE *maskRow = image.mask + static_cast<size_t>((image.width + 31) / 32 * 4) * row;
    return (maskRow[x / 8] >> (7 - x % 8)) & 1;
}

uint32_t Colour(const IconImage &image, int x, int row) {
    const BYTE *p = image.colours + (static_cast<size_t>(row) * image.width + x) * 4;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

}  // namespace

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon) {
    const layer::ResBlob *blob = user::FindIcon(hIcon);
    IconImage image;
    if (!blob || !ReadIcon(*blob, &image)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    for (int y = 0; y < image.height; ++y) {
        int row = image.height - 1 - y;  // stored bottom-up
        for (int x = 0; x < image.width;) {
            int end = x + 1;
            if (!Transparent(image, x, row)) {
                uint32_t rgb = Colour(image, x, row);
                while (end < image.width && !Transparent(image, end, row) && Colour(image, end, row) == rgb) ++end;
                gdi::FillRectOnDc(hDC, RECT{X + x, Y + y, X + end, Y + y + 1}, rgb);
            }
            x = end;
        }
    }
    return TRUE;
}
