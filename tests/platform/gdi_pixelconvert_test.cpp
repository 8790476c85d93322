// The row converters and the row copy: the same bytes as the plain loops, for every converter
// this CPU can run, at every ladder width and at widths that leave pixels over.
#include "platform/gdi/gdi.h"
#include "platform/gdi/pixelconvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// The image widths of the size ladder, then widths that end partway through a SIMD step.
const int kWidths[] = {204, 288, 408, 576, 816, 1152, 1632, 2304, 3264, 4608, 6528, 9216, 13056,
                       1,   2,   3,   5,   7,   15,   16,   17,   18,   31,   33,   47,   1001};

std::vector<uint8_t> RandomBytes(size_t n, unsigned seed)
{
    std::mt19937 random(seed);
    std::vector<uint8_t> v(n);
    for (uint8_t &b : v)
        b = static_cast<uint8_t>(random());
    return v;
}

// The byte loops the converters replace.
void PlainExpand(uint8_t *dst, const uint8_t *src, int count)
{
    for (int i = 0; i < count; ++i, dst += 4, src += 3) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
        dst[3] = 0;
    }
}

void PlainPack(uint8_t *dst, const uint8_t *src, int count)
{
    for (int i = 0; i < count; ++i, dst += 3, src += 4) {
        dst[0] = src[0];
        dst[1] = src[1];
        dst[2] = src[2];
    }
}

constexpr size_t kGuard = 64;  // bytes after the row that a converter must leave alone
constexpr uint8_t kUntouched = 0xA5;

// The source is exactly as long as the row, so a read past it shows under AddressSanitizer.
void ExpectSameAsPlain(gdi::ConvertRow convert, void (*plain)(uint8_t *, const uint8_t *, int), int srcBytes,
                       int dstBytes, int width, const char *converter)
{
    const std::vector<uint8_t> src =
        RandomBytes(static_cast<size_t>(srcBytes) * static_cast<size_t>(width), static_cast<unsigned>(width));
    const size_t rowBytes = static_cast<size_t>(dstBytes) * static_cast<size_t>(width);
    std::vector<uint8_t> expected(rowBytes + kGuard, kUntouched), actual(rowBytes + kGuard, kUntouched);
    plain(expected.data(), src.data(), width);
    convert(actual.data(), src.data(), width);
    ASSERT_EQ(expected, actual) << converter << ", width " << width;
}

TEST(RowConverters, ExpandGivesThePlainLoopsBytesAtEveryWidth)
{
    for (const gdi::RowConverter &c : gdi::UsableRowConverters())
        for (int width : kWidths)
            ExpectSameAsPlain(c.expand, PlainExpand, 3, 4, width, c.name);
}

TEST(RowConverters, PackGivesThePlainLoopsBytesAtEveryWidth)
{
    for (const gdi::RowConverter &c : gdi::UsableRowConverters())
        for (int width : kWidths)
            ExpectSameAsPlain(c.pack, PlainPack, 4, 3, width, c.name);
}

TEST(RowConverters, TheCpusSimdFormsAreAmongThoseTested)
{
    std::vector<std::string> names;
    for (const gdi::RowConverter &c : gdi::UsableRowConverters())
        names.emplace_back(c.name);
    EXPECT_EQ(names.front(), "portable");
    EXPECT_STREQ(gdi::FastestRowConverter().name, names.back().c_str());
#if defined(__x86_64__)
    if (__builtin_cpu_supports("ssse3")) {
        EXPECT_NE(std::find(names.begin(), names.end(), "ssse3"), names.end());
    }
    if (__builtin_cpu_supports("avx2")) {
        EXPECT_EQ(names.back(), "avx2");
    }
#endif
}

// Every distance near a multiple of 4096 in both directions, overlapping or not, for rows
// shorter and longer than one copy step: CopyRow moves what memmove moves.
TEST(CopyRow, MovesWhatMemmoveMovesAtEveryNearbyDistance)
{
    const size_t lengths[] = {0, 1, 31, 32, 33, 100, 4000, 4096, 5000};
    const std::vector<uint8_t> start = RandomBytes(3 * 4096 + 6000, 7);
    const size_t base = 4096 + 200;
    for (long page : {0L, 4096L, -4096L})
        for (long shift = -70; shift <= 70; ++shift)
            for (size_t n : lengths) {
                const long distance = page + shift;
                if (static_cast<long>(base) + distance < 0 || base + distance + n > start.size() ||
                    base + n > start.size())
                    continue;
                std::vector<uint8_t> expected = start, actual = start;
                std::memmove(expected.data() + base + distance, expected.data() + base, n);
                gdi::CopyRow(actual.data() + base + distance, actual.data() + base, n);
                ASSERT_EQ(expected, actual) << "distance " << distance << ", " << n << " bytes";
            }
}

}  // namespace
