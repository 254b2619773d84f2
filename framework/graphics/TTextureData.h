// The device surface behind a texture, and what it was made from (image files or a blank size), so
// that it can be made again after the display is rebuilt. The display layer makes them.
#pragma once

#include <cstdint>

#include "framework/core/TString.h"
#include "framework/graphics/TRect.h"
#include "platform/gpu/GpuTypes.h"

class TTextureData {
public:
    enum Option : uint32_t {
        kRenderTarget = 1,     // drawn into; the surface gets a depth buffer
        kAlpha = 2,            // the surface has an alpha channel and pixels keep their alpha
        kAlphaFromImage = 4,   // a decoded PNG decides kAlpha
        kMipmap = 8,           // all mipmap levels
        kPlain = 16,           // a surface the processor reads, never bound for drawing ("slow", "simple")
        kSystemMemory = 32,    // in system memory, and no limit on the image's size ("slow")
    };
    // Images loaded into video memory are at most this many pixels on a side.
    static constexpr int kMaxTextureSide = 1024;

    virtual ~TTextureData() = default;

    // Frees the surface before the display is rebuilt.
    virtual void Release() = 0;
    // Makes the surface again after a rebuild: reloads the files, or makes a blank one.
    virtual void Restore() = 0;
    // Words 0xAARRGGBB, rows stridePixels apart, into the whole surface.
    virtual bool WritePixels(const uint32_t* pixels, int stridePixels) = 0;
    // A surface of at least that size; the texture's width and height become the ones asked for.
    virtual bool CreateSurface(int width, int height) = 0;
    // Copies the source rectangle (the whole image when null) to (x, y) of the target's surface,
    // or of the screen's back buffer when there is no target.
    virtual void Blt(int x, int y, const TRect* source, TTextureData* target) = 0;
    virtual void Clear() = 0;
    // Pixels as words 0xAARRGGBB, pitch in pixels; Unlock writes them back.
    virtual bool Lock(uint32_t** pixels, int* pitch) = 0;
    virtual void Unlock() = 0;
    // The width x height image as words 0xAARRGGBB (alpha 0xFF unless kAlpha is set).
    virtual bool ReadPixels(uint32_t* out) = 0;
    // The surface to bind or draw into; 0 while there is none.
    virtual GpuSurface GetSurface() const = 0;
    // Textures (not plain surfaces) must be square on this device.
    virtual bool RequiresSquareSurfaces() const = 0;

    // Loads the image file (".png" tried before ".jpg" when the name has no extension) and, when
    // a mask file is named, takes the alpha from the mask's red channel. Options follow a "?" in
    // the name: "slow", "simple", "alpha", "mipmap".
    bool Load(const TString& name, const char* mask);

    const TString& GetFileName() const { return fileName_; }
    const TString& GetMaskName() const { return maskName_; }
    int GetWidth() const { return width_; }
    int GetHeight() const { return height_; }
    int GetSurfaceWidth() const { return surfaceWidth_; }
    int GetSurfaceHeight() const { return surfaceHeight_; }
    int GetPadX() const { return padX_; }
    int GetPadY() const { return padY_; }
    uint32_t GetOptions() const { return options_; }
    void SetOptions(uint32_t options) { options_ = options; }
    bool Has(Option option) const { return (options_ & option) != 0; }

protected:
    TString fileName_;
    TString maskName_;
    int width_ = 0;
    int height_ = 0;
    int surfaceWidth_ = 0;
    int surfaceHeight_ = 0;
    int padX_ = 0;
    int padY_ = 0;
    uint32_t options_ = 0;
};
