/*
 * Reads and writes the local score file: accounts and score tables as XML text, enciphered with
 * its NUL and followed by an 8-byte enciphered checksum of the enciphered body. SavedHiscoresText
 * builds the text and EncodeSavedHiscoresText enciphers it. Decode checks the checksum before it
 * deciphers and parses anything. SavedHiscoresFile adds a previous copy kept by keeper_: when the
 * file does not load, a whole copy sharing a score or account with the file's readable part
 * replaces it. previous_ mirrors that copy, so Forget can rewrite it.
 */
#include "framework/online/SavedHiscores.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <utility>

#include "framework/core/DamagedFileCopy.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/SafeFileSave.h"
#include "framework/core/TXmlNode.h"
#include "framework/core/WholeFileRead.h"
#include "framework/core/ZxmlBlock.h"
#include "framework/online/LocalScores.h"
#include "framework/online/XmlSplice.h"

namespace {

// The enciphered 4-byte checksum occupies these 8 bytes at the end of the file.
constexpr std::size_t kTrailerSize = 8;
// Four full tables with long texts stay far below this; anything larger is not ours.
constexpr std::uint64_t kMaxFileSize = 4ull * 1024 * 1024;
// Read and write access for the owner only, used for the file and for any kept damaged copy.
constexpr mode_t kOwnerOnly = 0600;
// A generous size of a written row, to make room for the text at once.
constexpr std::size_t kTextBytesPerRow = 256;

void SetIfNotEmpty(TXmlNode& node, const char* name, const TString& value) {
    if (!value.IsEmpty()) node.SetAttribute(name, value.CStr());
}

// Deciphered output is never longer than its input.
bool Decrypt(TCipher& cipher, const char* data, std::size_t size, std::string& out) {
    // The output is sized to the input and then shrunk to the length the cipher reports. A nonzero
    // result from Decrypt counts as failure.
    out.assign(size, '\0');
    if (cipher.Decrypt(data, static_cast<int>(size), out.data(), static_cast<int>(size), false) != 0) return false;
    out.resize(static_cast<std::size_t>(cipher.GetLastLength()));
    return true;
}

HiscoreTable ReadTable(TXmlNode& element) {
    HiscoreTable table;
    table.name = element.GetAttribute("name");
    TString name;
    TXmlNode* row = nullptr;
    element.ResetChildIterator();
    while (element.GetNextChild(name, row)) {
        if (!(name == TString("row"))) continue;
        // Rows beyond 500 are dropped with one log line. The stored ranks are kept as they are and
        // are not recomputed.
        if (table.entries.size() == kMaxLocalScores) {
            DebugLog("HiScores: saved table %s holds more than %zu rows; the rest are ignored", table.name.CStr(),
                     kMaxLocalScores);
            break;
        }
        HiscoreEntry entry;
        entry.rank = row->GetAttribute("rank").ToInt();
        entry.score = row->GetAttribute("score").ToInt();
        entry.submitted = row->GetAttribute("submit").ToInt() != 0;
        entry.guid = row->GetAttribute("guid");
        entry.name = row->GetAttribute("name");
        entry.gameData = row->GetAttribute("gameData");
        entry.serverData = row->GetAttribute("serverData");
        entry.version = row->GetAttribute("version");
        // Saved rows carry no anonymous flag, and local entries always hold true.
        entry.anonymous = true;
        table.entries.push_back(std::move(entry));
    }
    return table;
}

// The text ends at its terminating NUL. A "ZXML" block holds NUL bytes in its header, so it is
// measured by what was deciphered.
std::size_t TextLength(const std::string& text) {
    if (HasZxmlMagic(text.data(), text.size())) return text.size();
    // The NUL enciphered with the text marks where the text ends. With no NUL, find gives npos and
    // the whole deciphered text is used.
    return std::min(text.size(), text.find('\0'));
}

void ReadText(const std::string& text, SavedHiscores& saved) {
    TXmlNode document;
    document.LoadFromString(text.data(), TextLength(text));
    TString name;
    TXmlNode* element = nullptr;
    document.ResetChildIterator();
    while (document.GetNextChild(name, element)) {
        if (name == TString("user")) {
            // Accounts are keyed by the player attribute, so a later user element for the same
            // player replaces the earlier one.
            saved.accounts[element->GetAttribute("player")] = {element->GetAttribute("name"), element->GetAttribute("pass")};
        } else if (name == TString("score")) {
            HiscoreTable table = ReadTable(*element);
            saved.tables.emplace(table.name, std::move(table));
        }
    }
}

}  // namespace

// XOR of the bytes read as little-endian 32-bit words, with the last word possibly short. An empty
// input gives 0.
std::uint32_t SavedHiscoresChecksum(const std::uint8_t* bytes, std::size_t size) {
    std::uint32_t sum = 0;
    std::size_t i = 0;
    // Four bytes at a time: byte i lands in byte i mod 4 of a little-endian word either way.
    for (; i + 4 <= size; i += 4)
        sum ^= std::uint32_t(bytes[i]) | std::uint32_t(bytes[i + 1]) << 8 | std::uint32_t(bytes[i + 2]) << 16 |
               std::uint32_t(bytes[i + 3]) << 24;
    // Tail bytes still go to their position mod 4: for 6 bytes, bytes 4 and 5 are XORed into the
    // low two bytes of the sum.
    for (; i < size; ++i) sum ^= std::uint32_t(bytes[i]) << (8 * (i % 4));
    return sum;
}

std::string SavedHiscoresText(const SavedHiscores& saved) {
    // Room for the whole file at once, enciphered in place with its trailer: growing a text of
    // this size step by step costs more than writing it.
    std::size_t rowCount = 0;
    for (const auto& entry : saved.tables) rowCount += entry.second.entries.size();
    std::string text;
    // Example: two tables of 500 rows and one account reserve 256 × 1004 = 257,024 bytes.
    text.reserve(kTextBytesPerRow * (rowCount + saved.accounts.size() + saved.tables.size() + 1));
    text = "<?xml version=\"1.0\"?>\n";
    for (const auto& [player, account] : saved.accounts) {
        TXmlNode user("user");
        user.SetAttribute("player", player.CStr());
        user.SetAttribute("name", account.name.CStr());
        user.SetAttribute("pass", account.password.CStr());
        user.AppendTo(text);
    }
    // Rows stand at the left margin inside their table, as the file has always had them: each is
    // written on its own inside the table's element.
    for (const auto& [type, table] : saved.tables) {
        TXmlNode score("score");
        score.SetAttribute("name", type.CStr());
        // Only the table element's opening is written here; its closing tag is appended by hand
        // after the rows.
        AppendElementOpening(text, score, "</score>");
        for (const HiscoreEntry& entry : table.entries) {
            TXmlNode row("row");
            // Rank, score and the submit flag are always written, while empty text fields are left
            // out of the row.
            row.SetAttribute("rank", entry.rank);
            row.SetAttribute("score", entry.score);
            row.SetAttribute("submit", entry.submitted ? 1 : 0);
            SetIfNotEmpty(row, "guid", entry.guid);
            SetIfNotEmpty(row, "name", entry.name);
            SetIfNotEmpty(row, "gameData", entry.gameData);
            SetIfNotEmpty(row, "serverData", entry.serverData);
            SetIfNotEmpty(row, "version", entry.version);
            row.AppendTo(text);
        }
        text += "</score>\n";
    }
    return text;
}

std::string EncodeSavedHiscores(const SavedHiscores& saved, TCipher& cipher) {
    return EncodeSavedHiscoresText(SavedHiscoresText(saved), cipher);
}

std::string EncodeSavedHiscoresText(std::string text, TCipher& cipher) {
    // The text and its NUL are enciphered where they stand, and the trailer follows them.
    std::string file = std::move(text);
    // std::string keeps a NUL after its last character, so size plus one enciphers the text
    // together with its terminator, which TextLength later finds.
    const std::size_t plainSize = file.size() + 1;
    const std::size_t bodySize =
        static_cast<std::size_t>(cipher.Encrypt(file.data(), static_cast<int>(plainSize), nullptr, 0, false));
    file.resize(bodySize + kTrailerSize);
    cipher.Encrypt(file.data(), static_cast<int>(plainSize), file.data(), static_cast<int>(bodySize), false);
    // The checksum covers the enciphered body rather than the text, so Decode can check it before
    // deciphering anything.
    const std::uint32_t sum = SavedHiscoresChecksum(reinterpret_cast<const std::uint8_t*>(file.data()), bodySize);
    const std::uint8_t word[4] = {std::uint8_t(sum), std::uint8_t(sum >> 8), std::uint8_t(sum >> 16),
                                  std::uint8_t(sum >> 24)};
    // The checksum is written low byte first and then enciphered into the last 8 bytes.
    cipher.Encrypt(word, sizeof word, file.data() + bodySize, static_cast<int>(kTrailerSize), false);
    return file;
}

namespace {

constexpr char kChecksumLine[] = "HiScores: Checksum did not match! Ignoring saved score data.\n";
constexpr char kUndecipheredLine[] = "HiScores: saved score data does not decipher; ignoring it";

// As DecodeSavedHiscores, saying nothing: `line` is what a damaged file's log line says.
SavedHiscoresRead Decode(const std::string& bytes, TCipher& cipher, SavedHiscores& saved, const char*& line) {
    // A file no longer than the trailer holds no body. It is reported as ignored, and ignored
    // files are not logged.
    if (bytes.size() <= kTrailerSize) return SavedHiscoresRead::kIgnored;
    const std::size_t bodySize = bytes.size() - kTrailerSize;
    std::string trailer;
    const std::uint32_t sum = SavedHiscoresChecksum(reinterpret_cast<const std::uint8_t*>(bytes.data()), bodySize);
    // line is set before each step that can fail, so the caller logs the message that belongs to
    // the step that failed.
    line = kChecksumLine;
    // Fewer than 4 deciphered bytes cannot hold the checksum, so this counts as damaged too.
    if (!Decrypt(cipher, bytes.data() + bodySize, kTrailerSize, trailer) || trailer.size() < 4)
        return SavedHiscoresRead::kDamaged;
    const auto* w = reinterpret_cast<const std::uint8_t*>(trailer.data());
    const std::uint32_t stored = std::uint32_t(w[0]) | std::uint32_t(w[1]) << 8 | std::uint32_t(w[2]) << 16 |
                                 std::uint32_t(w[3]) << 24;
    if (stored != sum) return SavedHiscoresRead::kDamaged;
    std::string text;
    line = kUndecipheredLine;
    if (!Decrypt(cipher, bytes.data(), bodySize, text)) return SavedHiscoresRead::kDamaged;
    // Any body that deciphers counts as loaded, even when it parses to no accounts and no tables.
    ReadText(text, saved);
    return SavedHiscoresRead::kLoaded;
}

// What can still be read of a damaged file's text: each 8-byte block is enciphered on its own, so
// every whole block deciphers, whatever became of the others and of the padding.
std::string ReadableText(const std::string& bytes, TCipher& cipher) {
    // Example: 1003 bytes keep 1000, which is 125 whole blocks, and the trailing 3 bytes are
    // dropped.
    const std::size_t whole = bytes.size() / 8 * 8;
    if (whole == 0) return "";
    std::string blocks = bytes.substr(0, whole);
    // The cipher's output for an empty input is appended, so the cut body ends the way a complete
    // encipherment ends. The first call gives its size and the second writes it.
    const int padding = cipher.Encrypt("", 0, nullptr, 0, false);
    blocks.resize(whole + static_cast<std::size_t>(padding));
    cipher.Encrypt("", 0, blocks.data() + whole, padding, false);
    std::string text;
    if (!Decrypt(cipher, blocks.data(), blocks.size(), text)) return "";
    return text;
}

// Whether the previous copy is the damaged file's older self: what can still be read of the file
// holds one of its scores (by the score's unique id) or one of its accounts as the copy holds it.
// A file in which no score can be read has nothing to tell against it.
bool CopyBelongs(const SavedHiscores& copy, const std::string& damaged, TCipher& cipher) {
    const std::string text = ReadableText(damaged, cipher);
    std::set<std::string> ids;
    for (const auto& [type, table] : copy.tables)
        for (const HiscoreEntry& entry : table.entries) ids.insert(entry.guid.CStr());
    constexpr char kId[] = "guid=\"";
    constexpr std::size_t kIdLength = 32;
    bool scoresSeen = false;
    for (std::size_t at = text.find(kId); at != std::string::npos; at = text.find(kId, at + 1)) {
        const std::size_t from = at + sizeof kId - 1;
        // Only an id of exactly 32 hex digits followed by a closing quote counts. A match cut off
        // by the end of the text is skipped.
        if (text.size() <= from + kIdLength || text[from + kIdLength] != '"') continue;
        const std::string id = text.substr(from, kIdLength);
        if (!std::all_of(id.begin(), id.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); }))
            continue;
        if (ids.count(id)) return true;
        // A readable id that the copy does not hold shows that the file had scores. It counts
        // against the copy unless another id or an account matches.
        scoresSeen = true;
    }
    SavedHiscores accounts;
    accounts.accounts = copy.accounts;
    // The copy's accounts are written exactly as the file writes them, and each user element up to
    // its closing bracket is searched for verbatim. Player, name and password must therefore all
    // match.
    const std::string written = SavedHiscoresText(accounts);
    for (std::size_t at = written.find("<user "); at != std::string::npos; at = written.find("<user ", at + 1)) {
        const std::size_t end = written.find('>', at);
        if (text.find(written.substr(at, end - at)) != std::string::npos) return true;
    }
    // With no readable id and no matching account, the copy is accepted.
    return !scoresSeen;
}

}  // namespace

SavedHiscoresRead DecodeSavedHiscores(const std::string& bytes, TCipher& cipher, SavedHiscores& saved) {
    const char* line = "";
    const SavedHiscoresRead read = Decode(bytes, cipher, saved, line);
    // Only damaged files are logged; an ignored one passes silently.
    if (read == SavedHiscoresRead::kDamaged) DebugLog("%s", line);
    return read;
}

namespace {

struct LoadedFile {
    StoreRefusal refusal;
    std::string bytes;
    bool present = false;
    SavedHiscoresRead read = SavedHiscoresRead::kIgnored;
};

LoadedFile LoadFile(const TString& fileName, TCipher& cipher, SavedHiscores& saved, bool keepDamagedCopy) {
    WholeFile file = ReadWholeFile(fileName, kMaxFileSize);
    LoadedFile loaded;
    if (file.Refused()) {
        DebugLog("HiScores: %s (%s) %s: local scores start empty, and nothing is written over it this session",
                 fileName.CStr(), ResolvePath(fileName, false).CStr(), file.Why().c_str());
        // The refusal goes back to the caller, and saved is left untouched.
        loaded.refusal = StoreRefusal::Of(file);
        return loaded;
    }
    // Only a file that was actually read counts as present, which later decides whether a previous
    // copy may replace it.
    loaded.present = file.outcome == WholeFile::Outcome::kRead;
    loaded.read = DecodeSavedHiscores(file.bytes, cipher, saved);
    if (loaded.read == SavedHiscoresRead::kDamaged && keepDamagedCopy)
        KeepDamagedCopy(fileName, file.bytes.data(), file.bytes.size(), kOwnerOnly);
    loaded.bytes = std::move(file.bytes);
    return loaded;
}

}  // namespace

void ForgetPlayerIn(SavedHiscores& saved, const TString& player, bool rows) {
    // The account is erased by its player key. With rows set, every row whose name equals that
    // same key is removed too, and each table is re-ranked.
    saved.accounts.erase(player);
    if (!rows) return;
    for (auto& [type, table] : saved.tables) {
        auto& entries = table.entries;
        entries.erase(
            std::remove_if(entries.begin(), entries.end(), [&](const HiscoreEntry& e) { return e.name == player; }),
            entries.end());
        RankEntries(table);
    }
}

StoreRefusal LoadSavedHiscores(const TString& fileName, TCipher& cipher, SavedHiscores& saved, bool keepDamagedCopy) {
    // This loads without the previous-copy fallback and returns only the refusal.
    return LoadFile(fileName, cipher, saved, keepDamagedCopy).refusal;
}

bool SaveSavedHiscores(const TString& fileName, TCipher& cipher, const SavedHiscores& saved) {
    const std::string bytes = EncodeSavedHiscores(saved, cipher);
    // The whole file is encoded in memory before anything is written.
    return SaveFileSafely(fileName, bytes.data(), bytes.size(), kOwnerOnly);
}

StoreRefusal SavedHiscoresFile::Load(TCipher& cipher, SavedHiscores& saved, bool keepDamagedCopy) {
    const LoadedFile loaded = LoadFile(keeper_.FileName(), cipher, saved, keepDamagedCopy);
    if (loaded.refusal.IsSet()) return loaded.refusal;
    if (loaded.read == SavedHiscoresRead::kLoaded) {
        // A good file is reported to keeper_ as read whole, and previous_ records what it holds.
        keeper_.FileReadWhole(loaded.bytes);
        previous_ = saved;
        return {};
    }
    // Reached when the file is missing, too short or damaged. Only a previous copy that reads
    // whole is considered; otherwise saved keeps what decoding left in it.
    const WholeFile file = keeper_.ReadPrevious(kMaxFileSize);
    if (file.outcome != WholeFile::Outcome::kRead) return {};
    SavedHiscores previous;
    const char* line = "";
    // Decode is used without its log line, because the copy gets its own message here.
    if (Decode(file.bytes, cipher, previous, line) != SavedHiscoresRead::kLoaded) {
        DebugLog("HiScores: %s is not whole either, so nothing is taken from it", keeper_.PreviousName().CStr());
        return {};
    }
    // The ownership test runs only when the file exists, since with no file there are no bytes to
    // test against.
    if (loaded.present && !CopyBelongs(previous, loaded.bytes, cipher)) {
        DebugLog("HiScores: %s, saved %s, shares no score and no account with %s: it is not this file's older copy, "
                 "and nothing is taken from it",
                 keeper_.PreviousName().CStr(), keeper_.PreviousTime().c_str(), keeper_.FileName().CStr());
        return {};
    }
    previous_ = previous;
    // With no file, the copy only becomes previous_, and saved keeps what it has.
    if (!loaded.present) return {};
    saved = std::move(previous);
    DebugLog("HiScores: the local scores and accounts were taken from %s, saved %s", keeper_.PreviousName().CStr(),
             keeper_.PreviousTime().c_str());
    return {};
}

bool SavedHiscoresFile::Save(TCipher& cipher, const SavedHiscores& saved) {
    const std::string bytes = EncodeSavedHiscores(saved, cipher);
    // previous_ is updated only after a successful save.
    if (!keeper_.Save(bytes.data(), bytes.size())) return false;
    previous_ = saved;
    return true;
}

void SavedHiscoresFile::Forget(TCipher& cipher, const TString& player, bool rows) {
    // There is nothing to rewrite until a load or a save has set previous_.
    if (!previous_) return;
    ForgetPlayerIn(*previous_, player, rows);
    // The previous copy is rewritten without the player as well, so a later fallback to it cannot
    // bring the player back.
    keeper_.ReplacePrevious(EncodeSavedHiscores(*previous_, cipher));
}
