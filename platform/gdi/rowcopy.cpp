// The layer's one copy of a row of pixels between surfaces, immune to 4K aliasing.
#include "platform/gdi/gdi.h"

#include <cstring>

namespace gdi {
namespace {

// The string copy that memcpy uses for rows of a screen's length runs about ten times slower
// when the destination lies 1 to 31 bytes past the source modulo 4096: every load then seems
// to depend on the store just made ("4K aliasing"). Whether a row falls there depends only on
// where the bitmap and the screen happen to lie, so without care the same screen copy would be
// fast for one image width and slow for the next. The window is kept wider than the stall seen.
constexpr uintptr_t kAliasWindow = 64;
constexpr uintptr_t kPageBytes = 4096;

// From the end down: no load ever follows a store to an address it seems to depend on. Each
// chunk is loaded whole before it is stored, so an overlap with the destination above the
// source is copied correctly too.
void CopyDownwards(uint8_t *dst, const uint8_t *src, size_t bytes)
{
    // Two 16-byte vectors a step, in the compiler's portable vector type.
    using Vector = uint8_t __attribute__((vector_size(16)));
    constexpr size_t kStep = 2 * sizeof(Vector);
    size_t i = bytes;
    while (i >= kStep) {
        i -= kStep;
        Vector low, high;
        std::memcpy(&low, src + i, sizeof low);
        std::memcpy(&high, src + i + sizeof low, sizeof high);
        std::memcpy(dst + i + sizeof low, &high, sizeof high);
        std::memcpy(dst + i, &low, sizeof low);
    }
    std::memmove(dst, src, i);
}

}  // namespace

void CopyRow(uint8_t *dst, const uint8_t *src, size_t bytes)
{
    const uintptr_t d = reinterpret_cast<uintptr_t>(dst);
    const uintptr_t s = reinterpret_cast<uintptr_t>(src);
    const uintptr_t ahead = (d - s) % kPageBytes;
    // A destination overlapping below the source must be copied upwards, whatever it costs.
    const bool overlapsBelow = s > d && s - d < bytes;
    if (ahead != 0 && ahead < kAliasWindow && !overlapsBelow)
        CopyDownwards(dst, src, bytes);
    else
        std::memmove(dst, src, bytes);
}

}  // namespace gdi
