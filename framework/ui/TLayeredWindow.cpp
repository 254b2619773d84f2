/*
 * Sorts children into layer lists next to the base window's own list, and shows one layer at a
 * time by setting the visible flag. AddChild files each child the base accepts under the current
 * layer. RemoveChild takes it out of every layer. SelectLayer hides all children, then shows those
 * of the chosen layer.
 */
#include "framework/ui/TLayeredWindow.h"

#include <algorithm>

#include "framework/core/DebugLog.h"
#include "framework/ui/TWindowManager.h"

// Each layer starts empty. With zero layers, children join none and SelectLayer accepts only
// kAllLayers.
TLayeredWindow::TLayeredWindow(uint32_t layerCount) : layers_(layerCount) {}

bool TLayeredWindow::AddChild(TWindow* child, bool activate) {
    if (!TWindow::AddChild(child, activate)) return false;
    if (currentLayer_ == kAllLayers) {
        // A child added under kAllLayers goes into every list, so selecting any layer shows it.
        for (auto& layer : layers_) layer.push_back(child);
    } else if (currentLayer_ < layers_.size()) {
        layers_[currentLayer_].push_back(child);
    }
    return true;
}

// Removing from every list also drops a child that was shared by all layers.
void TLayeredWindow::RemoveChild(TWindow* child) {
    TWindow::RemoveChild(child);
    for (auto& layer : layers_) layer.erase(std::remove(layer.begin(), layer.end(), child), layer.end());
}

void TLayeredWindow::SelectLayer(uint32_t layer) {
    if (layer == currentLayer_) return;
    if (layer != kAllLayers && layer >= layers_.size()) {
        DebugLog("SelectLayer: window %s has %u layers; layer %u refused", GetIdString().CStr(),
                 unsigned(layers_.size()), unsigned(layer));
        return;
    }
    currentLayer_ = layer;
    // Every child is hidden first, including children that belong to no layer.
    for (TWindow* child : GetChildren()) child->SetWindowFlags(child->GetWindowFlags() & ~kWindowVisible);
    if (!layers_.empty()) {
        // kAllLayers shows layer 0's list, which holds every child added while all layers were
        // selected.
        for (TWindow* child : layers_[layer == kAllLayers ? 0 : layer])
            child->SetWindowFlags(child->GetWindowFlags() | kWindowVisible);
    }
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->Invalidate();
}
