/*
 * Hands out textures shared through the asset manager. A key is built from the file name and the
 * flags that change the result. Get, GetMasked and GetSlow return a live texture under that key if
 * there is one. Otherwise MakeLoaded creates one, registers it, loads it, and removes the entry
 * again if the load fails. Create makes blank render-target textures under a key built from their
 * own address, and the destructor removes that key. Size, lock and lifetime calls forward to the
 * platform texture data, giving zero or false when there is none.
 */
#include "framework/graphics/TTexture.h"

#include <cstdint>

#include "framework/core/TAssetManager.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"

namespace {

TString WithForwardSlashes(const TString& name) {
    TString key = name;
    // Backslashes become forward slashes, so "ui\\btn.png" and "ui/btn.png" share one key.
    key.Replace("\\", "/", TString::kReplaceAll);
    return key;
}

std::shared_ptr<TTexture> FindLive(const TString& key) {
    TAssetManager* assets = TAssetManager::GetInstance();
    return assets ? AssetCast<TTexture>(assets->FindAsset(key).get()) : nullptr;
}

}  // namespace

TTexture::TTexture() {
    // Without platform data, data_ stays empty, and every factory below then returns null.
    if (TPlatformData* display = TPlatformData::GetInstance()) data_ = display->CreateTextureData();
}

TTexture::~TTexture() {
    if (blankKey_.IsEmpty()) return;
    if (TAssetManager* assets = TAssetManager::GetInstance()) assets->RemoveAsset(blankKey_);
}

TString TTexture::MakeKey(const TString& name, uint32_t flags, bool slow) {
    TString key = WithForwardSlashes(name);
    // Alpha forced off has a key of its own: sharing the image's key would hand back a texture
    // with alpha.
    if (flags & kForceAlpha) key += ":a";
    else if (flags & kForceNoAlpha) key += ":n";
    if (flags & kMipmap) key += ":m";
    // Kept apart from Get's key, since GetSlow loads with other options.
    if (slow) key += ":s";
    return key + ":tex";
}

TString TTexture::MakeMaskedKey(const TString& name, const TString& mask, uint32_t flags) {
    // Alpha flags are left out of the key because GetMasked always loads with alpha.
    TString key = WithForwardSlashes(name) + ":" + WithForwardSlashes(mask);
    if (flags & kMipmap) key += ":m";
    return key + ":tex";
}

std::shared_ptr<TTexture> TTexture::MakeLoaded(const TString& key, const TString& name, const char* mask,
                                               uint32_t options) {
    auto texture = std::make_shared<TTexture>();
    if (!texture->data_) return nullptr;
    TAssetManager* assets = TAssetManager::GetInstance();
    // Added before loading and removed again if the load fails, so a failed load leaves no entry
    // under the key.
    if (assets) assets->AddAsset(key, texture);
    texture->data_->SetOptions(options);
    if (texture->data_->Load(name, mask)) return texture;
    if (assets) assets->RemoveAsset(key);
    return nullptr;
}

std::shared_ptr<TTexture> TTexture::Get(const TString& name, uint32_t flags) {
    const TString key = MakeKey(name, flags, false);
    if (auto live = FindLive(key)) return live;
    uint32_t options = (flags & kMipmap) ? uint32_t(TTextureData::kMipmap) : 0u;
    if (flags & kForceAlpha) options |= TTextureData::kAlpha;
    else if (!(flags & kForceNoAlpha)) options |= TTextureData::kAlphaFromImage;
    return MakeLoaded(key, name, nullptr, options);
}

std::shared_ptr<TTexture> TTexture::GetMasked(const TString& name, const TString& mask, uint32_t flags) {
    const TString key = MakeMaskedKey(name, mask, flags);
    if (auto live = FindLive(key)) return live;
    const uint32_t options = TTextureData::kAlpha | ((flags & kMipmap) ? uint32_t(TTextureData::kMipmap) : 0u);
    return MakeLoaded(key, name, mask.CStr(), options);
}

std::shared_ptr<TTexture> TTexture::GetSlow(const TString& name) {
    const TString key = MakeKey(name, 0, true);
    if (auto live = FindLive(key)) return live;
    return MakeLoaded(key, name, nullptr,
                      TTextureData::kPlain | TTextureData::kSystemMemory | TTextureData::kAlphaFromImage);
}

std::shared_ptr<TTexture> TTexture::Create(int width, int height, bool alpha) {
    auto texture = std::make_shared<TTexture>();
    if (!texture->data_) return nullptr;
    // The whole address: a shorter form could make two live textures share a key.
    texture->blankKey_ = TString::Format("%llx:tex:r", static_cast<unsigned long long>(
                                                           reinterpret_cast<uintptr_t>(texture.get())));
    if (TAssetManager* assets = TAssetManager::GetInstance()) assets->AddAsset(texture->blankKey_, texture);
    // A render target, with alpha only when asked for. A failed CreateSurface returns null.
    texture->data_->SetOptions(TTextureData::kRenderTarget | (alpha ? uint32_t(TTextureData::kAlpha) : 0u));
    if (!texture->data_->CreateSurface(width, height)) return nullptr;
    return texture;
}

void TTexture::Release() {
    if (data_) data_->Release();
}

void TTexture::Restore() {
    if (data_) data_->Restore();
}

int TTexture::GetWidth() const { return data_ ? data_->GetWidth() : 0; }

int TTexture::GetHeight() const { return data_ ? data_->GetHeight() : 0; }

size_t TTexture::GetResidentBytes() const {
    const GpuSurface surface = GetSurface();
    TRenderer* renderer = TRenderer::GetExisting();
    GpuSurfaceDesc desc;
    if (surface == 0 || !renderer || !renderer->GetDisplay().GetDevice().DescribeSurface(surface, &desc)) return 0;
    // Bytes per pixel come from the device's description of the surface. A mipmap chain adds about
    // a third. For example, 256 x 256 at 32 bits is 262144 bytes, or 349525 with mipmaps.
    const size_t bytes = size_t(desc.width) * size_t(desc.height) * size_t(desc.bitsPerPixel / 8);
    return desc.mipmaps ? bytes + bytes / 3 : bytes;
}

TPoint TTexture::GetSurfaceSize() const {
    if (!data_) return {};
    // Rounds up to even. Sums are taken in 64 bits so that large sizes with padding cannot
    // overflow before rounding. For example, width 99 with a pad of 1 on each side gives 101, then
    // 102.
    auto even = [](int64_t v) { return int32_t((v + 1) & ~int64_t(1)); };
    return {even(int64_t(data_->GetWidth()) + 2 * int64_t(data_->GetPadX())),
            even(int64_t(data_->GetHeight()) + 2 * int64_t(data_->GetPadY()))};
}

// False when there is no platform data.
bool TTexture::Lock(uint32_t** pixels, int* pitch) { return data_ && data_->Lock(pixels, pitch); }

void TTexture::Unlock() {
    if (data_) data_->Unlock();
}
