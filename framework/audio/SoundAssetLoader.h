#pragma once

#include "framework/core/TAssetLoader.h"

// Lets asset maps load sounds by name (held in memory, in the group the name's options choose).
// Registered for as long as the process's sound manager lives.
class SoundAssetLoader : public TAssetLoader {
public:
    std::shared_ptr<TAsset> Load(const TString& name) override;

    static void Install();
    static void Withdraw();
};
