// The layer's row copies and conversions beside memcpy: a screenful BitBlt from a bitmap of
// every ladder width, beside a memcpy of the same rows at the same places, and the 24 <-> 32
// bit conversions of every converter the CPU runs, beside a memcpy of the converted bytes.
#include "app/sizeladder.h"
#include "platform/gdi/pixelconvert.h"
#include "platform/winapi.h"

#include <benchmark/benchmark.h>

#include <sys/mman.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The destination's rows start this far past their source rows modulo 4096: where the string
// copy of memcpy stalls (the distance the headless screen gives the widths 1152 << k).
constexpr int kStallPixels = 4;

struct Screenful {
    int width;
    int height;
};

Screenful ScreenfulOf(int bitmapWidth)
{
    HDC screen = GetDC(nullptr);
    const int width = GetDeviceCaps(screen, HORZRES);
    const Screenful s{bitmapWidth < width ? bitmapWidth : width, GetDeviceCaps(screen, VERTRES)};
    ReleaseDC(nullptr, screen);
    return s;
}

// The destination is 1024 pixels wider than the screen, so its rows lie a whole number of
// pages apart and every row keeps the source's distance pattern, as the screen's rows do.
int TargetWidth(int screenWidth) { return screenWidth + 1024; }

// Every pixel written, so that no row reads the kernel's one shared page of zeros.
HDC MemoryDcWith(int width, int height, HBITMAP *bitmap)
{
    BITMAPINFO info{};
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
    const std::vector<uint8_t> pixels((size_t)width * height * 4, 0x5A);
    *bitmap = CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, pixels.data(), &info, DIB_RGB_COLORS);
    HDC dc = CreateCompatibleDC(nullptr);
    SelectObject(dc, *bitmap);
    return dc;
}

// D = the bitmap's width (a ladder width), a screenful of rows copied as the scroll does.
void BM_BitBltFromLadderWidth(benchmark::State &state)
{
    const int D = (int)state.range(0);
    const Screenful s = ScreenfulOf(D);
    HBITMAP sourceBitmap, targetBitmap;
    HDC source = MemoryDcWith(D, s.height, &sourceBitmap);
    HDC target = MemoryDcWith(TargetWidth(s.width), s.height, &targetBitmap);
    for (auto _ : state)
        if (!BitBlt(target, kStallPixels, 0, s.width, s.height, source, 0, 0, SRCCOPY)) {
            state.SkipWithError("BitBlt failed");
            break;
        }
    state.SetBytesProcessed((int64_t)state.iterations() * s.width * s.height * 4);
    DeleteDC(source);
    DeleteDC(target);
    DeleteObject(sourceBitmap);
    DeleteObject(targetBitmap);
}

// Page-aligned blocks like a bitmap's pixels, touched before the timing.
uint8_t *MappedBlock(size_t bytes)
{
    void *p = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (p == MAP_FAILED) return nullptr;
    std::memset(p, 1, bytes);
    return (uint8_t *)p;
}

// The same rows between the same places with memcpy, as the layer copied them before.
void BM_MemcpyRowsFromLadderWidth(benchmark::State &state)
{
    const int D = (int)state.range(0);
    const Screenful s = ScreenfulOf(D);
    const size_t sourceStride = 4 * (size_t)D, targetStride = 4 * (size_t)TargetWidth(s.width);
    uint8_t *source = MappedBlock(sourceStride * s.height);
    uint8_t *target = MappedBlock(targetStride * s.height);
    if (!source || !target) {
        state.SkipWithError("mmap failed");
        return;
    }
    for (auto _ : state) {
        for (int y = 0; y < s.height; ++y)
            std::memcpy(target + y * targetStride + 4 * kStallPixels, source + y * sourceStride, 4 * (size_t)s.width);
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * s.width * s.height * 4);
    munmap(source, sourceStride * s.height);
    munmap(target, targetStride * s.height);
}

// A D x D image's rows, converted from fromBits to toBits; the bytes counted are the 32-bit
// bitmap's, the side that a memcpy of the same bytes moves.
void ConvertImage(benchmark::State &state, gdi::ConvertRow convert, int fromBits, int toBits)
{
    const int D = (int)state.range(0);
    const size_t pixels = (size_t)D * D;
    std::vector<uint8_t> source(pixels * fromBits / 8, 0x5A), target(pixels * toBits / 8);
    for (auto _ : state) {
        for (int y = 0; y < D; ++y)
            convert(target.data() + (size_t)y * D * toBits / 8, source.data() + (size_t)y * D * fromBits / 8, D);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)(pixels * 4));
}

// The limit beside the conversions: the same rows' 32-bit bytes moved by memcpy, row by row.
void MemcpyRow(uint8_t *dst, const uint8_t *src, int count) { std::memcpy(dst, src, 4 * (size_t)count); }

// The conversions stop at 128 MB: a 512 MB image would add its seconds to every run.
constexpr int kLargestConverted = 6528;

bool RegisterLadderBenchmarks()
{
    FillSizeLadder();
    // bench/run names the converter that the layer uses from this.
    benchmark::AddCustomContext("row_converter", gdi::FastestRowConverter().name);
    std::vector<benchmark::internal::Benchmark *> ladder{
        benchmark::RegisterBenchmark("BM_BitBltFromLadderWidth", BM_BitBltFromLadderWidth),
        benchmark::RegisterBenchmark("BM_MemcpyRowsFromLadderWidth", BM_MemcpyRowsFromLadderWidth)};
    std::vector<benchmark::internal::Benchmark *> converted{
        benchmark::RegisterBenchmark("BM_MemcpyConvertedBytes", ConvertImage, MemcpyRow, 32, 32)};
    for (const gdi::RowConverter &c : gdi::UsableRowConverters()) {
        converted.push_back(benchmark::RegisterBenchmark((std::string("BM_Expand24To32/") + c.name).c_str(),
                                                         ConvertImage, c.expand, 24, 32));
        converted.push_back(benchmark::RegisterBenchmark((std::string("BM_Pack32To24/") + c.name).c_str(), ConvertImage,
                                                         c.pack, 32, 24));
    }
    for (int i = 0; i < LadderSize; ++i) {
        for (benchmark::internal::Benchmark *b : ladder)
            b->Arg(LadderDim[i]);
        if (LadderDim[i] <= kLargestConverted)
            for (benchmark::internal::Benchmark *b : converted)
                b->Arg(LadderDim[i]);
    }
    for (benchmark::internal::Benchmark *b : ladder)
        b->Unit(benchmark::kMicrosecond);
    for (benchmark::internal::Benchmark *b : converted)
        b->Unit(benchmark::kMillisecond);
    return true;
}

const bool registered = RegisterLadderBenchmarks();

}  // namespace
