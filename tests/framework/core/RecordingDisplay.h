// A display layer for tests of the platform object and what calls it: it records the modes it
// opens, the set-up steps, vsync and the cursor images it is shown, is windowed until asked
// otherwise, and may refuse to switch.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/core/DisplayLayer.h"

class RecordingDisplay : public DisplayLayer {
public:
    bool IsDeviceValid() override { return true; }
    void Restore() override {}
    void ResetWorkingCount() override {}
    bool IsFullScreen() override { return fullScreen; }
    bool SetFullScreen(bool on) override {
        if (refuseSwitch) return false;
        fullScreen = on;
        return true;
    }
    void SetDisplay(int width, int height, bool on, bool) override {
        calls.push_back("open " + std::to_string(width) + "x" + std::to_string(height) +
                        (on ? " full screen" : " windowed"));
        fullScreen = on;
    }
    void SetUpVectorDrawer() override { calls.push_back("vector drawer"); }
    void CalibratePixelOffset() override { calls.push_back("calibrate"); }
    void ClipToGameArea(int width, int height) override {
        calls.push_back("clip " + std::to_string(width) + "x" + std::to_string(height));
    }
    void SetVSync(bool on) override { vsync.push_back(on); }
    bool IsFlipDone() override { return true; }
    void UpdateDesktopMode() override {}
    void OutOfVideoMemory() override {}
    void ToggleFps() override {}
    void GetCursorPos(int32_t wx, int32_t wy, int32_t& x, int32_t& y) override { x = wx, y = wy; }
    void MouseMoved(int32_t, int32_t) override {}
    bool RedrawCursor() override { return true; }
    void EraseCursor() override {}
    void ApplyHardwareCursor() override {}
    void UseHardwareCursor(bool) override {}
    bool SetCursorImage(std::shared_ptr<TTexture> image, int hotX, int hotY, uint8_t flags) override {
        cursors.push_back({image.get(), hotX, hotY, flags});
        return true;
    }
    std::shared_ptr<TTexture> LoadBuiltInCursor() override {
        ++builtInLoads;
        return builtIn;
    }

    // The modes opened, as "open WxH full screen" or "open WxH windowed".
    std::vector<std::string> Opened() const {
        std::vector<std::string> opened;
        for (const std::string& call : calls)
            if (call.rfind("open ", 0) == 0) opened.push_back(call);
        return opened;
    }

    // A cursor image shown; the test keeps the textures it compares alive.
    struct Cursor {
        const TTexture* image;
        int hotX, hotY;
        uint8_t flags;
        bool operator==(const Cursor&) const = default;
    };

    bool fullScreen = false;
    bool refuseSwitch = false;
    std::vector<std::string> calls;
    std::vector<bool> vsync;
    std::vector<Cursor> cursors;
    int builtInLoads = 0;
    std::shared_ptr<TTexture> builtIn;
};
