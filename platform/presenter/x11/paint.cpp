// Plain drawing on X windows with the shared GC, and text with Xft in the layer's fonts.
#include "platform/presenter/x11/xdesk.h"

namespace layer::x11 {

void FillBox(::Window w, int x, int y, int cx, int cy, uint32_t rgb)
{
    if (cx <= 0 || cy <= 0) return;
    XSetForeground(X().display, X().gc, rgb);
    XFillRectangle(X().display, w, X().gc, x, y, static_cast<unsigned>(cx), static_cast<unsigned>(cy));
}

XftFont *FontFor(gdi::FontPick pick) { return X().fonts[pick == gdi::FontPick::Caption ? 1 : 0]; }

void PutText(Shown &s, int x, int baseline, std::string_view text, gdi::FontPick pick, uint32_t rgb,
             const XRectangle &clip)
{
    Connection &c = X();
    if (text.empty()) return;
    if (!s.text) s.text = XftDrawCreate(c.display, s.xid, c.visual, DefaultColormap(c.display, c.screen));
    if (!s.text) return;
    XftDrawSetClipRectangles(s.text, 0, 0, &clip, 1);
    XRenderColor value{static_cast<unsigned short>(((rgb >> 16) & 0xFF) * 0x101),
                       static_cast<unsigned short>(((rgb >> 8) & 0xFF) * 0x101),
                       static_cast<unsigned short>((rgb & 0xFF) * 0x101), 0xFFFF};
    XftColor colour;
    if (!XftColorAllocValue(c.display, c.visual, DefaultColormap(c.display, c.screen), &value, &colour)) return;
    XftDrawString8(s.text, &colour, FontFor(pick), x, baseline, reinterpret_cast<const FcChar8 *>(text.data()),
                   static_cast<int>(text.size()));
    XftColorFree(c.display, c.visual, DefaultColormap(c.display, c.screen), &colour);
}

int TextWidth(std::string_view text, gdi::FontPick pick)
{
    XGlyphInfo extents{};
    XftTextExtents8(X().display, FontFor(pick), reinterpret_cast<const FcChar8 *>(text.data()),
                    static_cast<int>(text.size()), &extents);
    return extents.xOff;
}

int LineHeight(gdi::FontPick pick) { return FontFor(pick)->height; }

// Placed in the line as the fonts drawn into memory place it; asked of the face once.
int Ascent(gdi::FontPick pick)
{
    static int ascents[2] = {-1, -1};
    int &ascent = ascents[pick == gdi::FontPick::Caption ? 1 : 0];
    if (ascent >= 0) return ascent;
    XftFont *font = FontFor(pick);
    FT_Face face = XftLockFace(font);
    ascent = face ? gdi::AscentInLine(font->height, face->ascender, face->descender) : font->ascent;
    if (face) XftUnlockFace(font);
    return ascent;
}

}  // namespace layer::x11
