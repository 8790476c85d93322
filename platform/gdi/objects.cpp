// GDI handle tables, stock objects, SelectObject, DeleteObject, GetStockObject, GetObjectA.
#include "platform/gdi/gdi.h"
#include "platform/gdi/displaydraw.h"

#include <cstring>
#include <map>
#include <memory>

namespace gdi {
namespace {

// Handle numbers: stock objects below 0x1000, the rest counted up from 0x1000 and never reused.
uintptr_t nextHandle = 0x1000;
std::map<uintptr_t, std::unique_ptr<Dc>> dcs;
std::map<uintptr_t, std::unique_ptr<Bitmap>> bitmaps;

uintptr_t Key(const void *h) { return reinterpret_cast<uintptr_t>(h); }

// Stock objects sit at their GetStockObject index plus 0x100; the default bitmap of memory DCs at 0x200.
constexpr uintptr_t kStockBase = 0x100;  // above the system colour numbers that brushes may be
constexpr uintptr_t kDefaultBitmap = 0x200;
// The layer's own caption font, past the stock objects' indices.
constexpr uintptr_t kCaptionFont = kStockBase + 0x40;

struct StockColour {
    int index;
    bool isPen;
    bool null;
    uint32_t rgb;
};
const StockColour stockColours[] = {
    {WHITE_BRUSH, false, false, 0xFFFFFF},
    {LTGRAY_BRUSH, false, false, 0xC0C0C0},
    {GRAY_BRUSH, false, false, 0x808080},
    {DKGRAY_BRUSH, false, false, 0x404040},
    {BLACK_BRUSH, false, false, 0x000000},
    {NULL_BRUSH, false, true, 0},
    {WHITE_PEN, true, false, 0xFFFFFF},
    {BLACK_PEN, true, false, 0x000000},
    {NULL_PEN, true, true, 0},
};

const StockColour *FindStockColour(const void *h, bool pen)
{
    for (const StockColour &s : stockColours)
        if (Key(h) == kStockBase + static_cast<uintptr_t>(s.index) && s.isPen == pen) return &s;
    return nullptr;
}

bool IsStockObject(const void *h)
{
    uintptr_t k = Key(h);
    return k == kDefaultBitmap || k == kCaptionFont || (k >= kStockBase && k <= kStockBase + DEFAULT_GUI_FONT);
}

bool IsStockFont(const void *h)
{
    return Key(h) == kStockBase + SYSTEM_FONT || Key(h) == kStockBase + DEFAULT_GUI_FONT || Key(h) == kCaptionFont;
}

Bitmap &DefaultBitmap()
{
    // The 1 x 1 monochrome bitmap every memory DC starts with: one white pixel.
    static uint32_t pixel = 0xFFFFFF;
    static Bitmap b = [] {
        Bitmap m;
        m.width = m.height = 1;
        m.reportedBits = 1;
        m.stride = 4;
        m.pixels = reinterpret_cast<uint8_t *>(&pixel);
        return m;
    }();
    return b;
}

}  // namespace

HFONT CaptionFont() { return reinterpret_cast<HFONT>(kCaptionFont); }

FontPick FontOf(HDC hdc)
{
    const Dc *dc = FindDc(hdc);
    return dc && Key(dc->font) == kCaptionFont ? FontPick::Caption : FontPick::Dialog;
}

Dc *FindDc(HDC hdc)
{
    auto it = dcs.find(Key(hdc));
    return it == dcs.end() ? nullptr : it->second.get();
}

Bitmap *FindBitmap(HBITMAP hbm)
{
    if (Key(hbm) == kDefaultBitmap) return &DefaultBitmap();
    auto it = bitmaps.find(Key(hbm));
    return it == bitmaps.end() ? nullptr : it->second.get();
}

HDC NewDc(const Dc &dc)
{
    uintptr_t h = nextHandle++;
    auto owned = std::make_unique<Dc>(dc);
    owned->pen = reinterpret_cast<HPEN>(kStockBase + BLACK_PEN);
    owned->brush = reinterpret_cast<HBRUSH>(kStockBase + WHITE_BRUSH);
    owned->font = reinterpret_cast<HFONT>(kStockBase + SYSTEM_FONT);
    if (owned->memory) owned->bitmap = reinterpret_cast<HBITMAP>(kDefaultBitmap);
    dcs[h] = std::move(owned);
    layer::CountUp(layer::Kind::Dc);
    return reinterpret_cast<HDC>(h);
}

bool FreeDc(HDC hdc)
{
    Dc *dc = FindDc(hdc);
    if (!dc) return false;
    if (Bitmap *b = FindBitmap(dc->bitmap); b && b->selectedInto == hdc) b->selectedInto = nullptr;
    dcs.erase(Key(hdc));
    layer::CountDown(layer::Kind::Dc);
    return true;
}

HBITMAP AdoptBitmap(std::unique_ptr<Bitmap> bitmap)
{
    uintptr_t h = nextHandle++;
    bitmaps[h] = std::move(bitmap);
    layer::CountUp(layer::Kind::Bitmap);
    return reinterpret_cast<HBITMAP>(h);
}

bool PenColour(HPEN pen, uint32_t *rgb)
{
    const StockColour *s = FindStockColour(pen, true);
    if (!s || s->null) return false;
    *rgb = s->rgb;
    return true;
}

bool BrushColour(HBRUSH brush, uint32_t *rgb)
{
    // Classes may name a system colour as its number plus one (COLOR_WINDOW + 1 and the like).
    // The classic scheme, COLOR_SCROLLBAR (0) to COLOR_3DLIGHT (22).
    static const uint32_t systemColours[] = {
        0xC0C0C0, 0x008080, 0x000080, 0x808080, 0xC0C0C0, 0xFFFFFF, 0x000000, 0x000000,
        0x000000, 0xFFFFFF, 0xC0C0C0, 0xC0C0C0, 0x808080, 0x000080, 0xFFFFFF, 0xC0C0C0,
        0x808080, 0x808080, 0x000000, 0xC0C0C0, 0xFFFFFF, 0x000000, 0xC0C0C0,
    };
    uintptr_t k = Key(brush);
    if (k >= 1 && k <= sizeof systemColours / sizeof systemColours[0]) {
        *rgb = systemColours[k - 1];
        return true;
    }
    const StockColour *s = FindStockColour(brush, false);
    if (!s || s->null) return false;
    *rgb = s->rgb;
    return true;
}

}  // namespace gdi

using namespace gdi;

HGDIOBJ WINAPI GetStockObject(int i)
{
    bool known = i == SYSTEM_FONT || i == DEFAULT_GUI_FONT;
    for (const StockColour &s : stockColours)
        known = known || s.index == i;
    if (!known) return nullptr;
    return reinterpret_cast<HGDIOBJ>(kStockBase + static_cast<uintptr_t>(i));
}

HGDIOBJ WINAPI SelectObject(HDC hdc, HGDIOBJ h)
{
    Dc *dc = FindDc(hdc);
    if (!dc || !h) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    if (FindStockColour(h, true)) {
        HGDIOBJ old = dc->pen;
        dc->pen = static_cast<HPEN>(h);
        return old;
    }
    if (FindStockColour(h, false)) {
        HGDIOBJ old = dc->brush;
        dc->brush = static_cast<HBRUSH>(h);
        return old;
    }
    if (IsStockFont(h)) {
        HGDIOBJ old = dc->font;
        dc->font = static_cast<HFONT>(h);
        return old;
    }
    Bitmap *b = FindBitmap(static_cast<HBITMAP>(h));
    // A bitmap goes only into a memory DC, and into one DC at a time.
    if (!b || !dc->memory || (b->selectedInto && b->selectedInto != hdc)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    HBITMAP old = dc->bitmap;
    if (Bitmap *previous = FindBitmap(old)) previous->selectedInto = nullptr;
    dc->bitmap = static_cast<HBITMAP>(h);
    if (Key(h) != kDefaultBitmap) b->selectedInto = hdc;
    return old;
}

BOOL WINAPI DeleteObject(HGDIOBJ ho)
{
    if (IsStockObject(ho)) return TRUE;  // stock objects are never freed
    auto it = bitmaps.find(Key(ho));
    if (it == bitmaps.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Windows refuses to delete a bitmap that is still selected into a DC.
    if (it->second->selectedInto && FindDc(it->second->selectedInto)) return FALSE;
    if (const DisplayDraw *display = ActiveDisplayDraw(); display && it->second->displayCopy)
        display->bitmapGone(*it->second);
    // Our own mapping of the bitmap's pixels: unmapping it fails only for a bad address.
    if (it->second->mappedBytes) (void)layer::UnmapMemory(it->second->pixels, it->second->mappedBytes);
    bitmaps.erase(it);
    layer::CountDown(layer::Kind::Bitmap);
    return TRUE;
}

int WINAPI GetObjectA(HANDLE h, int c, LPVOID pv)
{
    Bitmap *b = FindBitmap(static_cast<HBITMAP>(h));
    if (!b) {
        SetLastError(ERROR_INVALID_HANDLE);
        return 0;
    }
    if (!pv) return sizeof(BITMAP);
    if (c < static_cast<int>(sizeof(BITMAP))) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    BITMAP info{};
    info.bmWidth = b->width;
    info.bmHeight = b->height;
    info.bmWidthBytes = b->reportedBits == 1 ? 2 : static_cast<LONG>(b->stride);
    info.bmPlanes = 1;
    info.bmBitsPixel = static_cast<WORD>(b->reportedBits);
    info.bmBits = b->dibSection ? b->pixels : nullptr;
    std::memcpy(pv, &info, sizeof info);
    return sizeof(BITMAP);
}
