// Throughput of the timed kernels (blur doubling, rotation) and of a screenful BitBlt, each
// beside a plain memcpy of the same byte count in the same binary.
#include "imageops/blurkernel.h"
#include "imageops/bmpimage.h"
#include "imageops/rotate.h"
#include "platform/winapi.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

std::vector<uint8_t> Pattern(size_t bytes)
{
    std::vector<uint8_t> v(bytes);
    for (size_t i = 0; i < bytes; ++i)
        v[i] = (uint8_t)(i * 2654435761u >> 13);
    return v;
}

// Source dimension S: reads 3*S*S bytes, writes 12*S*S; counted as the bytes written.
void BM_BlurDouble(benchmark::State &state)
{
    const int S = (int)state.range(0);
    const std::vector<uint8_t> source = Pattern((size_t)3 * S * S);
    std::vector<uint8_t> target((size_t)12 * S * S);
    for (auto _ : state) {
        BlurDoubleImage(source.data(), target.data(), S);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)target.size());
}

void BM_MemcpyBlurSize(benchmark::State &state)
{
    const int S = (int)state.range(0);
    const std::vector<uint8_t> source = Pattern((size_t)12 * S * S);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)target.size());
}

// N x N pixels: 3*N*N bytes moved.
void BM_Rotate(benchmark::State &state)
{
    const int N = (int)state.range(0);
    const std::vector<uint8_t> source = Pattern((size_t)3 * N * N);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        for (int r = 0; r < N; ++r)
            RotateRow(source.data(), target.data(), N, r);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)source.size());
}

void BM_MemcpyRotateSize(benchmark::State &state)
{
    const int N = (int)state.range(0);
    const std::vector<uint8_t> source = Pattern((size_t)3 * N * N);
    std::vector<uint8_t> target(source.size());
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), source.size());
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)source.size());
}

// A screenful from a memory DC holding a device-dependent bitmap to the screen's DC, as the
// fast display and scroll copies do; bytes counted at the screen's depth.
void BM_BitBltScreenful(benchmark::State &state)
{
    HDC screen = GetDC(nullptr);
    const int width = GetDeviceCaps(screen, HORZRES);
    const int height = GetDeviceCaps(screen, VERTRES);
    const int bits = GetDeviceCaps(screen, BITSPIXEL);
    const int dim = width > height ? width : height;
    std::vector<BYTE> block((size_t)BmpDataBytes(dim));
    BITMAPINFOHEADER *header = WriteBmpInfoHeader(block.data(), dim);
    HBITMAP bitmap = CreateDIBitmap(screen, header, CBM_INIT, block.data() + BmpPixelOffset, (const BITMAPINFO *)header,
                                    DIB_RGB_COLORS);
    HDC memory = CreateCompatibleDC(screen);
    SelectObject(memory, bitmap);
    for (auto _ : state) {
        if (!BitBlt(screen, 0, 0, width, height, memory, 0, 0, SRCCOPY)) {
            state.SkipWithError("BitBlt failed");
            break;
        }
        GetPixel(screen, 2, 1);  // the copy is done once the pixel read returns
    }
    state.SetBytesProcessed((int64_t)state.iterations() * width * height * (bits / 8));
    DeleteDC(memory);
    DeleteObject(bitmap);
    ReleaseDC(nullptr, screen);
}

void BM_MemcpyScreenful(benchmark::State &state)
{
    HDC screen = GetDC(nullptr);
    const size_t bytes = (size_t)GetDeviceCaps(screen, HORZRES) * GetDeviceCaps(screen, VERTRES) *
                         (GetDeviceCaps(screen, BITSPIXEL) / 8);
    ReleaseDC(nullptr, screen);
    const std::vector<uint8_t> source = Pattern(bytes);
    std::vector<uint8_t> target(bytes);
    for (auto _ : state) {
        std::memcpy(target.data(), source.data(), bytes);
        benchmark::DoNotOptimize(target.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed((int64_t)state.iterations() * (int64_t)bytes);
}

}  // namespace

BENCHMARK(BM_BlurDouble)->Arg(408)->Arg(1632)->Arg(3264)->Arg(6528)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyBlurSize)->Arg(408)->Arg(1632)->Arg(3264)->Arg(6528)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Rotate)->Arg(408)->Arg(816)->Arg(1632)->Arg(3264)->Arg(6528)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyRotateSize)->Arg(408)->Arg(816)->Arg(1632)->Arg(3264)->Arg(6528)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BitBltScreenful)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemcpyScreenful)->Unit(benchmark::kMillisecond);
