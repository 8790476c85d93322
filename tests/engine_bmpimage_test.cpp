// The BmpImage header writers: every field at its file offset, little-endian.
#include "imageops/bmpimage.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

uint32_t Read32(const BYTE *at) { return at[0] | (at[1] << 8) | (at[2] << 16) | ((uint32_t)at[3] << 24); }

unsigned Read16(const BYTE *at) { return at[0] | (at[1] << 8); }

TEST(BmpImage, HeadersOfTheFirstTestedSize)
{
    std::vector<BYTE> block(128, 0xEE);
    WriteBmpFileHeader(block.data(), 499446);
    BITMAPINFOHEADER *header = WriteBmpInfoHeader(block.data(), 408);
    EXPECT_EQ((void *)header, (void *)(block.data() + 14));
    const BYTE *b = block.data();
    EXPECT_EQ(b[0], 0x42);
    EXPECT_EQ(b[1], 0x4D);
    struct Field {
        int offset, bytes;
        uint32_t value;
    };
    const Field fields[] = {
        {2, 4, 499446}, {6, 2, 0},  {8, 2, 0},       {10, 4, 54}, {14, 4, 40}, {18, 4, 408}, {22, 4, 408}, {26, 2, 1},
        {28, 2, 24},    {30, 4, 0}, {34, 4, 499392}, {38, 4, 0},  {42, 4, 0},  {46, 4, 0},   {50, 4, 0},
    };
    for (const Field &f : fields)
        EXPECT_EQ(f.bytes == 4 ? Read32(b + f.offset) : Read16(b + f.offset), f.value) << "offset " << f.offset;
    EXPECT_EQ(b[54], 0xEE) << "the pixels are not touched";
}

TEST(BmpImage, ShownRowsChangeOnlyHeightAndImageSize)
{
    std::vector<BYTE> block(64, 0);
    BITMAPINFOHEADER *header = WriteBmpInfoHeader(block.data(), 816);
    std::vector<BYTE> before = block;
    SetHeaderRows(header, 560, 3 * 816 * 560);
    EXPECT_EQ(Read32(block.data() + 22), 560u);
    EXPECT_EQ(Read32(block.data() + 34), 3u * 816 * 560);
    for (int offset = 0; offset < 64; ++offset) {
        const bool rowField = (offset >= 22 && offset < 26) || (offset >= 34 && offset < 38);
        if (!rowField) {
            EXPECT_EQ(block[offset], before[offset]) << "offset " << offset;
        }
    }
}

}  // namespace
