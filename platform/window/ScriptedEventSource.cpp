/*
 * Hands out the events queued with Push in order and answers TakeQuit by removing the first queued
 * Quit. Waits become a counter and a callback, and a global atomic slot holds the installed
 * source.
 */
#include "platform/window/ScriptedEventSource.h"

#include <algorithm>
#include <atomic>

namespace platform {

namespace {

std::atomic<ScriptedEventSource*> installedSource{nullptr};

}  // namespace

void SetScriptedEventSource(ScriptedEventSource* source) { installedSource.store(source, std::memory_order_release); }

ScriptedEventSource* GetScriptedEventSource() { return installedSource.load(std::memory_order_acquire); }

std::optional<NativeEvent> ScriptedEventSource::Poll() {
    if (events_.empty()) return std::nullopt;
    NativeEvent event = events_.front();
    events_.pop_front();
    return event;
}

bool ScriptedEventSource::TakeQuit() {
    // Only the oldest Quit is removed; the events before and after it keep their order.
    auto quit = std::find_if(events_.begin(), events_.end(),
                             [](const NativeEvent& e) { return e.type == NativeEventType::Quit; });
    if (quit == events_.end()) return false;
    events_.erase(quit);
    return true;
}

void ScriptedEventSource::Wait(uint32_t milliseconds) {
    ++waits_;
    if (onWait_) onWait_(milliseconds);
}

}  // namespace platform
