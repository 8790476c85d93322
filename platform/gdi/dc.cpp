// Device contexts: memory DCs, window DCs for USER, and where each one's drawing lands.
#include "platform/gdi/gdi.h"

namespace gdi {

HDC CreateWindowDc(HWND hwnd, const RECT *paintClip, bool wholeWindow)
{
    Dc dc;
    dc.window = hwnd;
    dc.wholeWindow = wholeWindow;
    dc.wholeScreen = hwnd == nullptr;
    if (paintClip) {
        dc.clipToRect = true;
        dc.clip = *paintClip;
    }
    return NewDc(dc);
}

bool ResolveTarget(HDC hdc, Target *target)
{
    Dc *dc = FindDc(hdc);
    if (!dc) return false;
    if (dc->memory) {
        Bitmap *b = FindBitmap(dc->bitmap);
        if (!b) return false;
        target->bitsPerPixel = b->bitsPerPixel;
        target->step = b->bottomUp ? -static_cast<ptrdiff_t>(b->stride) : static_cast<ptrdiff_t>(b->stride);
        target->top = b->bottomUp ? b->pixels + (b->height - 1) * b->stride : b->pixels;
        target->visible = RECT{0, 0, b->width, b->height};
        target->offset = POINT{0, 0};
        return true;
    }
    layer::Surface &screen = layer::Screen();
    RECT screenRect{0, 0, screen.width, screen.height};
    POINT origin{0, 0};
    RECT visible = screenRect;
    if (!dc->wholeScreen) {
        SIZE size;
        if (!layer::WindowAreaOnScreen(dc->window, dc->wholeWindow, &origin, &size)) return false;
        RECT client{0, 0, size.cx, size.cy};
        RECT clip = layer::WindowClipOnScreen(dc->window);
        RECT onScreen{clip.left - origin.x, clip.top - origin.y, clip.right - origin.x, clip.bottom - origin.y};
        visible = Intersect(client, onScreen);
    }
    if (dc->clipToRect) visible = Intersect(visible, dc->clip);
    target->bitsPerPixel = 32;
    target->step = static_cast<ptrdiff_t>(screen.width) * 4;
    target->top = reinterpret_cast<uint8_t *>(screen.pixels);
    target->visible = visible;
    target->offset = origin;
    return true;
}

}  // namespace gdi

HDC WINAPI CreateCompatibleDC(HDC hdc)
{
    (void)hdc;  // every DC here is compatible with the one display
    gdi::Dc dc;
    dc.memory = true;
    return gdi::NewDc(dc);
}

BOOL WINAPI DeleteDC(HDC hdc)
{
    if (gdi::FreeDc(hdc)) return TRUE;
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
}
