// The SizeLadder's four columns and the three ways of choosing a run's top size.
#include "app/sizeladder.h"

#include "app/runstate.h"

#include <cstring>

int LadderDim[LadderSize];
int LadderBytes[LadderSize];
int LadderPieces[LadderSize];
char LadderFile[LadderSize][20];

namespace {

constexpr int OneMB = 1048576;
constexpr int PageBytes = 4096;
// Sizes below this index are held in whole pages; from it on, in a power of two of MB.
constexpr int FirstWholeMBIndex = 4;
// MAXSIZE values above this count as this.
constexpr int MaxSizeLimitMB = 512;

// The names stay as they are: earlier runs' leftover files are found and deleted by them.
constexpr const char *FileNames[LadderSize] = {
    "B204x204.bmp", "B288x288.bmp", "B408x408.bmp", "B576x576.bmp", "B816x816.bmp", "B1k1x1k1.bmp", "B1k6x1k6.bmp",
    "B2k3x2k3.bmp", "B3k2x3k2.bmp", "B4k6x4k6.bmp", "B6k5x6k5.bmp", "B9k2x9k2.bmp", "B13kx13k.bmp",
};

// Rows of the memory table from the top: the last row whose limit M is below decides.
struct MemoryRow {
    unsigned limitMB;
    int topSizeIndex;
};
constexpr MemoryRow MemoryRows[] = {
    {800, 12}, {400, 11}, {200, 10}, {100, 9}, {50, 8}, {25, 7}, {12, 6}, {6, 5},
};
constexpr unsigned LeastMemoryMB = 3;

}  // namespace

void FillSizeLadder()
{
    for (int i = 0; i < LadderSize; ++i) {
        LadderDim[i] = i < 2 ? (i == 0 ? 204 : 288) : 2 * LadderDim[i - 2];
        if (i < FirstWholeMBIndex) {
            long long data = 54 + 3LL * LadderDim[i] * LadderDim[i];
            LadderBytes[i] = (int)((data + PageBytes - 1) / PageBytes * PageBytes);
            LadderPieces[i] = 1;
        } else {
            LadderBytes[i] = OneMB << (i - 3);
            LadderPieces[i] = LadderBytes[i] / OneMB;
        }
        std::strcpy(LadderFile[i], FileNames[i]);
    }
    TopSizeIndex = LadderSize;
}

int LadderBytesOrZero(int i) { return i >= 0 && i < LadderSize ? LadderBytes[i] : 0; }

int TopSizeFromMemory(uint64_t totalPhysBytes)
{
    uint64_t megabytes = totalPhysBytes >> 20;
    if (megabytes < LeastMemoryMB) return 0;
    int top = LadderSize;
    for (const MemoryRow &row : MemoryRows)
        if (megabytes < row.limitMB) top = row.topSizeIndex;
    return top;
}

int TopSizeForMaxSize(int megabytes)
{
    if (megabytes < 1) megabytes = 1;
    if (megabytes > MaxSizeLimitMB) megabytes = MaxSizeLimitMB;
    long long limit = (long long)megabytes * OneMB;
    int largest = 3;  // B[3] is under 1 MB, so every m reaches it
    for (int i = 4; i < LadderSize; ++i)
        if (LadderBytes[i] <= limit) largest = i;
    return largest + 1;
}

int TopSizeMBFor(int topSizeIndex) { return LadderBytes[topSizeIndex - 1] / OneMB; }

void ChooseTopSizeFromCombo(int k)
{
    // CB_GETCURSEL gives CB_ERR when nothing is selected; keep the current choice then.
    if (k < 0 || k > LadderSize - 4) return;
    TopSizeIndex = k + 4;
    TopSizeMB = TopSizeMBFor(TopSizeIndex);
}
