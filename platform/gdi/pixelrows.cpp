// Row conversion between 24-bit blue-green-red and 32-bit 0x00RRGGBB pixels, and row fills.
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixelconvert.h"

#include <cstring>

namespace gdi {

size_t DibStride(int width, int bitsPerPixel)
{
    return ((static_cast<size_t>(width) * static_cast<size_t>(bitsPerPixel) + 31) / 32) * 4;
}

void CopyPixels(uint8_t *dst, int dstBits, const uint8_t *src, int srcBits, int count)
{
    if (count <= 0) return;
    if (dstBits == srcBits)
        CopyRow(dst, src, static_cast<size_t>(count) * static_cast<size_t>(dstBits / 8));
    else if (dstBits == 32)
        FastestRowConverter().expand(dst, src, count);  // the conversion a display driver makes
    else
        FastestRowConverter().pack(dst, src, count);
}

void FillPixels(uint8_t *dst, int dstBits, uint32_t rgb, int count)
{
    if (dstBits == 32) {
        for (int i = 0; i < count; ++i)
            std::memcpy(dst + 4 * static_cast<size_t>(i), &rgb, 4);
        return;
    }
    for (int i = 0; i < count; ++i, dst += 3) {
        dst[0] = static_cast<uint8_t>(rgb);
        dst[1] = static_cast<uint8_t>(rgb >> 8);
        dst[2] = static_cast<uint8_t>(rgb >> 16);
    }
}

}  // namespace gdi
