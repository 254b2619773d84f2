#include "framework/graphics/TextureAssetLoader.h"

#include "framework/graphics/TTexture.h"

namespace {

TextureAssetLoader gLoader;

}  // namespace

std::shared_ptr<TAsset> TextureAssetLoader::Load(const TString& name) { return TTexture::Get(name, 0); }

void TextureAssetLoader::Install() { TAssetLoader::Register(kTextureRank, &gLoader); }

void TextureAssetLoader::Withdraw() { TAssetLoader::Register(kTextureRank, nullptr); }
