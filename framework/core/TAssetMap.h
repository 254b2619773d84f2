#pragma once

#include <map>
#include <memory>

#include "framework/core/TAsset.h"
#include "framework/core/TString.h"

// A set of named assets kept alive, used by game objects to preload and hold what they need.
// Names are kept with "/" for every "\".
class TAssetMap {
public:
    TAssetMap() = default;
    virtual ~TAssetMap() = default;
    TAssetMap(const TAssetMap&) = delete;
    TAssetMap& operator=(const TAssetMap&) = delete;

    // Stores the given asset under the name; without one, the registered loaders are tried in rank
    // order (texture, model, sound) and the first asset made is stored. Nothing when none makes one.
    void Load(TString name, std::shared_ptr<TAsset> asset = nullptr);
    // Load of each name of a null-terminated array.
    void LoadAssets(const char* names[]);

    // The sound held under the name (loaded first when absent and auto-load is on). A name that
    // holds another kind of asset gives empty; a name that holds nothing logs
    // "Sound asset not found: %s". A lookup of an absent name leaves an empty entry.
    template <class SoundType>
    std::shared_ptr<SoundType> GetSound(TString name) {
        return AssetCast<SoundType>(FindForSound(name).get());
    }

    // The asset held under the name, or empty.
    std::shared_ptr<TAsset> Find(TString name) const;

    void SetAutoLoad(bool autoLoad) { autoLoad_ = autoLoad; }
    int GetCount() const { return static_cast<int>(assets_.size()); }

private:
    std::shared_ptr<TAsset> FindForSound(TString name);

    std::map<TString, std::shared_ptr<TAsset>> assets_;
    bool autoLoad_ = false;
};
