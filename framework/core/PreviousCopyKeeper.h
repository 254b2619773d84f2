// The last good copy of a store's file, kept beside it ("<name>.previous"), so that a damaged file
// costs at most what changed since the save before it.
//
// Only a good file becomes the previous copy: one read whole, or one this run wrote. A damaged file
// never replaces a good previous copy, and nothing the store repairs writes over it. When a player
// leaves, the store hands the bytes the previous copy must hold from then on, so that they can
// never come back from it.
//
// A save writes the previous copy first, then the file, each through SaveFile: at every step of it
// both names hold whole files. The copy is written out rather than linked, so that the two never
// share the disk's blocks: damage to one is never damage to the other.
//
// The copy never stops the file's own save. A copy that cannot be written stays as it was (said
// once a session). One that must lose a player and cannot be written is removed; where even that
// fails, it is given up: never read again this session, and never written.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "framework/core/TString.h"
#include "framework/core/WholeFileRead.h"

class PreviousCopyKeeper {
public:
    // `store` begins the log lines ("HiScores: "), when the store's lines have a prefix.
    PreviousCopyKeeper(TString fileName, mode_t mode, const char* store = "")
        : fileName_(std::move(fileName)), mode_(mode), store_(store) {}

    // The file as found was read whole, these its bytes: the next save keeps it as the previous copy.
    void FileReadWhole(std::string bytes) { good_ = std::move(bytes); }
    // A player left. From the next save on, the previous copy holds these bytes (its own, less the
    // player); the file on disk still holds them, so it never becomes the copy.
    void ReplacePrevious(std::string bytes);

    // Saves the file, first keeping the previous copy as above. False when the file was not saved
    // (one line in the log names it and why); the previous copy is then whole, old or new, or gone.
    bool Save(const void* data, std::size_t size);

    const TString& FileName() const { return fileName_; }
    TString PreviousName() const;
    // The previous copy as found. One line in the log when it is there but cannot be taken (not a
    // regular file, too large, unreadable); nothing when it was given up.
    WholeFile ReadPrevious(std::uint64_t maxBytes) const;
    // When the previous copy was saved, as local time for a log line ("2026-12-14 05:41").
    std::string PreviousTime() const;

private:
    void KeepPrevious();
    // One line about the copy's trouble, the first time in the session only.
    template <typename... Args>
    void TellOnce(const char* format, Args... args);

    TString fileName_;
    mode_t mode_;
    const char* store_;
    // The bytes of the file on disk, while it is good.
    std::optional<std::string> good_;
    std::optional<std::string> replacement_;
    bool givenUp_ = false;
    bool told_ = false;
};
