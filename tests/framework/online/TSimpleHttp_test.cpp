/*
 * Runs TSimpleHttp against a local TestHttpServer: each request is a Begin with a URL, a POST
 * switch and an optional output path, then any AddField calls, then Send with flags, then polling
 * GetStatus until it leaves kRunning. SetUp installs the test transfer options before anything
 * runs, and some tests install them again with a trusted authority file. TearDown shuts every
 * transfer worker down. The tests check what reaches the server (method, query, body), where the
 * reply is kept (in memory or in a file), which failures are logged and how, and that a released
 * request never blocks its owner.
 */
#include "framework/online/TSimpleHttp.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "OnlineTestSupport.h"
#include "framework/core/ShutdownSteps.h"
#include "TestHttpServer.h"
#include "platform/net/TransferWorkers.h"
#include "tests/framework/core/FileTestSupport.h"

namespace {

class SimpleHttpTest : public ::testing::Test {
protected:
    void SetUp() override { UseTestTransferOptions(); }
    // Every worker is joined before the test ends, so none outlives what it uses.
    void TearDown() override { net::ShutdownTransfers(); }

    // Blocks while the status reads kRunning and returns the first other status, so callers
    // compare it with kFinished, kFailed and the like.
    static int Finish(TSimpleHttp& http) {
        return WaitWhile(TSimpleHttp::kRunning, [&] { return http.GetStatus(); });
    }
    // The false argument makes a GET and the null output path keeps the reply in memory; each call
    // restarts a request on the same object.
    static int Fetch(TSimpleHttp& http, const std::string& url, std::uint32_t flags = 0) {
        http.Begin(url.c_str(), false, nullptr);
        http.Send(flags);
        return Finish(http);
    }

    // Scratch files and the log for each test; a path such as "user:replies/reply.txt" lands under
    // its "user" folder, as the output-file test reads back.
    ScratchFileSystem files_;
};

TEST_F(SimpleHttpTest, GetFieldsFormTheQueryAndPostFieldsTheBody) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    TSimpleHttp http;
    http.Begin(server.Url("/get").c_str(), false, nullptr);
    // Spaces become %20 (not +) and "&" becomes %26, so the value cannot split into a second
    // field; the byte 0xE9 is escaped as it stands, giving %E9.
    http.AddField("name", "Ann & Bob");
    // Numbers are sent as decimal text: 1200 here and -5 in the POST below.
    http.AddField("score", 1200);
    http.AddField("note", "a=b\n\xE9~");
    http.Send(TSimpleHttp::kNoCacheWrite);
    ASSERT_EQ(Finish(http), TSimpleHttp::kFinished);

    // The true argument moves the same kind of fields into the request body, leaving the target
    // bare, as the check on "/post" shows.
    http.Begin(server.Url("/post").c_str(), true, nullptr);
    http.AddField("name", "Ann & Bob");
    http.AddField("score", -5);
    http.Send(0);
    ASSERT_EQ(Finish(http), TSimpleHttp::kFinished);
    EXPECT_STREQ(http.GetReply(), "ok");

    const auto requests = server.Requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    // The GET fields form the query in the order they were added.
    EXPECT_EQ(requests[0].target, "/get?name=Ann%20%26%20Bob&score=1200&note=a%3Db%0A%E9~");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].target, "/post");
    EXPECT_EQ(requests[1].body, "name=Ann%20%26%20Bob&score=-5");
}

TEST_F(SimpleHttpTest, RepliesOfEverySizeAndStatusAreKept) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    TSimpleHttp http;

    ASSERT_EQ(Fetch(http, server.Url("/empty")), TSimpleHttp::kFinished);
    ASSERT_NE(http.GetReply(), nullptr);
    EXPECT_STREQ(http.GetReply(), "");
    // An empty reply still gets one byte for the terminator, so the reply is "" and not null.
    EXPECT_EQ(http.GetReplyCapacity(), 1u);

    ASSERT_EQ(Fetch(http, server.Url("/big")), TSimpleHttp::kFinished);
    ASSERT_NE(http.GetReply(), nullptr);
    const std::string big = http.GetReply();
    EXPECT_EQ(big.size(), 100000u);
    // The first 27 bytes show the alphabet wrapping back to "a".
    EXPECT_EQ(big.substr(0, 27), "abcdefghijklmnopqrstuvwxyza");
    // Doubling from 1, 65536 is still too small for 100000 bytes plus the terminator, so the
    // buffer stops at 131072.
    EXPECT_EQ(http.GetReplyCapacity(), 131072u) << "the buffer doubles from 1 byte";

    // An error page is still the server's reply.
    ASSERT_EQ(Fetch(http, server.Url("/error")), TSimpleHttp::kFinished);
    EXPECT_NE(std::strstr(http.GetReply(), "Internal Server Error"), nullptr);
}

TEST_F(SimpleHttpTest, NoRequestAndRefusedConnectionsFail) {
    TSimpleHttp http;
    // Before any Begin, a fresh object reports kFailed and has no reply.
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kFailed);
    EXPECT_EQ(http.GetReply(), nullptr);

    // UnusedPort gives a port nothing listens on, so the connection is refused; the query part of
    // this URL must not appear in the log.
    const std::string refused = "http://127.0.0.1:" + std::to_string(UnusedPort()) + "/page?password=secret";
    EXPECT_EQ(Fetch(http, refused), TSimpleHttp::kFailed);
    EXPECT_EQ(http.GetReply(), nullptr);
    // The GET path names its failing step InternetOpenUrl and ends the line with a numeric code;
    // the POST path below names the step POST.
    EXPECT_NE(files_.Log().find("Error creating connection (InternetOpenUrl) 7"), std::string::npos);
    EXPECT_EQ(files_.Log().find("secret"), std::string::npos) << "URLs are never logged";

    http.Begin(refused.c_str(), true, nullptr);
    http.AddField("a", "1");
    http.Send(0);
    EXPECT_EQ(Finish(http), TSimpleHttp::kFailed);
    EXPECT_NE(files_.Log().find("Error creating connection (POST) 7"), std::string::npos);
}

TEST_F(SimpleHttpTest, ReplyGoesToTheOutputFile) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    TSimpleHttp http;
    http.Begin(server.Url("/big").c_str(), false, "user:replies/reply.txt");
    http.Send(0);
    ASSERT_EQ(Finish(http), TSimpleHttp::kFinished);
    EXPECT_EQ(http.GetReply(), nullptr) << "the reply is in the file, not in memory";
    EXPECT_EQ(files_.Read("user/replies/reply.txt").size(), 100000u);

    // A path that cannot be opened fails inside Send itself: the status is kOutputFileFailed
    // without waiting, and the server's count stays at the one request made above.
    http.Begin(server.Url("/big").c_str(), false, "::missing/reply.txt");
    http.Send(0);
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kOutputFileFailed);
    EXPECT_EQ(server.Requests().size(), 1u) << "nothing is asked for when the file cannot be written";
}

TEST_F(SimpleHttpTest, HttpsTrustsOnlyTheGivenAuthorityAndChecksTheHostName) {
    TestHttpServer server({.tls = true, .repliesFolder = ""});
    ASSERT_NE(server.Port(), 0);
    TSimpleHttp http;

    // The server's own authority file becomes the trusted one, so its certificate verifies for
    // 127.0.0.1.
    UseTestTransferOptions(server.AuthorityFile());
    EXPECT_EQ(Fetch(http, server.Url("/empty")), TSimpleHttp::kFinished);

    // The certificate names 127.0.0.1 only; asking to overlook that changes nothing.
    const std::string otherName = "https://localhost:" + std::to_string(server.Port()) + "/empty";
    // Even combined with another flag, kIgnoreCertificateName leaves the name check on, and the
    // refusal is logged as such.
    EXPECT_EQ(Fetch(http, otherName, TSimpleHttp::kNoCacheWrite | TSimpleHttp::kIgnoreCertificateName),
              TSimpleHttp::kFailed);
    EXPECT_NE(files_.Log().find("host names are always checked"), std::string::npos);

    // Back on the default options, the same URL fails with code 60 in the log; the server's count
    // of 1 shows that neither failed handshake reached the HTTP layer.
    UseTestTransferOptions();
    EXPECT_EQ(Fetch(http, server.Url("/empty")), TSimpleHttp::kFailed) << "the system trusts no throwaway authority";
    EXPECT_NE(files_.Log().find("Error creating connection (HTTPS) 60"), std::string::npos);
    EXPECT_EQ(server.Requests().size(), 1u);
}

TEST_F(SimpleHttpTest, SecureRequestsAreNotRedirectedToPlainHttp) {
    TestHttpServer secure({.tls = true, .repliesFolder = ""});
    TestHttpServer plain;
    ASSERT_NE(secure.Port(), 0);
    ASSERT_NE(plain.Port(), 0);
    UseTestTransferOptions(secure.AuthorityFile());
    TSimpleHttp http;
    // Following a redirect from the secure server to the plain one is refused, and the plain
    // server records nothing, while a redirect back to the secure server is followed.
    EXPECT_EQ(Fetch(http, secure.Url("/redirect?to=" + plain.Url("/empty"))), TSimpleHttp::kFailed);
    EXPECT_TRUE(plain.Requests().empty());
    EXPECT_EQ(Fetch(http, secure.Url("/redirect?to=" + secure.Url("/empty"))), TSimpleHttp::kFinished);
}

TEST_F(SimpleHttpTest, SilentAndStalledServersAreGivenUp) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    TSimpleHttp http;
    // Each path must fail within 30 seconds, so the transfer's own time limit ends it; Finish
    // never gives up on its own. The timeout is logged with code 28.
    for (const char* path : {"/silent", "/slow"}) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_EQ(Fetch(http, server.Url(path)), TSimpleHttp::kFailed) << path;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(30)) << path;
    }
    EXPECT_NE(files_.Log().find("Error creating connection (InternetOpenUrl) 28"), std::string::npos);
}

TEST_F(SimpleHttpTest, AReleasedRequestStopsWithoutBeingWaitedFor) {
    TestHttpServer server;
    ASSERT_NE(server.Port(), 0);
    // WaitWhile(0, ...) polls until the predicate yields 1, that is, until the server has recorded
    // at least count requests.
    auto waitForRequests = [&](std::size_t count) {
        WaitWhile(0, [&] { return server.Requests().size() >= count ? 1 : 0; });
    };

    // Released by a new request...
    TSimpleHttp http;
    http.Begin(server.Url("/slow").c_str(), false, nullptr);
    http.Send(0);
    waitForRequests(1);
    // The slow reply is still pending when the same object starts another request below.
    EXPECT_EQ(http.GetStatus(), TSimpleHttp::kRunning);
    EXPECT_EQ(Fetch(http, server.Url("/empty")), TSimpleHttp::kFinished);

    // ... and by the client going away, mid-transfer.
    auto doomed = std::make_unique<TSimpleHttp>();
    doomed->Begin(server.Url("/silent").c_str(), false, nullptr);
    doomed->Send(0);
    // Three requests by now (/slow, /empty and /silent), so the silent one is in flight when the
    // object is destroyed.
    waitForRequests(3);
    const auto start = std::chrono::steady_clock::now();
    doomed.reset();
    // Destroying the object mid-transfer returns in under a second instead of waiting for the
    // silent server.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1));

    // The released transfers end on their own; the framework's shut-down joins them.
    RunShutdownSteps();
    // After the shut-down steps no transfer worker remains, including the two released above.
    EXPECT_EQ(net::CountTransferWorkers(), 0u);
}

}  // namespace
