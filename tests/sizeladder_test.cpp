// The size ladder's columns and the three mappings to a top size, at their boundaries.
#include "app/runstate.h"
#include "app/sizeladder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class SizeLadder : public ::testing::Test {
protected:
    void SetUp() override
    {
        ResetRunState();
        FillSizeLadder();
    }
};

TEST_F(SizeLadder, ColumnsMatchTheTable)
{
    struct Row {
        int dim, bytes, pieces;
        const char *file;
    } rows[LadderSize] = {
        {204, 0x1F000, 1, "B204x204.bmp"},       {288, 0x3D000, 1, "B288x288.bmp"},
        {408, 0x7A000, 1, "B408x408.bmp"},       {576, 0xF4000, 1, "B576x576.bmp"},
        {816, 2097152, 2, "B816x816.bmp"},       {1152, 4194304, 4, "B1k1x1k1.bmp"},
        {1632, 8388608, 8, "B1k6x1k6.bmp"},      {2304, 16777216, 16, "B2k3x2k3.bmp"},
        {3264, 33554432, 32, "B3k2x3k2.bmp"},    {4608, 67108864, 64, "B4k6x4k6.bmp"},
        {6528, 134217728, 128, "B6k5x6k5.bmp"},  {9216, 268435456, 256, "B9k2x9k2.bmp"},
        {13056, 536870912, 512, "B13kx13k.bmp"},
    };
    for (int i = 0; i < LadderSize; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(LadderDim[i], rows[i].dim);
        EXPECT_EQ(LadderBytes[i], rows[i].bytes);
        EXPECT_EQ(LadderPieces[i], rows[i].pieces);
        EXPECT_EQ(std::string(LadderFile[i]), rows[i].file);
        // Every block holds the whole BMP data, and every piece is a whole part of it.
        EXPECT_GE((long long)LadderBytes[i], 54 + 3LL * rows[i].dim * rows[i].dim);
        EXPECT_EQ(LadderBytes[i] % LadderPieces[i], 0);
    }
}

TEST_F(SizeLadder, FillingSetsTheFullLadderAsTop)
{
    TopSizeIndex = 7;
    FillSizeLadder();
    EXPECT_EQ(TopSizeIndex, LadderSize);
}

TEST_F(SizeLadder, BytesOrZeroNamesZeroOutsideTheLadder)
{
    EXPECT_EQ(LadderBytesOrZero(12), 536870912);
    EXPECT_EQ(LadderBytesOrZero(2), 499712);
    EXPECT_EQ(LadderBytesOrZero(13), 0);
    EXPECT_EQ(LadderBytesOrZero(-1), 0);
}

TEST_F(SizeLadder, TopSizeFromMemoryAtItsThresholds)
{
    struct Case {
        unsigned long long megabytes;
        int top;
    } cases[] = {
        {65536, 13}, {800, 13}, {799, 12}, {400, 12}, {399, 11}, {256, 11}, {255, 11}, {200, 11},
        {199, 10},   {100, 10}, {99, 9},   {50, 9},   {49, 8},   {25, 8},   {24, 7},   {12, 7},
        {11, 6},     {6, 6},    {5, 5},    {3, 5},    {2, 0},    {0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.megabytes);
        EXPECT_EQ(TopSizeFromMemory(c.megabytes << 20), c.top);
    }
    // Only whole megabytes count: one byte short of 3 MB is below it.
    EXPECT_EQ(TopSizeFromMemory((3ULL << 20) - 1), 0);
    EXPECT_EQ(TopSizeFromMemory((800ULL << 20) - 1), 12);
}

TEST_F(SizeLadder, TopSizeForMaxSizeClampsAndRoundsDown)
{
    struct Case {
        int megabytes;
        int top;
    } cases[] = {
        {-5, 4},   {0, 4},    {1, 4},    {2, 5},    {3, 5},    {4, 6},     {7, 6},           {8, 7},
        {15, 7},   {16, 8},   {31, 8},   {32, 9},   {63, 9},   {64, 10},   {100, 10},        {127, 10},
        {128, 11}, {255, 11}, {256, 12}, {511, 12}, {512, 13}, {1000, 13}, {2147483647, 13},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.megabytes);
        EXPECT_EQ(TopSizeForMaxSize(c.megabytes), c.top);
    }
}

TEST_F(SizeLadder, TopSizeMBIsTheLargestImageInWholeMB)
{
    int expected[] = {0, 2, 4, 8, 16, 32, 64, 128, 256, 512};
    for (int top = 4; top <= LadderSize; ++top)
        EXPECT_EQ(TopSizeMBFor(top), expected[top - 4]) << top;
}

TEST_F(SizeLadder, ComboItemSetsIndexAndMB)
{
    ChooseTopSizeFromCombo(0);
    EXPECT_EQ(TopSizeIndex, 4);
    EXPECT_EQ(TopSizeMB, 0);
    ChooseTopSizeFromCombo(9);
    EXPECT_EQ(TopSizeIndex, LadderSize);
    EXPECT_EQ(TopSizeMB, 512);
    ChooseTopSizeFromCombo(5);
    EXPECT_EQ(TopSizeIndex, 9);
    EXPECT_EQ(TopSizeMB, 32);
}

TEST_F(SizeLadder, ComboWithoutSelectionKeepsTheChoice)
{
    ChooseTopSizeFromCombo(6);
    ChooseTopSizeFromCombo(-1);  // CB_ERR
    EXPECT_EQ(TopSizeIndex, 10);
    EXPECT_EQ(TopSizeMB, 64);
}

}  // namespace
