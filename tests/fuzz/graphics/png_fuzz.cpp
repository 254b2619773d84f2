// The PNG decoder on any bytes, with a RIFF palette file beside the image. The input's first two
// bytes give the palette file's length (little-endian); the palette follows, then the PNG. Sides are
// held to the texture limit: a few bytes can claim the largest square, which only costs time.
#include <cstddef>
#include <cstdint>

#include "framework/core/FileFunctions.h"
#include "framework/graphics/ImageDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kNothing = 0;
    std::size_t paletteSize = size >= 2 ? std::size_t(data[0] | data[1] << 8) : 0;
    const std::uint8_t* rest = size >= 2 ? data + 2 : data + size;
    std::size_t left = size >= 2 ? size - 2 : 0;
    if (paletteSize > left) paletteSize = left;
    RegisterMemoryFile("fuzz.pal", paletteSize ? rest : &kNothing, unsigned(paletteSize));
    RegisterMemoryFile("fuzz.png", left > paletteSize ? rest + paletteSize : &kNothing, unsigned(left - paletteSize));
    DecodedImage image;
    LoadPng("fuzz.png", image, "fuzz.pal", false, 1024);
    LoadPng("fuzz.png", image, "fuzz.pal", true, 1024);
    LoadPng("fuzz.png", image, nullptr, false, 64);
    RegisterMemoryFile("fuzz.png", nullptr, 0);
    RegisterMemoryFile("fuzz.pal", nullptr, 0);
    return 0;
}
