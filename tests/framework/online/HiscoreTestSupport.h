// A hiscore service under test: a scratch user folder, the settings the service reads, and a test
// server answering each action with a reply the test writes.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "OnlineTestSupport.h"
#include "TestHttpServer.h"
#include "framework/core/FileNames.h"
#include "framework/core/TCipher.h"
#include "framework/core/TSettingsMap.h"
#include "framework/online/SavedHiscores.h"
#include "framework/online/TNgHiscores.h"
#include "platform/net/TransferWorkers.h"
#include "tests/framework/core/FileTestSupport.h"

inline constexpr char kHiscoreKeyText[] = "Qm7tZp2LxW9c";
inline constexpr char kConnectionFailed[] = "Unable to connect to server. Please try again later.";

class HiscoreServiceTest : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kHiscoreKeyText);
        TSettingsMap::Set("gamename", "Boutique Rush");
        TSettingsMap::Set("version", "1.0.0.0");
        UseTestTransferOptions();
        Reply("submit", "<hiscore><score/></hiscore>");
        Reply("medals", "<hiscore><medals/></hiscore>");
        server_ = std::make_unique<TestHttpServer>(TestHttpServer::Options{false, files_.Path("replies")});
        ASSERT_NE(server_->Port(), 0);
        UseServer(server_->Url("/hiscore"));
    }
    void TearDown() override {
        net::ShutdownTransfers();
        TSettingsMap::Clear();
    }

    // Names the server in "hiscoreserver.txt"; a service made afterwards uses it.
    void UseServer(const std::string& url) {
        files_.Write("run/assets/hiscoreserver.txt", url + "\n");
        BuildNameIndex();
    }
    // The server's answer to requests with this action ("tables", "get", "submit", "medals").
    void Reply(const std::string& action, const std::string& xml) { files_.Write("replies/" + action + ".xml", xml); }

    // A service for player "Ann" and table type "story"; the server library is never found.
    std::unique_ptr<TNgHiscores> MakeService() {
        auto service = std::make_unique<TNgHiscores>(true, files_.Path("no_library"));
        service->SetParameter(1, "Ann");
        service->SetParameter(2, "story");
        return service;
    }

    // Polls until the request is over; its result, with the message and the accepted flag.
    static int Poll(TNgHiscores& service, std::string* message = nullptr, bool* accepted = nullptr) {
        char buffer[512] = "(untouched)";
        const int result = WaitWhile(1, [&] { return service.CheckRequestStatus(buffer, sizeof buffer, accepted); });
        if (message) *message = buffer;
        return result;
    }

    // What "user:hiscore.dat" holds now.
    SavedHiscores Saved() const {
        TCipher cipher(kHiscoreKeyText);
        SavedHiscores saved;
        DecodeSavedHiscores(files_.Read("user/hiscore.dat"), cipher, saved);
        return saved;
    }

    std::string Log() const { return files_.Log(); }

    ScratchFileSystem files_;
    std::unique_ptr<TestHttpServer> server_;
};

// The value of a form field in a recorded target or body, URL-decoded.
inline std::string FieldValue(const std::string& form, const std::string& name) {
    const std::size_t query = form.find('?');
    std::string rest = "&" + (query == std::string::npos ? form : form.substr(query + 1));
    const std::size_t at = rest.find("&" + name + "=");
    if (at == std::string::npos) return "<absent>";
    const std::size_t start = at + name.size() + 2;
    const std::string encoded = rest.substr(start, rest.find('&', start) - start);
    std::string value;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        if (encoded[i] == '%' && i + 2 < encoded.size()) {
            value += static_cast<char>(std::stoi(encoded.substr(i + 1, 2), nullptr, 16));
            i += 2;
        } else {
            value += encoded[i];
        }
    }
    return value;
}

// A submitted document, deciphered.
inline std::string Deciphered(const std::string& base64) {
    TCipher cipher(kHiscoreKeyText);
    return cipher.DecryptToString(base64.c_str()).CStr();
}
