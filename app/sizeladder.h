// The SizeLadder: the 13 image sizes (dimension, block bytes, file pieces, file name) and
// the three ways of choosing the top size of a run.
#pragma once

#include <cstdint>

constexpr int LadderSize = 13;

extern int LadderDim[LadderSize];        // D[i]: width and height in pixels
extern int LadderBytes[LadderSize];      // B[i]: bytes of every block and file of the size
extern int LadderPieces[LadderSize];     // K[i]: pieces of a file transfer
extern char LadderFile[LadderSize][20];  // F[i]: the image file's name

// Fills the four columns and sets TopSizeIndex to LadderSize.
void FillSizeLadder();

// B[i], or 0 for the index one past the ladder (trace lines name it).
int LadderBytesOrZero(int i);

// TopSizeIndex for a total physical memory in bytes; 0 below 3 MB (start-up stops).
int TopSizeFromMemory(uint64_t totalPhysBytes);
// TopSizeIndex for a MAXSIZE value, clamped to 1..512 first.
int TopSizeForMaxSize(int megabytes);
// TopSizeMB for a TopSizeIndex: B[index - 1] in whole MB.
int TopSizeMBFor(int topSizeIndex);
// Sets TopSizeIndex and TopSizeMB for combo box item k (0..9).
void ChooseTopSizeFromCombo(int k);
