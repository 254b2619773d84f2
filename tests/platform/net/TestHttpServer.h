// Starts test_http_server.py on 127.0.0.1 for one test and kills it afterwards. The server records
// every request it gets; see the script for the paths it answers.
#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

#include "platform/os/TemporaryFolder.h"

struct RecordedRequest {
    std::string method;
    // Path and query as sent, with bytes outside printable ASCII written as \xNN.
    std::string target;
    std::string body;
    std::string agent;
    std::string pragma;
    std::string contentType;
};

class TestHttpServer {
public:
    struct Options {
        bool tls = false;
        // Holds "<action>.xml" replies; empty for none.
        std::string repliesFolder;
    };

    // Also keeps every proxy named in the environment away from 127.0.0.1 and localhost.
    explicit TestHttpServer(const Options& options);
    TestHttpServer() : TestHttpServer(Options{}) {}
    ~TestHttpServer();
    TestHttpServer(const TestHttpServer&) = delete;
    TestHttpServer& operator=(const TestHttpServer&) = delete;

    // 0 when the server did not start.
    int Port() const { return port_; }
    // "http://127.0.0.1:<port>" or "https://..." followed by path.
    std::string Url(const std::string& path) const;
    // The throwaway certificate authority that signed the server's certificate (TLS only).
    std::string AuthorityFile() const { return folder_.File("ca.pem"); }
    std::vector<RecordedRequest> Requests() const;

private:
    os::TemporaryFolder folder_;
    bool tls_;
    pid_t pid_ = -1;
    int port_ = 0;
};

// A port on 127.0.0.1 on which nothing listens.
int UnusedPort();
