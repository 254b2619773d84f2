#include "engine/CSoundTable.h"

#include "framework/audio/TSound.h"
#include "framework/core/FileNames.h"

namespace {
CSoundTable* gInstance = nullptr;
}

CSoundTable::CSoundTable() { gInstance = this; }

CSoundTable::~CSoundTable() {
    if (gInstance == this) gInstance = nullptr;
}

CSoundTable* CSoundTable::GetInstance() { return gInstance; }

void CSoundTable::LoadSounds() {
    LoadFolder("audio/sfx", true, kEffectsGroup);
    LoadFolder("audio/music", false, kMusicGroup);
}

void CSoundTable::LoadFolder(const char* folder, bool inMemory, int group) {
    TString name;
    while (FindNextFileName(folder, name, false)) {
        // A null entry would be played later; a file that is not a sound is simply not offered.
        if (auto sound = TSound::Get(name, inMemory, group)) sounds_[name] = sound;
    }
}

std::shared_ptr<TSound> CSoundTable::Find(TString name) const {
    // The asset index names files in lower case; callers write names as they like.
    name.ToLower();
    const auto found = sounds_.find(name);
    return found == sounds_.end() ? nullptr : found->second;
}

void CSoundTable::PlaySound(TString name, int loop) {
    if (!gInstance || name.IsEmpty()) return;
    if (auto sound = gInstance->Find(name)) sound->Play(loop != 0);
}

void CSoundTable::PauseSound(TString name, bool pause) {
    if (!gInstance || name.IsEmpty()) return;
    if (auto sound = gInstance->Find(name)) sound->Pause(pause);
}

void CSoundTable::StopSound(TString name) {
    if (!gInstance) return;
    if (auto sound = gInstance->Find(name)) sound->Stop();
}

void CSoundTable::PauseAll(bool pause) {
    if (!gInstance) return;
    for (const auto& [name, sound] : gInstance->sounds_) sound->Pause(pause);
}
