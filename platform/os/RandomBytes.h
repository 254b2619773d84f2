// Unpredictable bytes from the operating system, for identifiers that must not repeat.
#pragma once

#include <cstddef>

namespace os {

// Fills the buffer from /dev/urandom (or the C++ library's random device when that cannot be read).
void FillRandomBytes(void* buffer, size_t size);

}  // namespace os
