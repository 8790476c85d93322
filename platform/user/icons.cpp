// DrawIcon: the program's icons, read from their icon file images (32-bit colour with the
// transparency mask), drawn pixel run by pixel run; the system's icons, drawn as shapes.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

uint32_t Read32(const BYTE *p)
{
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

bool ReadIcon(const layer::ResBlob &blob, IconImage *image)
{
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

bool Transparent(const IconImage &image, int x, int row)
{
    const BYTE *maskRow = image.mask + static_cast<size_t>((image.width + 31) / 32 * 4) * row;
    return (maskRow[x / 8] >> (7 - x % 8)) & 1;
}

uint32_t Colour(const IconImage &image, int x, int row)
{
    const BYTE *p = image.colours + (static_cast<size_t>(row) * image.width + x) * 4;
    return (uint32_t{p[2]} << 16) | (uint32_t{p[1]} << 8) | p[0];
}

constexpr int kSize = 32;

void Box(HDC hdc, int x, int y, int cx, int cy, uint32_t rgb)
{
    gdi::FillRectOnDc(hdc, RECT{x, y, x + cx, y + cy}, rgb);
}

// A disc filling the icon, row by row.
void Disc(HDC hdc, int X, int Y, uint32_t rgb)
{
    constexpr double kRadius = 15.5;
    for (int y = 0; y < kSize; ++y) {
        double dy = y + 0.5 - kSize / 2.0;
        int half = static_cast<int>(std::sqrt(std::max(0.0, kRadius * kRadius - dy * dy)));
        Box(hdc, X + kSize / 2 - half, Y + y, 2 * half, 1, rgb);
    }
}

// Error: a red disc with a white cross; question and information: a blue disc with a white
// mark; warning: a yellow triangle with a black mark; the application: a small window.
void DrawSystemIcon(HDC hdc, int X, int Y, int number)
{
    constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kRed = 0xFF0000, kBlue = 0x0000FF, kYellow = 0xFFFF00;
    switch (number) {
    case 32513:
        Disc(hdc, X, Y, kRed);
        for (int t = 9; t <= 20; ++t) {
            Box(hdc, X + t, Y + t, 3, 3, kWhite);
            Box(hdc, X + 29 - t, Y + t, 3, 3, kWhite);
        }
        break;
    case 32514:
        Disc(hdc, X, Y, kBlue);
        Box(hdc, X + 11, Y + 7, 10, 3, kWhite);  // a question mark of strokes
        Box(hdc, X + 18, Y + 7, 3, 9, kWhite);
        Box(hdc, X + 14, Y + 14, 7, 3, kWhite);
        Box(hdc, X + 14, Y + 14, 3, 6, kWhite);
        Box(hdc, X + 14, Y + 22, 3, 3, kWhite);
        break;
    case 32515:
        for (int y = 2; y < 30; ++y) {
            int half = (y - 2) * 15 / 27;
            Box(hdc, X + 16 - half, Y + y, 2 * half + 1, 1, kYellow);
        }
        Box(hdc, X + 15, Y + 10, 3, 11, kBlack);
        Box(hdc, X + 15, Y + 23, 3, 3, kBlack);
        break;
    case 32516:
        Disc(hdc, X, Y, kBlue);
        Box(hdc, X + 15, Y + 7, 3, 3, kWhite);
        Box(hdc, X + 15, Y + 12, 3, 13, kWhite);
        break;
    default:
        Box(hdc, X + 2, Y + 4, 28, 24, kBlack);
        Box(hdc, X + 3, Y + 5, 26, 22, kWhite);
        Box(hdc, X + 3, Y + 5, 26, 5, kBlue);
        break;
    }
}

// The program's icon, every step-th pixel each way: step 1 draws it whole, 2 at half its size
// (the small icon of a caption).
bool DrawProgramIcon(HDC hdc, int X, int Y, HICON icon, int step)
{
    const layer::ResBlob *blob = user::FindIcon(icon);
    IconImage image;
    if (!blob || !ReadIcon(*blob, &image)) return false;
    for (int y = 0; y < image.height / step; ++y) {
        int row = image.height - 1 - y * step;  // stored bottom-up
        for (int x = 0; x < image.width / step;) {
            int end = x + 1;
            if (!Transparent(image, x * step, row)) {
                uint32_t rgb = Colour(image, x * step, row);
                while (end < image.width / step && !Transparent(image, end * step, row) &&
                       Colour(image, end * step, row) == rgb)
                    ++end;
                gdi::FillRectOnDc(hdc, RECT{X + x, Y + y, X + end, Y + y + 1}, rgb);
            }
            x = end;
        }
    }
    return true;
}

}  // namespace

bool user::DrawSmallIcon(HDC hdc, int x, int y, HICON icon) { return DrawProgramIcon(hdc, x, y, icon, 2); }

BOOL WINAPI DrawIcon(HDC hDC, int X, int Y, HICON hIcon)
{
    if (int number = user::SystemIconNumber(hIcon)) {
        DrawSystemIcon(hDC, X, Y, number);
        return TRUE;
    }
    if (DrawProgramIcon(hDC, X, Y, hIcon, 1)) return TRUE;
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
