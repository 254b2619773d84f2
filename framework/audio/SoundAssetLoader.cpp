/*
 * Registers one static loader that turns asset names into sounds held in memory, in group -1
 * unless the name's options choose another.
 */
#include "framework/audio/SoundAssetLoader.h"

#include "framework/audio/TSound.h"

namespace {

SoundAssetLoader gLoader;

}  // namespace

std::shared_ptr<TAsset> SoundAssetLoader::Load(const TString& name) { return TSound::Get(name, true, -1); }

void SoundAssetLoader::Install() { TAssetLoader::Register(kSoundRank, &gLoader); }

void SoundAssetLoader::Withdraw() { TAssetLoader::Register(kSoundRank, nullptr); }
