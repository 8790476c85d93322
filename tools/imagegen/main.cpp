// pelorix-imagegen OUTDIR: writes the built-in pictures and the program icon.
#include "tools/imagegen/canvas.h"

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: pelorix-imagegen OUTDIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/";
    using namespace imagegen;
    const bool ok = WriteFileBytes(dir + "builtin204.bmp", EncodeBmp24(FlowerPicture(204))) &&
                    WriteFileBytes(dir + "builtin288.bmp", EncodeBmp24(TreePicture(288))) &&
                    WriteFileBytes(dir + "pelorix.ico", EncodeIco32(IconPicture(32)));
    return ok ? 0 : 1;
}
