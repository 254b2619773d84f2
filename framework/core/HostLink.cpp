#include "framework/core/HostLink.h"

#include <algorithm>
#include <array>
#include <cstring>

void HostLink::AnnounceSession() {
    if (!IsActive() || announced_) return;
    announced_ = true;
    SendToHost(kSessionReady, true);
}

uint32_t HostLink::GetHostPausedTime() const {
    if (!IsActive()) return 0;
    // While the hold lasts, time stands still; counting only finished holds would let the clock
    // run on during the hold and jump back at its end.
    return paused_ ? totalPaused_ + (Now() - pauseStart_) : totalPaused_;
}

void HostLink::SendToHost(std::string_view text, bool pause) {
    // The "-pq=" portal listens elsewhere, and without a portal window nobody listens at all: a
    // hold waiting for an answer would then freeze the game for good, unable even to close, and
    // its sound would wait for the unmute as long. Nothing is sent and nothing waits.
    if (pqHost_ || !transport_.HasHostWindow()) {
        readyToUnmute_ = true;
        return;
    }
    if (zylomHost_) pause = false;
    // The text and its NUL go in 8-byte pieces. The piece buffer is reused, so the bytes after the
    // NUL in the last piece repeat those of the piece before, which the portal ignores.
    std::array<char, 8> piece{};
    const size_t total = text.size() + 1;
    for (size_t offset = 0; offset < total; offset += piece.size()) {
        const size_t count = std::min(piece.size(), total - offset);
        for (size_t i = 0; i < count; ++i) piece[i] = offset + i < text.size() ? text[offset + i] : '\0';
        uint32_t words[2];
        std::memcpy(words, piece.data(), sizeof words);
        transport_.Post({words[0], words[1]});
    }
    if (pause) PauseByHost();
    UpdateMute();
}

void HostLink::PauseByHost() {
    if (paused_) return;
    paused_ = true;
    pauseStart_ = Now();
    Call(services_.showDesktopCursor);
}

void HostLink::ResumeFromHost() {
    if (!paused_) return;
    paused_ = false;
    totalPaused_ += Now() - pauseStart_;
    Call(services_.showGameCursor);
}

void HostLink::OnHostEvent(int event, int) {
    if (!IsActive()) return;
    switch (event) {
    case 2: hostMute_ = true; break;
    case 3: hostMute_ = false; break;
    case 4:
        if (pqHost_) Call(services_.releaseCapture);
        PauseByHost();
        break;
    case 7:
        readyToUnmute_ = true;
        ResumeFromHost();
        break;
    case 5:
    case 6:
    case 9:
    case 10: ResumeFromHost(); break;
    default: break;
    }
    UpdateMute();
}

void HostLink::UpdateMute() {
    bool silence = hostMute_ || paused_;
    if (msnHost_ && !zylomHost_ && !readyToUnmute_) silence = true;
    if (silence && !mutedByLink_) {
        auto volume = services_.masterVolume ? services_.masterVolume() : std::nullopt;
        if (!volume) return;
        savedVolume_ = *volume;
        if (services_.setMasterVolume) services_.setMasterVolume(0.0f);
        mutedByLink_ = true;
    } else if (!silence && mutedByLink_) {
        if (services_.setMasterVolume) services_.setMasterVolume(savedVolume_);
        savedVolume_ = 0.0f;
        mutedByLink_ = false;
    }
}
