// The screen's framebuffer and the device capabilities of every DC.
#include "platform/gdi/gdi.h"
#include "platform/presenter/presenter.h"

#include <vector>

namespace layer {
namespace {

// The framebuffer starts on a 64-byte line, and so does the client area of the maximised main
// window, whose frame lies beyond the screen's left edge. Bitmaps' rows are page-aligned, so the
// display and scroll copies then put each row a multiple of 64 bytes from its source, never
// where memcpy stalls and the row copy has to take its slower way (rowcopy.cpp).
constexpr uintptr_t kLineBytes = 64;

uint32_t *AlignedForClientArea(uint32_t *storage)
{
    const uintptr_t start = reinterpret_cast<uintptr_t>(storage);
    return storage + (kLineBytes - start % kLineBytes) % kLineBytes / sizeof(uint32_t);
}

}  // namespace

Surface &Screen()
{
    static std::vector<uint32_t> storage;
    static Surface surface = [] {
        const Presenter &p = CurrentPresenter();
        storage.assign(static_cast<size_t>(p.screenWidth) * static_cast<size_t>(p.screenHeight) +
                           kLineBytes / sizeof(uint32_t),
                       0);
        return Surface{AlignedForClientArea(storage.data()), p.screenWidth, p.screenHeight};
    }();
    return surface;
}

}  // namespace layer

int WINAPI GetDeviceCaps(HDC hdc, int index)
{
    (void)hdc;  // memory DCs report the display they are compatible with
    const layer::Presenter &p = layer::CurrentPresenter();
    switch (index) {
    case HORZRES: return p.screenWidth;
    case VERTRES: return p.screenHeight;
    case BITSPIXEL: return p.screenBits;
    case PLANES: return 1;
    case VREFRESH: return p.refreshHz;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    default: return 0;
    }
}
