// The SSSE3 and AVX2 row converters. Built for every x86 CPU: each function carries its own
// target, and only those the CPU reports are ever called (pixelconvert.cpp asks it).
#include "platform/gdi/pixelconvert.h"

#if defined(__x86_64__) || defined(__i386__)

#include <immintrin.h>

namespace gdi {
namespace {

constexpr int kZero = -128;  // a shuffle index with the top bit set gives a zero byte

// Four 24-bit pixels from the 12 bytes at `first` of a 16-byte lane into four 32-bit words,
// two pixels a line.
// clang-format off
#define EXPAND_LANE(first)                                                                        \
    (first) + 0, (first) + 1, (first) + 2, kZero, (first) + 3, (first) + 4, (first) + 5, kZero,   \
        (first) + 6, (first) + 7, (first) + 8, kZero, (first) + 9, (first) + 10, (first) + 11, kZero
// clang-format on

__attribute__((target("ssse3"))) __m128i ExpandMask(int first)
{
    return first == 0 ? _mm_setr_epi8(EXPAND_LANE(0)) : _mm_setr_epi8(EXPAND_LANE(4));
}

__attribute__((target("ssse3"))) __m128i Load16(const uint8_t *p)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
}

__attribute__((target("ssse3"))) void Store16(uint8_t *p, __m128i v)
{
    _mm_storeu_si128(reinterpret_cast<__m128i *>(p), v);
}

}  // namespace

// 16 pixels a step, 48 bytes read as four overlapping 16-byte loads that all end inside them
// (the last one starts at byte 32, so its pixels begin at its fifth byte).
__attribute__((target("ssse3"))) void ExpandRowSsse3(uint8_t *dst, const uint8_t *src, int count)
{
    const __m128i fromStart = ExpandMask(0);
    const __m128i fromFifth = ExpandMask(4);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint8_t *s = src + 3 * static_cast<size_t>(i);
        uint8_t *d = dst + 4 * static_cast<size_t>(i);
        Store16(d, _mm_shuffle_epi8(Load16(s), fromStart));
        Store16(d + 16, _mm_shuffle_epi8(Load16(s + 12), fromStart));
        Store16(d + 32, _mm_shuffle_epi8(Load16(s + 24), fromStart));
        Store16(d + 48, _mm_shuffle_epi8(Load16(s + 32), fromFifth));
    }
    ExpandRowPortable(dst + 4 * static_cast<size_t>(i), src + 3 * static_cast<size_t>(i), count - i);
}

// 16 pixels a step: each 16-byte load packed to 12 bytes, the four joined into three stores.
__attribute__((target("ssse3"))) void PackRowSsse3(uint8_t *dst, const uint8_t *src, int count)
{
    const __m128i pack = _mm_setr_epi8(0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14, kZero, kZero, kZero, kZero);
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint8_t *s = src + 4 * static_cast<size_t>(i);
        uint8_t *d = dst + 3 * static_cast<size_t>(i);
        const __m128i q0 = _mm_shuffle_epi8(Load16(s), pack);
        const __m128i q1 = _mm_shuffle_epi8(Load16(s + 16), pack);
        const __m128i q2 = _mm_shuffle_epi8(Load16(s + 32), pack);
        const __m128i q3 = _mm_shuffle_epi8(Load16(s + 48), pack);
        Store16(d, _mm_or_si128(q0, _mm_slli_si128(q1, 12)));
        Store16(d + 16, _mm_or_si128(_mm_srli_si128(q1, 4), _mm_slli_si128(q2, 8)));
        Store16(d + 32, _mm_or_si128(_mm_srli_si128(q2, 8), _mm_slli_si128(q3, 4)));
    }
    PackRowPortable(dst + 3 * static_cast<size_t>(i), src + 4 * static_cast<size_t>(i), count - i);
}

// 16 pixels a step in two halves of 8: the low lane takes bytes 0..15, the high lane bytes
// 8..23, so no load reaches past the 24 bytes of its eight pixels.
__attribute__((target("avx2"))) void ExpandRowAvx2(uint8_t *dst, const uint8_t *src, int count)
{
    const __m256i mask = _mm256_setr_epi8(EXPAND_LANE(0), EXPAND_LANE(4));
    int i = 0;
    for (; i + 16 <= count; i += 16) {
        const uint8_t *s = src + 3 * static_cast<size_t>(i);
        uint8_t *d = dst + 4 * static_cast<size_t>(i);
        for (int half = 0; half < 2; ++half) {
            const __m256i in =
                _mm256_inserti128_si256(_mm256_castsi128_si256(Load16(s + 24 * half)), Load16(s + 24 * half + 8), 1);
            _mm256_storeu_si256(reinterpret_cast<__m256i *>(d + 32 * half), _mm256_shuffle_epi8(in, mask));
        }
    }
    ExpandRowPortable(dst + 4 * static_cast<size_t>(i), src + 3 * static_cast<size_t>(i), count - i);
}

#undef EXPAND_LANE

}  // namespace gdi

#endif
