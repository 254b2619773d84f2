// Why a store (the profiles, the saved scores) neither reads nor writes its file this session. A
// file that is there but could not be taken is never written over: the player is told that their
// progress will not be kept this time, and why.
#pragma once

#include "framework/core/WholeFileRead.h"

struct StoreRefusal {
    enum class Cause {
        kNone,
        kNoKey,       // no encryption key to read or write it with
        kOtherKey,    // nothing in it deciphers with this installation's key
        kNotRegular,  // a directory, a FIFO or a device in its place
        kTooLarge,    // larger than the program ever writes it
        kUnreadable,  // the system refused it (error says why)
    };

    Cause cause = Cause::kNone;
    int error = 0;

    bool IsSet() const { return cause != Cause::kNone; }

    static StoreRefusal Of(const WholeFile& file) {
        StoreRefusal refusal;
        switch (file.outcome) {
            case WholeFile::Outcome::kNotRegular: refusal.cause = Cause::kNotRegular; break;
            case WholeFile::Outcome::kTooLarge: refusal.cause = Cause::kTooLarge; break;
            case WholeFile::Outcome::kUnreadable:
                refusal.cause = Cause::kUnreadable;
                refusal.error = file.error;
                break;
            default: break;
        }
        return refusal;
    }
};
