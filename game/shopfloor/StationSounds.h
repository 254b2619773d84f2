// The sounds stations start, pause and stop by their sound-table names. They go to the game's
// sound table unless a test installs its own output to write them down.
#pragma once

#include "framework/core/TString.h"

class CStationSoundOutput {
public:
    virtual ~CStationSoundOutput() = default;
    // loop: 0 once, 1 looped.
    virtual void Play(const TString& name, int loop) = 0;
    virtual void Pause(const TString& name, bool pause) = 0;
    virtual void Stop(const TString& name) = 0;
};

// Null puts the sound table back.
void SetStationSoundOutput(CStationSoundOutput* output);

void PlayStationSound(const TString& name, int loop);
void PauseStationSound(const TString& name, bool pause);
void StopStationSound(const TString& name);
