#include "framework/graphics/TextureAssetLoader.h"

#include <string>

#include "framework/graphics/TTexture.h"

namespace {

TextureAssetLoader gLoader;

// Pictures are named without an extension or with their file's: a name that ends in another
// extension (a sound, a mesh) belongs to another loader, and trying it as a picture would only
// log a false complaint before that loader gets it.
bool MayNameAPicture(const TString& name) {
    std::string file = name.CStr();
    file = file.substr(0, file.find('?'));
    const size_t slash = file.rfind('/');
    const std::string last = slash == std::string::npos ? file : file.substr(slash + 1);
    const size_t dot = last.rfind('.');
    if (dot == std::string::npos) return true;
    const std::string extension = last.substr(dot);
    return extension == ".png" || extension == ".jpg";
}

}  // namespace

std::shared_ptr<TAsset> TextureAssetLoader::Load(const TString& name) {
    if (!MayNameAPicture(name)) return nullptr;
    return TTexture::Get(name, 0);
}

void TextureAssetLoader::Install() { TAssetLoader::Register(kTextureRank, &gLoader); }

void TextureAssetLoader::Withdraw() { TAssetLoader::Register(kTextureRank, nullptr); }
