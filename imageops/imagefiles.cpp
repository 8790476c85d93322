// The ladder's image files: the ones this program made, the leftovers of earlier runs, and
// their deletion.
#include "imageops/imagefiles.h"

#include "app/sizeladder.h"
#include "imageops/bmpimage.h"
#include "platform/winapi.h"

#include <cstdio>
#include <cstring>

namespace {

bool Made[LadderSize];

// Transfers end on whole sectors: unbuffered ones always, and a buffered one that a kill cuts
// short on a whole page.
constexpr long SectorBytes = 512;

// What a save of index i leaves, even when the run was killed during it: nothing yet, or the
// program's own headers for D[i] x D[i] followed by whole sectors, up to B[i] bytes once the
// save is done. No picture of that name made by anything else has both: a BMP file of its
// own ends with its last pixel row, 54 + 3 * D[i]^2 bytes, never a multiple of 4.
bool LeftByARun(int i)
{
    FILE *file = std::fopen(LadderFile[i], "rb");
    if (!file) return false;
    BYTE header[BmpPixelOffset];
    const size_t got = std::fread(header, 1, sizeof header, file);
    const bool readable = !std::ferror(file) && std::fseek(file, 0, SEEK_END) == 0;
    const long size = readable ? std::ftell(file) : -1;
    std::fclose(file);
    if (size == 0) return true;
    BYTE expected[BmpPixelOffset];
    WriteBmpFileHeader(expected, (int)BmpDataBytes(LadderDim[i]));
    WriteBmpInfoHeader(expected, LadderDim[i]);
    return got == sizeof header && std::memcmp(header, expected, sizeof header) == 0 && size <= LadderBytes[i] &&
           size % SectorBytes == 0;
}

}  // namespace

void NoteImageFileMade(int i)
{
    if (i >= 0 && i < LadderSize) Made[i] = true;
}

void DeleteImageFiles()
{
    // F[0] and F[1] are never written: the two smallest images are built in.
    for (int i = 2; i < LadderSize; ++i) {
        if (!Made[i] && !LeftByARun(i)) continue;
        // One still open (Windows refuses to delete it) stays the program's for the next cleanup.
        if (DeleteFileA(LadderFile[i]) || GetLastError() == ERROR_FILE_NOT_FOUND) Made[i] = false;
    }
}
