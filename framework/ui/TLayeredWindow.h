// A window whose children are sorted into numbered layers, of which one is shown at a time.
// Buttons show their states this way.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/ui/TWindow.h"

class TLayeredWindow : public TWindow {
public:
    // The script constant kAllLayers: every layer at once.
    static constexpr uint32_t kAllLayers = 0xFFFFFFFFu;

    static TWindow* Identity() { return nullptr; }
    static TWindowCreateFunc GetCreateFunction() { return &Identity; }
    static TLayeredWindow* Cast(TWindow* w) {
        return w && w->IsKindOf(GetCreateFunction()) ? static_cast<TLayeredWindow*>(w) : nullptr;
    }

    explicit TLayeredWindow(uint32_t layerCount);

    const char* GetClassName() const override { return "TLayeredWindow"; }
    bool IsKindOf(TWindowCreateFunc key) const override {
        return key == GetCreateFunction() || TWindow::IsKindOf(key);
    }
    // A child joins the current layer, or every layer while all are selected.
    bool AddChild(TWindow* child, bool activate) override;
    void RemoveChild(TWindow* child) override;

    // Shows the children of one layer (all layers' shared children with kAllLayers) and hides
    // the others. A layer outside the window's range is refused.
    void SelectLayer(uint32_t layer);
    uint32_t GetCurrentLayer() const { return currentLayer_; }
    uint32_t GetLayerCount() const { return uint32_t(layers_.size()); }

private:
    uint32_t currentLayer_ = 0;
    std::vector<std::vector<TWindow*>> layers_;
};
