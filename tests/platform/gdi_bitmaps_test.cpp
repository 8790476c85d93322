// Device-dependent bitmaps from DIBs and back: CreateDIBitmap, GetDIBits, GetObjectA, DeleteObject.
#include "platform/layer.h"
#include "tests/platform/guitestwindows.h"
#include "platform/testdesk.h"
#include "platform/winapi.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

BITMAPINFO Header(int width, int height, int bits)
{
    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = static_cast<WORD>(bits);
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

// A 24-bit DIB whose every pixel is distinct: blue = x, green = stored row, red = 0x40 + x + row.
std::vector<BYTE> Pattern(int width, int rows)
{
    size_t stride = (static_cast<size_t>(width) * 3 + 3) & ~size_t{3};
    std::vector<BYTE> bits(stride * static_cast<size_t>(rows), 0xEE);
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < width; ++x) {
            BYTE *p = &bits[static_cast<size_t>(r) * stride + 3 * static_cast<size_t>(x)];
            p[0] = static_cast<BYTE>(x);
            p[1] = static_cast<BYTE>(r);
            p[2] = static_cast<BYTE>(0x40 + x + r);
        }
    return bits;
}

struct RoundTrip {
    int width, height;  // height < 0: top-down DIB
    int outBits;        // the layout GetDIBits is asked for
};

// Names the case in test listings instead of its bytes: "4x3BottomUpTo24".
void PrintTo(const RoundTrip &c, std::ostream *out)
{
    *out << c.width << 'x' << (c.height < 0 ? -c.height : c.height) << (c.height < 0 ? "TopDown" : "BottomUp") << "To"
         << c.outBits;
}

class DibRoundTrip : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(DibRoundTrip, GivesBackEveryPixel)
{
    testdesk::Reset();
    const RoundTrip c = GetParam();
    int rows = c.height < 0 ? -c.height : c.height;
    BITMAPINFO in = Header(c.width, c.height, 24);
    std::vector<BYTE> bits = Pattern(c.width, rows);
    HDC screen = GetDC(nullptr);
    HBITMAP bm = CreateDIBitmap(screen, &in.bmiHeader, CBM_INIT, bits.data(), &in, DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr);

    BITMAPINFO out = Header(c.width, c.height, c.outBits);
    size_t outStride = (static_cast<size_t>(c.width) * static_cast<size_t>(c.outBits) / 8 + 3) & ~size_t{3};
    std::vector<BYTE> back(outStride * static_cast<size_t>(rows), 0);
    EXPECT_EQ(GetDIBits(screen, bm, 0, static_cast<UINT>(rows), back.data(), &out, DIB_RGB_COLORS), rows);
    size_t inStride = (static_cast<size_t>(c.width) * 3 + 3) & ~size_t{3};
    for (int r = 0; r < rows; ++r)
        for (int x = 0; x < c.width; ++x)
            for (int k = 0; k < 3; ++k)
                ASSERT_EQ(back[static_cast<size_t>(r) * outStride + static_cast<size_t>(x * c.outBits / 8 + k)],
                          bits[static_cast<size_t>(r) * inStride + static_cast<size_t>(3 * x + k)])
                    << "row " << r << " x " << x;

    // The device-dependent bitmap is top-down: a bottom-up DIB's last stored row is its top row.
    HDC mem = CreateCompatibleDC(screen);
    SelectObject(mem, bm);
    COLORREF top = GetPixel(mem, 1, 0);
    int topStored = c.height > 0 ? rows - 1 : 0;
    EXPECT_EQ(top, RGB(0x40 + 1 + topStored, topStored, 1));
    DeleteDC(mem);
    DeleteObject(bm);
    ReleaseDC(nullptr, screen);
}

INSTANTIATE_TEST_SUITE_P(Layouts, DibRoundTrip,
                         ::testing::Values(RoundTrip{4, 3, 24}, RoundTrip{5, 4, 24}, RoundTrip{4, -3, 24},
                                           RoundTrip{6, 2, 32},
                                           // Wider than a SIMD step, with pixels left over.
                                           RoundTrip{37, 3, 24}, RoundTrip{37, -2, 32}),
                         ::testing::PrintToStringParamName());

TEST(GetDIBits, PartialScanLinesCountFromTheBottom)
{
    testdesk::Reset();
    BITMAPINFO in = Header(4, 4, 24);
    std::vector<BYTE> bits = Pattern(4, 4);
    HBITMAP bm = CreateDIBitmap(guitest::ScreenDc(), &in.bmiHeader, CBM_INIT, bits.data(), &in, DIB_RGB_COLORS);
    std::vector<BYTE> two(2 * 12, 0);
    BITMAPINFO out = Header(4, 4, 24);
    EXPECT_EQ(GetDIBits(nullptr, bm, 1, 2, two.data(), &out, DIB_RGB_COLORS), 0) << "the bits need a device context";
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, bm, 1, 2, two.data(), &out, DIB_RGB_COLORS), 2);
    EXPECT_EQ(two[1], 1);   // scan line 1: stored row 1 of the bottom-up source
    EXPECT_EQ(two[13], 2);  // then scan line 2
    // Asking past the top copies only what exists.
    EXPECT_EQ(GetDIBits(screen, bm, 3, 5, two.data(), &out, DIB_RGB_COLORS), 1);
    ReleaseDC(nullptr, screen);
    DeleteObject(bm);
}

// GetDIBits returns the scan lines it copied (its documentation): a 4-line bitmap has no scan
// line 4 to copy.
TEST(GetDIBits, ScanLinesPastTheTopCopyNothing)
{
    BITMAPINFO in = Header(4, 4, 24);
    std::vector<BYTE> bits = Pattern(4, 4), one(12, 0xEE);
    HBITMAP bm = CreateDIBitmap(guitest::ScreenDc(), &in.bmiHeader, CBM_INIT, bits.data(), &in, DIB_RGB_COLORS);
    BITMAPINFO out = Header(4, 4, 24);
    EXPECT_EQ(GetDIBits(guitest::ScreenDc(), bm, 4, 1, one.data(), &out, DIB_RGB_COLORS), 0);
    EXPECT_EQ(one[0], 0xEE);
    DeleteObject(bm);
}

// The documented query: without bits and with biBitCount 0, GetDIBits fills in the header.
TEST(GetDIBits, WithoutBitsDescribesTheBitmap)
{
    BITMAPINFO in = Header(10, 7, 24);
    HBITMAP bm = CreateDIBitmap(guitest::ScreenDc(), &in.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    ASSERT_NE(bm, nullptr);
    BITMAP object{};
    ASSERT_EQ(GetObjectA(bm, sizeof object, &object), static_cast<int>(sizeof object));
    BITMAPINFO query{};
    query.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    HDC screen = GetDC(nullptr);
    EXPECT_NE(GetDIBits(screen, bm, 0, 7, nullptr, &query, DIB_RGB_COLORS), 0);
    ReleaseDC(nullptr, screen);
    EXPECT_EQ(query.bmiHeader.biWidth, 10);
    EXPECT_EQ(query.bmiHeader.biHeight, 7);
    EXPECT_EQ(query.bmiHeader.biBitCount, object.bmBitsPixel);
    const DWORD stride = (10u * object.bmBitsPixel / 8u + 3u) & ~3u;
    EXPECT_EQ(query.bmiHeader.biSizeImage, stride * 7u);
    DeleteObject(bm);
}

TEST(CreateDIBitmap, RefusesABitmapBeyondAnyMemory)
{
    long before = layer::LiveCount(layer::Kind::Bitmap);
    BITMAPINFO in = Header(1 << 30, 1 << 30, 24);
    std::vector<BYTE> bits(64, 0);
    EXPECT_EQ(CreateDIBitmap(guitest::ScreenDc(), &in.bmiHeader, CBM_INIT, bits.data(), &in, DIB_RGB_COLORS), nullptr);
    EXPECT_EQ(layer::LiveCount(layer::Kind::Bitmap), before);
}

// Our layer's own limits (Win32 makes bitmaps of any depth, and what it says of a refusal is
// not documented): layer_tests.exe (under Wine) leaves this case out.
#ifndef _WIN32
TEST(CreateDIBitmap, RefusesWhatItCannotMake)
{
    struct Case {
        int width, height, bits;
        DWORD error;
    } cases[] = {
        {4, 4, 8, ERROR_INVALID_PARAMETER},
        {4, 4, 16, ERROR_INVALID_PARAMETER},
        {0, 4, 24, ERROR_INVALID_PARAMETER},
        {1 << 30, 1 << 30, 24, ERROR_NOT_ENOUGH_MEMORY},
    };
    long before = layer::LiveCount(layer::Kind::Bitmap);
    std::vector<BYTE> bits(64, 0);
    for (const Case &c : cases) {
        BITMAPINFO in = Header(c.width, c.height, c.bits);
        SetLastError(0);
        EXPECT_EQ(CreateDIBitmap(guitest::ScreenDc(), &in.bmiHeader, CBM_INIT, bits.data(), &in, DIB_RGB_COLORS),
                  nullptr);
        EXPECT_EQ(GetLastError(), c.error) << c.width << " x " << c.height << " x " << c.bits;
    }
    EXPECT_EQ(layer::LiveCount(layer::Kind::Bitmap), before);
}
#endif

TEST(DeleteObject, DeletesABitmapOnceAndIgnoresStockObjects)
{
    BITMAPINFO in = Header(8, 8, 24);
    HBITMAP bm = CreateDIBitmap(guitest::ScreenDc(), &in.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ original = SelectObject(mem, bm);
    EXPECT_NE(original, nullptr);
    BITMAP info{};
    EXPECT_EQ(GetObjectA(bm, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(info.bmWidth, 8);
    EXPECT_EQ(info.bmBitsPixel, 32);
    EXPECT_EQ(SelectObject(mem, original), bm);
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_TRUE(DeleteObject(bm));
    EXPECT_FALSE(DeleteObject(bm));
    EXPECT_TRUE(DeleteObject(GetStockObject(BLACK_BRUSH)));
    HDC other = CreateCompatibleDC(nullptr);
    EXPECT_NE(SelectObject(other, GetStockObject(BLACK_BRUSH)), nullptr);  // still usable
    DeleteDC(other);
}

// DeleteObject returns zero for a handle "currently selected into a DC" (its documentation): the
// bitmap lives on in the DC and is deleted once it is taken out.
TEST(DeleteObject, RefusesASelectedBitmap)
{
    BITMAPINFO in = Header(8, 8, 24);
    HBITMAP bm = CreateDIBitmap(guitest::ScreenDc(), &in.bmiHeader, 0, nullptr, nullptr, DIB_RGB_COLORS);
    HDC mem = CreateCompatibleDC(nullptr);
    HGDIOBJ original = SelectObject(mem, bm);
    EXPECT_FALSE(DeleteObject(bm));
    BITMAP info{};
    EXPECT_EQ(GetObjectA(bm, sizeof info, &info), static_cast<int>(sizeof info));
    EXPECT_EQ(SelectObject(mem, original), bm);
    EXPECT_TRUE(DeleteDC(mem));
    EXPECT_TRUE(DeleteObject(bm));
}

}  // namespace
