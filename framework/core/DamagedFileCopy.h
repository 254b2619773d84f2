#pragma once

#include <sys/types.h>

#include <cstddef>

#include "framework/core/TString.h"

// Keeps the bytes of a file that could not be read whole as "<name>.damaged" (or ".damaged.2" and
// on, when earlier copies exist), so that the next save, which replaces the file, loses nothing:
// it may be sound data written under another key. One line in the log says what was wrong (`what`,
// after the file's name) and names the copy. Bytes that an earlier copy holds already are not
// copied again.
void KeepDamagedCopy(const TString& fileName, const void* bytes, std::size_t size, mode_t mode = 0644,
                     const char* what = "could not be read whole");
