// The rotation kernel: the 4 x 4 example, the mapping of one turn, four turns.
#include "imageops/rotate.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace {

using Pixels = std::vector<uint8_t>;

Pixels RandomImage(int N, uint32_t seed)
{
    std::mt19937 random(seed);
    Pixels p((size_t)3 * N * N);
    for (uint8_t &b : p)
        b = (uint8_t)random();
    return p;
}

Pixels Turn(const Pixels &source, int N)
{
    Pixels target(source.size());
    for (int r = 0; r < N; ++r)
        RotateRow(source.data(), target.data(), N, r);
    return target;
}

const uint8_t *Pixel(const Pixels &p, int N, int r, int c) { return &p[(size_t)3 * (r * N + c)]; }

TEST(RotateRow, FourByFourBottomRowBecomesTheLeftColumnFromTheTop)
{
    const int N = 4;
    Pixels source((size_t)3 * N * N, 0);
    // Row 0 (the picture's bottom row) = a b c d, each pixel's bytes distinct.
    for (int c = 0; c < N; ++c)
        for (int k = 0; k < 3; ++k)
            source[(size_t)3 * c + k] = (uint8_t)(10 * (c + 1) + k);
    const Pixels target = Turn(source, N);
    // Target column 0, from the last array row (top of the picture) down: a, b, c, d.
    for (int c = 0; c < N; ++c)
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(Pixel(target, N, N - 1 - c, 0)[k], 10 * (c + 1) + k) << "pixel " << c;
    // Nothing but column 0 came from row 0, which was the only row with values.
    for (int r = 0; r < N; ++r)
        for (int c = 1; c < N; ++c)
            EXPECT_EQ(Pixel(target, N, r, c)[0], 0);
}

TEST(RotateRow, OneTurnMapsEveryPixel)
{
    const int N = 12;
    const Pixels source = RandomImage(N, 7);
    const Pixels target = Turn(source, N);
    for (int r = 0; r < N; ++r)
        for (int c = 0; c < N; ++c)
            ASSERT_EQ(0, std::memcmp(Pixel(target, N, N - 1 - c, r), Pixel(source, N, r, c), 3))
                << "X(" << r << "," << c << ")";
}

TEST(RotateRow, FourTurnsGiveTheSourceBack)
{
    const int N = 16;
    const Pixels source = RandomImage(N, 42);
    const Pixels once = Turn(source, N);
    EXPECT_NE(once, source);
    EXPECT_EQ(Turn(Turn(Turn(once, N), N), N), source);
}

}  // namespace
