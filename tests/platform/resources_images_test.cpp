// The built-in bitmaps and the icon embedded from the generated files.
#include "tests/platform/resources_lookup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace {

uint32_t U32(const unsigned char *p) { return p[0] | p[1] << 8 | p[2] << 16 | uint32_t(p[3]) << 24; }
uint16_t U16(const unsigned char *p) { return uint16_t(p[0] | p[1] << 8); }

TEST(ResourcesImages, BuiltInBitmapsAre24BitBottomUpWithoutColourTableOrPadding)
{
    struct Case {
        const char *name;
        int side;
    };
    const layer::ResourceTable &t = layer::ProgramResources;
    EXPECT_EQ(t.bitmapCount, 2);
    for (const Case c : {Case{"B204X204", 204}, Case{"B288X288", 288}}) {
        SCOPED_TRACE(c.name);
        // The engine asks for "B204x204": names are matched without regard to case.
        const layer::ResBlob *b = FindBlob(t.bitmaps, t.bitmapCount, c.name);
        ASSERT_NE(b, nullptr);
        const uint32_t pixelBytes = uint32_t(c.side) * uint32_t(c.side) * 3;
        ASSERT_EQ(b->size, 54 + pixelBytes);
        const unsigned char *d = b->data;
        EXPECT_EQ(d[0], 'B');
        EXPECT_EQ(d[1], 'M');
        EXPECT_EQ(U32(d + 2), 54 + pixelBytes);
        EXPECT_EQ(U32(d + 6), 0u);
        EXPECT_EQ(U32(d + 10), 54u);
        EXPECT_EQ(U32(d + 14), 40u);
        EXPECT_EQ(int32_t(U32(d + 18)), c.side);
        EXPECT_EQ(int32_t(U32(d + 22)), c.side);  // positive: bottom row first
        EXPECT_EQ(U16(d + 26), 1);
        EXPECT_EQ(U16(d + 28), 24);
        EXPECT_EQ(U32(d + 30), 0u);
        EXPECT_EQ(U32(d + 34), pixelBytes);
        EXPECT_EQ(U32(d + 46), 0u);  // no colour table
        EXPECT_EQ((c.side * 3) % 4, 0);
    }
}

TEST(ResourcesImages, BuiltInPicturesHaveDetailForTheBlur)
{
    // A flat or nearly flat picture would make the enlargement's averaging untestable.
    const layer::ResourceTable &t = layer::ProgramResources;
    for (int i = 0; i < t.bitmapCount; ++i) {
        const layer::ResBlob &b = t.bitmaps[i];
        std::set<uint32_t> colours;
        size_t changes = 0;
        for (size_t p = 54; p + 6 <= b.size; p += 3) {
            colours.insert(U32(b.data + p) & 0xFFFFFF);
            changes += std::memcmp(b.data + p, b.data + p + 3, 3) != 0;
        }
        const size_t pixels = (b.size - 54) / 3;
        EXPECT_GT(colours.size(), pixels / 20) << b.name;
        EXPECT_GT(changes, pixels / 2) << b.name;
    }
}

TEST(ResourcesImages, GenericIconIsAValidIconFile)
{
    const layer::ResourceTable &t = layer::ProgramResources;
    const layer::ResBlob *ico = FindBlob(t.icons, t.iconCount, "GenericIcon");
    ASSERT_NE(ico, nullptr);
    ASSERT_GE(ico->size, 22u + 40u);
    const unsigned char *d = ico->data;
    EXPECT_EQ(U16(d), 0);
    EXPECT_EQ(U16(d + 2), 1);  // an icon, not a cursor
    ASSERT_EQ(U16(d + 4), 1);
    EXPECT_EQ(d[6], 32);
    EXPECT_EQ(d[7], 32);
    const uint32_t bytes = U32(d + 14), offset = U32(d + 18);
    ASSERT_EQ(offset + bytes, ico->size);
    const unsigned char *image = d + offset;
    EXPECT_EQ(U32(image), 40u);
    EXPECT_EQ(int32_t(U32(image + 4)), 32);
    EXPECT_EQ(int32_t(U32(image + 8)), 64);  // colour and mask bitmaps together
    const uint16_t bits = U16(image + 14);
    EXPECT_TRUE(bits == 24 || bits == 32);
    const uint32_t rowBytes = (32 * bits / 8 + 3) / 4 * 4;
    EXPECT_EQ(bytes, 40 + rowBytes * 32 + 4 * 32);  // colour rows, then the 1-bit mask rows
}

}  // namespace
