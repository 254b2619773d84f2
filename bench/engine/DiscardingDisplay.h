// The renderer over the discarding device (DiscardingGpuDevice.h) with an 800 x 600 display, for as
// long as the object lives.
#pragma once

#include <memory>

#include "bench/engine/DiscardingGpuDevice.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "tests/framework/graphics/DisplayTestSupport.h"

class DiscardingDisplay {
public:
    DiscardingDisplay() {
        renderer_ =
            TRenderer::CreateInstance(std::make_unique<DiscardingGpuDevice>(), std::make_unique<FakeDisplayHost>());
        renderer_->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        // Windows draw inside the game area's clip.
        renderer_->GetDisplay().ClipToGameArea(800, 600);
    }
    ~DiscardingDisplay() { TRenderer::DestroyInstance(); }
    DiscardingDisplay(const DiscardingDisplay&) = delete;
    DiscardingDisplay& operator=(const DiscardingDisplay&) = delete;

    TRenderer& Renderer() { return *renderer_; }

private:
    TRenderer* renderer_ = nullptr;
};
