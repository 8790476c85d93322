// The blur-doubling pixel kernel, free of the window system (the benchmark and tests call it).
#pragma once

#include <cstdint>

// Writes target rows 2r and 2r + 1 (each 6*S bytes) from source row r of an S x S image of
// 3-byte pixels. Rows below S - 1 mix with the next row; the last row r = S - 1 with the one
// before, pixel by pixel; see DoubleWithBlur for where the bar and the Escape test fall.
void BlurDoubleRow(const uint8_t *source, uint8_t *target, int S, int r);
// The last source row, pixels c to c (one pixel), so the caller can test Escape after each.
void BlurDoubleLastRowPixel(const uint8_t *source, uint8_t *target, int S, int c);
// The corner pixel of the last row, copied into its four targets.
void BlurDoubleLastCorner(const uint8_t *source, uint8_t *target, int S);
// The whole image at once, for the benchmark and the reference tests.
void BlurDoubleImage(const uint8_t *source, uint8_t *target, int S);
