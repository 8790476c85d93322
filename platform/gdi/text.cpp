// Text: TextOutA in the DC's font, its measures, the dialog base units, and the DC's text
// colours and mode.
#include "platform/gdi/gdi.h"
#include "platform/gdi/displaydraw.h"

using namespace gdi;

namespace gdi {
namespace {

uint32_t FromColorref(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }
COLORREF ToColorref(uint32_t rgb) { return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF); }

}  // namespace

int TextWidth(std::string_view text, FontPick pick)
{
    if (const DisplayDraw *display = ActiveDisplayDraw()) return display->textWidth(text, pick);
    return MemoryTextWidth(text, pick);
}

int LineHeight(FontPick pick)
{
    if (const DisplayDraw *display = ActiveDisplayDraw()) return display->lineHeight(pick);
    return MemoryLineHeight(pick);
}

int Ascent(FontPick pick)
{
    if (const DisplayDraw *display = ActiveDisplayDraw()) return display->ascent(pick);
    return MemoryAscent(pick);
}

SIZE DialogBaseUnits()
{
    static const char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    return SIZE{(TextWidth(kAlphabet) + 26) / 52, LineHeight()};
}

void TextOnDc(HDC hdc, int x, int y, std::string_view text)
{
    Dc *dc = FindDc(hdc);
    Target t;
    if (!dc || text.empty() || !ResolveTarget(hdc, &t)) return;
    const FontPick pick = FontOf(hdc);
    if (dc->opaqueText) FillRectOnDc(hdc, RECT{x, y, x + TextWidth(text, pick), y + LineHeight(pick)}, dc->backColour);
    const DisplayDraw *display;
    DrawPlace place;
    if (OnDisplay(hdc, &display, &place)) {
        display->text(place, x, y, text, pick, dc->textColour, t.visible);
        return;
    }
    const uint32_t ink = dc->textColour;
    MemoryText(x, y, text, pick, [hdc, ink](int left, int top, int count) {
        FillRectOnDc(hdc, RECT{left, top, left + count, top + 1}, ink);
    });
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
    const FontPick pick = FontOf(hdc);
    *psizl =
        SIZE{TextWidth(std::string_view(lpString ? lpString : "", static_cast<size_t>(c)), pick), LineHeight(pick)};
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
