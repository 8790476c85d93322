// The blur's row kernels on x86: SSSE3 and AVX2 byte shuffles beside the portable loop, taken
// as the processor reports them at run time, so the program itself runs on any x86-64.
#include "imageops/blurkernel.h"

#include <immintrin.h>

#include <cstddef>

namespace {

constexpr int Bpp = 3;

// Each source pixel P, with R to its right and N below it, becomes 6 bytes of each target row:
// P, mix(P, R) and mix(P, N), mix(N, R). Sixteen target bytes ("a lane") come from one 16-byte
// load: a shuffle puts the copied bytes in place from the load, another the mixed ones from
// sums of halves. Lanes repeat their pattern every 3 (8 pixels, 48 target bytes); the lanes of
// one such group load 2 pixels further each.
constexpr int LanePattern(int lane) { return lane % 3; }
constexpr int LaneLoadOffset(int lane) { return Bpp * (8 * (lane / 3) + 2 * (lane % 3)); }

struct ShuffleMasks {
    alignas(16) uint8_t copied[3][16];
    alignas(16) uint8_t mixed[3][16];
};

constexpr ShuffleMasks MakeShuffleMasks()
{
    ShuffleMasks masks{};
    for (int lane = 0; lane < 3; ++lane)
        for (int b = 0; b < 16; ++b) {
            const int at = 16 * lane + b;  // among the 48 target bytes of 8 pixels
            const int pixel = at / (2 * Bpp) - LaneLoadOffset(lane) / Bpp;
            const int within = at % (2 * Bpp);
            const uint8_t index = (uint8_t)(Bpp * pixel + within % Bpp);
            masks.copied[lane][b] = within < Bpp ? index : 0x80;  // 0x80: a zero byte
            masks.mixed[lane][b] = within < Bpp ? 0x80 : index;
        }
    return masks;
}

constexpr ShuffleMasks Masks = MakeShuffleMasks();

// Lanes reach this many bytes past the first pixel of a group (the last load's end), so a group
// may start only where that stays inside the row: neither row may be read past its end. That
// also leaves the last column, which mixes with its left neighbour, to the portable code.
constexpr int Reach(int lanes) { return LaneLoadOffset(lanes - 1) + 16; }

// Source row r, the row after it and target rows 2r and 2r + 1.
struct RowPointers {
    const uint8_t *x, *next;
    uint8_t *y0, *y1;
};

RowPointers RowsOf(const uint8_t *source, uint8_t *target, int S, int r)
{
    const uint8_t *x = source + (size_t)Bpp * S * r;
    uint8_t *y0 = target + (size_t)4 * Bpp * S * r;
    return {x, x + Bpp * S, y0, y0 + 2 * Bpp * S};
}

__attribute__((target("ssse3"))) void BlurDoubleRowSsse3(const uint8_t *source, uint8_t *target, int S, int r)
{
    constexpr int GroupPixels = 8, Lanes = 3;
    const auto [x, next, y0, y1] = RowsOf(source, target, S, r);
    const __m128i halfMask = _mm_set1_epi8(0x7f);
    int c = 0;
    for (; Bpp * c + Reach(Lanes) <= Bpp * S; c += GroupPixels)
        for (int lane = 0; lane < Lanes; ++lane) {
            const int from = Bpp * c + LaneLoadOffset(lane);
            const __m128i p = _mm_loadu_si128((const __m128i *)(x + from));
            const __m128i hp = _mm_and_si128(_mm_srli_epi16(p, 1), halfMask);
            const __m128i hn =
                _mm_and_si128(_mm_srli_epi16(_mm_loadu_si128((const __m128i *)(next + from)), 1), halfMask);
            const __m128i hr = _mm_srli_si128(hp, Bpp);  // the right neighbours' halves
            const __m128i copied = _mm_load_si128((const __m128i *)Masks.copied[LanePattern(lane)]);
            const __m128i mixed = _mm_load_si128((const __m128i *)Masks.mixed[LanePattern(lane)]);
            const size_t to = (size_t)2 * Bpp * c + 16 * lane;
            _mm_storeu_si128((__m128i *)(y0 + to),
                             _mm_or_si128(_mm_shuffle_epi8(p, copied), _mm_shuffle_epi8(_mm_add_epi8(hp, hr), mixed)));
            _mm_storeu_si128((__m128i *)(y1 + to), _mm_or_si128(_mm_shuffle_epi8(_mm_add_epi8(hp, hn), copied),
                                                                _mm_shuffle_epi8(_mm_add_epi8(hn, hr), mixed)));
        }
    BlurDoubleRowFrom(source, target, S, r, c);
}

__attribute__((target("avx2"))) __m256i LoadLanes(const uint8_t *low, const uint8_t *high)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(_mm_loadu_si128((const __m128i *)low)),
                                   _mm_loadu_si128((const __m128i *)high), 1);
}

// The same lanes two at a time: AVX2 shuffles and shifts bytes within each 16-byte half.
__attribute__((target("avx2"))) void BlurDoubleRowAvx2(const uint8_t *source, uint8_t *target, int S, int r)
{
    constexpr int GroupPixels = 16, Lanes = 6;
    const auto [x, next, y0, y1] = RowsOf(source, target, S, r);
    const __m256i halfMask = _mm256_set1_epi8(0x7f);
    __m256i copied[Lanes / 2], mixed[Lanes / 2];
    for (int pair = 0; pair < Lanes / 2; ++pair) {
        copied[pair] = LoadLanes(Masks.copied[LanePattern(2 * pair)], Masks.copied[LanePattern(2 * pair + 1)]);
        mixed[pair] = LoadLanes(Masks.mixed[LanePattern(2 * pair)], Masks.mixed[LanePattern(2 * pair + 1)]);
    }
    int c = 0;
    for (; Bpp * c + Reach(Lanes) <= Bpp * S; c += GroupPixels)
        for (int pair = 0; pair < Lanes / 2; ++pair) {
            const int low = Bpp * c + LaneLoadOffset(2 * pair), high = Bpp * c + LaneLoadOffset(2 * pair + 1);
            const __m256i p = LoadLanes(x + low, x + high);
            const __m256i hp = _mm256_and_si256(_mm256_srli_epi16(p, 1), halfMask);
            const __m256i hn = _mm256_and_si256(_mm256_srli_epi16(LoadLanes(next + low, next + high), 1), halfMask);
            const __m256i hr = _mm256_srli_si256(hp, Bpp);
            const size_t to = (size_t)2 * Bpp * c + 32 * pair;
            _mm256_storeu_si256((__m256i *)(y0 + to),
                                _mm256_or_si256(_mm256_shuffle_epi8(p, copied[pair]),
                                                _mm256_shuffle_epi8(_mm256_add_epi8(hp, hr), mixed[pair])));
            _mm256_storeu_si256((__m256i *)(y1 + to),
                                _mm256_or_si256(_mm256_shuffle_epi8(_mm256_add_epi8(hp, hn), copied[pair]),
                                                _mm256_shuffle_epi8(_mm256_add_epi8(hn, hr), mixed[pair])));
        }
    BlurDoubleRowFrom(source, target, S, r, c);
}

}  // namespace

int BlurRowKernels(const NamedBlurRowKernel **kernels)
{
    static NamedBlurRowKernel available[3];
    static const int count = [] {
        int n = 0;
        available[n++] = {"portable", BlurDoubleRowPortable};
        __builtin_cpu_init();
        if (__builtin_cpu_supports("ssse3")) available[n++] = {"ssse3", BlurDoubleRowSsse3};
        if (__builtin_cpu_supports("avx2")) available[n++] = {"avx2", BlurDoubleRowAvx2};
        return n;
    }();
    *kernels = available;
    return count;
}
