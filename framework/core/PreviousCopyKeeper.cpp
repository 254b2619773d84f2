#include "framework/core/PreviousCopyKeeper.h"

#include <sys/stat.h>

#include <ctime>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/SafeFileSave.h"

void PreviousCopyKeeper::ReplacePrevious(std::string bytes) {
    replacement_ = std::move(bytes);
    // If the copy is written but the file's own save then fails, good_ stays empty, so a later
    // save cannot copy the file that still holds the departed player.
    good_.reset();
}

bool PreviousCopyKeeper::Save(const void* data, std::size_t size) {
    // The copy goes first, so each name holds a whole file at every step; its failure never stops
    // the file's save.
    if (!givenUp_) KeepPrevious();
    if (!SaveFileSafely(fileName_, data, size, mode_)) return false;
    // Set only once the new file took the name; after a failure good_ keeps the bytes still on
    // disk.
    good_ = std::string(static_cast<const char*>(data), size);
    return true;
}

template <typename... Args>
void PreviousCopyKeeper::TellOnce(const char* format, Args... args) {
    // One flag for every trouble, so only the first of the session is logged; the lines about a
    // player who left use DebugLog directly and always appear.
    if (told_) return;
    told_ = true;
    // store_ and the copy's name fill the first two %s of each format, and args the rest.
    DebugLog(format, store_, PreviousName().CStr(), args...);
}

void PreviousCopyKeeper::KeepPrevious() {
    // Bytes without a departed player win over the file's own.
    const std::optional<std::string>& bytes = replacement_ ? replacement_ : good_;
    // Nothing known good, for example a file that was damaged when read: the copy stays as it is.
    if (!bytes) return;
    const FileSave save = SaveFile(PreviousName(), bytes->data(), bytes->size(), mode_);
    // kNotFlushed also counts as replaced, so the replacement is used up.
    if (save.Replaced()) {
        replacement_.reset();
        if (save.outcome == FileSave::Outcome::kNotFlushed)
            TellOnce("%s%s was saved, but its folder could not be flushed to the disk (%s)", save.Why().c_str());
        return;
    }
    // Nothing of a folder is read as the copy, and nothing can be written over it.
    struct stat info {};
    // lstat does not follow a link, so only a folder standing at the name itself gives the copy
    // up.
    if (lstat(ResolvePath(PreviousName(), false).CStr(), &info) == 0 && S_ISDIR(info.st_mode)) {
        givenUp_ = true;
        replacement_.reset();
        TellOnce("%s%s is a directory (%s): no previous copy is kept this session", save.Why().c_str());
        return;
    }
    // With only good bytes to write, the old copy is still a whole, good older file.
    if (!replacement_) {
        TellOnce("%sCould not save %s (%s); it stays as it was", save.Why().c_str());
        return;
    }
    // The copy still holds the player who left: it goes, or is never read again.
    if (RemoveSavedFile(PreviousName())) {
        replacement_.reset();
        DebugLog("%s%s could not be written without the player who left (%s), so it was removed", store_,
                 PreviousName().CStr(), save.Why().c_str());
        return;
    }
    givenUp_ = true;
    DebugLog("%s%s could not be written without the player who left (%s), nor removed: nothing is taken from it, "
             "and no previous copy is kept this session",
             store_, PreviousName().CStr(), save.Why().c_str());
}

TString PreviousCopyKeeper::PreviousName() const { return fileName_ + ".previous"; }

WholeFile PreviousCopyKeeper::ReadPrevious(std::uint64_t maxBytes) const {
    // Given up: an empty result, and no log line.
    if (givenUp_) return WholeFile{};
    WholeFile file = ReadWholeFile(PreviousName(), maxBytes);
    if (file.Refused())
        DebugLog("%s%s %s, so nothing is taken from it", store_, PreviousName().CStr(), file.Why().c_str());
    return file;
}

std::string PreviousCopyKeeper::PreviousTime() const {
    struct stat info {};
    // stat follows a link, unlike the lstat in KeepPrevious.
    if (stat(ResolvePath(PreviousName(), false).CStr(), &info) != 0) return "an unknown time";
    std::tm local{};
    localtime_r(&info.st_mtime, &local);
    char text[32];
    // The text is 16 characters, well within the buffer.
    std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local);
    return text;
}
