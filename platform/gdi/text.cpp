// Text: TextOutA in the screen's one font, its measures, and the DC's text colours and mode.
#include "platform/gdi/gdi.h"
#include "platform/gdi/displaydraw.h"

using namespace gdi;

namespace gdi {
namespace {

// The in-memory screen has no font of its own: it measures as the display's fixed 8 x 13 face,
// and shows each character as the outline of its glyph's box, enough for a test to see where
// a text lies and in what colour.
constexpr int kCellWidth = 8;
constexpr int kCellHeight = 13;

uint32_t FromColorref(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
COLORREF ToColorref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

void GlyphBoxes(HDC hdc, int x, int y, std::string_view text, uint32_t rgb)
{
    for (char c : text) {
        if (c != ' ') {
            FillRectOnDc(hdc, RECT{x + 1, y + 2, x + 6, y + 3}, rgb);
            FillRectOnDc(hdc, RECT{x + 1, y + 9, x + 6, y + 10}, rgb);
            FillRectOnDc(hdc, RECT{x + 1, y + 2, x + 2, y + 10}, rgb);
            FillRectOnDc(hdc, RECT{x + 5, y + 2, x + 6, y + 10}, rgb);
        }
        x += kCellWidth;
    }
}

}  // namespace

int TextWidth(std::string_view text)
{
    if (const DisplayDraw *display = ActiveDisplayDraw()) return display->textWidth(text);
    return static_cast<int>(text.size()) * kCellWidth;
}

int LineHeight()
{
    if (const DisplayDraw *display = ActiveDisplayDraw()) return display->lineHeight();
    return kCellHeight;
}

void TextOnDc(HDC hdc, int x, int y, std::string_view text)
{
    Dc *dc = FindDc(hdc);
    Target t;
    if (!dc || text.empty() || !ResolveTarget(hdc, &t)) return;
    if (dc->opaqueText) FillRectOnDc(hdc, RECT{x, y, x + TextWidth(text), y + LineHeight()}, dc->backColour);
    const DisplayDraw *display;
    DrawPlace place;
    if (OnDisplay(hdc, &display, &place))
        display->text(place, x, y, text, dc->textColour, t.visible);
    else
        GlyphBoxes(hdc, x, y, text, dc->textColour);
}

}  // namespace gdi

BOOL WINAPI TextOutA(HDC hdc, int x, int y, LPCSTR lpString, int c)
{
    if (!FindDc(hdc) || (c > 0 && !lpString) || c < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    TextOnDc(hdc, x, y, std::string_view(lpString ? lpString : "", static_cast<size_t>(c)));
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32A(HDC hdc, LPCSTR lpString, int c, LPSIZE psizl)
{
    if (!FindDc(hdc) || !psizl || c < 0 || (c > 0 && !lpString)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    *psizl = SIZE{TextWidth(std::string_view(lpString ? lpString : "", static_cast<size_t>(c))), LineHeight()};
    return TRUE;
}

namespace {

COLORREF ReplaceColour(HDC hdc, uint32_t Dc::*colour, COLORREF color)
{
    Dc *dc = FindDc(hdc);
    if (!dc) return CLR_INVALID;
    COLORREF old = ToColorref(dc->*colour);
    dc->*colour = FromColorref(color);
    return old;
}

}  // namespace

COLORREF WINAPI SetTextColor(HDC hdc, COLORREF color) { return ReplaceColour(hdc, &Dc::textColour, color); }

int WINAPI SetBkMode(HDC hdc, int mode)
{
    Dc *dc = FindDc(hdc);
    if (!dc || (mode != TRANSPARENT && mode != OPAQUE)) return 0;
    int old = dc->opaqueText ? OPAQUE : TRANSPARENT;
    dc->opaqueText = mode == OPAQUE;
    return old;
}
