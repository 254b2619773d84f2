// The binary animation description reader on any bytes.
#include <cstddef>
#include <cstdint>

#include "framework/graphics/AnimationDescription.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    AnimationDescription description;
    ParseAnimationBinary(data, size, description, "fuzz.anm");
    return 0;
}
