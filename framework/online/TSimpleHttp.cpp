/*
 * A one-request-at-a-time HTTP client. Begin resets the URL, method and fields; AddField appends
 * URL-encoded fields to the query of a GET or to the form body of a POST; Send hands a shared
 * HttpJob to a transfer worker thread. The object and the worker share the job: its status is
 * loaded with acquire order, and the reply and sizes are read only after the status leaves
 * running. Begin must come before AddField, since its post flag decides where fields go.
 */
#include "framework/online/TSimpleHttp.h"

#include <atomic>
#include <string>

#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/ShutdownSteps.h"
#include "framework/core/TFile.h"
#include "framework/online/HttpJob.h"
#include "framework/online/UrlEncoding.h"
#include "platform/net/TransferWorkers.h"

namespace {

void WarnOnceAboutCertificateNames() {
    static std::atomic<bool> warned{false};
    // The exchange lets only the first such request log; the flag does not turn the host name
    // check off.
    if (!warned.exchange(true))
        DebugLog("HTTP: a request asked to accept certificates for other host names; host names are always checked");
}

// The network library is made ready on the main thread, and the framework's shut-down stops and
// joins the request threads before it is released.
void PrepareTransfers() {
    // Runs on every Begin and Send.
    net::InitTransfers();
    AddShutdownStep(&net::ShutdownTransfers);
}

}  // namespace

TSimpleHttp::~TSimpleHttp() { ReleaseJob(); }

void TSimpleHttp::ReleaseJob() {
    // Marked before the reference is dropped, so the worker, which holds its own reference, can
    // see that no one waits for the result.
    if (job_) job_->released.store(true);
    job_.reset();
}

void TSimpleHttp::Begin(const char* url, bool post, const char* outputFile) {
    PrepareTransfers();
    url_ = url ? url : "";
    outputFile_ = outputFile ? outputFile : "";
    post_ = post;
    formBody_.clear();
    firstField_ = true;
    ReleaseJob();
}

void TSimpleHttp::AddField(const char* name, const char* value) {
    // Example: a GET to "a" with fields x=1 and y=2 becomes "a?x=1&y=2"; a POST gets the body
    // "x=1&y=2" and an unchanged URL. Only the value is URL-encoded.
    std::string& target = post_ ? formBody_ : url_;
    if (!firstField_) {
        target += '&';
    } else if (!post_) {
        target += '?';
    }
    target += name ? name : "";
    target += '=';
    AppendUrlEncoded(target, value ? value : "");
    firstField_ = false;
}

void TSimpleHttp::AddField(const char* name, int value) { AddField(name, std::to_string(value).c_str()); }

void TSimpleHttp::Send(std::uint32_t flags) {
    PrepareTransfers();
    // Dropping the old job first means a previous request cannot answer this one.
    ReleaseJob();
    if (flags & kIgnoreCertificateName) WarnOnceAboutCertificateNames();
    auto job = std::make_shared<HttpJob>();
    job->request.url = url_;
    job->request.post = post_;
    job->request.body = formBody_;
    job->request.options = net::GetDefaultTransferOptions();
    job_ = job;
    // The file layer's name index belongs to this thread, so the file is opened here, not by the worker.
    if (!outputFile_.empty()) {
        job->outputFile.reset(FileOpen(outputFile_.c_str(), kFileModeWriteBinary));
        if (!job->outputFile) {
            // No worker is started; GetStatus reports kOutputFileFailed for this job.
            job->status.store(kOutputFileFailed);
            return;
        }
    }
    // The lambda holds its own reference, so the job outlives a ReleaseJob while the worker runs.
    net::StartTransferWorker([job](const std::atomic<bool>& shuttingDown) { RunHttpJob(*job, shuttingDown); });
}

// Without a job, as after Begin, the status reads as failed.
int TSimpleHttp::GetStatus() const { return job_ ? job_->status.load(std::memory_order_acquire) : kFailed; }

const char* TSimpleHttp::GetReply() const {
    if (!job_ || job_->status.load(std::memory_order_acquire) != kFinished) return nullptr;
    return job_->reply ? job_->reply.get() : nullptr;
}

// Zero whenever GetReply gives no reply.
std::uint32_t TSimpleHttp::GetReplyLength() const { return GetReply() ? job_->received : 0; }

std::uint32_t TSimpleHttp::GetReplyCapacity() const {
    // Zero while the worker may still be filling the job.
    if (!job_ || job_->status.load(std::memory_order_acquire) == kRunning) return 0;
    return job_->capacity;
}
