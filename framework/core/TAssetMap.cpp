/*
 * Keeps named assets alive, stored under names with every backslash turned into a slash. Loaders
 * registered by rank sit in one process-wide table, and Load tries them when no asset is given.
 * Find only looks; the sound lookup inserts an empty entry for a missing name and may load it
 * first.
 */
#include "framework/core/TAssetMap.h"

#include "framework/core/DebugLog.h"
#include "framework/core/TAssetLoader.h"

namespace {

// Built on first call, so Register works whatever the order of static initialisation.
std::map<int, TAssetLoader*>& Loaders() {
    static std::map<int, TAssetLoader*> loaders;
    return loaders;
}

TString Normalised(TString name) {
    name.Replace("\\", "/", TString::kReplaceAll);
    return name;
}

}  // namespace

void TAssetLoader::Register(Rank rank, TAssetLoader* loader) {
    if (loader) {
        // Registering a rank again replaces its loader; a null loader takes the rank out.
        Loaders()[rank] = loader;
    } else {
        Loaders().erase(rank);
    }
}

void TAssetMap::Load(TString name, std::shared_ptr<TAsset> asset) {
    name = Normalised(name);
    if (!asset) {
        // The map runs in ascending rank; the first loader to return an asset wins, and a failed
        // load leaves any entry already under the name unchanged.
        for (const auto& [rank, loader] : Loaders()) {
            if ((asset = loader->Load(name))) break;
        }
    }
    if (asset) assets_[name] = asset;
}

void TAssetMap::LoadAssets(const char* names[]) {
    for (const char** name = names; name && *name; ++name) Load(*name);
}

std::shared_ptr<TAsset> TAssetMap::Find(TString name) const {
    const auto found = assets_.find(Normalised(name));
    return found == assets_.end() ? nullptr : found->second;
}

std::shared_ptr<TAsset> TAssetMap::FindForSound(TString name) {
    name = Normalised(name);
    // operator[] inserts an empty entry for an absent name, which is why GetCount also counts
    // names that were only asked for.
    std::shared_ptr<TAsset> asset = assets_[name];
    if (!asset && autoLoad_) {
        Load(name);
        asset = assets_[name];
    }
    if (!asset) DebugLog("Sound asset not found: %s", name.CStr());
    return asset;
}
