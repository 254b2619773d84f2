#include "framework/core/PreviousCopyKeeper.h"

#include <sys/stat.h>

#include <ctime>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/SafeFileSave.h"

bool PreviousCopyKeeper::Save(const void* data, std::size_t size) {
    if (replacement_) {
        // A player who left must not come back from the copy: no save until it no longer holds them.
        if (!SaveFileSafely(PreviousName(), replacement_->data(), replacement_->size(), mode_)) return false;
        replacement_.reset();
    } else if (good_ && !SaveFileSafely(PreviousName(), good_->data(), good_->size(), mode_)) {
        DebugLog("%s stays as it was", PreviousName().CStr());
    }
    if (!SaveFileSafely(fileName_, data, size, mode_)) return false;
    good_ = std::string(static_cast<const char*>(data), size);
    return true;
}

TString PreviousCopyKeeper::PreviousName() const { return fileName_ + ".previous"; }

WholeFile PreviousCopyKeeper::ReadPrevious(std::uint64_t maxBytes) const {
    return ReadWholeFile(PreviousName(), maxBytes);
}

std::string PreviousCopyKeeper::PreviousTime() const {
    struct stat info {};
    if (stat(ResolvePath(PreviousName(), false).CStr(), &info) != 0) return "an unknown time";
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    char text[32];
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
