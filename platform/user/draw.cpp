// USER's drawing helpers over GDI: FillRect, FrameRect, DrawEdge and the system colours.
#include "platform/user/user.h"
#include "platform/gdi/gdi.h"

namespace {

void Band(HDC hdc, int left, int top, int right, int bottom, int colour)
{
    RECT r{left, top, right, bottom};
    FillRect(hdc, &r, GetSysColorBrush(colour));
}

// One ring of an edge: light on the top and left, dark on the bottom and right (or the reverse).
void Ring(HDC hdc, const RECT &r, int topLeft, int bottomRight)
{
    Band(hdc, r.left, r.top, r.right - 1, r.top + 1, topLeft);
    Band(hdc, r.left, r.top, r.left + 1, r.bottom - 1, topLeft);
    Band(hdc, r.left, r.bottom - 1, r.right, r.bottom, bottomRight);
    Band(hdc, r.right - 1, r.top, r.right, r.bottom, bottomRight);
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

// The two-ring edges of buttons and fields; BF_MIDDLE fills the inside with the face colour.
// Only whole rectangles are drawn (BF_RECT), which is all the layer's controls ask for.
BOOL WINAPI DrawEdge(HDC hdc, LPRECT qrc, UINT edge, UINT grfFlags)
{
    if (!qrc) return FALSE;
    RECT r = *qrc;
    if (edge & BDR_RAISEDOUTER) Ring(hdc, r, COLOR_BTNHIGHLIGHT, COLOR_WINDOWFRAME);
    if (edge & BDR_SUNKENOUTER) Ring(hdc, r, COLOR_BTNSHADOW, COLOR_BTNHIGHLIGHT);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (edge & BDR_RAISEDINNER) Ring(hdc, r, COLOR_BTNFACE, COLOR_BTNSHADOW);
    if (edge & BDR_SUNKENINNER) Ring(hdc, r, COLOR_WINDOWFRAME, COLOR_BTNFACE);
    r = RECT{r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    if (grfFlags & BF_MIDDLE) FillRect(hdc, &r, GetSysColorBrush(COLOR_BTNFACE));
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
