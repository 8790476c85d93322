// The screen's framebuffer and the device capabilities of every DC.
#include "gdi.h"
#include "platform/presenter/presenter.h"

#include <vector>

namespace layer {

Surface &Screen() {
    static std::vector<uint32_t> pixels;
    static Surface surface = [] {
        const Presenter &p = CurrentPresenter();
        pixels.assign(static_cast<size_t>(p.screenWidth) * static_cast<size_t>(p.screenHeight), 0);
        return Surface{pixels.data(), p.screenWidth, p.screenHeight};
    }();
    return surface;
}

}  // namespace layer

int WINAPI GetDeviceCaps(HDC hdc, int index) {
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
