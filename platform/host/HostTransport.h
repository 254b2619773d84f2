// The wire to a game portal's outer window, when the program runs inside one.
#pragma once
#include <cstdint>
#include <optional>

namespace platform {

// One message between the program and the portal: an event number or a piece of text, and its argument.
struct HostMessage {
    uint32_t wParam = 0;
    uint32_t lParam = 0;
};

class HostTransport {
public:
    virtual ~HostTransport() = default;

    // A portal window was named to the program.
    virtual bool HasHostWindow() const = 0;
    // The named portal window still exists.
    virtual bool IsHostWindowAlive() const = 0;
    // Posts a message to the portal window.
    virtual void Post(const HostMessage& message) = 0;
    // Asks the portal to show the game full screen or in its window.
    virtual void RequestFullScreen(bool fullScreen) = 0;
    // The next message from the portal; the only way portal events reach the program.
    virtual std::optional<HostMessage> Receive() = 0;
};

// The desktop has no portal window to talk to: nothing is sent and nothing arrives.
class NullHostTransport : public HostTransport {
public:
    bool HasHostWindow() const override { return false; }
    bool IsHostWindowAlive() const override { return false; }
    void Post(const HostMessage&) override {}
    void RequestFullScreen(bool) override {}
    std::optional<HostMessage> Receive() override { return std::nullopt; }
};

}  // namespace platform
