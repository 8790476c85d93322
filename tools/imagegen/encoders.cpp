// BMP and ICO encoders of the picture generator.
#include "tools/imagegen/canvas.h"

#include <cstdio>
#include <stdexcept>

namespace imagegen {
namespace {

void Put16(std::vector<uint8_t> &out, uint32_t v)
{
    out.push_back(uint8_t(v));
    out.push_back(uint8_t(v >> 8));
}

void Put32(std::vector<uint8_t> &out, uint32_t v)
{
    Put16(out, v & 0xFFFF);
    Put16(out, v >> 16);
}

// BITMAPINFOHEADER: 40 bytes, uncompressed, no colour counts.
void PutInfoHeader(std::vector<uint8_t> &out, int width, int height, int bits, uint32_t imageBytes)
{
    Put32(out, 40);
    Put32(out, uint32_t(width));
    Put32(out, uint32_t(height));
    Put16(out, 1);
    Put16(out, uint32_t(bits));
    Put32(out, 0);
    Put32(out, imageBytes);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
    Put32(out, 0);
}

}  // namespace

std::vector<uint8_t> EncodeBmp24(const Canvas &canvas)
{
    if ((canvas.width * 3) % 4 != 0) throw std::invalid_argument("BMP width needs row padding");
    const uint32_t imageBytes = uint32_t(canvas.width) * uint32_t(canvas.height) * 3;
    std::vector<uint8_t> out;
    out.reserve(54 + imageBytes);
    out.push_back('B');
    out.push_back('M');
    Put32(out, 54 + imageBytes);
    Put32(out, 0);
    Put32(out, 54);
    PutInfoHeader(out, canvas.width, canvas.height, 24, imageBytes);
    for (int y = canvas.height - 1; y >= 0; --y)
        for (int x = 0; x < canvas.width; ++x) {
            const Rgb &p = canvas.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
        }
    return out;
}

std::vector<uint8_t> EncodeIco32(const Canvas &canvas)
{
    const uint32_t colourBytes = uint32_t(canvas.width) * uint32_t(canvas.height) * 4;
    const uint32_t maskRowBytes = uint32_t((canvas.width + 31) / 32 * 4);
    const uint32_t maskBytes = maskRowBytes * uint32_t(canvas.height);
    const uint32_t imageBytes = 40 + colourBytes + maskBytes;
    std::vector<uint8_t> out;
    // ICONDIR and its one ICONDIRENTRY.
    Put16(out, 0);
    Put16(out, 1);
    Put16(out, 1);
    out.push_back(uint8_t(canvas.width));
    out.push_back(uint8_t(canvas.height));
    out.push_back(0);
    out.push_back(0);
    Put16(out, 1);
    Put16(out, 32);
    Put32(out, imageBytes);
    Put32(out, 6 + 16);
    // The image's header counts the colour and mask bitmaps together: twice the height.
    PutInfoHeader(out, canvas.width, canvas.height * 2, 32, colourBytes + maskBytes);
    for (int y = canvas.height - 1; y >= 0; --y)
        for (int x = 0; x < canvas.width; ++x) {
            const Rgb &p = canvas.at(x, y);
            out.push_back(p.b);
            out.push_back(p.g);
            out.push_back(p.r);
            out.push_back(0xFF);
        }
    out.insert(out.end(), maskBytes, 0);  // all opaque
    return out;
}

bool WriteFileBytes(const std::string &path, const std::vector<uint8_t> &bytes)
{
    FILE *f = std::fopen(path.c_str(), "wb");
    if (!f) {
        std::perror(path.c_str());
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
    if (std::fclose(f) != 0 || !written) {
        std::perror(path.c_str());
        return false;
    }
    return true;
}

}  // namespace imagegen
