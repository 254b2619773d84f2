/*
 * Runs one transfer on a libcurl easy handle. It builds the extra headers, sets protocol,
 * redirect, certificate and time limits, then hands body pieces to the receive function and asks
 * the stop function on each progress report. Both callbacks share one Callbacks record, which lets
 * the result tell a refused piece apart from a stop or a library failure.
 */
#include "platform/net/Transfer.h"

#include <curl/curl.h>

#include <memory>
#include <mutex>

namespace net {

namespace {

// The program's agent name, which the hiscore server expects.
constexpr char kAgent[] = "zovov";
constexpr long kMaxRedirects = 5;

// Guards defaults, which only the two functions below read and write.
std::mutex defaultsLock;
TransferOptions defaults;

struct Callbacks {
    const ReceiveFunction& receive;
    const StopFunction& stop;
    bool refused = false;
};

// Returning fewer bytes than libcurl handed over ends the transfer with a write error, and refused
// records that the receive function caused it. Empty pieces are accepted without calling it.
size_t OnBody(char* data, size_t size, size_t count, void* context) {
    auto* callbacks = static_cast<Callbacks*>(context);
    const size_t bytes = size * count;
    if (bytes == 0 || callbacks->receive(data, bytes)) return bytes;
    callbacks->refused = true;
    return 0;
}

// Any nonzero return aborts the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* context, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    return static_cast<Callbacks*>(context)->stop() ? 1 : 0;
}

bool IsHttps(const std::string& url) {
    return url.size() >= 6 && curl_strnequal(url.c_str(), "https:", 6);
}

struct EasyDeleter {
    void operator()(CURL* easy) const { curl_easy_cleanup(easy); }
};
struct ListDeleter {
    void operator()(curl_slist* list) const { curl_slist_free_all(list); }
};

}  // namespace

void SetDefaultTransferOptions(const TransferOptions& options) {
    std::lock_guard<std::mutex> guard(defaultsLock);
    defaults = options;
}

TransferOptions GetDefaultTransferOptions() {
    std::lock_guard<std::mutex> guard(defaultsLock);
    return defaults;
}

TransferResult PerformTransfer(const TransferRequest& request, const ReceiveFunction& receive,
                               const StopFunction& stop) {
    std::unique_ptr<CURL, EasyDeleter> easy(curl_easy_init());
    if (!easy) return {TransferOutcome::kFailed, CURLE_FAILED_INIT};
    CURL* handle = easy.get();
    Callbacks callbacks{receive, stop};
    const bool https = IsHttps(request.url);

    // Secure requests and posts ask every cache on the way for a fresh answer; a plain GET does not.
    curl_slist* list = nullptr;
    // A failed append returns null, so the list built so far is kept and only that header is
    // missing.
    auto addHeader = [&list](const char* header) {
        if (curl_slist* grown = curl_slist_append(list, header)) list = grown;
    };
    if (https || request.post) addHeader("Pragma: no-cache");
    if (request.post) {
        addHeader("Content-Type: application/x-www-form-urlencoded");
        // Sends the body at once instead of waiting for a "100 Continue" the server may never send.
        addHeader("Expect:");
    }
    // Declared before the perform, the list is freed only after libcurl is done with it.
    const std::unique_ptr<curl_slist, ListDeleter> headers(list);

    curl_easy_setopt(handle, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(handle, CURLOPT_USERAGENT, kAgent);
    // Stops libcurl from using signals for its timeouts, which would not work from worker threads.
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!request.options.trustedAuthorities.empty())
        curl_easy_setopt(handle, CURLOPT_CAINFO, request.options.trustedAuthorities.c_str());
    curl_easy_setopt(handle, CURLOPT_CONNECTTIMEOUT_MS, request.options.connectTimeoutMs);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(handle, CURLOPT_LOW_SPEED_TIME, request.options.stallSeconds);
    curl_easy_setopt(handle, CURLOPT_TIMEOUT_MS, request.options.totalTimeoutMs);
    if (headers) curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers.get());
    if (request.post) {
        curl_easy_setopt(handle, CURLOPT_POST, 1L);
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
        // libcurl does not copy these fields, so body must stay unchanged until the perform
        // returns. The explicit size keeps the text from being measured with strlen.
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, request.body.c_str());
    }
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, OnBody);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &callbacks);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &callbacks);
    // The progress callback, and with it the stop function, is called only while progress
    // reporting is on.
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);

    const CURLcode code = curl_easy_perform(handle);
    if (code == CURLE_OK) return {TransferOutcome::kComplete, 0};
    // Refused is checked before stopped because a refused piece ends with a write error, not with
    // the abort code that a stop gives.
    if (callbacks.refused) return {TransferOutcome::kRefused, code};
    if (code == CURLE_ABORTED_BY_CALLBACK) return {TransferOutcome::kStopped, code};
    return {TransferOutcome::kFailed, code};
}

}  // namespace net
