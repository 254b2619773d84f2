// The threads that carry out transfers. Each request runs on a thread of its own; the threads are
// kept track of here so that none outlives the network library: a finished one is joined when the
// next starts, and shut-down stops and joins the rest before the library is released.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>

namespace net {

// Prepares the network library for transfers. Call on the main thread before the first transfer
// (again after ShutdownTransfers); later calls do nothing.
void InitTransfers();

// Runs work on a new thread. Threads of earlier work that has finished are joined first. The flag
// handed to the work is set when transfers are shut down: the work should end soon after.
void StartTransferWorker(std::function<void(const std::atomic<bool>& shuttingDown)> work);

// Sets the shut-down flag, waits for every worker and releases the network library. Called once
// at the end of the run (and by tests); transfers can be prepared again afterwards.
void ShutdownTransfers();

// Workers started and not yet joined.
std::size_t CountTransferWorkers();
// Workers whose work has not returned yet: transfers still under way, or stopping.
std::size_t CountRunningTransfers();

}  // namespace net
