// Plain drawing on X windows with the shared GC and the core font.
#include "platform/presenter/x11/xdesk.h"

namespace layer::x11 {

void FillBox(::Window w, int x, int y, int cx, int cy, uint32_t rgb)
{
    if (cx <= 0 || cy <= 0) return;
    XSetForeground(X().display, X().gc, rgb);
    XFillRectangle(X().display, w, X().gc, x, y, static_cast<unsigned>(cx), static_cast<unsigned>(cy));
}

void PutText(::Window w, int x, int baseline, const std::string &text, uint32_t rgb)
{
    if (text.empty()) return;
    XSetForeground(X().display, X().gc, rgb);
    XDrawString(X().display, w, X().gc, x, baseline, text.data(), static_cast<int>(text.size()));
}

int TextWidth(const std::string &text) { return XTextWidth(X().font, text.data(), static_cast<int>(text.size())); }

int LineHeight() { return X().font->ascent + X().font->descent; }

int Ascent() { return X().font->ascent; }

}  // namespace layer::x11
