/*
 * Keeps one texture's surface on the display layer's device and moves pixels in and out of it. The
 * object registers with the display on construction and leaves its list on destruction or Detach;
 * once detached it makes no device call. CreateSurface chooses direct creation (plain surfaces and
 * render targets, with fall-backs) or mipmapped creation, padding the surface when the device
 * needs it square or makes it larger. Writes, reads and Lock/Unlock convert between the caller's
 * 32-bit words and the surface, forcing opacity when the texture has no alpha. Device results go
 * through Check, and Restore remakes the surface blank or from its image files.
 */
#include "framework/graphics/TDxTextureData.h"

#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/graphics/ImageDecoding.h"
#include "framework/graphics/TPlatformData.h"

namespace {

// ORed into the words of textures without alpha, so each of their pixels comes out with its top
// byte full.
constexpr uint32_t kOpaque = 0xFF000000;

// A failed reload asks for another restore only while the image can still be found: under its name
// as given, or with .png or .jpg added.
bool ImageFileExists(const TString& name) {
    return FileExists(name) || FileExists(name + TString(".png")) || FileExists(name + TString(".jpg"));
}

}  // namespace

// The display's list lets it free and detach this data if the display goes first; the destructor
// and Detach take it off again.
TDxTextureData::TDxTextureData(TPlatformData& display) : display_(&display) { display.AddTextureData(this); }

TDxTextureData::~TDxTextureData() {
    Release();
    // After Detach display_ is null, so the list is not touched a second time.
    if (display_) display_->RemoveTextureData(this);
}

// Null once detached. CreateDirect, CreateMipmapped and WriteConverted dereference it without a
// check and are only reached after their callers have checked it.
GpuDevice* TDxTextureData::Device() const { return display_ ? &display_->GetDevice() : nullptr; }

bool TDxTextureData::RequiresSquareSurfaces() const { return display_ && display_->RequiresSquareTextures(); }

void TDxTextureData::Detach() {
    if (!display_) return;
    // Release runs while display_ is still set, so the surface goes back to the device before the
    // link is cut; a second Detach does nothing.
    Release();
    display_->RemoveTextureData(this);
    display_ = nullptr;
}

void TDxTextureData::Release() {
    // Without a display the handle is only forgotten. Clearing locked_ here makes a pending Unlock
    // write nothing.
    if (surface_ && display_) display_->GetDevice().ReleaseSurface(surface_);
    surface_ = 0;
    mipmapped_ = false;
    locked_ = false;
    lockBuffer_.clear();
    lockBuffer_.shrink_to_fit();
}

bool TDxTextureData::Check(GpuResult result) {
    // Once detached every result counts as failure, even a success.
    if (!display_) return false;
    if (result == GpuResult::OutOfVideoMemory) display_->OutOfVideoMemory();
    if (result == GpuResult::SurfaceLost) display_->RequestRestoreThrottled();
    return Succeeded(result);
}

bool TDxTextureData::CreateSurface(int width, int height) {
    Release();
    // The size is recorded before any check, so Restore can retry at the same size after a failed
    // creation.
    width_ = width;
    height_ = height;
    devicePadX_ = devicePadY_ = 0;
    GpuDevice* device = Device();
    if (!device || !device->HasDisplay() || width <= 0 || height <= 0) return false;
    int w = width, h = height;
    // Plain surfaces are never squared. For 100x60, if SquareSizeFor gives 128, the surface is
    // 128x128 and the image sits 14 across and 34 down.
    if (!Has(kPlain) && RequiresSquareSurfaces() && w != h) {
        const int side = std::max(2, SquareSizeFor(w, h));
        devicePadX_ = (side - w) / 2;
        devicePadY_ = (side - h) / 2;
        w = h = side;
    }
    const bool direct = Has(kPlain) || Has(kRenderTarget);
    const GpuResult result =
        direct ? CreateDirect(w, h, display_->GetDisplayDepth()) : CreateMipmapped(w, h, display_->GetDisplayDepth());
    // A lost device is not a failure: the restore that follows makes the surface again.
    if (result == GpuResult::SurfaceLost) return true;
    if (Failed(result)) return false;
    GpuSurfaceDesc made;
    device->DescribeSurface(surface_, &made);
    // The surface may differ in size from what was asked for; reads and writes work in these
    // dimensions.
    surfaceWidth_ = made.width;
    surfaceHeight_ = made.height;
    if (direct) {
        // Only direct surfaces are cleared here.
        Clear();
        // Drawing into an alpha surface once shows whether the device can; a failure is noted for
        // the next render target.
        if (Has(kRenderTarget) && Has(kAlpha) && !Has(kPlain) && device->RenderTarget()) {
            const GpuSurface screen = device->RenderTarget();
            // The switch back follows only a switch into the new surface that succeeded.
            if (display_->SwitchRenderTarget(screen, surface_)) display_->SwitchRenderTarget(surface_, screen);
        }
    }
    return true;
}

GpuResult TDxTextureData::CreateDirect(int width, int height, int depth) {
    GpuDevice& device = *Device();
    const bool plain = Has(kPlain);
    const bool renderTarget = Has(kRenderTarget) && !plain;
    // No hardware device puts every direct surface in system memory; with one, only plain surfaces
    // flagged kSystemMemory go there.
    const bool toSystemMemory = !display_->GetContext().HasHardwareDevice() || (plain && Has(kSystemMemory));
    // Once a 16-bit render target has failed, later render targets ask for 32 bits.
    if (renderTarget && display_->GetContext().HasSixteenBitTargetFailed()) depth = 32;
    GpuSurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.renderTarget = renderTarget;
    desc.systemMemory = plain || toSystemMemory;
    desc.bitsPerPixel = depth;
    if (!toSystemMemory) {
        // Example: 256x256 at 32 bits needs 262144 bytes. A zero free count skips the check, and
        // only 32-bit requests report; creation is still attempted.
        const uint64_t bytes = uint64_t(width) * uint64_t(height) * uint64_t(depth / 8);
        const uint32_t freeMemory = device.Caps().freeVideoMemory;
        if (freeMemory != 0 && freeMemory <= bytes && depth == 32) {
            DebugLog("TDxTextureData::CreateSurface: Out of Memory in 32 bit mode. Tagging to restart.");
            display_->OutOfVideoMemory();
        }
    }
    auto attempt = [&](const GpuSurfaceDesc& d) {
        const GpuResult r = device.CreateSurface(d, &surface_);
        // Every attempt reports running out of video memory, not only the last.
        if (r == GpuResult::OutOfVideoMemory) display_->OutOfVideoMemory();
        return r;
    };
    // Each failure moves on to the next kind of surface; a lost device ends the search, since no
    // kind of surface can be made until the display is restored.
    auto keepLooking = [](GpuResult r) { return Failed(r) && r != GpuResult::SurfaceLost; };
    if (!Has(kAlpha)) {
        // Without alpha there are two tries: as asked, then with the memory kind flipped.
        GpuResult result = attempt(desc);
        if (!keepLooking(result)) return result;
        desc.systemMemory = !desc.systemMemory;
        return attempt(desc);
    }
    // With alpha there are up to three tries; each later one runs only if the one before failed
    // for a reason other than a lost surface.
    desc.alpha = true;
    GpuResult result = attempt(desc);
    if (keepLooking(result)) {
        // A format built by hand, in video memory.
        desc.bitsPerPixel = depth == 16 ? 16 : 32;
        // This retry places render targets and non-plain surfaces in video memory even when system
        // memory was chosen above.
        desc.systemMemory = plain;
        result = attempt(desc);
    }
    if (keepLooking(result)) {
        if (renderTarget) {
            desc.renderTarget = false;
        } else {
            // A texture that is not a render target gives up alpha, back at the display's depth,
            // rather than not being made.
            desc.alpha = false;
            desc.bitsPerPixel = depth;
        }
        result = attempt(desc);
    }
    GpuSurfaceDesc made;
    // Only logged: a surface made without alpha is still used.
    if (Succeeded(result) && device.DescribeSurface(surface_, &made) && !made.alpha)
        DebugLog("SURFACE request FAILED to get DDPF_ALPHAPIXELS.");
    return result;
}

GpuResult TDxTextureData::CreateMipmapped(int width, int height, int depth) {
    GpuDevice& device = *Device();
    GpuSurfaceDesc desc;
    desc.width = width;
    desc.height = height;
    desc.alpha = Has(kAlpha);
    desc.mipmaps = Has(kMipmap);
    desc.bitsPerPixel = depth;
    const GpuResult result = device.CreateSurface(desc, &surface_);
    if (result == GpuResult::OutOfVideoMemory) display_->OutOfVideoMemory();
    if (Failed(result)) return result;
    // Set only on success; Release at the start of CreateSurface has already cleared it.
    mipmapped_ = true;
    GpuSurfaceDesc made;
    device.DescribeSurface(surface_, &made);
    // A device may make the surface larger than asked; the image stays centred in the growth.
    devicePadX_ += std::max(0, made.width - width) / 2;
    devicePadY_ += std::max(0, made.height - height) / 2;
    // Another format than asked on a 32-bit display means the device ran short of memory.
    if (depth == 32 && (made.bitsPerPixel != 32 || made.alpha != desc.alpha)) display_->OutOfVideoMemory();
    return result;
}

void TDxTextureData::Clear() {
    GpuDevice* device = Device();
    if (!device || !surface_) return;
    const GpuRect all{0, 0, surfaceWidth_, surfaceHeight_};
    GpuResult result = device->ColourFill(surface_, all, 0);
    // One retry after restoring all surfaces; its outcome, or the first, then goes through Check.
    if (result == GpuResult::SurfaceLost && Succeeded(device->RestoreAllSurfaces()))
        result = device->ColourFill(surface_, all, 0);
    Check(result);
}

bool TDxTextureData::WritePixels(const uint32_t* pixels, int stridePixels) {
    GpuDevice* device = Device();
    // The words must cover the whole surface; a stride narrower than the surface is refused.
    if (!device || !surface_ || !pixels || stridePixels < surfaceWidth_) return false;
    // Mipmapped textures take the words as they are and fill their levels from them.
    if (mipmapped_) return Check(device->WritePixels(surface_, pixels, stridePixels));
    return WriteConverted(pixels, stridePixels, surfaceWidth_, surfaceHeight_);
}

bool TDxTextureData::WriteConverted(const uint32_t* pixels, int stridePixels, int width, int height) {
    GpuDevice& device = *Device();
    const int sw = surfaceWidth_, sh = surfaceHeight_;
    const bool whole = width >= sw && height >= sh;
    // A whole-surface write with alpha needs no conversion and goes straight to the device.
    if (whole && Has(kAlpha)) return Check(device.WritePixels(surface_, pixels, stridePixels));
    std::vector<uint32_t> words(size_t(sw) * size_t(sh));
    // Only part of the surface is written: the rest keeps what it holds.
    if (!whole && !Check(device.ReadPixels(surface_, {0, 0, sw, sh}, words.data()))) return false;
    // With alpha the words pass unchanged; without it each gets the opaque byte.
    const uint32_t opaque = Has(kAlpha) ? 0 : kOpaque;
    const int rows = std::min(height, sh), columns = std::min(width, sw);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < columns; ++x)
            words[size_t(y) * sw + x] = pixels[size_t(y) * stridePixels + x] | opaque;
    return Check(device.WritePixels(surface_, words.data(), sw));
}

bool TDxTextureData::ReadPixels(uint32_t* out) {
    GpuDevice* device = Device();
    // Only the image's area is read, from the surface's top-left, into width_ times height_ words;
    // an image larger than the surface is refused.
    if (!device || !surface_ || !out || width_ > surfaceWidth_ || height_ > surfaceHeight_) return false;
    if (!Check(device->ReadPixels(surface_, {0, 0, width_, height_}, out))) return false;
    if (!Has(kAlpha))
        for (size_t i = 0, n = size_t(width_) * size_t(height_); i < n; ++i) out[i] |= kOpaque;
    return true;
}

bool TDxTextureData::Lock(uint32_t** pixels, int* pitch) {
    GpuDevice* device = Device();
    // Only one lock at a time. The pointer handed out lies in lockBuffer_ and lasts until Unlock
    // or Release, and the pitch counts pixels, not bytes.
    if (!device || !surface_ || locked_ || !pixels || !pitch) return false;
    GpuSurfaceDesc desc;
    if (!device->DescribeSurface(surface_, &desc)) return false;
    // A 32-bit surface is handed over whole, rows a surface width apart; any other is converted
    // into a buffer of the image's size.
    lockConverted_ = desc.bitsPerPixel != 32;
    if (!lockConverted_) {
        lockBuffer_.assign(size_t(desc.width) * size_t(desc.height), 0);
        if (!Check(device->ReadPixels(surface_, {0, 0, desc.width, desc.height}, lockBuffer_.data()))) {
            lockBuffer_.clear();
            return false;
        }
        *pitch = desc.width;
    } else {
        lockBuffer_.assign(size_t(width_) * size_t(height_), 0);
        // Going through ReadPixels means textures without alpha arrive opaque here.
        if (!ReadPixels(lockBuffer_.data())) {
            lockBuffer_.clear();
            return false;
        }
        *pitch = width_;
    }
    locked_ = true;
    // Remembered so that Unlock can tell whether the surface was made again in between.
    lockedSurface_ = surface_;
    *pixels = lockBuffer_.data();
    return true;
}

void TDxTextureData::Unlock() {
    if (!locked_) return;
    locked_ = false;
    // A surface made again since the lock has nothing to do with these pixels.
    if (Device() && surface_ && surface_ == lockedSurface_) {
        if (lockConverted_) {
            // Converted pixels go back as an image-sized block, rows width_ apart.
            WriteConverted(lockBuffer_.data(), width_, width_, height_);
        } else {
            GpuSurfaceDesc desc;
            if (Device()->DescribeSurface(surface_, &desc))
                Check(Device()->WritePixels(surface_, lockBuffer_.data(), desc.width));
        }
    }
    // The buffer is freed whether or not anything was written back.
    lockBuffer_.clear();
    lockBuffer_.shrink_to_fit();
}

void TDxTextureData::Blt(int x, int y, const TRect* source, TTextureData* target) {
    GpuDevice* device = Device();
    if (!device || !surface_) return;
    // No source means the whole image; an empty rectangle copies nothing.
    const TRect r = source ? *source : TRect(0, 0, width_, height_);
    if (r.Width() <= 0 || r.Height() <= 0) return;
    // With no target the copy goes to the device's back buffer; a target without a surface gets
    // nothing.
    const GpuSurface to = target ? target->GetSurface() : device->BackBuffer();
    if (!to) return;
    Check(device->CopyRect(surface_, {r.left, r.top, r.right, r.bottom}, to, x, y));
}

void TDxTextureData::Restore() {
    if (!display_) return;
    // The old surface size is kept for the log, since CreateSurface overwrites it.
    const int surfaceWidth = surfaceWidth_, surfaceHeight = surfaceHeight_;
    if (fileName_.IsEmpty()) {
        // A texture with no file comes back blank at its recorded size; its former pixels are not
        // restored.
        if (!CreateSurface(width_, height_)) {
            DebugLog("TDxTextureData::Restore: Failed to restore %dx%d texture (%d,%d)", width_, height_,
                     surfaceWidth, surfaceHeight);
            display_->RequestRestoreThrottled();
        }
        return;
    }
    const TString file = fileName_, mask = maskName_;
    if (mask.IsEmpty()) {
        if (Load(file, nullptr)) return;
        DebugLog("TDxTextureData::Restore: Failed to restore from file %s.", file.CStr());
        // A file that can no longer be found is not asked for again.
        if (ImageFileExists(file)) display_->RequestRestoreThrottled();
        return;
    }
    if (Load(file, mask.CStr())) return;
    DebugLog("TDxTextureData::Restore: Failed to restore from file %s and %s.", file.CStr(), mask.CStr());
    // With a mask, both images must still be found before another restore is asked for.
    if (ImageFileExists(file) && ImageFileExists(mask)) display_->RequestRestoreThrottled();
}
