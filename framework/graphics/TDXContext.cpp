#include "framework/graphics/TDXContext.h"

#include <chrono>
#include <cmath>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/graphics/TDisplayHost.h"
#include "framework/graphics/TTexture.h"
#include "platform/window/HardwareCursor.h"

namespace {

constexpr uint32_t kCursorInterval = 16;
constexpr auto kHelperLockWait = std::chrono::milliseconds(5);
// Every red, green and blue bit set: the cursor image's transparent colour.
constexpr uint32_t kCursorColourKey = 0x00FFFFFF;

}  // namespace

TDXContext::TDXContext(GpuDevice& device, TDisplayHost& host)
    : device_(device), host_(host), display_(device, host) {
    UpdateDesktopMode();
}

TDXContext::~TDXContext() { Destroy(); }

void TDXContext::SetOutOfVideoMemoryHandler(std::function<void()> handler) {
    onOutOfVideoMemory_ = handler;
    display_.SetOutOfVideoMemoryHandler(std::move(handler));
}

void TDXContext::UpdateDesktopMode() {
    const GpuDesktop desktop = device_.Desktop();
    desktopWidth_ = desktop.width;
    desktopHeight_ = desktop.height;
    desktopOrigin_ = {desktop.left, desktop.top};
    // As the desktop reports it: a colour count only for palettized modes, -1 above 8 bits.
    desktopColours_ = desktop.bitsPerPixel > 8 ? -1 : (1 << desktop.bitsPerPixel);
}

bool TDXContext::Create(SDL_Window* window, bool fullScreen, int width, int height, int depth, uint32_t flags) {
    if (host_.HasOuterWindow()) tooLittleVideoMemory_ = false;
    Destroy();
    UpdateDesktopMode();
    if (!host_.IsHosted() && !fullScreen && (desktopWidth_ <= width || desktopHeight_ <= height)) {
        DebugLog("TDXContext::Create: the desktop (%dx%d) is not larger than a %dx%d window", desktopWidth_,
                 desktopHeight_, width, height);
        return false;
    }
    // A few colours rule out any display; a palette of more still allows full screen, which sets
    // its own mode.
    if (desktopColours_ != -1 && (IsPalettized() || !fullScreen)) {
        DebugLog("TDXContext::Create: the desktop has only %d colours", desktopColours_);
        return false;
    }

    if (!fullScreen && !tooLittleVideoMemory_) {
        const float scale = host_.IsHosted() ? host_.GetDisplayScale() : 1.0f;
        const GpuResult result = display_.CreateWindowed(window, int(width * scale), int(height * scale), flags);
        if (result == GpuResult::OutOfVideoMemory) tooLittleVideoMemory_ = true;
        if (Failed(result)) return false;
    } else {
        if (Failed(display_.CreateFullScreen(window, width, height, depth, flags & 0xFFFF))) return false;
    }

    const GpuCaps caps = device_.Caps();
    hardwareDevice_ = caps.hardware;
    if (!hardwareDevice_ && !host_.IsHosted()) {
        DebugLog("TDXContext::Create failed! Could not find a hardware renderer.");
        display_.Destroy();
        return false;
    }
    ResetCursor();
    if (caps.maxTextureWidth < 1024 || caps.maxTextureHeight < 1024) {
        DebugLog("TDXContext::Create - context does not support 1024x1024 textures! Failing!");
        display_.Destroy();
        return false;
    }
    device_.SetVSync(vsync_);
    DebugLog("Device identifier:  \n  Driver: '%s'\n  Description: '%s'\n  Version: '%s'\n  Max texture: %dx%d\n",
             caps.driver.c_str(), caps.description.c_str(), caps.version.c_str(), caps.maxTextureWidth,
             caps.maxTextureHeight);
    return true;
}

void TDXContext::Destroy() {
    display_.Destroy();
    host_.InvalidateWindows();
}

void TDXContext::SetVSync(bool on) {
    vsync_ = on;
    device_.SetVSync(on);
}

GpuResult TDXContext::Present() {
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    UpdateCursorPlacement();
    GpuCursorOverlay overlay;
    // A position left of or above the picture is real: the window's letterbox bars lie there.
    const GpuSurface image = cursorImage_ ? cursorImage_->GetSurface() : 0;
    const bool drawCursor = cursorShown_ && softwareCursorActive_ && !hardwareCursorOn_ && image;
    if (drawCursor) {
        overlay.image = image;
        overlay.x = lastPosition_.x - hotSpot_.x;
        overlay.y = lastPosition_.y - hotSpot_.y;
        overlay.colourKey = kCursorColourKey;
    }
    return display_.Present(drawCursor ? &overlay : nullptr);
}

void TDXContext::UpdateCursorPlacement() {
    display_.UpdateClientRect();
    clientRect_ = display_.GetClientRect();
    windowed_ = display_.IsWindowed();
    GpuSurfaceDesc back;
    if (!device_.HasDisplay() || !device_.DescribeSurface(device_.BackBuffer(), &back)) {
        pictureArea_ = {};
        gameWidth_ = gameHeight_ = 0;
        return;
    }
    pictureArea_ = device_.PresentedArea();
    gameWidth_ = back.width;
    gameHeight_ = back.height;
}

TRect TDXContext::CursorRectInClient(int x, int y) const {
    const int left = x - hotSpot_.x, top = y - hotSpot_.y;
    if (gameWidth_ <= 0 || gameHeight_ <= 0 || pictureArea_.Width() <= 0 || pictureArea_.Height() <= 0)
        return {left, top, left + cursorWidth_, top + cursorHeight_};
    // The cursor is drawn over the picture and scaled with it.
    const double sx = double(pictureArea_.Width()) / gameWidth_;
    const double sy = double(pictureArea_.Height()) / gameHeight_;
    auto along = [](int origin, double scale, int game) { return int32_t(std::floor(origin + game * scale)); };
    return {along(pictureArea_.left, sx, left), along(pictureArea_.top, sy, top),
            along(pictureArea_.left, sx, left + cursorWidth_), along(pictureArea_.top, sy, top + cursorHeight_)};
}

TPoint TDXContext::UpdateCursor(int x, int y, bool force) {
    std::unique_lock<std::recursive_timed_mutex> hold(mouseLock_, std::defer_lock);
    // Mouse moves wait for the lock; the helper thread's periodic call gives up after 5 ms.
    if (x == -1) {
        if (!hold.try_lock_for(kHelperLockWait)) return publishedPosition_.load();
    } else {
        hold.lock();
    }
    if (hardwareCursorOn_ && windowed_) return lastPosition_;
    if (host_.IsMinimizedPaused()) return lastPosition_;
    const uint32_t now = host_.GetTime();
    if (!force) {
        if (!softwareCursorActive_) {
            if (x == -1) return {-1, -1};
            softwareCursorActive_ = true;
        }
        if (x == -1) {
            if (now - lastUpdateTime_ < kCursorInterval) return lastPosition_;
            x = lastPosition_.x;
            y = lastPosition_.y;
        }
    }
    if (x == -1) return lastPosition_;
    const TRect inClient = CursorRectInClient(x, y);
    const TRect& client = clientRect_;
    if (!force) {
        // The client rectangle is in desktop pixels (full screen: the whole screen).
        const TRect onDesktop{client.left + inClient.left, client.top + inClient.top, client.left + inClient.right,
                              client.top + inClient.bottom};
        const bool onTheDesktop = onDesktop.left >= desktopOrigin_.x && onDesktop.top >= desktopOrigin_.y &&
                                  onDesktop.right <= desktopOrigin_.x + desktopWidth_ &&
                                  onDesktop.bottom <= desktopOrigin_.y + desktopHeight_;
        if (!onTheDesktop && !(x == lastPosition_.x && y == lastPosition_.y)) return lastPosition_;
    }
    if (windowed_ && (inClient.left < 0 || inClient.top < 0 || inClient.right > client.Width() ||
                      inClient.bottom > client.Height())) {
        // Erased rather than cut at the window's edge. The position is kept so that the periodic
        // redraw does not bring the cursor back where the mouse no longer is.
        if (cursorShown_) host_.InvalidateWindows();
        cursorShown_ = false;
        lastPosition_ = {x, y};
        publishedPosition_ = lastPosition_;
        lastUpdateTime_ = now;
        return lastPosition_;
    }
    const bool moved = x != lastPosition_.x || y != lastPosition_.y || !cursorShown_;
    lastPosition_ = {x, y};
    publishedPosition_ = lastPosition_;
    lastUpdateTime_ = now;
    cursorShown_ = true;
    // The GL context belongs to the main thread: the next present draws the cursor.
    if (moved || frameOwed_) AskForCursorFrame(now);
    return lastPosition_;
}

void TDXContext::AskForCursorFrame(uint32_t now) {
    // A mouse reports far more often than frames come: each move asking for one would redraw the
    // whole screen for every report, faster than the cursor's own pace.
    if (lastFrameAsked_ && now - *lastFrameAsked_ < kCursorInterval) {
        frameOwed_ = true;
        return;
    }
    frameOwed_ = false;
    lastFrameAsked_ = now;
    host_.InvalidateWindows();
}

bool TDXContext::RedrawCursor() {
    std::unique_lock<std::recursive_timed_mutex> hold(mouseLock_, std::defer_lock);
    if (!hold.try_lock_for(kHelperLockWait)) return false;
    UpdateCursor(-1, -1, false);
    return true;
}

void TDXContext::EraseCursor() {
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    if (cursorShown_) host_.InvalidateWindows();
    cursorShown_ = false;
}

void TDXContext::ResetCursor() {
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    lastPosition_ = {-1, -1};
    publishedPosition_ = lastPosition_;
    cursorShown_ = false;
    UpdateCursorPlacement();
}

void TDXContext::UpdateWindowRect() {
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    UpdateCursorPlacement();
}

TPoint TDXContext::GetCursorPos() {
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    return lastPosition_;
}

TPoint TDXContext::WindowToGame(int windowX, int windowY) {
    const GpuRect area = device_.PresentedArea();
    GpuSurfaceDesc back;
    if (area.Width() <= 0 || area.Height() <= 0 || !device_.DescribeSurface(device_.BackBuffer(), &back))
        return {windowX, windowY};
    return {int((windowX - area.left) * int64_t(back.width) / area.Width()),
            int((windowY - area.top) * int64_t(back.height) / area.Height())};
}

bool TDXContext::HasCursorImage() {
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    return cursorImage_ != nullptr;
}

bool TDXContext::SetCursorImage(std::shared_ptr<TTexture> image, int hotX, int hotY, bool hardware) {
    if (!device_.HasDisplay()) return false;
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    const GpuSurface surface = image ? image->GetSurface() : 0;
    GpuSurfaceDesc desc;
    const bool described = surface && device_.DescribeSurface(surface, &desc);
    if (hardware) {
        EraseCursor();
        if (!described || desc.width <= 0 || desc.height <= 0) return false;
        const int width = desc.width, height = desc.height;
        std::vector<uint32_t> pixels(size_t(width) * size_t(height));
        if (Failed(device_.ReadPixels(surface, {0, 0, width, height}, pixels.data()))) return false;
        // The desktop draws pure white as white; the software cursor's key means transparent.
        for (uint32_t& p : pixels)
            if ((p & kCursorColourKey) == kCursorColourKey) p = 0;
        hardwareCursor_ = platform::HardwareCursor::FromPixels(pixels, width, height, hotX, hotY);
        if (!hardwareCursor_) return false;
        hardwareCursor_->Apply();
        return true;
    }
    if (!described) DebugLog("Cursor surface missing!");
    cursorImage_ = std::move(image);
    cursorWidth_ = described ? desc.width : 0;
    cursorHeight_ = described ? desc.height : 0;
    hotSpot_ = {hotX, hotY};
    UpdateCursorPlacement();
    // The desktop's own arrow would show over ours.
    if (!hardwareCursorOn_) platform::ShowDesktopCursor(false);
    // The presenter draws the cursor over each frame: the next one shows the new picture where the
    // old one was, with no hiding in between for the helper thread to undo later.
    if (cursorShown_) host_.InvalidateWindows();
    return true;
}

void TDXContext::UseHardwareCursor(bool on) {
    std::lock_guard<std::recursive_timed_mutex> hold(mouseLock_);
    hardwareCursorOn_ = on;
    if (on && hardwareCursor_) hardwareCursor_->Apply();
    platform::ShowDesktopCursor(on);
    host_.InvalidateWindows();
}

bool TDXContext::ApplyHardwareCursor() {
    if (hardwareCursorOn_ && hardwareCursor_) hardwareCursor_->Apply();
    return true;
}

// The back buffer never holds the cursor and keeps its content between frames, full screen or
// not, so a frame needs no copy of the picture last shown.
bool TDXContext::PrepareCursorForFrame() { return device_.HasDisplay(); }
