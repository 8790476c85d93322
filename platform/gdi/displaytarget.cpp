// Which drawing goes to a real display, and keeping bitmaps' display copies in step.
#include "platform/gdi/displaydraw.h"

namespace gdi {

bool OnDisplay(HDC hdc, const DisplayDraw **draw, DrawPlace *place)
{
    Dc *dc = FindDc(hdc);
    if (!dc || dc->memory || dc->wholeScreen) return false;
    *draw = ActiveDisplayDraw();
    if (!*draw) return false;
    POINT origin;
    SIZE size;
    if (!layer::WindowAreaOnScreen(dc->window, dc->wholeWindow, &origin, &size)) return false;
    *place = DrawPlace{layer::TopLevelWindow(dc->window), origin};
    return true;
}

void MemoryDrawn(HDC hdc, const RECT &area)
{
    Dc *dc = FindDc(hdc);
    Bitmap *b = dc && dc->memory ? FindBitmap(dc->bitmap) : nullptr;
    if (!b || !b->displayCopy) return;
    if (const DisplayDraw *display = ActiveDisplayDraw()) display->bitmapChanged(*b, area);
}

}  // namespace gdi
