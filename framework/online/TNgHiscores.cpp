/*
 * Implements the hiscore service behind a private State. The constructor reads the settings, loads
 * the saved local scores through SavedHiscoresFile unless the key is missing, and opens the
 * library transport or falls back to HTTP. Each request method builds a HiscoreRequest from
 * State's common fields with NewRequest, hands it to the transport and records pendingKind.
 * CheckRequestStatus then polls the transport and reads the reply by that pendingKind, so a poll
 * is judged as the last request sent. Local tables live in `saved` and are written back through
 * State::Save, which does nothing while local saving is off or the file was refused.
 */
#include "framework/online/TNgHiscores.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "framework/core/DebugLog.h"
#include "framework/core/Guid.h"
#include "framework/core/TCipher.h"
#include "framework/core/TSettingsMap.h"
#include "framework/online/HiscoreConfiguration.h"
#include "framework/online/HiscoreDocuments.h"
#include "framework/online/HiscoreReply.h"
#include "framework/online/HttpHiscoreTransport.h"
#include "framework/online/LibraryHiscoreTransport.h"
#include "framework/online/LocalScores.h"
#include "framework/online/SavedHiscores.h"
#include "platform/os/Process.h"

namespace {

// No server of ours answers here; an installation names its own in "hiscoreserver.txt".
constexpr char kBuiltInServer[] = "https://hiscores.boutique.invalid/hiscore";
constexpr char kSavedScoresFile[] = "user:hiscore.dat";
constexpr char kConnectionFailed[] = "Unable to connect to server. Please try again later.";
constexpr char kInvalidAccount[] = "hiscore.error.invalidUsernameOrPassword";

// Tells CheckRequestStatus how to read the next reply; kPendingSubmission is the starting value,
// so a poll before any other request goes to FinishSubmission.
enum PendingKind { kPendingSubmission = 0, kPendingScores = 1, kPendingCategories = 2 };
// Only kScore marks local rows as submitted when its reply succeeds; kMedals and kNone finish
// without touching the tables.
enum class Submission { kNone, kScore, kMedals };

// Copies text cut to size - 1 characters and terminated; nothing without a buffer.
void CopyText(char* buffer, int size, const TString& text) {
    if (!buffer || size < 1) return;
    const std::size_t length = std::min<std::size_t>(text.Length(), static_cast<std::size_t>(size) - 1);
    std::memcpy(buffer, text.CStr(), length);
    buffer[length] = '\0';
}

// Find gives a negative index when the part is absent.
bool Contains(const TString& text, const char* part) { return text.Find(part) >= 0; }

// Everything before the last '/' of the program's path, e.g. "/opt/game/run" gives "/opt/game";
// empty when the path has no slash. The one-argument constructor looks for the server library
// there.
std::string ProgramFolder() {
    const std::string path = os::ProgramPath();
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash);
}

// A missing setting reads as empty text, which every caller here tests with IsEmpty.
TString Setting(const char* key) { return TSettingsMap::Get(key, ""); }

}  // namespace

struct TNgHiscores::State {
    explicit State(const TString& key, bool local) : keyText(key), cipher(key), localEnabled(local) {}

    TString gameHandle;
    TString keyText;
    TString language = "en";
    TString version;
    TString playerName;
    TString tableType;
    int pendingKind = kPendingSubmission;
    // Which submission is pending, by whom and in which table: its reply is judged by these.
    Submission submission = Submission::kNone;
    TString submittingPlayer;
    TString submittedTable;
    // Set once in the constructor to the library transport or, when that cannot be opened, to an
    // HTTP one, so it is never null afterwards.
    std::unique_ptr<HiscoreTransport> transport;
    // Filled by a categories reply; RequestScores picks its table by index into this list.
    std::vector<HiscoreCategory> categories;
    TString serverUrl = kBuiltInServer;
    TString userMessage;
    // The online name given with the last submission made under an account; sent as the username
    // of score requests and cleared when the player changes.
    TString altUserName;
    HiscoreTable globalTable;
    // The player's row in globalTable as read from the last scores reply; -1 or an index out of
    // range means there is none.
    int ownGlobalIndex = -1;
    SavedHiscores saved;
    SavedHiscoresFile file{kSavedScoresFile};
    bool languageLock = false;
    TString defaultError;
    // Built from the same key text as keyText; it deciphers and enciphers the saved file and
    // enciphers every submitted document.
    TCipher cipher;
    bool localEnabled;
    // Set when "hiscore.dat" could not be taken: nothing is written over it this session.
    StoreRefusal refusal;

    // Uses find, so reading never creates a table; AddLocalScore creates one with operator[]
    // instead.
    const HiscoreTable* CurrentTable() const {
        const auto table = saved.tables.find(tableType);
        return table == saved.tables.end() ? nullptr : &table->second;
    }
    // Both the local-saving flag and a refusal block the write, but the in-memory scores are still
    // changed.
    void Save() {
        if (localEnabled && !refusal.IsSet()) file.Save(cipher, saved);
    }
    // Saved at once: what the player chose about their account holds whatever happens next.
    void RememberAccount(bool remember, const char* name, const char* password) {
        if (remember) {
            saved.accounts[playerName] = {name ? name : "", password ? password : ""};
            Save();
        } else {
            ForgetAccount(playerName);
        }
    }
    // Returns before saving when nothing was stored. Otherwise the account also leaves the
    // previous copy; rows is false, so the player's scores stay.
    void ForgetAccount(const TString& player) {
        if (saved.accounts.erase(player) == 0) return;
        file.Forget(cipher, player, false);
        Save();
    }
    // The fields every request carries; callers add the ones of their kind.
    HiscoreRequest NewRequest(HiscoreRequest::Kind kind) const {
        HiscoreRequest request;
        request.kind = kind;
        request.serverUrl = serverUrl;
        request.language = language;
        request.game = gameHandle;
        request.type = tableType;
        request.keyText = keyText;
        return request;
    }
    // The failure message: the given text, else the installation's default, else the standard one.
    void CopyFailure(char* buffer, int size, const TString& text) const {
        if (!text.IsEmpty()) {
            CopyText(buffer, size, text);
        } else if (!defaultError.IsEmpty()) {
            CopyText(buffer, size, defaultError);
        } else {
            CopyText(buffer, size, kConnectionFailed);
        }
    }
    int FinishSubmission(HiscoreReply& reply, char* message, int size, bool* scoreAccepted);
};

TNgHiscores::TNgHiscores(bool localEnabled) : TNgHiscores(localEnabled, ProgramFolder()) {}

TNgHiscores::TNgHiscores(bool localEnabled, const std::string& libraryFolder) {
    // Read once: the same key text builds the cipher and goes to the library transport.
    const TString keyText = Setting("encryptionkey");
    state_ = std::make_unique<State>(keyText, localEnabled);
    State& s = *state_;
    s.gameHandle = Setting("nggamehandle");
    // The handle falls back to "gamename", but the library setup below takes only "nggamehandle".
    if (s.gameHandle.IsEmpty()) s.gameHandle = Setting("gamename");
    s.version = Setting("version");

    // Without the key a file written with it looks damaged, and a save would lose it.
    if (keyText.IsEmpty()) {
        DebugLog(
            "HiScores: %s cannot be read: there is no encryption key (settings.xml is damaged or lacks "
            "\"encryptionkey\"); nothing is written over it this session",
            kSavedScoresFile);
        s.refusal.cause = StoreRefusal::Cause::kNoKey;
    } else {
        // localEnabled doubles as keepDamagedCopy; a refusal returned here blocks every later save
        // through State::Save.
        s.refusal = s.file.Load(s.cipher, s.saved, localEnabled);
    }

    LibraryHiscoreTransport::Setup setup;
    setup.gameHandle = Setting("nggamehandle");
    setup.keyText = keyText;
    if (!setup.gameHandle.IsEmpty()) {
        // Reads "nggamemodename1", "nggamemodename2" and so on up to the first missing one; with
        // only 1 and 3 set, just the first name is taken.
        for (int mode = 1;; ++mode) {
            const TString name = Setting(TString::Format("nggamemodename%d", mode).CStr());
            if (name.IsEmpty()) break;
            setup.modeNames.push_back(name);
        }
    }
    s.transport = LibraryHiscoreTransport::Open(libraryFolder, setup);
    // Open gives null when no usable library is found, and HTTP is used instead.
    if (!s.transport) s.transport = std::make_unique<HttpHiscoreTransport>();

    const HiscoreConfiguration configuration = ReadHiscoreConfiguration();
    if (!configuration.language.IsEmpty()) {
        // The installation's language is the one its server speaks; the game's choice does not override it.
        s.language = configuration.language;
        s.languageLock = true;
    }
    s.defaultError = configuration.defaultError;
    const TString address = ReadHiscoreServerAddress();
    // A server address from the installation replaces the built-in one; an empty one leaves it.
    if (!address.IsEmpty()) s.serverUrl = address;
}

TNgHiscores::~TNgHiscores() = default;

void TNgHiscores::SetParameter(int which, const char* value) {
    // A null value is taken as empty text; any `which` other than 0, 1 or 2 is ignored.
    const TString text = value ? value : "";
    State& s = *state_;
    switch (which) {
        case 0:
            if (!s.languageLock) s.language = text;
            break;
        case 1:
            s.playerName = text;
            // A new player must not send the previous player's online name with their score
            // requests.
            s.altUserName = "";
            break;
        case 2:
            s.tableType = text;
            break;
        default:
            break;
    }
}

void TNgHiscores::RequestCategoryInformation() {
    State& s = *state_;
    s.transport->Send(s.NewRequest(HiscoreRequest::Kind::kCategories));
    // Set after Send, so the next poll reads whatever reply comes back as categories.
    s.pendingKind = kPendingCategories;
}

void TNgHiscores::RequestScores(int categoryIndex) {
    State& s = *state_;
    HiscoreRequest request = s.NewRequest(HiscoreRequest::Kind::kScores);
    // An index out of range, including a negative one, sends the request with hasTable unset.
    if (categoryIndex >= 0 && categoryIndex < static_cast<int>(s.categories.size())) {
        request.hasTable = true;
        request.table = s.categories[static_cast<std::size_t>(categoryIndex)].table;
    }
    request.username = s.altUserName;
    s.transport->Send(request);
    s.pendingKind = kPendingScores;
}

void TNgHiscores::SubmitScore(const char* name, const char* password, bool remember) {
    State& s = *state_;
    // The entry pointer stays valid to the end: the tables are not changed here, and
    // RememberAccount, which saves, comes last.
    const HiscoreTable* table = s.CurrentTable();
    const HiscoreEntry* entry = nullptr;
    if (table) {
        const auto found = std::find_if(table->entries.begin(), table->entries.end(), [&](const HiscoreEntry& e) {
            return e.name == s.playerName && !e.submitted;
        });
        if (found != table->entries.end()) entry = &*found;
    }
    if (!entry) {
        // Nothing to send; the poll must not report the previous request's result as this one's.
        s.transport->Drop();
        return;
    }

    // An account is used only with a non-empty password; without one the online name is not kept
    // in altUserName and the document gets no password.
    const bool withAccount = password && password[0] != '\0';
    s.altUserName = withAccount && name ? name : "";
    ScoreDocumentFields fields;
    fields.guid = entry->guid;
    fields.name = name;
    fields.password = withAccount ? password : nullptr;
    fields.type = s.tableType;
    fields.game = s.gameHandle;
    fields.score = entry->score;
    fields.gameData = entry->gameData;
    fields.version = entry->version;
    fields.serverData = entry->serverData;

    HiscoreRequest request = s.NewRequest(HiscoreRequest::Kind::kScore);
    request.document = EncryptDocument(s.cipher, BuildScoreDocument(fields));
    request.name = name ? name : "";
    request.password = password ? password : "";
    request.guid = entry->guid;
    request.version = entry->version;
    request.gameData = entry->gameData;
    request.score = entry->score;
    s.transport->Send(request);

    s.pendingKind = kPendingSubmission;
    s.submission = Submission::kScore;
    // Recorded so the reply marks the rows of this player in this table, even if the game changes
    // either before the poll.
    s.submittingPlayer = s.playerName;
    s.submittedTable = s.tableType;
    s.RememberAccount(remember, name, password);
}

void TNgHiscores::SubmitMedals(const char* medalsXml, const char* name, const char* password, bool remember) {
    // Unlike SubmitScore, altUserName takes the name whether or not the password is empty, and
    // submittedTable is left as it was.
    if (!medalsXml || !name || !password) return;
    State& s = *state_;
    s.altUserName = name;
    HiscoreRequest request = s.NewRequest(HiscoreRequest::Kind::kMedals);
    request.document = EncryptDocument(s.cipher, BuildMedalsDocument(name, password, s.gameHandle, medalsXml));
    request.name = name;
    request.password = password;
    request.medalsXml = medalsXml;
    s.transport->Send(request);

    s.pendingKind = kPendingSubmission;
    s.submission = Submission::kMedals;
    s.submittingPlayer = s.playerName;
    s.RememberAccount(remember, name, password);
}

int TNgHiscores::CheckRequestStatus(char* message, int size, bool* scoreAccepted) {
    State& s = *state_;
    const int status = s.transport->GetStatus();
    // While running, nothing is read or written and the pending request stays as it is.
    if (status == HiscoreTransport::kRunning) return 1;
    if (status != HiscoreTransport::kDone) {
        // Any status other than running or done is a failure with no reply to take a message from,
        // so the installation's default or the standard text is used.
        s.CopyFailure(message, size, "");
        return 2;
    }

    HiscoreReply reply;
    ReadHiscoreReply(s.transport->GetReply(), reply);
    // Kept from every reply: it gives the failure text and is searched for the invalid-account
    // message.
    s.userMessage = reply.userMessage;
    switch (s.pendingKind) {
        case kPendingCategories:
            // A good reply whose categories cannot be read still fails, with the server's message.
            if (reply.good && ReadCategories(*reply.hiscore, s.categories)) return 0;
            s.CopyFailure(message, size, s.userMessage);
            return 2;
        case kPendingScores: {
            if (reply.good && ReadReceivedScores(*reply.hiscore, s.globalTable, s.ownGlobalIndex)) return 0;
            TString text = s.userMessage;
            // The missing-type text is tested first; only otherwise does an empty category list
            // explain the failure.
            if (Contains(text, "Missing required parameter: type")) {
                text = "Score request failed because game mode is not valid";
            } else if (s.categories.empty()) {
                text = "Score request failed because no category information has been received yet";
            }
            s.CopyFailure(message, size, text);
            return 2;
        }
        default:
            return s.FinishSubmission(reply, message, size, scoreAccepted);
    }
}

int TNgHiscores::State::FinishSubmission(HiscoreReply& reply, char* message, int size, bool* scoreAccepted) {
    if (!reply.good) {
        CopyFailure(message, size, userMessage);
        // A rejected account is dropped for the player who submitted, also from the previous copy,
        // so it is not offered again.
        if (Contains(userMessage, kInvalidAccount)) ForgetAccount(submittingPlayer);
        return 2;
    }
    bool accepted = false;
    if (submission == Submission::kScore) {
        const auto table = saved.tables.find(submittedTable);
        if (table != saved.tables.end()) {
            // Every row of that player in the submitted table is marked, not only the one sent, so
            // SubmitScore and GetPlayerScore(0) find none of them afterwards.
            for (HiscoreEntry& entry : table->second.entries)
                if (entry.name == submittingPlayer) entry.submitted = true;
        }
        Save();
        // Acceptance needs a "score" element in the reply; a medals submission reports false. On
        // failure scoreAccepted is left untouched.
        accepted = reply.hiscore->FindChild("score") != nullptr;
    }
    if (scoreAccepted) *scoreAccepted = accepted;
    return 0;
}

int TNgHiscores::GetNumCategories() const { return static_cast<int>(state_->categories.size()); }

bool TNgHiscores::GetCategoryName(int index, char* buffer, int size) const {
    const auto& categories = state_->categories;
    if (!buffer || size < 1 || index < 0 || index >= static_cast<int>(categories.size())) return false;
    CopyText(buffer, size, categories[static_cast<std::size_t>(index)].displayName);
    return true;
}

int TNgHiscores::GetNumScores(int which) const {
    if (which == 0) return static_cast<int>(state_->globalTable.entries.size());
    const HiscoreTable* table = state_->CurrentTable();
    // 0 when the current table type has no local table yet.
    return table ? static_cast<int>(table->entries.size()) : 0;
}

bool TNgHiscores::GetScore(int which, int index, int* rank, char* name, int nameSize, char* data, int dataSize,
                           bool* anonymous, int* score) const {
    // For any `which` other than 0 the current local table is used; without one the call returns
    // false.
    const HiscoreTable* table = which == 0 ? &state_->globalTable : state_->CurrentTable();
    if (!table || index < 0 || index >= static_cast<int>(table->entries.size())) return false;
    const HiscoreEntry& entry = table->entries[static_cast<std::size_t>(index)];
    if (rank) *rank = entry.rank;
    CopyText(name, nameSize, entry.name);
    CopyText(data, dataSize, entry.gameData);
    if (anonymous) *anonymous = entry.anonymous;
    if (score) *score = entry.score;
    return true;
}

bool TNgHiscores::GetPlayerScore(int which, int* score, int* rank, char* data, int size) const {
    const State& s = *state_;
    const HiscoreTable* local = s.CurrentTable();
    const HiscoreEntry* found = nullptr;
    // Any `which` other than 0 or 1 finds nothing and returns false.
    if (which == 0) {
        if (!local) return false;
        for (const HiscoreEntry& entry : local->entries) {
            if (entry.name == s.playerName && !entry.submitted) {
                found = &entry;
                break;
            }
        }
    } else if (which == 1) {
        const auto& rows = s.globalTable.entries;
        // The row the scores reply named is trusted first; only without it are rows matched by
        // name.
        if (s.ownGlobalIndex >= 0 && s.ownGlobalIndex < static_cast<int>(rows.size())) {
            found = &rows[static_cast<std::size_t>(s.ownGlobalIndex)];
        } else if (local) {
            const auto account = s.saved.accounts.find(s.playerName);
            // The online name is the remembered account's name, else the name of the last account
            // submission, else the player's own name.
            const TString onlineName = account != s.saved.accounts.end() ? account->second.name
                                       : !s.altUserName.IsEmpty()          ? s.altUserName
                                                                           : s.playerName;
            for (const HiscoreEntry& row : rows) {
                if (!(row.name == onlineName)) continue;
                // A row counts only when a local entry of this player has the same guid. The walk
                // stops at the first local entry scoring below the row: for a row of 500 and local
                // scores 800, 500 and 300, only 800 and 500 are compared.
                for (const HiscoreEntry& entry : local->entries) {
                    if (entry.score < row.score) break;
                    if (entry.name == s.playerName && entry.guid == row.guid) {
                        found = &row;
                        break;
                    }
                }
                if (found) break;
            }
        }
    }
    if (!found) return false;
    if (score) *score = found->score;
    if (rank) *rank = found->rank;
    CopyText(data, size, found->gameData);
    return true;
}

void TNgHiscores::AddLocalScore(int score, bool keepBest, const char* gameData, const char* serverData) {
    State& s = *state_;
    HiscoreEntry entry;
    entry.score = score;
    entry.name = s.playerName;
    entry.gameData = gameData ? gameData : "";
    entry.serverData = serverData ? serverData : "";
    entry.version = s.version;
    // A fresh guid ties this entry to its submission and to its row in a received table, as
    // GetPlayerScore matches them.
    entry.guid = CreateGuidString();
    entry.anonymous = true;
    // Creates the table for the current type when there is none, named after that type.
    HiscoreTable& table = s.saved.tables[s.tableType];
    table.name = s.tableType;
    // Saved only when AddLocalEntry reports that the table changed.
    if (AddLocalEntry(table, std::move(entry), keepBest)) s.Save();
}

void TNgHiscores::ForgetPlayer(const char* player) {
    if (!player) return;
    State& s = *state_;
    // Removed from the in-memory tables and from the previous copy even when the save below is
    // skipped.
    ForgetPlayerIn(s.saved, player, true);
    s.file.Forget(s.cipher, player, true);
    s.Save();
}

bool TNgHiscores::GetUserAccount(TString& name, TString& password) const {
    // Looked up by the current player, whose name keys the accounts.
    const auto account = state_->saved.accounts.find(state_->playerName);
    if (account == state_->saved.accounts.end()) return false;
    name = account->second.name;
    password = account->second.password;
    return true;
}

const StoreRefusal& TNgHiscores::GetRefusal() const { return state_->refusal; }
