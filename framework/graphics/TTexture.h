// An image on a device surface: a named, shared asset that draws itself as a textured quad.
// Textures are loaded from PNG or JPEG files (optionally with an alpha mask) or made blank, and
// are found again by key while alive.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/core/TAsset.h"
#include "framework/core/TString.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TRect.h"
#include "framework/graphics/TTextureData.h"

class TTexture : public TAsset {
public:
    // Flags of Get.
    enum GetFlags : uint32_t { kMipmap = 1, kForceAlpha = 2, kForceNoAlpha = 4 };

    static TAssetClassKey TypeKey() {
        static const char key = 0;
        return &key;
    }

    // Every factory returns the live texture of the same request when there is one, and empty
    // when the image cannot be loaded or the surface cannot be made.
    // Without kForceAlpha or kForceNoAlpha the image decides whether the texture has alpha.
    static std::shared_ptr<TTexture> Get(const TString& name, uint32_t flags);
    // Alpha from the mask's red channel; flags bit 0: mipmaps.
    static std::shared_ptr<TTexture> GetMasked(const TString& name, const TString& mask, uint32_t flags);
    // A surface the processor reads, never drawn as a texture (cursor images), of any size.
    static std::shared_ptr<TTexture> GetSlow(const TString& name);
    // A blank surface that can be drawn into.
    static std::shared_ptr<TTexture> Create(int width, int height, bool alpha);

    // Asset keys: the same request makes the same key.
    static TString MakeKey(const TString& name, uint32_t flags, bool slow);
    static TString MakeMaskedKey(const TString& name, const TString& mask, uint32_t flags);

    // Made by the factories; the data comes from the display layer (none without one).
    TTexture();
    ~TTexture() override;

    const char* GetClassName() const override { return "TTexture"; }
    bool IsKindOf(TAssetClassKey classKey) const override {
        return classKey == TypeKey() || TAsset::IsKindOf(classKey);
    }
    void Release() override;
    void Restore() override;
    // Its device surface as the device made it (a third more for mipmaps); 0 without one.
    size_t GetResidentBytes() const override;

    // Only in 2-D mode, and never from a plain surface.
    virtual void Draw(const TDrawSpec& spec);
    // Draws with TDrawSpec((x, y), alpha, scale, flags) turned by rotation radians.
    virtual void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags);
    // Copies the source rectangle (clamped to the image; the whole image when null) to (x, y) of
    // the target, or of the screen's back buffer without one. Nothing while the renderer draws.
    virtual void Blt(int x, int y, const TRect* source, std::shared_ptr<TTexture> target);
    virtual int GetWidth() const;
    virtual int GetHeight() const;

    // Pixels as words 0xAARRGGBB (bytes blue, green, red, alpha), pitch in pixels.
    bool Lock(uint32_t** pixels, int* pitch);
    void Unlock();
    bool IsSlow() const { return data_ && data_->Has(TTextureData::kPlain); }
    bool HasAlpha() const { return data_ && data_->Has(TTextureData::kAlpha); }
    // The image with its padding on both sides, each rounded up to an even number.
    TPoint GetSurfaceSize() const;
    TTextureData* GetData() const { return data_.get(); }
    // The device surface to bind or draw into; 0 while there is none.
    GpuSurface GetSurface() const { return data_ ? data_->GetSurface() : 0; }

private:
    // Registers a new texture under key, loads it, and withdraws it when the load fails.
    static std::shared_ptr<TTexture> MakeLoaded(const TString& key, const TString& name, const char* mask,
                                                uint32_t options);

    std::unique_ptr<TTextureData> data_;
    // A blank texture's registration, withdrawn by the destructor.
    TString blankKey_;
};
