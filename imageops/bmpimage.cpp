// The BmpImage header writers: little-endian fields at the offsets of the BMP file format.
#include "imageops/bmpimage.h"

#include <cstdint>
#include <cstring>

namespace {

void Put16(BYTE *at, unsigned value)
{
    at[0] = (BYTE)value;
    at[1] = (BYTE)(value >> 8);
}

void Put32(BYTE *at, uint32_t value)
{
    at[0] = (BYTE)value;
    at[1] = (BYTE)(value >> 8);
    at[2] = (BYTE)(value >> 16);
    at[3] = (BYTE)(value >> 24);
}

}  // namespace

void WriteBmpFileHeader(BYTE *block, int fileSize)
{
    block[0] = 'B';
    block[1] = 'M';
    Put32(block + 2, (uint32_t)fileSize);
    Put16(block + 6, 0);
    Put16(block + 8, 0);
    Put32(block + 10, BmpPixelOffset);
}

BITMAPINFOHEADER *WriteBmpInfoHeader(BYTE *block, int dim)
{
    BYTE *info = block + BmpInfoHeaderOffset;
    std::memset(info, 0, sizeof(BITMAPINFOHEADER));
    Put32(info + 0, sizeof(BITMAPINFOHEADER));
    Put32(info + 4, (uint32_t)dim);
    Put32(info + 8, (uint32_t)dim);
    Put16(info + 12, 1);
    Put16(info + 14, 24);
    Put32(info + 16, BI_RGB);
    Put32(info + 20, (uint32_t)(BmpDataBytes(dim) - BmpPixelOffset));
    return reinterpret_cast<BITMAPINFOHEADER *>(info);
}

void SetHeaderRows(BITMAPINFOHEADER *header, int height, int sizeImage)
{
    BYTE *info = reinterpret_cast<BYTE *>(header);
    Put32(info + 8, (uint32_t)height);
    Put32(info + 20, (uint32_t)sizeImage);
}
