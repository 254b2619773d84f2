/*
 * Carries out one HTTP transfer on a worker thread and keeps its reply, either in a memory buffer
 * that grows or in an open file. RunHttpJob prepares the buffer and hands receive and stop
 * callbacks to net::PerformTransfer. It then closes the file and stores job.status last, so the
 * client reads the reply only after everything else is written.
 */
#include "framework/online/HttpJob.h"

#include <cstring>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"

namespace {

// A reply kept in memory is a hiscore document; anything this large is not one.
constexpr std::uint32_t kMaxReplyBytes = 16u * 1024 * 1024;

// The reply buffer grows by doubling, so that a reply of n bytes costs log n copies.
bool AppendToReply(HttpJob& job, const char* data, std::size_t size) {
    // This is written as a subtraction so the sum cannot wrap: with received at the limit minus 5,
    // a chunk of 5 is refused. It also keeps the text plus its NUL within the limit.
    if (size >= kMaxReplyBytes - job.received) {
        DebugLog("HTTP reply larger than %u bytes; request abandoned", kMaxReplyBytes);
        return false;
    }
    // Example: received 10, capacity 16 and size 20 give needed 31, so the capacity doubles to 32.
    // RunHttpJob starts capacity at 1, so the doubling always ends.
    const std::uint32_t needed = job.received + static_cast<std::uint32_t>(size) + 1;
    if (needed > job.capacity) {
        std::uint32_t capacity = job.capacity;
        while (capacity < needed) capacity *= 2;
        auto grown = std::make_unique<char[]>(capacity);
        // The terminating NUL is copied with the text, so the buffer stays terminated after every
        // step.
        std::memcpy(grown.get(), job.reply.get(), job.received + 1);
        job.reply = std::move(grown);
        job.capacity = capacity;
    }
    std::memcpy(job.reply.get() + job.received, data, size);
    job.received += static_cast<std::uint32_t>(size);
    job.reply[job.received] = '\0';
    return true;
}

bool AppendToFile(HttpJob& job, const char* data, std::size_t size) {
    if (FileWrite(job.outputFile.get(), data, static_cast<unsigned>(size)) != size) {
        DebugLog("HTTP reply could not be written to its file; request abandoned");
        return false;
    }
    job.received += static_cast<std::uint32_t>(size);
    return true;
}

const char* ConnectionKind(const net::TransferRequest& request) {
    if (request.url.compare(0, 6, "https:") == 0) return "HTTPS";
    return request.post ? "POST" : "InternetOpenUrl";
}

}  // namespace

void RunHttpJob(HttpJob& job, const std::atomic<bool>& shuttingDown) {
    if (!job.outputFile) {
        // This is a one-byte buffer holding only the NUL. An empty reply still reads as an empty
        // text, and the doubling starts from a nonzero size.
        job.reply = std::make_unique<char[]>(1);
        job.reply[0] = '\0';
        job.capacity = 1;
    }
    const auto receive = [&job](const char* data, std::size_t size) {
        return job.outputFile ? AppendToFile(job, data, size) : AppendToReply(job, data, size);
    };
    const auto stop = [&] { return job.released.load() || shuttingDown.load(); };
    const net::TransferResult result = net::PerformTransfer(job.request, receive, stop);
    // The file is closed before the status is stored, so its contents are complete by the time the
    // client sees the job end.
    job.outputFile.reset();

    if (result.outcome == net::TransferOutcome::kFailed)
        DebugLog("Error creating connection (%s) %d", ConnectionKind(job.request), result.errorCode);
    // The release store publishes the reply, received and file writes to a client that reads
    // status with acquire order. Any outcome other than complete, including a stop, ends as
    // kFailed. Only a failed connection is logged.
    job.status.store(result.outcome == net::TransferOutcome::kComplete ? TSimpleHttp::kFinished : TSimpleHttp::kFailed,
                     std::memory_order_release);
}
