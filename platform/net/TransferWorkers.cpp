/*
 * Keeps one process-wide set of transfer threads together with libcurl's global setup. Each worker
 * sets its own shared finished flag when its work returns. Start joins and drops the finished
 * ones. Shutdown raises the stop flag every work function receives, joins all threads and then
 * cleans up libcurl.
 */
#include "platform/net/TransferWorkers.h"

#include <curl/curl.h>

#include <algorithm>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace net {

namespace {

struct Worker {
    std::thread thread;
    std::shared_ptr<std::atomic<bool>> finished;
};

class Workers {
public:
    ~Workers() { Shutdown(); }

    void Init() {
        std::lock_guard<std::mutex> guard(lock_);
        if (initialised_) return;
        initialised_ = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    }

    void Start(std::function<void(const std::atomic<bool>&)> work) {
        std::lock_guard<std::mutex> guard(lock_);
        // Reaps threads that have already ended, so the list does not grow with every transfer.
        JoinFinished();
        auto finished = std::make_shared<std::atomic<bool>>(false);
        std::thread thread([this, finished, work = std::move(work)] {
            // All workers watch this same flag, which Shutdown raises.
            work(shuttingDown_);
            finished->store(true, std::memory_order_release);
        });
        running_.push_back({std::move(thread), std::move(finished)});
    }

    void Shutdown() {
        std::vector<Worker> workers;
        {
            std::lock_guard<std::mutex> guard(lock_);
            shuttingDown_.store(true);
            // Threads are taken out under the lock but joined outside it, so Count and
            // CountUnfinished can still run while workers end.
            workers.swap(running_);
        }
        for (Worker& worker : workers) worker.thread.join();
        std::lock_guard<std::mutex> guard(lock_);
        // Lowering the flag lets workers start again after a shutdown. libcurl is cleaned up only
        // after every taken thread has been joined.
        shuttingDown_.store(false);
        if (initialised_) curl_global_cleanup();
        initialised_ = false;
    }

    // Counts threads that have finished but are not yet joined as well.
    std::size_t Count() {
        std::lock_guard<std::mutex> guard(lock_);
        return running_.size();
    }

    std::size_t CountUnfinished() {
        std::lock_guard<std::mutex> guard(lock_);
        return std::size_t(std::count_if(running_.begin(), running_.end(), [](const Worker& worker) {
            return !worker.finished->load(std::memory_order_acquire);
        }));
    }

private:
    void JoinFinished() {
        for (auto it = running_.begin(); it != running_.end();) {
            if (it->finished->load(std::memory_order_acquire)) {
                it->thread.join();
                it = running_.erase(it);
            } else {
                ++it;
            }
        }
    }

    std::mutex lock_;
    std::vector<Worker> running_;
    std::atomic<bool> shuttingDown_{false};
    bool initialised_ = false;
};

Workers& TheWorkers() {
    static Workers workers;
    return workers;
}

}  // namespace

void InitTransfers() { TheWorkers().Init(); }

void StartTransferWorker(std::function<void(const std::atomic<bool>& shuttingDown)> work) {
    TheWorkers().Start(std::move(work));
}

void ShutdownTransfers() { TheWorkers().Shutdown(); }

std::size_t CountTransferWorkers() { return TheWorkers().Count(); }

std::size_t CountRunningTransfers() { return TheWorkers().CountUnfinished(); }

}  // namespace net
