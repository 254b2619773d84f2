#pragma once

#include <sys/types.h>

#include <cstddef>

#include "framework/core/TString.h"

// Replaces a file's whole content so that a crash or a full disk never leaves it half written:
// the bytes go to a temporary file beside it ("<path>.tmp"), are flushed to the disk, and the
// temporary file is renamed over the old one. The name is a logical write name ("user:prefs.dat").
// A failure is logged, the old file stays as it was, and false is returned. The new file gets the
// permission bits `mode` (0600 for files that hold secrets).
bool SaveFileSafely(const TString& name, const void* data, std::size_t size, mode_t mode = 0644);
