/*
 * Maps asset names to weak pointers, so the manager never keeps an asset alive. One manager is the
 * global instance, set by SetInstance and cleared when that manager is destroyed. Entries whose
 * asset has died are erased only by ReleaseAll.
 */
#include "framework/core/TAssetManager.h"

#include <vector>

namespace {

TAssetManager* gInstance = nullptr;

}  // namespace

TAssetManager::~TAssetManager() {
    // Only the registered manager clears the global; destroying another leaves it.
    if (gInstance == this) gInstance = nullptr;
}

TAssetManager* TAssetManager::GetInstance() { return gInstance; }

void TAssetManager::SetInstance(TAssetManager* manager) { gInstance = manager; }

// Replaces any earlier entry of that name.
void TAssetManager::AddAsset(TString name, std::shared_ptr<TAsset> asset) { assets_[name] = asset; }

// operator[] adds an empty entry for an unknown name, which returns empty and is erased at the
// next ReleaseAll.
std::shared_ptr<TAsset> TAssetManager::FindAsset(TString name) { return assets_[name].lock(); }

void TAssetManager::RemoveAsset(TString name) { assets_.erase(name); }

size_t TAssetManager::GetResidentBytes(TAssetClassKey kind) const {
    size_t bytes = 0;
    for (const auto& entry : assets_) {
        const std::shared_ptr<TAsset> alive = entry.second.lock();
        // IsKindOf counts subclasses of the kind too.
        if (alive && alive->IsKindOf(kind)) bytes += alive->GetResidentBytes();
    }
    return bytes;
}

// Release and Restore may load, drop or remove assets, so the walks go over a copy of the names
// and look each one up again.
void TAssetManager::ReleaseAll() {
    std::vector<TString> names;
    for (const auto& entry : assets_) names.push_back(entry.first);
    for (const TString& name : names) {
        const auto found = assets_.find(name);
        if (found == assets_.end()) continue;
        if (std::shared_ptr<TAsset> alive = found->second.lock()) {
            alive->Release();
        } else {
            // Dead entries are dropped here, during the walk.
            assets_.erase(found);
        }
    }
}

void TAssetManager::RestoreAll() {
    // Strong references hold every living asset through the walk; assets added by Restore are not
    // restored in this pass.
    std::vector<std::shared_ptr<TAsset>> alive;
    for (const auto& entry : assets_)
        if (auto asset = entry.second.lock()) alive.push_back(asset);
    for (const auto& asset : alive) asset->Restore();
}
