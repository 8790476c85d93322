// Private to platform/gdi and platform/user: the GDI objects behind the handles and the drawing targets.
//
// Handles are numbers that are never reused, looked up in tables, so a stale or foreign handle
// is refused instead of being followed. Bitmaps keep rows in one of two layouts: 32-bit
// 0x00RRGGBB top-down (the screen's format, used for device-dependent bitmaps) or 24-bit
// blue-green-red bottom-up (DIB sections made from BMP files).
#pragma once

#include "platform/gdi/font.h"
#include "platform/layer.h"

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

namespace gdi {

struct Bitmap {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 32;  // 24 or 32: the layout of the rows held
    int reportedBits = 32;  // what GetObjectA says (1 for the default monochrome bitmap)
    bool bottomUp = false;
    bool dibSection = false;
    size_t stride = 0;  // bytes per row, a multiple of 4
    uint8_t *pixels = nullptr;
    size_t mappedBytes = 0;  // the mmap that holds the pixels; 0 for the stock bitmap
    HDC selectedInto = nullptr;
    unsigned long displayCopy = 0;  // the display's copy of a device-dependent bitmap, 0 for none
};

struct Dc {
    bool memory = false;       // a memory DC draws into its selected bitmap
    bool wholeScreen = false;  // GetDC(NULL)
    HWND window = nullptr;     // a window DC draws at the window's client origin
    bool wholeWindow = false;  // GetWindowDC: at the window's corner, over its non-client parts
    bool clipToRect = false;   // paint DCs draw only inside the update rectangle
    RECT clip{};               // client coordinates, when clipToRect
    HBITMAP bitmap = nullptr;
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    uint32_t textColour = 0x000000;  // 0x00RRGGBB
    uint32_t backColour = 0xFFFFFF;
    bool opaqueText = true;  // SetBkMode: OPAQUE fills behind the text
};

Dc *FindDc(HDC hdc);
Bitmap *FindBitmap(HBITMAP hbm);
// Enter a new DC (default pen, brush, font, and for memory DCs the default bitmap) or bitmap
// into the handle tables; both are counted as live objects.
HDC NewDc(const Dc &dc);
HBITMAP AdoptBitmap(std::unique_ptr<Bitmap> bitmap);

// A window DC for user/ (GetDC, BeginPaint, GetWindowDC); counted as a live DC. hwnd null: the
// whole screen. wholeWindow: the DC covers the window's non-client parts, from its corner.
HDC CreateWindowDc(HWND hwnd, const RECT *paintClip, bool wholeWindow = false);
// Frees a DC of any kind; false when hdc is not one.
[[nodiscard]] bool FreeDc(HDC hdc);

// Pen and brush colours as 0x00RRGGBB; false for the null pen or brush (or an unknown handle).
[[nodiscard]] bool PenColour(HPEN pen, uint32_t *rgb);
// Also accepts the system colour numbers plus one that classes give as their background.
[[nodiscard]] bool BrushColour(HBRUSH brush, uint32_t *rgb);

// Where a DC's drawing lands: the top row, the step from row to row (negative for bottom-up
// storage), the layout, and the visible rectangle in the DC's own coordinates (client or
// bitmap coordinates) with the offset that turns those into surface coordinates.
struct Target {
    uint8_t *top = nullptr;
    ptrdiff_t step = 0;
    int bitsPerPixel = 32;
    RECT visible{};  // DC coordinates
    POINT offset{};  // DC coordinates + offset = surface coordinates
};
// False when the DC does not exist or its window has gone.
[[nodiscard]] bool ResolveTarget(HDC hdc, Target *target);

// The display and window that a DC's drawing goes to (see displaydraw.h); false when it goes
// to memory: a memory DC, the whole screen, or no display presenter.
struct DisplayDraw;
struct DrawPlace;
[[nodiscard]] bool OnDisplay(HDC hdc, const DisplayDraw **draw, DrawPlace *place);
// After drawing into a memory DC: its bitmap's display copy, if any, follows the change.
void MemoryDrawn(HDC hdc, const RECT &area);

inline uint8_t *PixelAt(const Target &t, int x, int y)
{  // DC coordinates, inside visible
    return t.top + (y + t.offset.y) * t.step + static_cast<ptrdiff_t>(x + t.offset.x) * (t.bitsPerPixel / 8);
}

// Row conversion between the two layouts (and copies within one); count pixels. Rows of one
// layout may overlap, as memmove allows; converted rows may not.
void CopyPixels(uint8_t *dst, int dstBits, const uint8_t *src, int srcBits, int count);
// A row's bytes, as memmove copies them (overlap allowed), at the same speed wherever the two
// rows lie in memory (rowcopy.cpp says why that needs care).
void CopyRow(uint8_t *dst, const uint8_t *src, size_t bytes);
// Fills count pixels of a row with one 0x00RRGGBB colour.
void FillPixels(uint8_t *dst, int dstBits, uint32_t rgb, int count);
// Fills a rectangle (DC coordinates, right and bottom exclusive) clipped to the DC.
void FillRectOnDc(HDC hdc, const RECT &rect, uint32_t rgb);
// Fills it with two colours in a checker of single pixels, first where x + y of the DC is even
// (the dither of the classic scroll bar's trough).
void FillCheckerOnDc(HDC hdc, const RECT &rect, uint32_t first, uint32_t second);

// Text: a line in the DC's font (the dialog font, or the caption font) at (x, y) of the DC, in
// the DC's text colour, and the fonts' measures.
void TextOnDc(HDC hdc, int x, int y, std::string_view text);
int TextWidth(std::string_view text, FontPick pick = FontPick::Dialog);
int LineHeight(FontPick pick = FontPick::Dialog);
int Ascent(FontPick pick = FontPick::Dialog);
// The dialog font's base units, as Windows takes them from a font: the average width of the
// alphabet's 52 letters, rounded, and the height of a line.
SIZE DialogBaseUnits();
// The bold font of captions, to select into a DC (never deleted).
HFONT CaptionFont();
FontPick FontOf(HDC hdc);

// Bytes per row of a DIB of this width and depth (rows padded to 4 bytes).
size_t DibStride(int width, int bitsPerPixel);

// A caller's info header may stand anywhere, e.g. 14 bytes into a BMP file image, which is
// not 4-byte aligned: it is copied in and out as bytes, never read through its fields.
inline BITMAPINFOHEADER ReadInfoHeader(const void *header)
{
    BITMAPINFOHEADER h;
    std::memcpy(&h, header, sizeof h);
    return h;
}
inline void WriteInfoHeader(void *header, const BITMAPINFOHEADER &h) { std::memcpy(header, &h, sizeof h); }

// The common part of two rectangles (empty, right <= left or bottom <= top, when they miss).
inline RECT Intersect(const RECT &a, const RECT &b)
{
    RECT r{a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top, a.right < b.right ? a.right : b.right,
           a.bottom < b.bottom ? a.bottom : b.bottom};
    return r;
}
inline bool IsEmpty(const RECT &r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace gdi
