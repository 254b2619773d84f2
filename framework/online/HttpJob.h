// One request of TSimpleHttp, shared by the client and the worker thread that carries it out.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/TFile.h"
#include "framework/online/TSimpleHttp.h"
#include "platform/net/Transfer.h"

struct HttpJob {
    net::TransferRequest request;
    // Where the reply goes; null keeps it in memory.
    std::unique_ptr<TFile> outputFile;

    // Written by the worker only, and read by the client only once status has left kRunning.
    std::unique_ptr<char[]> reply;
    std::uint32_t received = 0;
    std::uint32_t capacity = 0;

    // Set by the client when it no longer wants the reply; the worker then stops the transfer.
    std::atomic<bool> released{false};
    // Stored by the worker after everything above is complete.
    std::atomic<int> status{TSimpleHttp::kRunning};
};

// Carries out the job on the calling thread and stores its status. Stops early when the job is
// released or transfers are shut down.
void RunHttpJob(HttpJob& job, const std::atomic<bool>& shuttingDown);
