// The device context: makes the display through CDisplay, presents frames, and keeps the mouse
// cursor. The cursor is drawn by the presenter over the picture, never into the back buffer;
// the helper thread only records where it is and asks for a redraw.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

#include "framework/graphics/CDisplay.h"
#include "framework/graphics/TRect.h"
#include "platform/gpu/GpuDevice.h"

class TDisplayHost;
class TTexture;
struct SDL_Window;
namespace platform {
class HardwareCursor;
}

class TDXContext {
public:
    TDXContext(GpuDevice& device, TDisplayHost& host);
    virtual ~TDXContext();
    TDXContext(const TDXContext&) = delete;
    TDXContext& operator=(const TDXContext&) = delete;

    // flags 2: the window is hosted (its style and position are left alone).
    bool Create(SDL_Window* window, bool fullScreen, int width, int height, int depth, uint32_t flags);
    void Destroy();
    GpuResult Present();
    void UpdateDesktopMode();

    // x = -1: no new position (the helper thread's periodic call). Returns the drawn position.
    TPoint UpdateCursor(int x, int y, bool force);
    // The helper thread's redraw; false when the cursor lock could not be had in time.
    bool RedrawCursor();
    void EraseCursor();
    void ResetCursor();
    void UpdateWindowRect();
    TPoint GetCursorPos();
    // Pure white pixels of the image are transparent. The texture is kept and its surface read at
    // every present, so a display rebuild that gives it a new surface needs nothing more here.
    bool SetCursorImage(std::shared_ptr<TTexture> image, int hotX, int hotY, bool hardware);
    bool HasCursorImage();
    void UseHardwareCursor(bool on);
    bool ApplyHardwareCursor();
    bool PrepareCursorForFrame();
    TPoint GetWindowOrigin() { return display_.GetWindowOrigin(); }
    // A window position in game pixels, through the scaling of the presented picture.
    TPoint WindowToGame(int windowX, int windowY);

    CDisplay& GetDisplay() { return display_; }
    GpuDevice& GetDevice() { return device_; }
    bool IsPalettized() const { return desktopColours_ != -1 && desktopColours_ < 17; }
    int GetDesktopColours() const { return desktopColours_; }
    int GetDesktopWidth() const { return desktopWidth_; }
    int GetDesktopHeight() const { return desktopHeight_; }
    bool HasTooLittleVideoMemory() const { return tooLittleVideoMemory_; }
    bool HasHardwareDevice() const { return hardwareDevice_; }
    void SetSixteenBitTargetFailed() { sixteenBitTargetFailed_ = true; }
    bool HasSixteenBitTargetFailed() const { return sixteenBitTargetFailed_; }
    bool GetVSync() const { return vsync_; }
    void SetVSync(bool on);
    void SetOutOfVideoMemoryHandler(std::function<void()> handler);

private:
    // Re-reads where the window sits and where the picture lies in it (main thread only: the
    // helper thread's redraws use what was read here).
    void UpdateCursorPlacement();
    // The cursor's rectangle, drawn with its hot spot at game position x, y, as it appears in
    // the window's client area (the picture may be scaled and letterboxed there).
    TRect CursorRectInClient(int x, int y) const;
    // A frame for the cursor's new place, now or once the cursor interval has passed.
    void AskForCursorFrame(uint32_t now);

    GpuDevice& device_;
    TDisplayHost& host_;
    CDisplay display_;
    std::function<void()> onOutOfVideoMemory_;

    bool hardwareDevice_ = false;
    bool tooLittleVideoMemory_ = false;
    bool sixteenBitTargetFailed_ = false;
    int desktopColours_ = -1;
    int desktopWidth_ = 0;
    int desktopHeight_ = 0;
    TPoint desktopOrigin_;
    bool vsync_ = false;

    // Guarded by mouseLock_: the helper thread and the main thread both move the cursor.
    std::recursive_timed_mutex mouseLock_;
    std::shared_ptr<TTexture> cursorImage_;
    int cursorWidth_ = 0;
    int cursorHeight_ = 0;
    TPoint hotSpot_;
    // Game pixels: where the presenter draws the cursor over the picture.
    TPoint lastPosition_{-1, -1};
    // Where the client area lies on the desktop, the picture's place in it and the game's size,
    // for the checks in window and desktop pixels. Copies, so the helper thread never reads the
    // display while the main thread rebuilds it.
    TRect clientRect_;
    bool windowed_ = false;
    GpuRect pictureArea_;
    int gameWidth_ = 0;
    int gameHeight_ = 0;
    // A point packed into one 64-bit word. std::atomic<TPoint> is lock-free with g++ but needs
    // the atomic library with clang (the struct is only 4-byte aligned); a word is lock-free with both.
    class AtomicPoint {
    public:
        explicit AtomicPoint(TPoint p) : packed_(Pack(p)) {}
        AtomicPoint& operator=(TPoint p) {
            packed_.store(Pack(p));
            return *this;
        }
        TPoint load() const {
            const uint64_t packed = packed_.load();
            return {int32_t(uint32_t(packed >> 32)), int32_t(uint32_t(packed))};
        }

    private:
        static uint64_t Pack(TPoint p) { return uint64_t(uint32_t(p.x)) << 32 | uint32_t(p.y); }
        std::atomic<uint64_t> packed_;
        static_assert(std::atomic<uint64_t>::is_always_lock_free);
    };
    // The same position for a caller that gave up waiting for the lock.
    AtomicPoint publishedPosition_{TPoint{-1, -1}};
    bool cursorShown_ = false;
    bool softwareCursorActive_ = false;
    bool hardwareCursorOn_ = false;
    uint32_t lastUpdateTime_ = 0;
    // Moves ask for a frame at most once a cursor interval; what comes sooner is owed, and asked
    // for by the next call once the interval has passed (the helper thread's periodic one at the
    // latest).
    std::optional<uint32_t> lastFrameAsked_;
    bool frameOwed_ = false;
    std::unique_ptr<platform::HardwareCursor> hardwareCursor_;
};
