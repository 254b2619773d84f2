#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "framework/core/TString.h"

struct HttpJob;

// A small asynchronous HTTP client: name a URL, add form fields, send, then poll for the status
// and the reply. Each request runs on a worker thread of its own; the client never waits for the
// network, not even when it is destroyed (a released request stops and frees itself).
//
// A GET carries the fields in the URL's query; a POST sends them as a URL-encoded form. The reply
// is kept in memory or written to a file.
class TSimpleHttp {
public:
    // Send flags. Replies are never cached here, so asking for no cache write is always granted.
    static constexpr std::uint32_t kNoCacheWrite = 1;
    // Asked to accept a certificate for another host name. Host names are always checked here, so
    // this only earns a log line.
    static constexpr std::uint32_t kIgnoreCertificateName = 2;

    // Status values (the job's own).
    static constexpr int kRunning = 0;
    static constexpr int kFinished = 1;
    static constexpr int kFailed = 2;
    static constexpr int kOutputFileFailed = 3;

    TSimpleHttp() = default;
    virtual ~TSimpleHttp();
    TSimpleHttp(const TSimpleHttp&) = delete;
    TSimpleHttp& operator=(const TSimpleHttp&) = delete;

    // Starts a new request (a null outputFile keeps the reply in memory) and releases the previous one.
    void Begin(const char* url, bool post, const char* outputFile);
    void AddField(const char* name, const char* value);
    void AddField(const char* name, int value);
    // Releases the previous request and sends this one on a new worker thread.
    void Send(std::uint32_t flags);

    // kRunning, kFinished, kFailed or kOutputFileFailed; kFailed when nothing was sent.
    int GetStatus() const;
    // The whole reply once the status is kFinished, else null. It is followed by a NUL, but may
    // hold NUL bytes of its own: GetReplyLength tells where it ends.
    const char* GetReply() const;
    // The bytes of the reply (0 when GetReply gives null).
    std::uint32_t GetReplyLength() const;
    // The size of the reply buffer once the request is over (0 before): it starts at 1 byte and
    // doubles as the reply grows.
    std::uint32_t GetReplyCapacity() const;

private:
    void ReleaseJob();

    std::string url_;
    std::string outputFile_;
    std::string formBody_;
    bool firstField_ = true;
    bool post_ = false;
    std::shared_ptr<HttpJob> job_;
};
