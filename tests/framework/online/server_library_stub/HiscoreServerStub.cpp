// A stand-in for the local hiscore server library: it records every call as a line
// "name|argument|argument..." (a null text as "(null)") and answers every request with the status
// and reply the test chose. Built whole, and once more without some entry points.
#include <string>

#include "framework/online/HiscoreServerLibrary.h"

namespace {

// Only gives CreateLocalServer a distinct heap object for FreeLocalServer to delete; its field is
// never read.
struct StubServer {
    int unused = 0;
};

// Every recorded call, one per line, each ended by a newline; only HiscoreStub_Reset clears it.
std::string calls;
// Status and reply handed back for every request until the test changes them; HiscoreStub_Reset
// restores these same starting values.
int answerStatus = 1;
std::string answerReply = "<hiscore></hiscore>";

// Shows a null argument in the record as "(null)" instead of building a std::string from a null
// pointer.
std::string Text(const char* text) { return text ? text : "(null)"; }

void Record(std::string line) { calls += line + "\n"; }

}  // namespace

extern "C" {

__attribute__((visibility("default"))) void* HiscoreServer_CreateLocalServer() {
    Record("CreateLocalServer");
    return new StubServer;
}

// Records only whether a server pointer was passed, not which one.
__attribute__((visibility("default"))) void HiscoreServer_LoadServerDefFile(void* server) {
    Record(std::string("LoadServerDefFile|") + (server ? "server" : "(null)"));
}

#ifndef STUB_WITHOUT_SOME_ENTRY_POINTS
// The mode count is recorded before the names, and modeNames must hold at least modeCount entries:
// with game "g", key "k" and names {"a","b"} the line is "SetServerInfo|server|g|k|2|a|b".
__attribute__((visibility("default"))) void HiscoreServer_SetServerInfo(void* server, const char* game,
                                                                        const char* keyText,
                                                                        const char* const* modeNames, int modeCount) {
    std::string line = std::string("SetServerInfo|") + (server ? "server" : "(null)") + "|" + Text(game) + "|" +
                       Text(keyText) + "|" + std::to_string(modeCount);
    for (int i = 0; i < modeCount; ++i) line += "|" + Text(modeNames[i]);
    Record(line);
}

// The server pointer is ignored; the four texts are recorded in order.
__attribute__((visibility("default"))) void HiscoreServer_RequestScores(void*, const char* game, const char* type,
                                                                        const char* table, const char* username) {
    Record("RequestScores|" + Text(game) + "|" + Text(type) + "|" + Text(table) + "|" + Text(username));
}
#endif

__attribute__((visibility("default"))) void HiscoreServer_RequestCategoryInformation(void*, const char* game) {
    Record("RequestCategoryInformation|" + Text(game));
}

// The score is written as decimal text between gameData and keyText.
__attribute__((visibility("default"))) void HiscoreServer_SubmitScore(void*, const char* game, const char* type,
                                                                      const char* name, const char* password,
                                                                      const char* guid, const char* version,
                                                                      const char* gameData, int score,
                                                                      const char* keyText) {
    Record("SubmitScore|" + Text(game) + "|" + Text(type) + "|" + Text(name) + "|" + Text(password) + "|" +
           Text(guid) + "|" + Text(version) + "|" + Text(gameData) + "|" + std::to_string(score) + "|" +
           Text(keyText));
}

__attribute__((visibility("default"))) void HiscoreServer_SubmitMedals(void*, const char* game, const char* type,
                                                                       const char* name, const char* password,
                                                                       const char* medalsXml, const char* keyText) {
    Record("SubmitMedals|" + Text(game) + "|" + Text(type) + "|" + Text(name) + "|" + Text(password) + "|" +
           Text(medalsXml) + "|" + Text(keyText));
}

// Whatever the server pointer, the status is the one the test chose.
__attribute__((visibility("default"))) int HiscoreServer_GetStatus(void*) { return answerStatus; }

// Points into answerReply, so the text stays valid only until HiscoreStub_SetAnswer or
// HiscoreStub_Reset replaces it.
__attribute__((visibility("default"))) const char* HiscoreServer_GetContents(void*) { return answerReply.c_str(); }

// Records first, then deletes; the pointer must be one that CreateLocalServer returned.
__attribute__((visibility("default"))) void HiscoreServer_FreeLocalServer(void* server) {
    Record("FreeLocalServer");
    delete static_cast<StubServer*>(server);
}

// The test's controls.
__attribute__((visibility("default"))) void HiscoreStub_SetAnswer(int status, const char* reply) {
    // Both values are copied into the stub's own storage.
    answerStatus = status;
    answerReply = reply;
}

// The pointer stays valid only until the next recorded call or reset.
__attribute__((visibility("default"))) const char* HiscoreStub_Calls() { return calls.c_str(); }

__attribute__((visibility("default"))) void HiscoreStub_Reset() {
    calls.clear();
    answerStatus = 1;
    answerReply = "<hiscore></hiscore>";
}
}
