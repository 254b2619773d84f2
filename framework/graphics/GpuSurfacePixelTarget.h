// A device surface as pixels to draw into: locking reads its pixels back, unlocking writes them.
// Stands in for a texture's own lock until textures offer one.
#pragma once

#include <vector>

#include "framework/graphics/PixelTarget.h"
#include "platform/gpu/GpuTypes.h"

class GpuDevice;

class GpuSurfacePixelTarget final : public PixelTarget {
public:
    // The device must outlive the target.
    GpuSurfacePixelTarget(GpuDevice& device, GpuSurface surface) : device_(device), surface_(surface) {}

    bool Lock(LockedPixels* out) override;
    void Unlock() override;

private:
    GpuDevice& device_;
    GpuSurface surface_;
    int width_ = 0;
    std::vector<uint32_t> pixels_;
    bool locked_ = false;
};
