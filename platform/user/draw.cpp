// USER's drawing helpers over GDI: FillRect, FrameRect, DrawEdge and the system colours.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"

namespace {

void Band(HDC hdc, int left, int top, int right, int bottom, int colour)
{
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(colour));
}

// One ring of an edge on the sides asked for: light on the top and left, dark on the bottom
// and right (or the reverse), the dark sides drawn last so that they hold the far corners.
void Ring(HDC hdc, const RECT &r, UINT sides, int topLeft, int bottomRight)
{
    if (sides & BF_TOP) Band(hdc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    if (sides & BF_LEFT) Band(hdc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    if (sides & BF_BOTTOM) Band(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    if (sides & BF_RIGHT) Band(hdc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
}

RECT Inside(const RECT &r, UINT sides)
{
    return RECT{r.left + ((sides & BF_LEFT) ? 1 : 0), r.top + ((sides & BF_TOP) ? 1 : 0),
                r.right - ((sides & BF_RIGHT) ? 1 : 0), r.bottom - ((sides & BF_BOTTOM) ? 1 : 0)};
}

}  // namespace

int WINAPI FillRect(HDC hDC, const RECT *lprc, HBRUSH hbr)
{
    uint32_t rgb;
    if (!lprc || !gdi::BrushColour(hbr, &rgb)) return 0;
    gdi::FillRectOnDc(hDC, *lprc, rgb);
    return 1;
}

int WINAPI FrameRect(HDC hDC, const RECT *lprc, HBRUSH hbr)
{
    if (!lprc) return 0;
    const RECT &r = *lprc;
    RECT sides[] = {{r.left, r.top, r.right, r.top + 1},
                    {r.left, r.bottom - 1, r.right, r.bottom},
                    {r.left, r.top, r.left + 1, r.bottom},
                    {r.right - 1, r.top, r.right, r.bottom}};
    for (const RECT &side : sides)
        if (!FillRect(hDC, &side, hbr)) return 0;
    return 1;
}

// The two-ring edges of the classic look. Raised: the outer ring light grey and black, the
// inner white and grey (BF_SOFT, as push buttons draw it, puts the white outside); sunken the
// reverse. BF_MIDDLE fills the inside with the face colour, BF_ADJUST gives it back in qrc.
BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    if (!qrc) return FALSE;
    const UINT sides = grfFlags & BF_RECT;
    const bool soft = (grfFlags & BF_SOFT) != 0;
    RECT r = *qrc;
    if (edge & (BDR_RAISEDOUTER | BDR_SUNKENOUTER)) {
        if (edge & BDR_RAISEDOUTER)
            Ring(hdc, r, sides, soft ? COLOR_BTNHIGHLIGHT : COLOR_3DLIGHT, COLOR_3DDKSHADOW);
        else
            Ring(hdc, r, sides, soft ? COLOR_3DDKSHADOW : COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
        r = Inside(r, sides);
    }
    if (edge & (BDR_RAISEDINNER | BDR_SUNKENINNER)) {
        if (edge & BDR_RAISEDINNER)
            Ring(hdc, r, sides, soft ? COLOR_3DLIGHT : COLOR_BTNHIGHLIGHT, COLOR_BTNSHADOW);
        else
            Ring(hdc, r, sides, soft ? COLOR_BTNSHADOW : COLOR_3DDKSHADOW, COLOR_3DLIGHT);
        r = Inside(r, sides);
    }
    if (grfFlags & BF_MIDDLE) FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
    if (grfFlags & BF_ADJUST) *qrc = r;
    return TRUE;
}

DWORD WINAPI GetSysColor(int nIndex)
{
    uint32_t rgb;
    if (!gdi::BrushColour(GetSysColorBrush(nIndex), &rgb)) return 0;
    return RGB((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF);
}

// The brushes of the system colours are their numbers plus one, as classes give them.
HBRUSH WINAPI GetSysColorBrush(int nIndex) { return reinterpret_cast<HBRUSH>(static_cast<intptr_t>(nIndex + 1)); }
