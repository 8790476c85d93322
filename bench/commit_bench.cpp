// What a committed block costs beyond its mapping: the commit check reads the memory figures
// and counts the untouched pages of the blocks already granted.
#include "platform/winapi.h"

#include <benchmark/benchmark.h>

namespace {

// A commit and its release; range 0 in KiB.
void BM_CommitAndRelease(benchmark::State &state)
{
    const SIZE_T size = (SIZE_T)state.range(0) << 10;
    for (auto _ : state) {
        void *block = VirtualAlloc(nullptr, size, MEM_COMMIT, PAGE_READWRITE);
        if (!block) {
            state.SkipWithError("VirtualAlloc refused");
            return;
        }
        VirtualFree(block, 0, MEM_RELEASE);
    }
}

// The same beside a live, untouched block of range 0 MiB, whose pages the check counts.
void BM_CommitBesideLiveBlock(benchmark::State &state)
{
    void *live = VirtualAlloc(nullptr, (SIZE_T)state.range(0) << 20, MEM_COMMIT, PAGE_READWRITE);
    if (!live) {
        state.SkipWithError("VirtualAlloc refused the live block");
        return;
    }
    for (auto _ : state) {
        void *block = VirtualAlloc(nullptr, 499712, MEM_COMMIT, PAGE_READWRITE);
        VirtualFree(block, 0, MEM_RELEASE);
    }
    VirtualFree(live, 0, MEM_RELEASE);
}

}  // namespace

BENCHMARK(BM_CommitAndRelease)->Arg(488)->Arg(512 << 10)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CommitBesideLiveBlock)->Arg(64)->Arg(1536)->Unit(benchmark::kMicrosecond);
