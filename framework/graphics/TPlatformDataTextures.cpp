// The display layer's side of textures: making their data, keeping track of it, render-target
// passes into a texture, and the built-in cursor image.
#include <algorithm>

#include "framework/core/FileFunctions.h"
#include "framework/graphics/SystemCursorImage.h"
#include "framework/graphics/TDxTextureData.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TTexture.h"

namespace {

constexpr const char* kSystemCursorName = "__systemcursor__.png";

}  // namespace

std::unique_ptr<TTextureData> TPlatformData::CreateTextureData() { return std::make_unique<TDxTextureData>(*this); }

void TPlatformData::AddTextureData(TDxTextureData* data) { textureData_.push_back(data); }

void TPlatformData::RemoveTextureData(TDxTextureData* data) {
    const auto found = std::find(textureData_.begin(), textureData_.end(), data);
    if (found == textureData_.end()) return;
    // Order does not matter: swap with the last entry.
    *found = textureData_.back();
    textureData_.pop_back();
}

bool TPlatformData::BeginRenderTarget(std::shared_ptr<TTexture> target, int flags) {
    const GpuSurface surface = target ? target->GetSurface() : 0;
    if (!surface || !BeginRenderTarget(surface, flags)) return false;
    renderTargetTexture_ = std::move(target);
    return true;
}

std::shared_ptr<TTexture> TPlatformData::LoadBuiltInCursor() {
    RegisterMemoryFile(kSystemCursorName, kSystemCursorPng, kSystemCursorPngSize);
    return TTexture::GetSlow(kSystemCursorName);
}
