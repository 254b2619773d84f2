/*
 * Hands out test-queued portal events one per call, oldest first, and nothing once the queue is
 * empty.
 */
#include "platform/host/RecordingHostTransport.h"

namespace platform {

std::optional<HostMessage> RecordingHostTransport::Receive() {
    if (incoming_.empty()) return std::nullopt;
    HostMessage next = incoming_.front();
    incoming_.pop_front();
    return next;
}

}  // namespace platform
