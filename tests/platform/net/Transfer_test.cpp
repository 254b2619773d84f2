/*
 * Tests net::PerformTransfer against TestHttpServer. Each test checks one of these: the user agent
 * and cache headers on GET, POST and HTTPS requests, a followed redirect, early ends caused by the
 * stop and data callbacks, and the rejection of every scheme but http and https. Fetch is the
 * common path: it collects every piece into a Received and never asks to stop.
 */
#include "platform/net/Transfer.h"

#include <gtest/gtest.h>

#include <curl/curl.h>

#include <string>

#include "TestHttpServer.h"

namespace {

struct Received {
    std::string body;
    // Counts calls to the data callback, not bytes.
    int pieces = 0;
};

// The data callback keeps every piece and returns true to accept it. The stop callback always
// returns false, which lets the transfer run to its end.
net::TransferResult Fetch(const std::string& url, Received& received, bool post = false, const std::string& body = "",
                          const net::TransferOptions& options = {}) {
    net::TransferRequest request{url, post, body, options};
    return net::PerformTransfer(
        request,
        [&](const char* data, std::size_t size) {
            received.body.append(data, size);
            ++received.pieces;
            return true;
        },
        [] { return false; });
}

TEST(Transfer, GetAndPostCarryTheAgentAndTheCacheRules) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    Received get;
    EXPECT_EQ(Fetch(server.Url("/page?a=1"), get).outcome, net::TransferOutcome::kComplete);
    EXPECT_EQ(get.body, "ok");
    Received post;
    EXPECT_EQ(Fetch(server.Url("/form"), post, true, "a=1&b=%20").outcome, net::TransferOutcome::kComplete);

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].target, "/page?a=1");
    EXPECT_EQ(requests[0].agent, "zovov");
    EXPECT_EQ(requests[0].pragma, "") << "a plain GET asks for no fresh copy";
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, "a=1&b=%20");
    EXPECT_EQ(requests[1].agent, "zovov");
    EXPECT_EQ(requests[1].pragma, "no-cache");
    EXPECT_EQ(requests[1].contentType, "application/x-www-form-urlencoded");
}

TEST(Transfer, SecureRequestsAskForAFreshCopy) {
    // With tls set, Url gives https and the server's signing authority sits in ca.pem. The test
    // hands that file to the transfer through trustedAuthorities.
    TestHttpServer server({.tls = true, .repliesFolder = ""});
    ASSERT_NE(server.Port(), 0);
    net::TransferOptions options;
    options.trustedAuthorities = server.AuthorityFile();
    Received received;
    EXPECT_EQ(Fetch(server.Url("/page"), received, false, "", options).outcome, net::TransferOutcome::kComplete);
    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 1u);
    // A GET over HTTPS carries no-cache, unlike the plain GET in the first test.
    EXPECT_EQ(requests[0].pragma, "no-cache");
}

TEST(Transfer, FollowsRedirectsWithinHttp) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    Received received;
    // The redirect target is a full http URL passed unescaped as the "to" query value. The body
    // checked is the 100000 bytes served at /big.
    const net::TransferResult result = Fetch(server.Url("/redirect?to=" + server.Url("/big")), received);
    EXPECT_EQ(result.outcome, net::TransferOutcome::kComplete);
    EXPECT_EQ(received.body.size(), 100000u);
}

TEST(Transfer, StopAndRefusalEndTheTransferEarly) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    net::TransferRequest request{server.Url("/slow"), false, "", {}};
    int asked = 0;
    const net::TransferResult stopped = net::PerformTransfer(
        request, [](const char*, std::size_t) { return true; }, [&] { return ++asked > 1; });
    EXPECT_EQ(stopped.outcome, net::TransferOutcome::kStopped);

    request.url = server.Url("/big");
    const net::TransferResult refused = net::PerformTransfer(
        request, [](const char*, std::size_t) { return false; }, [] { return false; });
    EXPECT_EQ(refused.outcome, net::TransferOutcome::kRefused);
    EXPECT_EQ(refused.errorCode, CURLE_WRITE_ERROR);
}

TEST(Transfer, OnlyHttpAndHttpsAreSpoken) {
    Received received;
    // The port in the ftp and gopher URLs does not matter: each case is expected to fail with
    // CURLE_UNSUPPORTED_PROTOCOL.
    for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/", "gopher://127.0.0.1/"}) {
        const net::TransferResult result = Fetch(url, received);
        EXPECT_EQ(result.outcome, net::TransferOutcome::kFailed) << url;
        EXPECT_EQ(result.errorCode, CURLE_UNSUPPORTED_PROTOCOL) << url;
    }
    // One Received is shared by every case, so an empty body shows that none of them delivered
    // data.
    EXPECT_EQ(received.body, "");
}

}  // namespace
