// A device that accepts everything and draws nothing: the renderer, the textures and the engine
// do all their own work, and the figures measure that work alone. Surfaces keep only their size.
#pragma once

#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gpu/GpuDevice.h"

// A GpuDevice that answers every call with success and draws nothing. It keeps only the
// description of each created surface, the current render target and a count of draw calls.
class DiscardingGpuDevice final : public GpuDevice {
public:
    // Fixed desktop figures that do not depend on any display having been created.
    GpuDesktop Desktop() override { return {1024, 768, 32, {0, 0, 1024, 768}}; }
    GpuCaps Caps() override { return {4096, 4096, true, false, true, false, 256u << 20, "Discarding", "Discarding", "1"}; }
    // No display modes are offered; the list is always empty.
    std::vector<GpuDisplayMode> DisplayModes() override { return {}; }
    GpuResult CreateDisplay(const GpuDisplayRequest& request) override {
        // The back buffer is an ordinary tracked surface with the request's width and height, so
        // DescribeSurface on BackBuffer() reports the size asked for.
        return CreateSurface({request.width, request.height, true, false, true, false, 32}, &backBuffer_);
    }
    // Only the handle is cleared; HasDisplay and BackBuffer depend on it.
    void DestroyDisplay() override { backBuffer_ = 0; }
    // Zero means no display: handles start at 1, so a created back buffer is never 0.
    bool HasDisplay() const override { return backBuffer_ != 0; }
    std::string LastError() const override { return {}; }
    GpuResult TestCooperativeLevel() override { return GpuResult::Ok; }
    GpuResult SetExclusive() override { return GpuResult::Ok; }
    GpuResult RestoreAllSurfaces() override { return GpuResult::Ok; }
    GpuResult FlipStatus() override { return GpuResult::Ok; }
    void SetVSync(bool) override {}
    GpuResult Present(const GpuCursorOverlay*) override { return GpuResult::Ok; }
    GpuRect PresentedArea() override { return {}; }
    GpuRect WindowArea() override { return {}; }

    GpuSurface BackBuffer() const override { return backBuffer_; }
    GpuResult CreateSurface(const GpuSurfaceDesc& desc, GpuSurface* out) override {
        *out = next_++;
        // The description is stored so that DescribeSurface can return it later.
        surfaces_[*out] = desc;
        return GpuResult::Ok;
    }
    // Releasing an unknown or already released handle erases nothing and has no effect.
    void ReleaseSurface(GpuSurface surface) override { surfaces_.erase(surface); }
    bool DescribeSurface(GpuSurface surface, GpuSurfaceDesc* out) override {
        const auto found = surfaces_.find(surface);
        // Unknown or released handles report false and leave *out untouched.
        if (found == surfaces_.end()) return false;
        *out = found->second;
        return true;
    }
    GpuResult WritePixels(GpuSurface, const uint32_t*, int) override { return GpuResult::Ok; }
    GpuResult ReadPixels(GpuSurface, const GpuRect& rect, uint32_t* out) override {
        // The caller gets zeros for the whole rectangle. For example, rect {0, 0, 4, 3} zeroes 12
        // words, so out must hold at least width times height values.
        std::memset(out, 0, sizeof(uint32_t) * size_t(rect.right - rect.left) * size_t(rect.bottom - rect.top));
        return GpuResult::Ok;
    }
    GpuResult ColourFill(GpuSurface, const GpuRect&, uint32_t) override { return GpuResult::Ok; }
    GpuResult CopyRect(GpuSurface, const GpuRect&, GpuSurface, int, int) override { return GpuResult::Ok; }
    GpuResult FillAlpha(GpuSurface, const GpuRect&) override { return GpuResult::Ok; }

    GpuResult SetRenderTarget(GpuSurface surface) override {
        // The target is remembered only so that RenderTarget() returns it.
        target_ = surface;
        return GpuResult::Ok;
    }
    GpuSurface RenderTarget() const override { return target_; }
    GpuResult BeginScene() override { return GpuResult::Ok; }
    GpuResult EndScene() override { return GpuResult::Ok; }
    GpuResult SetViewport(const GpuViewport&) override { return GpuResult::Ok; }
    GpuResult ClearDepth() override { return GpuResult::Ok; }
    void SetTransform(GpuTransform, const GpuMatrix&) override {}
    void SetBlend(bool, GpuBlendFactor, GpuBlendFactor) override {}
    void SetStage(const GpuStageSetup&) override {}
    void SetTextureFactor(uint32_t) override {}
    void SetTexture(GpuSurface) override {}
    void SetAlphaTest(bool, int) override {}
    void SetCull(GpuCull) override {}
    void SetFilter(GpuFilter) override {}
    void SetAddress(GpuAddress, GpuAddress) override {}
    void SetDepth(bool, bool) override {}
    void SetLighting(bool) override {}
    void SetShadeMode(bool) override {}
    void SetAmbient(uint32_t) override {}
    void SetMaterial(const GpuMaterial&) override {}
    GpuResult DrawPrimitive(GpuPrimitive, GpuVertexFormat, const void*, int) override {
        // Counts calls, not primitives or vertices.
        ++draws;
        return GpuResult::Ok;
    }

    // Public so a benchmark can read it or reset it; the device itself only increments it.
    long draws = 0;

private:
    // Descriptions by handle, the only per-surface state kept.
    std::map<GpuSurface, GpuSurfaceDesc> surfaces_;
    // Starts at 1 so that 0 stays free to mean "no surface".
    GpuSurface next_ = 1;
    GpuSurface backBuffer_ = 0;
    // 0 until SetRenderTarget is called.
    GpuSurface target_ = 0;
};
