#pragma once

#include <map>
#include <memory>

#include "framework/core/TAsset.h"
#include "framework/core/TString.h"

// The registry of live assets by name. It holds weak references only: an asset dies when its last
// user lets go, and a later request for the name loads it again. It also lets the display layer
// release and restore every live asset's device data around display changes.
class TAssetManager {
public:
    TAssetManager() = default;
    virtual ~TAssetManager();
    TAssetManager(const TAssetManager&) = delete;
    TAssetManager& operator=(const TAssetManager&) = delete;

    // The platform's manager; null while there is none. The platform object registers its manager
    // with SetInstance for its lifetime.
    static TAssetManager* GetInstance();
    static void SetInstance(TAssetManager* manager);

    void AddAsset(TString name, std::shared_ptr<TAsset> asset);
    // The live asset of that name, or empty. A lookup of an absent name leaves an empty entry.
    std::shared_ptr<TAsset> FindAsset(TString name);
    void RemoveAsset(TString name);
    int GetAssetCount() const { return static_cast<int>(assets_.size()); }
    // The resident bytes of the live assets of a class (and its subclasses).
    size_t GetResidentBytes(TAssetClassKey kind) const;

    // In name order: Release() on every live asset; entries whose asset has died are erased.
    void ReleaseAll();
    // Restore() on every live asset.
    void RestoreAll();

private:
    std::map<TString, std::weak_ptr<TAsset>> assets_;
};
