// The rotation kernel: source rows read forward in 12-byte blocks, written one target row apart.
#include "imageops/rotate.h"

#include <cstring>

void RotateRow(const uint8_t *source, uint8_t *target, int N, int r)
{
    const size_t targetRow = (size_t)3 * N;
    const uint8_t *__restrict from = source + targetRow * r;
    // Y(N - 1 - c, r): the writes start in the last target row and step back one row per pixel.
    uint8_t *__restrict to = target + targetRow * (N - 1) + 3 * (size_t)r;
    for (int c = 0; c < N; c += 4, from += 12) {
        uint8_t block[12];
        std::memcpy(block, from, 12);
        std::memcpy(to, block, 3);
        std::memcpy(to - targetRow, block + 3, 3);
        std::memcpy(to - 2 * targetRow, block + 6, 3);
        std::memcpy(to - 3 * targetRow, block + 9, 3);
        to -= 4 * targetRow;
    }
}
