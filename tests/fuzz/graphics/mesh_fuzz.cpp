// The mesh loader on any bytes, published as a file.
#include <cstddef>
#include <cstdint>

#include "framework/core/FileFunctions.h"
#include "framework/graphics/TModel.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::uint8_t kNothing = 0;
    RegisterMemoryFile("fuzz.mesh", size ? data : &kNothing, unsigned(size));
    TModel model;
    if (model.Load("fuzz.mesh")) model.Restore();
    RegisterMemoryFile("fuzz.mesh", nullptr, 0);
    return 0;
}
