// The XML animation description reader on any bytes, published as a file.
#include <cstddef>
#include <cstdint>

#include "framework/core/FileFunctions.h"
#include "framework/graphics/AnimationDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kNothing = 0;
    RegisterMemoryFile("fuzz.xml", size ? data : &kNothing, unsigned(size));
    AnimationDescription description;
    ReadAnimationXml("fuzz.xml", description);
    RegisterMemoryFile("fuzz.xml", nullptr, 0);
    return 0;
}
