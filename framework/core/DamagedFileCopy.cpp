#include "framework/core/DamagedFileCopy.h"

#include <sys/stat.h>

#include <cstring>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/SafeFileSave.h"
#include "framework/core/WholeFileRead.h"

namespace {

// Copies beyond this many are not made: a file that keeps getting damaged has one cause.
constexpr int kDamagedCopyNames = 10;

// Anything at all: a file, a folder, a link even when it leads nowhere. A name that is taken is
// never written over, whatever it holds or whoever may read it.
bool Taken(const TString& copy) {
    struct stat info {};
    return lstat(ResolvePath(copy, false).CStr(), &info) == 0;
}

bool HoldsExactly(const TString& copy, const void* bytes, std::size_t size) {
    const WholeFile kept = ReadWholeFile(copy, size);
    return kept.outcome == WholeFile::Outcome::kRead && kept.bytes.size() == size &&
           std::memcmp(kept.bytes.data(), bytes, size) == 0;
}

}  // namespace

void KeepDamagedCopy(const TString& fileName, const void* bytes, std::size_t size, mode_t mode, const char* what) {
    for (int n = 1; n <= kDamagedCopyNames; ++n) {
        const TString copy = n == 1 ? fileName + ".damaged" : TString::Format("%s.damaged.%d", fileName.CStr(), n);
        if (Taken(copy)) {
            // The same damage found at every start is kept once.
            if (HoldsExactly(copy, bytes, size)) {
                DebugLog("%s %s; it is kept as %s already", fileName.CStr(), what, copy.CStr());
                return;
            }
            continue;
        }
        DebugLog("%s %s; it is kept as %s", fileName.CStr(), what, copy.CStr());
        SaveFileSafely(copy, bytes, size, mode);
        return;
    }
    DebugLog("%s %s, and no name is free to keep a copy", fileName.CStr(), what);
}
