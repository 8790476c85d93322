// The BmpImage layout: an image held in memory exactly as a 24-bit bottom-up BMP file.
#pragma once

#include "platform/winapi.h"

constexpr int BmpFileHeaderBytes = 14;
constexpr int BmpInfoHeaderOffset = 14;
constexpr int BmpPixelOffset = 54;

// Bytes of the BMP data of a dim x dim image: headers and pixels.
constexpr long long BmpDataBytes(int dim) { return 54 + 3LL * dim * dim; }

// Writes the 14-byte file header ("BM", bfSize = fileSize, bfOffBits 54) at offset 0.
void WriteBmpFileHeader(BYTE *block, int fileSize);
// Writes the 40-byte info header for dim x dim, 24 bits, at offset 14; returns it.
BITMAPINFOHEADER *WriteBmpInfoHeader(BYTE *block, int dim);
// Sets biHeight and biSizeImage, so that StretchDIBits draws only some rows. The header lies
// at offset 14 of its block, off its natural alignment, so it is written byte by byte and
// never through its fields.
void SetHeaderRows(BITMAPINFOHEADER *header, int height, int sizeImage);
