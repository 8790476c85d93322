// The blur-doubling kernel: each source pixel becomes a 2 x 2 block of copied and mixed pixels.
#include "imageops/blurkernel.h"

#include <bit>
#include <cstddef>
#include <cstring>

namespace {

// Bytes per pixel: the byte loops over it are short and fixed, so the compiler unrolls them.
constexpr int Bpp = 3;

inline const uint8_t *SourceRow(const uint8_t *source, int S, int r) { return source + (size_t)Bpp * S * r; }

inline uint8_t *TargetRow(uint8_t *target, int S, int row) { return target + (size_t)2 * Bpp * S * row; }

// Eight bytes at a time: a pixel and the start of its right neighbour in one word, so one
// shift, mask and add per word mixes three colour bytes. A byte's half is at most 127, so two
// halves add without carrying into the next byte.
inline uint64_t Load8(const uint8_t *p)
{
    uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline void Store8(uint8_t *p, uint64_t word) { std::memcpy(p, &word, sizeof word); }

constexpr uint64_t HalfMask = 0x7f7f7f7f7f7f7f7full;
constexpr uint64_t PixelMask = 0xffffffull;

inline uint64_t Halves(uint64_t word) { return (word >> 1) & HalfMask; }

// Columns 0 .. count - 1 of a row below the last: each store writes its 6 target bytes and 2
// bytes of the next pixel's, which the next store (or the byte loop after) overwrites. The
// words read reach 2 bytes past the pixel's right neighbour, so count stays 3 short of S.
inline int BlurWordColumns(const uint8_t *x, const uint8_t *next, uint8_t *y0, uint8_t *y1, int count)
{
    if constexpr (std::endian::native != std::endian::little) return 0;
    for (int c = 0; c < count; ++c) {
        const uint64_t p = Load8(x + Bpp * c);
        const uint64_t hp = Halves(p);
        const uint64_t hn = Halves(Load8(next + Bpp * c));
        const uint64_t hr = hp >> (8 * Bpp);  // the right neighbour's halves
        Store8(y0 + 2 * Bpp * c, (p & PixelMask) | (((hp + hr) & PixelMask) << (8 * Bpp)));
        Store8(y1 + 2 * Bpp * c, ((hp + hn) & PixelMask) | (((hn + hr) & PixelMask) << (8 * Bpp)));
    }
    return count;
}

}  // namespace

void BlurDoubleRowFrom(const uint8_t *source, uint8_t *target, int S, int r, int from)
{
    const uint8_t *__restrict x = SourceRow(source, S, r);
    const uint8_t *__restrict next = x + Bpp * S;
    uint8_t *__restrict y0 = TargetRow(target, S, 2 * r);
    uint8_t *__restrict y1 = y0 + 2 * Bpp * S;
    const int last = S - 1;
    const int words = S - 3 - from;
    for (int c = from + BlurWordColumns(x + Bpp * from, next + Bpp * from, y0 + 2 * Bpp * from, y1 + 2 * Bpp * from,
                                        words > 0 ? words : 0);
         c < last; ++c) {
        const uint8_t *p = x + Bpp * c;
        const uint8_t *n = next + Bpp * c;
        uint8_t *a = y0 + 2 * Bpp * c;
        uint8_t *b = y1 + 2 * Bpp * c;
        for (int k = 0; k < Bpp; ++k) {
            a[k] = p[k];
            a[Bpp + k] = BlurMix(p[k], p[Bpp + k]);
            b[k] = BlurMix(p[k], n[k]);
            b[Bpp + k] = BlurMix(n[k], p[Bpp + k]);
        }
    }
    // The last column has no right neighbour: it mixes with its left one instead.
    const uint8_t *p = x + Bpp * last;
    const uint8_t *n = next + Bpp * last;
    uint8_t *a = y0 + 2 * Bpp * last;
    uint8_t *b = y1 + 2 * Bpp * last;
    for (int k = 0; k < Bpp; ++k) {
        const uint8_t left = p[k - Bpp];
        a[k] = BlurMix(p[k], left);
        a[Bpp + k] = p[k];
        b[k] = BlurMix(n[k], left);
        b[Bpp + k] = BlurMix(n[k], p[k]);
    }
}

void BlurDoubleRowPortable(const uint8_t *source, uint8_t *target, int S, int r)
{
    BlurDoubleRowFrom(source, target, S, r, 0);
}

void BlurDoubleRow(const uint8_t *source, uint8_t *target, int S, int r)
{
    static const BlurRowKernel fastest = [] {
        const NamedBlurRowKernel *kernels = nullptr;
        const int count = BlurRowKernels(&kernels);
        return kernels[count - 1].row;
    }();
    fastest(source, target, S, r);
}

void BlurDoubleLastRowPixel(const uint8_t *source, uint8_t *target, int S, int c)
{
    const uint8_t *p = SourceRow(source, S, S - 1) + Bpp * c;
    const uint8_t *u = p - Bpp * S;
    uint8_t *a = TargetRow(target, S, 2 * S - 2) + 2 * Bpp * c;
    uint8_t *b = a + 2 * Bpp * S;
    for (int k = 0; k < Bpp; ++k) {
        a[k] = BlurMix(p[k], u[k]);
        a[Bpp + k] = BlurMix(u[k], p[Bpp + k]);
        b[k] = p[k];
        b[Bpp + k] = BlurMix(p[k], p[Bpp + k]);
    }
}

void BlurDoubleLastCorner(const uint8_t *source, uint8_t *target, int S)
{
    const uint8_t *p = SourceRow(source, S, S - 1) + Bpp * (S - 1);
    uint8_t *a = TargetRow(target, S, 2 * S - 2) + 2 * Bpp * (S - 1);
    uint8_t *b = a + 2 * Bpp * S;
    for (int k = 0; k < Bpp; ++k)
        a[k] = a[Bpp + k] = b[k] = b[Bpp + k] = p[k];
}

void BlurDoubleImage(const uint8_t *source, uint8_t *target, int S)
{
    for (int r = 0; r < S - 1; ++r)
        BlurDoubleRow(source, target, S, r);
    for (int c = 0; c < S - 1; ++c)
        BlurDoubleLastRowPixel(source, target, S, c);
    BlurDoubleLastCorner(source, target, S);
}
