// Private to platform/gdi: the row converters between 24-bit blue-green-red and 32-bit
// 0x00RRGGBB pixels, one portable and, on x86, SIMD forms the CPU is asked about at run time.
//
// Every converter gives the same bytes; they differ in speed alone. The layer converts with the
// fastest one the CPU can run; tests and benchmarks reach each of them here.
#pragma once

#include <cstdint>
#include <span>

namespace gdi {

// count pixels from src to dst; the rows do not overlap.
using ConvertRow = void (*)(uint8_t *dst, const uint8_t *src, int count);

struct RowConverter {
    const char *name;
    ConvertRow expand;  // 24 -> 32, the fourth byte zero: what a display driver makes of a DIB
    ConvertRow pack;    // 32 -> 24, the fourth byte dropped
};

// The converters this CPU can run, the portable one first and the fastest last.
std::span<const RowConverter> UsableRowConverters();
const RowConverter &FastestRowConverter();

// The portable loops, which the SIMD forms also use for the pixels left over at a row's end.
void ExpandRowPortable(uint8_t *dst, const uint8_t *src, int count);
void PackRowPortable(uint8_t *dst, const uint8_t *src, int count);

#if defined(__x86_64__) || defined(__i386__)
void ExpandRowSsse3(uint8_t *dst, const uint8_t *src, int count);
void PackRowSsse3(uint8_t *dst, const uint8_t *src, int count);
void ExpandRowAvx2(uint8_t *dst, const uint8_t *src, int count);
#endif

}  // namespace gdi
