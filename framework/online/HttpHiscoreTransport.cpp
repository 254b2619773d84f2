/*
 * Sends hiscore requests over HTTP. Each kind of request becomes a set of query fields on the
 * server URL. The status and the reply come straight from the one TSimpleHttp object, which holds
 * one request at a time.
 */
#include "framework/online/HttpHiscoreTransport.h"

namespace {

constexpr char kProtocolVersion[] = "1.0";
constexpr int kScoresPerTable = 500;

}  // namespace

void HttpHiscoreTransport::Send(const HiscoreRequest& request) {
    // Every request opens with the language and the protocol version, then adds the fields of its
    // kind.
    http_.Begin(request.serverUrl.CStr(), false, nullptr);
    http_.AddField("lang", request.language.CStr());
    http_.AddField("ver", kProtocolVersion);
    switch (request.kind) {
        case HiscoreRequest::Kind::kCategories:
            http_.AddField("action", "tables");
            http_.AddField("game", request.game.CStr());
            break;
        case HiscoreRequest::Kind::kScores:
            http_.AddField("action", "get");
            http_.AddField("game", request.game.CStr());
            http_.AddField("type", request.type.CStr());
            if (request.hasTable) http_.AddField("table", request.table.CStr());
            // Score tables always ask for the same fixed count of 500 rows.
            http_.AddField("numScores", kScoresPerTable);
            if (!request.username.IsEmpty()) http_.AddField("username", request.username.CStr());
            break;
        case HiscoreRequest::Kind::kScore:
            http_.AddField("game", request.game.CStr());
            http_.AddField("action", "submit");
            // Submissions carry only the game, the action and the Base64 document. The separate
            // submission fields are used only by the server library.
            http_.AddField("score", request.document.CStr());
            break;
        case HiscoreRequest::Kind::kMedals:
            http_.AddField("game", request.game.CStr());
            http_.AddField("action", "medals");
            http_.AddField("medals", request.document.CStr());
            break;
    }
    http_.Send(TSimpleHttp::kNoCacheWrite);
}

// Starting a request releases the previous one; with nothing sent, the status is a failure.
void HttpHiscoreTransport::Drop() { http_.Begin("", false, nullptr); }

std::string_view HttpHiscoreTransport::GetReply() {
    const char* reply = http_.GetReply();
    // The length comes from the HTTP object, so the view covers exactly the received bytes. No
    // reply gives an empty view.
    return reply ? std::string_view(reply, http_.GetReplyLength()) : std::string_view();
}
