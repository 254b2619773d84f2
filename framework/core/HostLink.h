// The conversation with a game portal that runs the program inside its own window: one
// announcement out, numbered events in that pause, resume, mute and unmute the game.
#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "platform/host/HostTransport.h"

class HostLink {
public:
    // What the link needs from the rest of the program; any of these may be left empty.
    struct Services {
        std::function<uint32_t()> tickCount;
        // Master volume of the sound manager; empty when there is no sound manager.
        std::function<std::optional<float>()> masterVolume;
        std::function<void(float)> setMasterVolume;
        // Hide the game's cursor in favour of the desktop arrow, and bring it back.
        std::function<void()> showDesktopCursor;
        std::function<void()> showGameCursor;
        std::function<void()> releaseCapture;
    };

    static constexpr uint32_t kHostEventMessage = 1024;
    static constexpr std::string_view kSessionReady = "SessionReady(\"<data></data>\")";

    HostLink(platform::HostTransport& transport, Services services)
        : transport_(transport), services_(std::move(services)) {}

    void SetMsnHost() { msnHost_ = true; }
    void SetZylomHost() { zylomHost_ = true; }
    void SetPqHost(bool pqHost) { pqHost_ = pqHost; }
    bool IsMsnHost() const { return msnHost_; }
    bool IsZylomHost() const { return zylomHost_; }
    bool IsActive() const { return msnHost_ || zylomHost_; }

    void AnnounceSession();
    bool IsHostPaused() const { return IsActive() && paused_; }
    // Milliseconds the portal has held the game, counting a hold still in progress.
    uint32_t GetHostPausedTime() const;
    // Posts the text to the portal window; nothing when there is none (or under "-pq=").
    void SendToHost(std::string_view text, bool pause);
    void PauseByHost();
    void ResumeFromHost();
    void OnHostEvent(int event, int argument);
    bool IsSoundMutedByLink() const { return mutedByLink_; }

private:
    void UpdateMute();
    uint32_t Now() const { return services_.tickCount ? services_.tickCount() : 0; }
    static void Call(const std::function<void()>& f) {
        if (f) f();
    }

    platform::HostTransport& transport_;
    Services services_;
    bool msnHost_ = false;
    bool zylomHost_ = false;
    bool pqHost_ = false;
    bool announced_ = false;
    bool hostMute_ = false;
    bool mutedByLink_ = false;
    float savedVolume_ = 0.0f;
    bool paused_ = false;
    uint32_t pauseStart_ = 0;
    uint32_t totalPaused_ = 0;
    bool readyToUnmute_ = false;
};
