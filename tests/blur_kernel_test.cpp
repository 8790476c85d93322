// The blur doubling: the mix rule, the 2 x 2 example, random images against a reference, and
// every row kernel of the processor against the portable one.
#include "imageops/blurkernel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

namespace {

struct MixCase {
    uint8_t a, b, expected;
};

TEST(BlurMix, HalvesAreRoundedDownBeforeTheyAreAdded)
{
    const MixCase cases[] = {{255, 255, 254}, {1, 1, 0}, {3, 0, 1}, {200, 100, 150}, {0, 255, 127}};
    for (const MixCase &m : cases) {
        EXPECT_EQ(BlurMix(m.a, m.b), m.expected) << (int)m.a << "," << (int)m.b;
        EXPECT_EQ(BlurMix(m.b, m.a), m.expected) << "symmetric";
    }
}

// An image of S x S pixels of 3 bytes, addressed by row and column as the doubling names them.
struct Image {
    int dim;
    std::vector<uint8_t> bytes;
    explicit Image(int d) : dim(d), bytes((size_t)3 * d * d) {}
    uint8_t *at(int r, int c) { return &bytes[(size_t)3 * (r * dim + c)]; }
};

void Fill(Image &image, uint32_t seed)
{
    std::mt19937 random(seed);
    for (uint8_t &b : image.bytes)
        b = (uint8_t)random();
}

// The doubling written pixel by pixel from its rules, one 2 x 2 block per source pixel.
Image ReferenceDouble(Image &x)
{
    const int S = x.dim;
    Image y(2 * S);
    for (int r = 0; r < S; ++r)
        for (int c = 0; c < S; ++c)
            for (int k = 0; k < 3; ++k) {
                auto X = [&](int rr, int cc) { return x.at(rr, cc)[k]; };
                auto put = [&](int rr, int cc, uint8_t v) { y.at(rr, cc)[k] = v; };
                const uint8_t P = X(r, c);
                if (r < S - 1 && c < S - 1) {
                    put(2 * r, 2 * c, P);
                    put(2 * r, 2 * c + 1, BlurMix(P, X(r, c + 1)));
                    put(2 * r + 1, 2 * c, BlurMix(P, X(r + 1, c)));
                    put(2 * r + 1, 2 * c + 1, BlurMix(X(r + 1, c), X(r, c + 1)));
                } else if (r < S - 1) {
                    const uint8_t L = X(r, c - 1), N = X(r + 1, c);
                    put(2 * r, 2 * c, BlurMix(P, L));
                    put(2 * r, 2 * c + 1, P);
                    put(2 * r + 1, 2 * c, BlurMix(N, L));
                    put(2 * r + 1, 2 * c + 1, BlurMix(N, P));
                } else if (c < S - 1) {
                    const uint8_t R = X(r, c + 1), U = X(r - 1, c);
                    put(2 * r, 2 * c, BlurMix(P, U));
                    put(2 * r, 2 * c + 1, BlurMix(U, R));
                    put(2 * r + 1, 2 * c, P);
                    put(2 * r + 1, 2 * c + 1, BlurMix(P, R));
                } else {
                    put(2 * r, 2 * c, P);
                    put(2 * r, 2 * c + 1, P);
                    put(2 * r + 1, 2 * c, P);
                    put(2 * r + 1, 2 * c + 1, P);
                }
            }
    return y;
}

TEST(BlurDouble, TwoByTwoGivesTheDocumentedRows)
{
    // Each pixel's three bytes differ, so a mix-up of blue, green and red shows.
    Image x(2);
    const uint8_t a[3] = {10, 200, 31}, b[3] = {90, 7, 255}, d[3] = {140, 66, 0}, e[3] = {250, 129, 77};
    for (int k = 0; k < 3; ++k) {
        x.at(0, 0)[k] = a[k];
        x.at(0, 1)[k] = b[k];
        x.at(1, 0)[k] = d[k];
        x.at(1, 1)[k] = e[k];
    }
    Image y(4);
    BlurDoubleImage(x.bytes.data(), y.bytes.data(), 2);
    for (int k = 0; k < 3; ++k) {
        auto m = [](uint8_t p, uint8_t q) { return BlurMix(p, q); };
        const uint8_t rows[4][4] = {
            {a[k], m(a[k], b[k]), m(a[k], b[k]), b[k]},
            {m(a[k], d[k]), m(b[k], d[k]), m(a[k], e[k]), m(b[k], e[k])},
            {m(a[k], d[k]), m(a[k], e[k]), e[k], e[k]},
            {d[k], m(d[k], e[k]), e[k], e[k]},
        };
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(y.at(r, c)[k], rows[r][c]) << "row " << r << " column " << c << " byte " << k;
    }
}

TEST(BlurDouble, RandomImagesMatchTheReference)
{
    for (int S : {2, 3, 12, 52}) {
        Image x(S);
        Fill(x, 1234 + S);
        Image y(2 * S);
        std::fill(y.bytes.begin(), y.bytes.end(), 0xA5);  // every byte must be written
        BlurDoubleImage(x.bytes.data(), y.bytes.data(), S);
        EXPECT_EQ(y.bytes, ReferenceDouble(x).bytes) << "S = " << S;
    }
}

TEST(BlurDouble, RowsWriteOnlyTheirTwoTargetRows)
{
    const int S = 8;
    Image x(S);
    Fill(x, 99);
    Image y(2 * S);
    BlurDoubleRow(x.bytes.data(), y.bytes.data(), S, 0);
    const size_t twoRows = (size_t)12 * S;
    const Image expected = ReferenceDouble(x);
    EXPECT_TRUE(std::equal(y.bytes.begin(), y.bytes.begin() + twoRows, expected.bytes.begin()));
    EXPECT_TRUE(std::all_of(y.bytes.begin() + twoRows, y.bytes.end(), [](uint8_t b) { return b == 0; }));
}

// The rows of a whole image through one row kernel, the last row as the enlargement does it.
Image DoubleWith(const NamedBlurRowKernel &kernel, Image &x)
{
    const int S = x.dim;
    Image y(2 * S);
    std::fill(y.bytes.begin(), y.bytes.end(), 0xA5);
    for (int r = 0; r < S - 1; ++r)
        kernel.row(x.bytes.data(), y.bytes.data(), S, r);
    for (int c = 0; c < S - 1; ++c)
        BlurDoubleLastRowPixel(x.bytes.data(), y.bytes.data(), S, c);
    BlurDoubleLastCorner(x.bytes.data(), y.bytes.data(), S);
    return y;
}

TEST(BlurRowKernels, PortableComesFirstAndTheFastestIsTheOneInUse)
{
    const NamedBlurRowKernel *kernels = nullptr;
    const int count = BlurRowKernels(&kernels);
    ASSERT_GE(count, 1);
    EXPECT_STREQ(kernels[0].name, "portable");
    Image x(40);
    Fill(x, 5);
    Image y(80);
    BlurDoubleImage(x.bytes.data(), y.bytes.data(), 40);
    EXPECT_EQ(y.bytes, DoubleWith(kernels[count - 1], x).bytes);
}

TEST(BlurRowKernels, WholeImagesMatchTheReference)
{
    const NamedBlurRowKernel *kernels = nullptr;
    const int count = BlurRowKernels(&kernels);
    for (int S : {19, 35, 408}) {
        Image x(S);
        Fill(x, 77 + S);
        const Image expected = ReferenceDouble(x);
        for (int k = 0; k < count; ++k)
            EXPECT_EQ(DoubleWith(kernels[k], x).bytes, expected.bytes) << kernels[k].name << ", S = " << S;
    }
}

// Every ladder width and every small one (the vector loops leave tails of every length), each
// kernel against the portable one, every byte. Row 0 of an image that ends after its second
// row: a kernel that reads past either row reads past the block, which AddressSanitizer shows.
TEST(BlurRowKernels, EveryWidthGivesThePortableBytes)
{
    const NamedBlurRowKernel *kernels = nullptr;
    const int count = BlurRowKernels(&kernels);
    std::vector<int> widths = {204, 288, 408, 576, 816, 1152, 1632, 2304, 3264, 4608, 6528, 101, 333, 1001, 4099};
    for (int S = 2; S <= 80; ++S)
        widths.push_back(S);
    std::mt19937 random(2024);
    for (int S : widths) {
        std::vector<uint8_t> source((size_t)6 * S);
        for (uint8_t &b : source)
            b = (uint8_t)random();
        std::vector<uint8_t> expected((size_t)12 * S);
        BlurDoubleRowPortable(source.data(), expected.data(), S, 0);
        for (int k = 1; k < count; ++k) {
            std::vector<uint8_t> target(expected.size(), 0xA5);
            kernels[k].row(source.data(), target.data(), S, 0);
            EXPECT_EQ(target, expected) << kernels[k].name << ", S = " << S;
        }
    }
}

}  // namespace
