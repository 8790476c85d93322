// pelorix-ladder-bmp INDEX OUT.bmp: writes the image of a ladder index exactly as a run saves it,
// so that other image programs can be timed on the very same pictures.
//
// The built-in picture of the index's series is read as StartRun reads it (LoadImageA, then
// GetDIBits into a 24-bit bottom-up block), doubled with the program's own blur kernel until it
// has the ladder dimension, and written as the whole block: both headers, the pixels and the
// zero tail up to the ladder byte size.
#include "app/sizeladder.h"
#include "imageops/blurkernel.h"
#include "imageops/bmpimage.h"
#include "platform/winapi.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

int Fail(const char *what)
{
    DWORD code = GetLastError();
    std::fprintf(stderr, "pelorix-ladder-bmp: %s Error %d 0x%8.8lx\n", what, (int)code, (unsigned long)code);
    return 1;
}

// The built-in picture k (0 or 1) as a block laid out like a BmpImage: headers, then pixels.
bool ReadBuiltIn(int k, std::vector<BYTE> &block)
{
    static const char *const Names[2] = {"B204X204", "B288X288"};
    const int D = LadderDim[k];
    block.assign((size_t)BmpDataBytes(D), 0);
    HBITMAP section = (HBITMAP)LoadImageA(GetModuleHandleA(nullptr), Names[k], IMAGE_BITMAP, 0, 0, LR_CREATEDIBSECTION);
    if (!section) return false;
    HDC screen = GetDC(nullptr);
    BITMAPINFOHEADER *header = WriteBmpInfoHeader(block.data(), D);
    int rows =
        GetDIBits(screen, section, 0, (UINT)D, block.data() + BmpPixelOffset, (LPBITMAPINFO)header, DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
    DeleteObject(section);
    return rows == D;
}

bool WriteWhole(const char *path, const std::vector<BYTE> &block)
{
    FILE *out = std::fopen(path, "wb");
    if (!out) {
        std::fprintf(stderr, "pelorix-ladder-bmp: cannot create %s: %s\n", path, std::strerror(errno));
        return false;
    }
    bool written = std::fwrite(block.data(), 1, block.size(), out) == block.size();
    written = std::fclose(out) == 0 && written;
    if (!written) std::fprintf(stderr, "pelorix-ladder-bmp: cannot write %s: %s\n", path, std::strerror(errno));
    return written;
}

}  // namespace

int main(int argc, char **argv)
{
    char *end = nullptr;
    long index = argc == 3 ? std::strtol(argv[1], &end, 10) : -1;
    if (argc != 3 || *end != '\0' || index < 2 || index >= LadderSize) {
        std::fprintf(stderr, "usage: pelorix-ladder-bmp INDEX OUT.bmp   (INDEX 2 to %d)\n", LadderSize - 1);
        return 2;
    }
    FillSizeLadder();
    const int i = (int)index;
    std::vector<BYTE> image;
    if (!ReadBuiltIn(i % 2, image)) return Fail("reading the built-in picture failed");
    for (int k = i % 2 + 2; k <= i; k += 2) {
        const int S = LadderDim[k - 2];
        // Every block of a tested size has its ladder byte size; the bytes past the pixels stay zero.
        std::vector<BYTE> doubled((size_t)LadderBytes[k], 0);
        BlurDoubleImage(image.data() + BmpPixelOffset, doubled.data() + BmpPixelOffset, S);
        image.swap(doubled);
    }
    const int fileSize = (int)BmpDataBytes(LadderDim[i]);
    WriteBmpFileHeader(image.data(), fileSize);
    WriteBmpInfoHeader(image.data(), LadderDim[i]);
    return WriteWhole(argv[2], image) ? 0 : 1;
}
