// Helpers of the online tests: short network limits, and waiting for a request to end.
#pragma once

#include <chrono>
#include <string>
#include <thread>

#include "platform/net/Transfer.h"

// Limits short enough for tests that wait for them, and the test server's authority when given.
inline void UseTestTransferOptions(const std::string& authorities = "") {
    net::TransferOptions options;
    options.trustedAuthorities = authorities;
    options.connectTimeoutMs = 5000;
    options.stallSeconds = 2;
    options.totalTimeoutMs = 4000;
    net::SetDefaultTransferOptions(options);
}

// Polls until poll() returns something other than `running`; that value, or `running` when the
// request is still under way after a minute (far beyond every limit the tests set).
template <typename Poll>
int WaitWhile(int running, Poll poll) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::minutes(1);
    int status = poll();
    while (status == running && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
        status = poll();
    }
    return status;
}
