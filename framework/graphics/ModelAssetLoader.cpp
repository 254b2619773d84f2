/*
 * Registers one static loader under kModelRank whose Load hands each name to TModel::Get; Withdraw
 * registers null under that same rank.
 */
#include "framework/graphics/ModelAssetLoader.h"

#include "framework/graphics/TModel.h"

namespace {

ModelAssetLoader gLoader;

}  // namespace

std::shared_ptr<TAsset> ModelAssetLoader::Load(const TString& name) { return TModel::Get(name); }

void ModelAssetLoader::Install() { TAssetLoader::Register(kModelRank, &gLoader); }

void ModelAssetLoader::Withdraw() { TAssetLoader::Register(kModelRank, nullptr); }
