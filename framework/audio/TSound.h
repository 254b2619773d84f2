#pragma once

#include "framework/audio/TSoundData.h"
#include "framework/audio/TSoundInstance.h"
#include "framework/core/TAsset.h"
#include "framework/core/TAssetManager.h"
#include "framework/core/TString.h"

#include <memory>

// A named Ogg Vorbis sound, loaded once and shared through the asset manager under a key made of
// its name, whether it is held in memory, and its sound group.
class TSound : public TAsset {
public:
    // "name?group=N" chooses the group; ".ogg" is added to a name without it. Effects are asked
    // for in memory, music is streamed from its file. Empty when the name is empty or the file is
    // missing or not Ogg Vorbis.
    static std::shared_ptr<TSound> Get(TString name, bool inMemory, int group);
    // The asset key of a name (already cut at its options), mode and group.
    static TString MakeKey(const TString& name, bool inMemory, int group);

    TSound();
    ~TSound() override;

    static TAssetClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }
    const char* GetClassName() const override { return "TSound"; }
    bool IsKindOf(TAssetClassKey classKey) const override {
        return classKey == TypeKey() || TAsset::IsKindOf(classKey);
    }

    // Starts one play from the beginning; the instance may be dropped at once, the sound plays on.
    std::shared_ptr<TSoundInstance> Play(bool loop);
    // Stops every play; true when there was any.
    bool Stop();
    bool Pause(bool pause);
    bool StopInstance(const std::shared_ptr<TSoundInstance>& instance);

    const std::shared_ptr<TSoundData>& GetData() const { return data_; }
    std::size_t GetInstanceCount() const { return data_->Instances().size(); }

private:
    // Plays that have finished leave the table, so a sound played often keeps no pile of
    // instances and device buffers behind.
    void PruneFinishedInstances();

    std::shared_ptr<TSoundData> data_;
};
