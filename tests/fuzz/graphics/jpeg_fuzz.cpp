// The JPEG decoder on any bytes. Sides are held to the texture limit: a few bytes can claim the
// largest square, which only costs time.
#include <cstddef>
#include <cstdint>

#include "framework/core/FileFunctions.h"
#include "framework/graphics/ImageDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kNothing = 0;
    RegisterMemoryFile("fuzz.jpg", size ? data : &kNothing, unsigned(size));
    DecodedImage image;
    LoadJpeg("fuzz.jpg", image, 1024);
    LoadJpeg("fuzz.jpg", image, 64);
    RegisterMemoryFile("fuzz.jpg", nullptr, 0);
    return 0;
}
