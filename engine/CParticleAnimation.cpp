#include "engine/CParticleAnimation.h"

#include <utility>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TAnimatedTexture.h"

namespace Velox {

namespace {

// An animated texture shown by particles. Textures are shared by name, so every emitter of one
// animation draws from one texture, which goes when the last emitter holding it frees its slot.
class CAnimatedTextureParticles final : public CParticleAnimation {
public:
    explicit CAnimatedTextureParticles(std::shared_ptr<TAnimatedTexture> texture) : texture_(std::move(texture)) {}

    int GetFrameCount() const override { return texture_->GetFrameCount(); }
    void SetCurrentFrame(int frame) override { texture_->SetCurrentFrame(frame); }
    void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) override {
        texture_->DrawAt(x, y, alpha, scale, rotation, flags);
    }

private:
    std::shared_ptr<TAnimatedTexture> texture_;
};

}  // namespace

std::shared_ptr<CParticleAnimation> LoadAnimatedTexture(const TString& name) {
    std::shared_ptr<TAnimatedTexture> texture = TAnimatedTexture::Get(name, TString(), TString());
    if (!texture) {
        DebugLog("Particles: no animation '%s'; the emitter draws nothing", name.CStr());
        return nullptr;
    }
    return std::make_shared<CAnimatedTextureParticles>(std::move(texture));
}

}  // namespace Velox
