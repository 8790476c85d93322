// An RGB picture in memory and the file encoders of the picture generator.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace imagegen {

struct Rgb {
    uint8_t r, g, b;
};

// Row 0 is the top row, as the pictures are drawn; the encoders store rows bottom-up.
struct Canvas {
    int width;
    int height;
    std::vector<Rgb> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(size_t(w) * size_t(h)) {}
    Rgb &at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    const Rgb &at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
};

// The two built-in pictures and the icon, all deterministic.
Canvas FlowerPicture(int size);
Canvas TreePicture(int size);
Canvas IconPicture(int size);

// A 24-bit uncompressed bottom-up BMP with no colour table; the width must make 3 * width a
// multiple of 4, since the program relies on rows without fill bytes.
std::vector<uint8_t> EncodeBmp24(const Canvas &canvas);
// A one-image ICO file: 32-bit colour, opaque, with the AND mask the format requires.
std::vector<uint8_t> EncodeIco32(const Canvas &canvas);

// Writes bytes to path; false (with a message on standard error) when that fails.
bool WriteFileBytes(const std::string &path, const std::vector<uint8_t> &bytes);

}  // namespace imagegen
