// Row conversion between 24-bit blue-green-red and 32-bit 0x00RRGGBB pixels, and row fills.
#include "gdi.h"

#include <cstring>

namespace gdi {

size_t DibStride(int width, int bitsPerPixel) {
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

void CopyPixels(uint8_t *dst, int dstBits, const uint8_t *src, int srcBits, int count) {
    if (count <= 0) return;
    if (dstBits == srcBits) {
        std::memmove(dst, src, static_cast<size_t>(count) * static_cast<size_t>(dstBits / 8));
        return;
    }
    if (dstBits == 32) {  // 24 -> 32: the conversion a display driver makes
        for (int i = 0; i < count; ++i, dst += 4, src += 3) {
            dst[0] = src[0];
            dst[1] = src[1];
            dst[2] = src[2];
            dst[3] = 0;
        }
        return;
    }
    for (int i = 0; i < count; ++i, dst += 3, src += 4) {  // 32 -> 24
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }
}

void FillPixels(uint8_t *dst, int dstBits, uint32_t rgb, int count) {
    if (dstBits == 32) {
        for (int i = 0; i < count; ++i) std::memcpy(dst + 4 * static_cast<size_t>(i), &rgb, 4);
        return;
    }
    for (int i = 0; i < count; ++i, dst += 3) {
        dst[0] = static_cast<uint8_t>(rgb);
        dst[1] = static_cast<uint8_t>(rgb >> 8);
        dst[2] = static_cast<uint8_t>(rgb >> 16);
    }
}

}  // namespace gdi
