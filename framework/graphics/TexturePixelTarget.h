// A texture as pixels for the vector drawer to write into: locking hands over the texture's
// pixels, unlocking writes them back to its surface.
#pragma once

#include <memory>

#include "framework/graphics/PixelTarget.h"

class TTexture;

class TexturePixelTarget final : public PixelTarget {
public:
    explicit TexturePixelTarget(std::shared_ptr<TTexture> texture) : texture_(std::move(texture)) {}

    bool Lock(LockedPixels* out) override;
    void Unlock() override;

private:
    std::shared_ptr<TTexture> texture_;
    bool locked_ = false;
};
