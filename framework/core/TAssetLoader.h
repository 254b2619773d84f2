#pragma once

#include <memory>

#include "framework/core/TAsset.h"
#include "framework/core/TString.h"

// Makes an asset of one kind from its name (textures, meshes, sounds). The subsystems that own
// those kinds register their loaders; TAssetMap tries them in rank order.
class TAssetLoader {
public:
    // The order in which an asset map tries the loaders for a name given without an asset.
    enum Rank { kTextureRank = 0, kModelRank = 1, kSoundRank = 2 };

    virtual ~TAssetLoader() = default;
    // The asset, or empty when this loader cannot make one of that name.
    virtual std::shared_ptr<TAsset> Load(const TString& name) = 0;

    // Registers a loader (not owned; it must outlive its registration) at a rank, replacing any
    // loader of that rank; null withdraws the rank.
    static void Register(Rank rank, TAssetLoader* loader);
};
