// One HTTP or HTTPS request, carried out on the calling thread. This is the whole of what the
// program needs from a network library: a GET or a form POST, the reply body handed over piece by
// piece, and a way to stop early. Certificates and host names are always checked.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace net {

// Trust and time limits of a transfer.
struct TransferOptions {
    // A PEM file of the certificate authorities to trust; empty means the system's trust store.
    std::string trustedAuthorities;
    long connectTimeoutMs = 10000;
    // A transfer that moves less than one byte per second for this long is given up.
    long stallSeconds = 20;
    long totalTimeoutMs = 60000;
};

// What new transfers use unless told otherwise. Set before starting transfers, from one thread.
void SetDefaultTransferOptions(const TransferOptions& options);
TransferOptions GetDefaultTransferOptions();

struct TransferRequest {
    std::string url;
    bool post = false;
    // The URL-encoded form sent by a POST.
    std::string body;
    TransferOptions options;
};

enum class TransferOutcome {
    kComplete,  // the whole reply arrived, whatever the HTTP status
    kFailed,    // no connection, a refused certificate, a time limit, a broken transfer
    kStopped,   // the stop function asked for it
    kRefused,   // the receive function refused a piece
};

struct TransferResult {
    TransferOutcome outcome = TransferOutcome::kFailed;
    // The network library's own error code (0 when complete).
    int errorCode = 0;
};

// Takes each piece of the reply body; false ends the transfer.
using ReceiveFunction = std::function<bool(const char* data, std::size_t size)>;
// Asked at least once a second while the transfer runs; true ends it.
using StopFunction = std::function<bool()>;

// Only http and https URLs are followed, up to 5 redirects, and an https request is redirected to
// https only. A proxy named in the environment (http_proxy, https_proxy, no_proxy) is used.
TransferResult PerformTransfer(const TransferRequest& request, const ReceiveFunction& receive,
                               const StopFunction& stop);

}  // namespace net
