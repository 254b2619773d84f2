// The game's sounds by file name: every effect under "audio/sfx" and every music file under
// "audio/music" is loaded at start, so game code plays a sound by naming its file
// ("audio/sfx/customer_leaving_sfx.ogg") without holding it. Names are matched in any case.
#pragma once

#include <map>
#include <memory>

#include "framework/core/TString.h"

class TSound;

class CSoundTable {
public:
    static constexpr int kEffectsGroup = 1000;
    static constexpr int kMusicGroup = 1001;

    CSoundTable();
    ~CSoundTable();
    CSoundTable(const CSoundTable&) = delete;
    CSoundTable& operator=(const CSoundTable&) = delete;

    static CSoundTable* GetInstance();

    // Effects are held in memory, music is streamed; sub-folders are not searched. A file that
    // does not load as a sound is left out.
    void LoadSounds();

    // Each does nothing for an empty name or one the table does not hold. loop: 0 once, 1 looped.
    static void PlaySound(TString name, int loop);
    static void PauseSound(TString name, bool pause);
    static void StopSound(TString name);
    static void PauseAll(bool pause);

private:
    void LoadFolder(const char* folder, bool inMemory, int group);
    std::shared_ptr<TSound> Find(TString name) const;

    std::map<TString, std::shared_ptr<TSound>> sounds_;
};
