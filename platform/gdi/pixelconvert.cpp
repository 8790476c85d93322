// The portable row converters and the choice of the fastest one the CPU can run.
#include "platform/gdi/pixelconvert.h"

#include <cstring>
#include <vector>

namespace gdi {
namespace {

// The three colour bytes of a 32-bit word as it lies in memory, whatever the byte order.
uint32_t ColourBytesMask()
{
    const uint8_t bytes[4] = {0xFF, 0xFF, 0xFF, 0x00};
    uint32_t mask;
    std::memcpy(&mask, bytes, 4);
    return mask;
}

std::vector<RowConverter> FindUsableConverters()
{
    std::vector<RowConverter> usable{{"portable", ExpandRowPortable, PackRowPortable}};
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("ssse3")) usable.push_back({"ssse3", ExpandRowSsse3, PackRowSsse3});
    // AVX2 shuffles within 16-byte lanes, which gains nothing for packing: SSSE3 packs there.
    if (__builtin_cpu_supports("avx2") && __builtin_cpu_supports("ssse3"))
        usable.push_back({"avx2", ExpandRowAvx2, PackRowSsse3});
#endif
    return usable;
}

}  // namespace

// Whole words where four bytes may be read or written: a pixel's word reaches into the next
// pixel, so the last pixel goes byte by byte.
void ExpandRowPortable(uint8_t *dst, const uint8_t *src, int count)
{
    const uint32_t mask = ColourBytesMask();
    int i = 0;
    for (; i + 1 < count; ++i) {
        uint32_t word;
        std::memcpy(&word, src + 3 * static_cast<size_t>(i), 4);
        word &= mask;
        std::memcpy(dst + 4 * static_cast<size_t>(i), &word, 4);
    }
    for (; i < count; ++i) {
        const uint8_t *s = src + 3 * static_cast<size_t>(i);
        uint8_t *d = dst + 4 * static_cast<size_t>(i);
        d[0] = s[0];
        d[1] = s[1];
        d[2] = s[2];
        d[3] = 0;
    }
}

// Each word's fourth byte lands on the next pixel's first, which that pixel then overwrites.
void PackRowPortable(uint8_t *dst, const uint8_t *src, int count)
{
    int i = 0;
    for (; i + 1 < count; ++i)
        std::memcpy(dst + 3 * static_cast<size_t>(i), src + 4 * static_cast<size_t>(i), 4);
    for (; i < count; ++i)
        std::memcpy(dst + 3 * static_cast<size_t>(i), src + 4 * static_cast<size_t>(i), 3);
}

std::span<const RowConverter> UsableRowConverters()
{
    static const std::vector<RowConverter> usable = FindUsableConverters();
    return usable;
}

const RowConverter &FastestRowConverter()
{
    static const RowConverter &fastest = UsableRowConverters().back();
    return fastest;
}

}  // namespace gdi
