// The rotation by 90 degrees into the WorkImage and the display of the rotated image.
#pragma once

#include <cstddef>
#include <cstdint>

[[nodiscard]] int RotateImage();
int displayBMP2();

// Source row r of an N x N image of 3-byte pixels becomes target column r, in 12-byte
// blocks of four pixels (N is a multiple of 4): Y(N - 1 - c, r) = X(r, c).
void RotateRow(const uint8_t *source, uint8_t *target, int N, int r);
