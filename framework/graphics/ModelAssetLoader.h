#pragma once

#include "framework/core/TAssetLoader.h"

// Lets asset maps load meshes by name. Registered for as long as the display layer lives.
class ModelAssetLoader : public TAssetLoader {
public:
    std::shared_ptr<TAsset> Load(const TString& name) override;

    static void Install();
    static void Withdraw();
};
