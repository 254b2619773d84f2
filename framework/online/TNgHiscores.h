#pragma once

#include <memory>
#include <string>

#include "framework/core/StoreRefusal.h"
#include "framework/core/TString.h"

// The hiscore service: the player's local score tables, saved enciphered in "user:hiscore.dat",
// and the online hiscore server, which lists its score tables (categories), sends one table at a
// time and takes score and medal submissions. Requests are asynchronous: an operation starts one
// and the caller polls CheckRequestStatus from its update until it is done. The server is reached
// through the local server library when one sits in the program's folder, else over HTTP.
//
// Main thread only.
class TNgHiscores {
public:
    // Local scores are saved only when localEnabled is set. Needs the setting "encryptionkey":
    // without it the saved scores are neither read nor written.
    explicit TNgHiscores(bool localEnabled);
    // The same, looking for the server library in libraryFolder instead of the program's folder.
    TNgHiscores(bool localEnabled, const std::string& libraryFolder);
    ~TNgHiscores();
    TNgHiscores(const TNgHiscores&) = delete;
    TNgHiscores& operator=(const TNgHiscores&) = delete;

    // 0 the language (ignored when "hiscore.xml" chose one), 1 the current player, 2 the table type
    // (the current game mode's table).
    void SetParameter(int which, const char* value);

    void RequestCategoryInformation();
    void RequestScores(int categoryIndex);
    // Submits the player's first local entry of the current table that was not submitted yet. With
    // a password the player's online account is used. With remember the account is kept for the
    // player, without it forgotten.
    void SubmitScore(const char* name, const char* password, bool remember);
    // Does nothing when any of the texts is null.
    void SubmitMedals(const char* medalsXml, const char* name, const char* password, bool remember);

    // 1 while the request is under way, 0 when done, 2 when it failed: the message for the player is
    // then copied into the buffer (cut to fit, always terminated; nothing is written through a null
    // buffer or a size below 1). scoreAccepted is set when a submission is done.
    int CheckRequestStatus(char* message, int size, bool* scoreAccepted);

    int GetNumCategories() const;
    bool GetCategoryName(int index, char* buffer, int size) const;

    // which 0: the table received last; any other value: the current local table.
    int GetNumScores(int which) const;
    // Null outputs are skipped. False when index is out of range.
    bool GetScore(int which, int index, int* rank, char* name, int nameSize, char* data, int dataSize,
                  bool* anonymous, int* score) const;
    // which 0: the player's first entry of the current local table not yet submitted; which 1: the
    // player's row in the table received last. False when there is none.
    bool GetPlayerScore(int which, int* score, int* rank, char* data, int size) const;

    // Adds a score of the current player to the current local table and saves the local scores.
    // With keepBest the player keeps one entry, replaced only by a higher score.
    void AddLocalScore(int score, bool keepBest, const char* gameData, const char* serverData);

    // Forgets the player's remembered account and removes their rows from the local tables (the
    // ranks recomputed), saved at once: a later player of the same name starts with nothing.
    void ForgetPlayer(const char* player);

    // The online account remembered for the current player.
    bool GetUserAccount(TString& name, TString& password) const;

    // Why "user:hiscore.dat" is neither read nor written this session; none while it is used.
    const StoreRefusal& GetRefusal() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};
