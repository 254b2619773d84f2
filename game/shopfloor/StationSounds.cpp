/*
 * Routes station sound calls to an installed CStationSoundOutput, or to CSoundTable while none is
 * installed.
 */
#include "game/shopfloor/StationSounds.h"

#include "engine/CSoundTable.h"

namespace {

CStationSoundOutput*& Output() {
    // Held and never deleted here: the installer keeps the output alive until it sets null again.
    static CStationSoundOutput* output = nullptr;
    return output;
}

}  // namespace

void SetStationSoundOutput(CStationSoundOutput* output) { Output() = output; }

void PlayStationSound(const TString& name, int loop) {
    // Tested on every call, so an output installed or removed between calls takes effect at once.
    if (Output()) {
        Output()->Play(name, loop);
    } else {
        CSoundTable::PlaySound(name, loop);
    }
}

void PauseStationSound(const TString& name, bool pause) {
    if (Output()) {
        Output()->Pause(name, pause);
    } else {
        CSoundTable::PauseSound(name, pause);
    }
}

void StopStationSound(const TString& name) {
    if (Output()) {
        Output()->Stop(name);
    } else {
        CSoundTable::StopSound(name);
    }
}
