// Texture data on a surface of the display layer's device. The display layer keeps a list of its
// texture data: when it goes away before them, it frees their surfaces and detaches them, so that
// a texture held past the display (the cursor, a game object) never calls a destroyed device.
#pragma once

#include <vector>

#include "framework/graphics/TTextureData.h"

class GpuDevice;
class TPlatformData;

class TDxTextureData final : public TTextureData {
public:
    explicit TDxTextureData(TPlatformData& display);
    ~TDxTextureData() override;
    TDxTextureData(const TDxTextureData&) = delete;
    TDxTextureData& operator=(const TDxTextureData&) = delete;

    void Release() override;
    void Restore() override;
    bool WritePixels(const uint32_t* pixels, int stridePixels) override;
    bool CreateSurface(int width, int height) override;
    void Blt(int x, int y, const TRect* source, TTextureData* target) override;
    void Clear() override;
    bool Lock(uint32_t** pixels, int* pitch) override;
    void Unlock() override;
    bool ReadPixels(uint32_t* out) override;
    GpuSurface GetSurface() const override { return surface_; }
    bool RequiresSquareSurfaces() const override;

    // The display layer is going away: the surface is freed and no device call follows.
    void Detach();
    int GetDevicePadX() const { return devicePadX_; }
    int GetDevicePadY() const { return devicePadY_; }

private:
    // Plain surfaces and render targets, with their fall-backs from one surface kind to the next.
    GpuResult CreateDirect(int width, int height, int depth);
    // Everything else: a texture that keeps its mipmap levels filled on every write.
    GpuResult CreateMipmapped(int width, int height, int depth);
    // Runs the out-of-video-memory handler or asks for a restore, as the result calls for.
    bool Check(GpuResult result);
    // Pixels as the surface keeps them: opaque unless the texture has alpha.
    bool WriteConverted(const uint32_t* pixels, int stridePixels, int width, int height);
    GpuDevice* Device() const;

    TPlatformData* display_;
    GpuSurface surface_ = 0;
    int devicePadX_ = 0;
    int devicePadY_ = 0;
    bool mipmapped_ = false;
    std::vector<uint32_t> lockBuffer_;
    bool locked_ = false;
    bool lockConverted_ = false;
    GpuSurface lockedSurface_ = 0;
};
