// The blur-doubling pixel kernel, free of the window system (the benchmark and tests call it).
#pragma once

#include <cstdint>

// Half of each byte, rounded down, added: never above 254, so it never overflows.
inline uint8_t BlurMix(uint8_t a, uint8_t b) { return (uint8_t)((a >> 1) + (b >> 1)); }

// Source and target are the pixel arrays (S x S and 2S x 2S pixels of 3 bytes, no row fill).
// Writes target rows 2r and 2r + 1 (each 6*S bytes) from source row r, for r < S - 1: the
// row mixes with the next one. S is at least 2. Runs the fastest row kernel of the processor.
void BlurDoubleRow(const uint8_t *source, uint8_t *target, int S, int r);

// A row kernel: what BlurDoubleRow does, one way. Every kernel writes the same bytes.
using BlurRowKernel = void (*)(const uint8_t *source, uint8_t *target, int S, int r);
struct NamedBlurRowKernel {
    const char *name;
    BlurRowKernel row;
};
// The kernels this processor can run, chosen at the first call: the portable one first, the
// fastest last. Returns how many.
int BlurRowKernels(const NamedBlurRowKernel **kernels);
// The portable kernel, on any processor.
void BlurDoubleRowPortable(const uint8_t *source, uint8_t *target, int S, int r);
// Columns from .. S - 1 of the row, the portable way: a vector kernel leaves the columns that
// its loads cannot reach without reading past the row to it.
void BlurDoubleRowFrom(const uint8_t *source, uint8_t *target, int S, int r, int from);
// One pixel c < S - 1 of the last source row, which mixes with the row before; pixel by
// pixel so that the caller can step the bar and test Escape after each.
void BlurDoubleLastRowPixel(const uint8_t *source, uint8_t *target, int S, int c);
// The corner pixel of the last row, copied into its four targets.
void BlurDoubleLastCorner(const uint8_t *source, uint8_t *target, int S);
// The whole image at once, for the benchmark and the reference tests.
void BlurDoubleImage(const uint8_t *source, uint8_t *target, int S);
