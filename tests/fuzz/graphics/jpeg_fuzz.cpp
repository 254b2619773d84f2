// The JPEG decoder on any bytes.
#include <cstddef>
#include <cstdint>

#include "framework/core/FileFunctions.h"
#include "framework/graphics/ImageDecoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kNothing = 0;
    RegisterMemoryFile("fuzz.jpg", size ? data : &kNothing, unsigned(size));
    DecodedImage image;
    LoadJpeg("fuzz.jpg", image);
    LoadJpeg("fuzz.jpg", image, 64);
    RegisterMemoryFile("fuzz.jpg", nullptr, 0);
    return 0;
}
