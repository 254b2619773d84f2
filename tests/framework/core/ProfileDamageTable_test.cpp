// Five small real profiles, written by the store itself, damaged in every way a disk or a copy
// damages a file: cut at every length, every bit flipped, every 512-byte sector zeroed, nine bytes
// zeroed across every chunk boundary, every chunk removed whole. Three players in one installation;
// ten players in two installations (the game run from two program folders); two installations of
// five new players each with equal shared values; one player in each of two installations; four
// new players of equal progress. Every chunk that repeats another's bytes is there to be mistaken.
//
// Each profile was saved once more after its players were written (the current installation's
// players played on), so a previous copy one save older lies beside it. Every case runs without
// that copy and with it.
//
// For each case, read as every installation the file holds and as one more: without the copy, no
// player whose own chunks are untouched is lost or loses a value, or turns up in another
// installation's list; no record shows values of two players; the shared values are never a
// player's record. With the copy, every player comes back in their own list: the untouched ones
// with today's values, the rest with the copy's where today's were lost. A repair is logged in one
// line and the file as found is kept once; each player given back is named in a line; the copy is
// never written over by the repair; what was read is written back and read again the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "PrefsChunkList.h"
#include "PrefsRecordValues.h"
#include "framework/core/PrefsChunks.h"
#include "framework/core/PrefsTakeBack.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"

namespace {

const char kKeyText[] = "Pr3fsT4bleKy";
const char kHere[] = "/games/boutique";
const char kThere[] = "/old/boutique";
// A program folder the file has never seen, whose key sorts before the others.
const char kElsewhere[] = "/apps/boutique";
const char kRepairLine[] = "user:prefs.dat was damaged and repaired at start (";
const char kGivenBackLine[] = " given back from user:prefs.dat.previous, saved ";
const char kWentBackLine[] = " players whose install key was lost went back to their installation (";
const char kTakenLine[] = " has no players of its own and takes them";
const char kLeftAloneLine[] = "it is not this file's older copy";

using Values = std::map<std::string, std::string>;

struct Player {
    std::string name;
    Values values;
};

// An installation as written: the shared values, then the players.
struct Installation {
    std::string key;
    Values shared;
    std::vector<Player> players;
};

struct Profile {
    std::string label;
    // In the order the file holds them (by key).
    std::vector<Installation> installs;
    // The same, as the previous copy holds them: before the current installation's last save.
    std::vector<Installation> previous;
    // The installation written last, whose key the file names first.
    std::size_t current = 0;
    std::string bytes;
    std::string previousBytes;
};

std::string Text(const std::string& text) { return text + std::string(1, '\0'); }

// A player as the game leaves one after some play: a career record, scores, an upgrade, a medal,
// play time and sound levels; `rich` adds the less common values.
Player MakePlayer(const std::string& name, int seed, bool rich) {
    Player player{name, {}};
    std::string career(rich ? 40 : 16, '\0');
    for (std::size_t i = 0; i < career.size(); ++i) career[i] = static_cast<char>(seed * 31 + i * 7);
    player.values["CareerData"] = career;
    player.values["Level_Score_0_0"] = Text(std::to_string(200 + seed));
    player.values["name"] = Text(name);
    if (rich) {
        player.values["Metrics_Story_Time"] = Text(std::to_string(3600 * (seed + 1)));
        player.values["Upgrade_0_0_1.0"] = Text("1");
        player.values["ribbonrush_maplecross"] = Text("1");
        player.values["soundlevel"] = Text(std::to_string(700 + seed));
        player.values["soundoff"] = Text("0");
    }
    return player;
}

// A player who has not played yet: only the name tells them from another new player.
Player NewPlayer(const std::string& name) {
    return Player{name,
                  {{"CareerData", std::string(16, '\0')},
                   {"musiclevel", Text("80")},
                   {"name", Text(name)},
                   {"soundlevel", Text("80")},
                   {"soundoff", Text("0")}}};
}

// What the current installation's players did in the last session: a day played, a score kept.
void PlayOn(Installation& install) {
    for (Player& player : install.players) {
        player.values["CareerData"][0] = static_cast<char>(player.values["CareerData"][0] + 1);
        player.values["Level_Score_1_0"] = Text("150");
    }
    install.shared["curuser"] = Text(std::to_string(install.players.size() - 1));
}

void Store(TPrefs& prefs, const Values& values, int user) {
    for (const auto& [key, value] : values)
        ASSERT_TRUE(prefs.SetData(key.c_str(), value.data(), static_cast<int>(value.size()), user, false));
}

void SaveSession(const Installation& install) {
    TSettingsMap::Set("installkey", install.key.c_str());
    TPrefs prefs(true);
    Store(prefs, install.shared, -1);
    for (std::size_t i = 0; i < install.players.size(); ++i) Store(prefs, install.players[i].values, int(i));
    EXPECT_TRUE(prefs.Save());
}

// The store writes each installation in a session of its own, the current one last; then the
// current one plays on and saves again, which keeps the file before as the previous copy.
Profile Write(const std::string& label, std::vector<Installation> installs, const ScratchFileSystem& files) {
    std::remove(files.Path("user/prefs.dat").c_str());
    std::remove(files.Path("user/prefs.dat.previous").c_str());
    for (const Installation& install : installs) SaveSession(install);
    const std::string current = installs.back().key;
    std::sort(installs.begin(), installs.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    Profile profile{label, installs, installs, 0, "", ""};
    while (profile.installs[profile.current].key != current) ++profile.current;
    PlayOn(profile.installs[profile.current]);
    SaveSession(profile.installs[profile.current]);
    profile.bytes = files.Read("user/prefs.dat");
    profile.previousBytes = files.Read("user/prefs.dat.previous");
    std::remove(files.Path("user/prefs.dat.previous").c_str());
    return profile;
}

// The chunks of the file, and whose they are.
struct Owner {
    int install = -1;  // -1: the first chunk
    int user = -1;     // -1: the install key or the shared values; else the player
    bool key = false;  // an installation's install key chunk
};

std::vector<Owner> Owners(const std::vector<PrefsChunk>& chunks) {
    std::vector<Owner> owners;
    int install = -2;
    int user = -2;
    for (const PrefsChunk& chunk : chunks) {
        if (chunk.tag == "IKEY") {
            ++install;
            user = -2;
            owners.push_back(Owner{install, -1, install >= 0});
            continue;
        }
        if (chunk.tag == "USER") ++user;
        owners.push_back(Owner{install, user, false});
    }
    return owners;
}

struct Damage {
    std::string label;
    std::string bytes;
    // Which bytes of the sound file the damage touched: [from, to) changed or lost.
    std::vector<std::pair<std::size_t, std::size_t>> touched;
};

// What a read found: per installation key its records; the records of installations kept apart;
// the records given back from the previous copy.
struct Found {
    std::map<std::string, std::vector<Values>> installs;
    std::vector<std::vector<Values>> apart;
    std::vector<prefs_chunks::GivenBack> given;
    // The loading installation had no players of its own and took a run whose key nothing told.
    bool adopted = false;
};

Values ValuesOf(const prefs_chunks::ValueMap& map) {
    Values values;
    for (const auto& [key, value] : map) values[key.CStr()] = value;
    return values;
}

TCipher& Cipher() {
    static TCipher cipher(kKeyText);
    return cipher;
}

prefs_chunks::ReadResult ReadInto(const std::string& bytes, const std::string& loadingKey,
                                  prefs_chunks::Installs& installs) {
    return prefs_chunks::ReadChunks(bytes, Cipher(),
                                    prefs_chunks::ReadOptions{loadingKey.c_str(), {"name", "CareerData"}}, installs);
}

// As the store reads it: with a previous copy, a repair takes back from it what it could not keep.
Found Read(const std::string& bytes, const std::string& loadingKey, const std::string* previous) {
    prefs_chunks::Installs installs;
    prefs_chunks::ReadResult result = ReadInto(bytes, loadingKey, installs);
    Found found;
    found.adopted = result.adopted.has_value();
    if (previous && !result.damage.empty()) {
        prefs_chunks::Installs before;
        ReadInto(*previous, loadingKey, before);
        if (prefs_chunks::PreviousBelongs(installs, result.lost, before, "name"))
            found.given = prefs_chunks::TakeBackFromPrevious(installs, result.lost, result.guessed, before, "name");
    }
    for (const auto& [key, users] : installs)
        for (const auto& values : users) found.installs[key.CStr()].push_back(ValuesOf(values));
    for (const auto& lost : result.lost) {
        found.apart.emplace_back();
        for (const auto& values : lost.users) found.apart.back().push_back(ValuesOf(values));
    }
    return found;
}

std::string NameIn(const Values& record) { return record.count("name") ? record.at("name") : ""; }

// Every value of `part` is one of the values `wholes` give its key.
bool Includes(const std::vector<const Values*>& wholes, const Values& part) {
    return std::all_of(part.begin(), part.end(), [&](const auto& pair) {
        return std::any_of(wholes.begin(), wholes.end(), [&](const Values* whole) {
            const auto found = whole->find(pair.first);
            return found != whole->end() && found->second == pair.second;
        });
    });
}

const Player* FindPlayer(const Installation& install, const std::string& name) {
    for (const Player& player : install.players)
        if (player.name == name) return &player;
    return nullptr;
}

enum class Fixture {
    kThreePlayers,
    kTenPlayersInTwoInstallations,
    kEqualSharedValues,
    kOnePlayerEach,
    kEqualProgress,
    kTenPlayers,
};
enum class Kind { kCut, kFlip, kZeroed, kRemoved };

struct TableCase {
    Fixture fixture;
    Kind kind;
    bool withPrevious;
};

using Damages = std::function<std::vector<Damage>(const std::string& sound)>;

std::vector<Damage> EveryCutLength(const std::string& sound) {
    std::vector<Damage> damages;
    for (std::size_t length = 1; length < sound.size(); ++length)
        damages.push_back({"cut at " + std::to_string(length), sound.substr(0, length), {{length, sound.size()}}});
    return damages;
}

// Every bit of every byte takes minutes in the sanitizer build: by default each byte has one bit
// flipped, the bit moving with the byte. PROFILE_DAMAGE_ALL_BITS=1 flips every bit.
std::vector<Damage> EveryByteFlipped(const std::string& sound) {
    const bool allBits = std::getenv("PROFILE_DAMAGE_ALL_BITS") != nullptr;
    std::vector<Damage> damages;
    for (std::size_t at = 0; at < sound.size(); ++at) {
        for (int bit = 0; bit < 8; ++bit) {
            if (!allBits && bit != int(at % 8)) continue;
            std::string bytes = sound;
            bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
            damages.push_back(
                {"bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped", bytes, {{at, at + 1}}});
        }
    }
    return damages;
}

// A lost disk sector, and nine bytes lost across the end of each chunk and the start of the next
// (the damage that takes two chunks at once).
std::vector<Damage> EverySectorAndEveryChunkBoundaryZeroed(const std::string& sound) {
    std::vector<Damage> damages;
    auto zeroed = [&](std::size_t from, std::size_t to, const std::string& label) {
        std::string bytes = sound;
        std::fill(bytes.begin() + long(from), bytes.begin() + long(to), '\0');
        damages.push_back({label, bytes, {{from, to}}});
    };
    for (std::size_t sector = 0; sector < sound.size(); sector += 512)
        zeroed(sector, std::min(sound.size(), sector + 512), "sector at " + std::to_string(sector) + " zeroed");
    const std::vector<PrefsChunk> chunks = PrefsChunks(sound);
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
        for (std::size_t from = chunks[i].end - 8; from < chunks[i].end; ++from)
            zeroed(from, from + 9, "nine bytes zeroed from " + std::to_string(from));
    return damages;
}

std::vector<Damage> EveryChunkRemovedWhole(const std::string& sound) {
    std::vector<Damage> damages;
    for (const PrefsChunk& chunk : PrefsChunks(sound))
        damages.push_back({"the " + chunk.tag + " chunk at " + std::to_string(chunk.start) + " removed",
                           sound.substr(0, chunk.start) + sound.substr(chunk.end),
                           {{chunk.start, chunk.end}}});
    return damages;
}

class ProfileDamage : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kKeyText);
        BuildNameIndex();
    }
    void TearDown() override { TSettingsMap::Clear(); }

    Profile Make(Fixture fixture) {
        switch (fixture) {
            case Fixture::kThreePlayers: {
                Installation here{kHere, {{"curuser", Text("2")}, {"fullscreen", Text("0")}}, {}};
                for (const char* name : {"Ann", "Bob", "Cy"})
                    here.players.push_back(MakePlayer(name, static_cast<int>(here.players.size()), true));
                return Write("three players", {here}, files_);
            }
            case Fixture::kTenPlayersInTwoInstallations: {
                Installation there{kThere, {{"curuser", Text("0")}, {"fullscreen", Text("1")}}, {}};
                for (const char* name : {"Old1", "Old2", "Old3"})
                    there.players.push_back(MakePlayer(name, 10 + static_cast<int>(there.players.size()), false));
                Installation here{kHere, {{"curuser", Text("6")}, {"fullscreen", Text("0")}}, {}};
                for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus"})
                    here.players.push_back(MakePlayer(name, static_cast<int>(here.players.size()), false));
                return Write("ten players in two installations", {there, here}, files_);
            }
            case Fixture::kEqualSharedValues: {
                const Values shared{{"curuser", Text("4")}, {"fullscreen", Text("0")}};
                Installation there{kThere, shared, {}};
                for (const char* name : {"Old1", "Old2", "Old3", "Old4", "Old5"}) there.players.push_back(NewPlayer(name));
                Installation here{kHere, shared, {}};
                for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve"}) here.players.push_back(NewPlayer(name));
                return Write("two installations of five new players with equal shared values", {there, here}, files_);
            }
            case Fixture::kOnePlayerEach: {
                Installation there{kThere, {{"curuser", Text("0")}}, {NewPlayer("Old")}};
                Installation here{kHere, {{"curuser", Text("0")}}, {NewPlayer("Ann")}};
                return Write("one player in each of two installations", {there, here}, files_);
            }
            case Fixture::kEqualProgress: {
                Installation here{kHere, {{"curuser", Text("3")}}, {}};
                for (const char* name : {"Ann", "Bob", "Cy", "Dee"}) here.players.push_back(NewPlayer(name));
                return Write("four new players of equal progress", {here}, files_);
            }
            case Fixture::kTenPlayers: {
                Installation here{kHere, {{"curuser", Text("9")}, {"fullscreen", Text("0")}}, {}};
                for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus", "Hal", "Ida", "Jo"})
                    here.players.push_back(MakePlayer(name, static_cast<int>(here.players.size()), false));
                return Write("ten players", {here}, files_);
            }
        }
        return {};
    }

    static Damages DamagesOf(Kind kind) {
        switch (kind) {
            case Kind::kCut: return EveryCutLength;
            case Kind::kFlip: return EveryByteFlipped;
            case Kind::kZeroed: return EverySectorAndEveryChunkBoundaryZeroed;
            case Kind::kRemoved: return EveryChunkRemovedWhole;
        }
        return {};
    }

    // The installations a start may come from: each the file holds, and one it has never seen.
    static std::vector<std::string> LoadingKeys(const Profile& profile) {
        std::vector<std::string> keys;
        for (const Installation& install : profile.installs) keys.push_back(install.key);
        keys.push_back(kElsewhere);
        return keys;
    }

    // The checks of one case, for the installation read as the one being loaded (none: a folder
    // the file has never seen).
    void Check(const Profile& profile, const Damage& damage, const std::vector<bool>& untouched,
               std::optional<std::size_t> loading, bool withPrevious, const Found& found) {
        const std::vector<Owner> owners = Owners(PrefsChunks(profile.bytes));
        // With every install key chunk hit (the first one's too), nothing tells whose the players
        // are: they may be taken as the loading installation's. With the first chunk and an
        // installation's own key chunk hit while another's stands, they may be any installation's
        // that sorts there: they are kept apart, until the previous copy tells.
        bool keysLost = true;
        for (std::size_t c = 0; c < owners.size(); ++c)
            if ((owners[c].key || owners[c].install < 0) && untouched[c]) keysLost = false;
        auto ownKeyLost = [&](std::size_t install) {
            bool firstHit = false, ownHit = false;
            for (std::size_t c = 0; c < owners.size(); ++c) {
                if (owners[c].install < 0 && !untouched[c]) firstHit = true;
                if (owners[c].key && owners[c].install == int(install) && !untouched[c]) ownHit = true;
            }
            return firstHit && ownHit;
        };
        const std::string loadingKey = loading ? profile.installs[*loading].key : kElsewhere;
        auto whole = [&](std::size_t install, int user) {
            for (std::size_t c = 0; c < owners.size(); ++c)
                if (owners[c].install == int(install) && owners[c].user == user && !untouched[c]) return false;
            return true;
        };
        for (std::size_t i = 0; i < profile.installs.size(); ++i) {
            const Installation& install = profile.installs[i];
            const auto listed = found.installs.find(install.key);
            for (std::size_t p = 0; p < install.players.size(); ++p) {
                const Player& player = install.players[p];
                const Player* before = withPrevious ? FindPlayer(profile.previous[i], player.name) : nullptr;
                const std::string name = player.values.at("name");
                std::vector<const Values*> records;
                if (listed != found.installs.end())
                    for (const Values& record : listed->second)
                        if (NameIn(record) == name) records.push_back(&record);
                int apart = 0;
                for (const auto& lost : found.apart)
                    for (const Values& record : lost) apart += NameIn(record) == name;
                int guessed = 0;
                for (const auto& [key, records] : found.installs) {
                    if (key == install.key) continue;
                    for (const Values& record : records) {
                        if ((keysLost || found.adopted) && key == loadingKey && !before) {
                            guessed += record == player.values;
                            continue;
                        }
                        EXPECT_NE(NameIn(record), name) << damage.label << ": " << player.name << " is listed in " << key;
                    }
                }
                if (before) {
                    // Every player comes back, in their own list and nowhere else.
                    ASSERT_EQ(records.size(), 1u) << damage.label << ": " << player.name << " did not come back";
                    EXPECT_EQ(apart, 0) << damage.label << ": " << player.name << " is also kept apart";
                    const Values& record = *records.front();
                    if (whole(i, int(p))) {
                        EXPECT_EQ(record, player.values) << damage.label << ": " << player.name << " lost today's values";
                    } else {
                        EXPECT_TRUE(Includes({&player.values, &before->values}, record))
                            << damage.label << ": " << player.name << " holds a value that was never theirs";
                        for (const auto& [key, value] : before->values)
                            EXPECT_EQ(record.count(key), 1u)
                                << damage.label << ": " << player.name << " came back without " << key;
                    }
                    continue;
                }
                if (!whole(i, int(p))) continue;
                int shown = 0;
                for (const Values* record : records) shown += *record == player.values;
                int apartWhole = 0;
                for (const auto& lost : found.apart)
                    for (const Values& record : lost) apartWhole += record == player.values;
                if (loading == i && !ownKeyLost(i)) {
                    EXPECT_EQ(shown, 1) << damage.label << ": " << player.name << " is not listed whole";
                } else {
                    EXPECT_EQ(shown + apartWhole + guessed, 1)
                        << damage.label << ": " << player.name << " is not kept whole";
                }
            }
        }
        // Every record is part of one record as written (or as the previous copy holds it): the
        // shared values of its installation for the first, else one player's (the one it names,
        // when it names one).
        auto belongs = [&](const Values& record, bool first, std::optional<std::size_t> install) {
            if (record.empty()) return true;
            for (std::size_t i = 0; i < profile.installs.size(); ++i) {
                if (install && *install != i) continue;
                const Installation& now = profile.installs[i];
                const Installation& then = profile.previous[i];
                if (first) {
                    if (Includes({&now.shared, &then.shared}, record)) return true;
                    continue;
                }
                for (const Player& player : now.players) {
                    if (record.count("name") && record.at("name") != player.values.at("name")) continue;
                    const Player* before = FindPlayer(then, player.name);
                    if (Includes({&player.values, before ? &before->values : &player.values}, record)) return true;
                }
            }
            return false;
        };
        for (const auto& [key, records] : found.installs) {
            std::optional<std::size_t> install;
            for (std::size_t i = 0; i < profile.installs.size(); ++i)
                if (profile.installs[i].key == key) install = i;
            const bool anyones = (keysLost || found.adopted) && key == loadingKey;
            ASSERT_TRUE(install || anyones) << damage.label << ": an installation no one made: " << key;
            for (std::size_t r = 0; r < records.size(); ++r)
                EXPECT_TRUE(belongs(records[r], r == 0, anyones ? std::nullopt : install))
                    << damage.label << ": record " << r << " of " << key << " mixes values";
            if (withPrevious && install) {
                const Values& shared = profile.previous[*install].shared;
                for (const auto& [name, value] : shared)
                    EXPECT_TRUE(!records.empty() && records.front().count(name))
                        << damage.label << ": the shared values of " << key << " came back without " << name;
            }
        }
        for (const auto& lost : found.apart)
            for (std::size_t r = 0; r < lost.size(); ++r)
                EXPECT_TRUE(belongs(lost[r], r == 0, std::nullopt)) << damage.label << ": a record kept apart mixes values";
    }

    void RunTable(const Profile& profile, const std::vector<Damage>& cases, bool withPrevious) {
        const std::vector<PrefsChunk> chunks = PrefsChunks(profile.bytes);
        RecordProperty(profile.label,
                       std::to_string(profile.bytes.size()) + " bytes, " + std::to_string(cases.size()) + " cases");
        for (const Damage& damage : cases) {
            std::vector<bool> untouched(chunks.size(), true);
            for (std::size_t c = 0; c < chunks.size(); ++c)
                for (const auto& [from, to] : damage.touched)
                    if (from < chunks[c].end && chunks[c].start < to) untouched[c] = false;
            RunCase(profile, damage, untouched, withPrevious);
            if (HasFailure()) {
                ADD_FAILURE() << "stopped at " << profile.label << ", " << damage.label;
                return;
            }
        }
    }

    void RunCase(const Profile& profile, const Damage& damage, const std::vector<bool>& untouched, bool withPrevious) {
        std::remove(files_.Path("user/prefs.dat.damaged").c_str());
        InitDebugLog(files_.Path("log").c_str());
        files_.Write("user/prefs.dat", damage.bytes);
        if (withPrevious) {
            files_.Write("user/prefs.dat.previous", profile.previousBytes);
        } else {
            std::remove(files_.Path("user/prefs.dat.previous").c_str());
        }
        const std::string* previous = withPrevious ? &profile.previousBytes : nullptr;
        std::optional<Found> before;
        const std::vector<std::string> keys = LoadingKeys(profile);
        for (std::size_t loading = 0; loading < keys.size(); ++loading) {
            Found found = Read(damage.bytes, keys[loading], previous);
            Check(profile, damage, untouched,
                  loading < profile.installs.size() ? std::optional<std::size_t>(loading) : std::nullopt, withPrevious,
                  found);
            if (loading == profile.current) before = std::move(found);
        }
        // A start of the current installation: the report, the copy, and what it writes back.
        const std::string& current = profile.installs[profile.current].key;
        TSettingsMap::Set("installkey", current.c_str());
        {
            TPrefs prefs(true, {"name", "CareerData"});
            const bool repaired = !prefs.GetLoadDamage().empty();
            prefs.ReportRepairs();
            ASSERT_TRUE(prefs.Save());
            const std::string log = files_.Log();
            auto count = [&](const char* line) { return TimesIn(log, line); };
            std::size_t runs = 0;
            for (const prefs_chunks::GivenBack& given : before->given) {
                runs += given.players > 0;
                if (!given.name) continue;
                EXPECT_NE(log.find(std::string("player \"") + given.name->CStr() + "\""), std::string::npos)
                    << damage.label << ": " << given.name->CStr() << " was given back without a word";
            }
            EXPECT_EQ(count(kGivenBackLine), before->given.size() - runs) << damage.label;
            EXPECT_EQ(count(kWentBackLine), runs) << damage.label << "\n" << log;
            EXPECT_EQ(count(kTakenLine), before->adopted ? 1u : 0u) << damage.label << "\n" << log;
            EXPECT_EQ(count(kLeftAloneLine), 0u) << damage.label << ": the file's own copy was not used\n" << log;
            if (repaired) {
                EXPECT_EQ(count(kRepairLine), 1u) << damage.label << "\n" << log;
                EXPECT_EQ(files_.Read("user/prefs.dat.damaged"), damage.bytes) << damage.label;
                if (withPrevious) {
                    EXPECT_EQ(files_.Read("user/prefs.dat.previous"), profile.previousBytes)
                        << damage.label << ": the repair wrote over the previous copy";
                }
            } else {
                EXPECT_EQ(count(kRepairLine), 0u) << damage.label;
                EXPECT_EQ(before->installs, Read(profile.bytes, current, nullptr).installs)
                    << damage.label << ": changed without a word";
            }
        }
        const Found after = Read(files_.Read("user/prefs.dat"), current, nullptr);
        EXPECT_EQ(after.installs, before->installs) << damage.label << ": not written back as read";
        EXPECT_EQ(after.apart, before->apart) << damage.label << ": what was kept apart changed";
        std::remove(files_.Path("user/prefs.dat.previous").c_str());
    }

    TemporaryFilesInMemory inMemory_;
    ScratchFileSystem files_;
};

// The four ways the reader lost whole players before, each with the damage that showed it, run
// without and with the previous copy. (The first, a user index that reads as a later player's, is
// in the table: one installation's shared user record flipped in the profiles of repeating chunks.)

// A sector lost from the seal's end through the install key, the shared values and most of the
// first player: the next player, whose bytes are whole, must stay a player.
TEST_F(ProfileDamage, ALossFromAnInstallKeyOnTakesNoPlayerForTheSharedValues) {
    const Profile profile = Make(Fixture::kTenPlayers);
    const std::vector<PrefsChunk> chunks = PrefsChunks(profile.bytes);
    std::vector<Damage> damages;
    // From the seal's last sums to the end of each chunk of the first three records.
    const std::size_t from = chunks[0].end - 16;
    for (std::size_t c = 1; c < chunks.size() && chunks[c].owner < 2; ++c) {
        std::string bytes = profile.bytes;
        std::fill(bytes.begin() + long(from), bytes.begin() + long(chunks[c].end), '\0');
        damages.push_back({"bytes " + std::to_string(from) + " to " + std::to_string(chunks[c].end) + " zeroed", bytes,
                           {{from, chunks[c].end}}});
    }
    for (const bool withPrevious : {false, true}) RunTable(profile, damages, withPrevious);
}

// Every bit of the first chunk's length: a claimed end that falls on the end of a later pair must
// not swallow the chunks before it.
TEST_F(ProfileDamage, TheFirstChunksLengthIsNotTrustedWithoutASoundSeal) {
    for (const Fixture fixture : {Fixture::kOnePlayerEach, Fixture::kThreePlayers}) {
        const Profile profile = Make(fixture);
        std::vector<Damage> damages;
        for (std::size_t at = 4; at < 8; ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                std::string bytes = profile.bytes;
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
                damages.push_back({"bit " + std::to_string(bit) + " of the first length's byte " + std::to_string(at),
                                   bytes,
                                   {{at, at + 1}}});
            }
        }
        for (const bool withPrevious : {false, true}) RunTable(profile, damages, withPrevious);
    }
}

// Two installations, the first chunk and the first install key hit together. Started first from
// the other installation's folder, which keeps them apart and saves; then from their own folder,
// and from one the file has never seen.
TEST_F(ProfileDamage, PlayersKeptApartFindTheirOwnFolderAgain) {
    const Profile profile = Make(Fixture::kTenPlayersInTwoInstallations);
    const std::vector<PrefsChunk> chunks = PrefsChunks(profile.bytes);
    ASSERT_EQ(profile.installs[0].key, kHere);
    for (std::size_t from = chunks[0].end - 8; from < chunks[0].end; ++from) {
        const std::string label = "nine bytes zeroed from " + std::to_string(from);
        std::string damaged = profile.bytes;
        std::fill(damaged.begin() + long(from), damaged.begin() + long(from) + 9, '\0');
        files_.Write("user/prefs.dat", damaged);
        std::remove(files_.Path("user/prefs.dat.damaged").c_str());
        TSettingsMap::Set("installkey", kThere);
        {
            TPrefs prefs(true, {"name", "CareerData"});
            prefs.ReportRepairs();
            ASSERT_TRUE(prefs.Save());
        }
        for (const char* start : {kHere, kElsewhere, kHere}) {
            TSettingsMap::Set("installkey", start);
            TPrefs prefs(true, {"name", "CareerData"});
            std::vector<std::string> names;
            for (int user = 0; user < prefs.GetUserCount(); ++user) {
                TString name;
                prefs.GetString(name, "name", "", user);
                names.push_back(name.CStr());
            }
            std::vector<std::string> expected;
            if (start == kHere)
                for (const Player& player : profile.installs[0].players) expected.push_back(player.name);
            EXPECT_EQ(names, expected) << label << ", started from " << start;
            ASSERT_TRUE(prefs.Save());
        }
    }
}

// Each record a store lists for the installation it was started from.
std::vector<Values> Records(const TPrefs& prefs) {
    std::vector<Values> records;
    for (int user = 0; user < prefs.GetUserCount(); ++user) records.push_back(PrefsRecordValues(prefs, user));
    return records;
}

// Two installations of five players each, the second current; each player with more values than
// the table's, so that the first chunk's seal reaches past byte 512.
Profile FivePlayersEach(const ScratchFileSystem& files) {
    std::vector<Installation> installs;
    for (const char* key : {kHere, kThere}) {
        Installation install{key, {{"curuser", Text("4")}, {"fullscreen", Text("0")}}, {}};
        for (int p = 0; p < 5; ++p) {
            Player player = MakePlayer(std::string(key == kHere ? "Here" : "There") + std::to_string(p),
                                       static_cast<int>(installs.size()) * 5 + p, true);
            for (int level = 0; level < 6; ++level) player.values["Level_Score_2_" + std::to_string(level)] = Text("90");
            install.players.push_back(player);
        }
        installs.push_back(install);
    }
    return Write("two installations of five players each", installs, files);
}

// One lost sector and no previous copy (the first start with a version that keeps one, or damage
// that hit the copy too): bytes 512 to 1023 zeroed or set to 0xFF take the end of the first
// chunk's seal, the first installation's install key, its shared values and part of its first
// player. Every player whose bytes are whole is listed by their own folder, whichever folder
// starts first; before, those of the first installation were kept apart and shown in no list for
// good. A folder the file never saw, started first, takes them only when nothing tells whose they
// are: not when the first chunk's seal is whole and tells the sum of their key chunk.
TEST_F(ProfileDamage, OneLostSectorHidesNoWholePlayerForGood) {
    const Profile profile = FivePlayersEach(files_);
    ASSERT_EQ(profile.installs[0].key, kHere);
    const std::vector<PrefsChunk> chunks = PrefsChunks(profile.bytes);
    const std::vector<Owner> owners = Owners(chunks);
    auto hit = [&](std::size_t c) { return chunks[c].start < 1024 && 512 < chunks[c].end; };
    // What the sector holds: the seal's end, the first installation's key and shared values, part of Here0.
    ASSERT_TRUE(hit(0) && chunks[0].end < 1024);
    bool firstPlayerHit = false, firstPlayerWhole = false;
    for (std::size_t c = 1; c < chunks.size(); ++c) {
        if (owners[c].install != 0 || owners[c].user > 0) continue;
        if (owners[c].user == -1) {
            ASSERT_TRUE(hit(c)) << "chunk " << c << " is whole";
        } else {
            (hit(c) ? firstPlayerHit : firstPlayerWhole) = true;
        }
    }
    ASSERT_TRUE(firstPlayerHit && firstPlayerWhole);
    auto whole = [&](std::size_t install, std::size_t player) {
        for (std::size_t c = 0; c < chunks.size(); ++c)
            if (owners[c].install == int(install) && owners[c].user == int(player) && hit(c)) return false;
        return true;
    };
    ASSERT_FALSE(whole(0, 0));
    for (const char fill : {'\0', '\xFF'}) {
        std::string damaged = profile.bytes;
        std::fill(damaged.begin() + 512, damaged.begin() + 1024, fill);
        const std::string label = fill ? "bytes 512 to 1023 set to 0xFF" : "bytes 512 to 1023 zeroed";
        // With and without the copy, the table's checks hold from every folder. With it, the log
        // says that the players went back to their folder, and never that they are kept apart.
        for (const bool withPrevious : {false, true}) {
            InitDebugLog(files_.Path("log").c_str());
            RunTable(profile, {{label, damaged, {{512, 1024}}}}, withPrevious);
            const bool apart = files_.Log().find("they are kept apart and shown in no list") != std::string::npos;
            const bool back = files_.Log().find("user:prefs.dat: 5 players whose install key was lost went back to their "
                                                "installation (/games/boutique), whose players they are in "
                                                "user:prefs.dat.previous, saved ") != std::string::npos;
            EXPECT_EQ(apart, !withPrevious) << label << "\n" << files_.Log();
            EXPECT_EQ(back, withPrevious) << label << "\n" << files_.Log();
        }

        // Started from each folder in both orders, each twice, saving every time: each folder lists
        // its own whole players, once each, and no one else's.
        for (const std::vector<const char*>& order :
             {std::vector<const char*>{kHere, kThere, kHere, kThere}, {kThere, kHere, kThere, kHere}}) {
            files_.Write("user/prefs.dat", damaged);
            std::remove(files_.Path("user/prefs.dat.damaged").c_str());
            std::remove(files_.Path("user/prefs.dat.previous").c_str());
            for (const char* start : order) {
                SCOPED_TRACE(label + ", started from " + start + " after " + order.front());
                TSettingsMap::Set("installkey", start);
                TPrefs prefs(true, {"name", "CareerData"});
                const std::vector<Values> records = Records(prefs);
                for (std::size_t i = 0; i < profile.installs.size(); ++i) {
                    for (std::size_t p = 0; p < profile.installs[i].players.size(); ++p) {
                        const Player& player = profile.installs[i].players[p];
                        const auto listed = std::count_if(records.begin(), records.end(), [&](const Values& record) {
                            return NameIn(record) == player.values.at("name");
                        });
                        if (profile.installs[i].key != start) {
                            EXPECT_EQ(listed, 0) << player.name << " is listed by another folder";
                        } else if (whole(i, p)) {
                            EXPECT_EQ(std::count(records.begin(), records.end(), player.values), 1)
                                << player.name << " is not listed whole";
                        }
                    }
                }
                prefs.ReportRepairs();
                ASSERT_TRUE(prefs.Save());
            }
        }
        // A folder the file never saw, started first, takes the players nothing tells the folder
        // of, and says so; their own folder then lists none of them.
        files_.Write("user/prefs.dat", damaged);
        std::remove(files_.Path("user/prefs.dat.previous").c_str());
        InitDebugLog(files_.Path("log").c_str());
        for (const char* start : {kElsewhere, kHere}) {
            TSettingsMap::Set("installkey", start);
            TPrefs prefs(true, {"name", "CareerData"});
            std::size_t found = 0;
            for (std::size_t p = 1; p < 5; ++p) {
                const Values& values = profile.installs[0].players[p].values;
                const std::vector<Values> records = Records(prefs);
                found += std::count(records.begin(), records.end(), values);
            }
            EXPECT_EQ(found, start == kElsewhere ? 4u : 0u) << label << ", started from " << start;
            ASSERT_TRUE(prefs.Save());
        }
        EXPECT_NE(files_.Log().find("user:prefs.dat: the players from byte "), std::string::npos);
        EXPECT_NE(files_.Log().find("nothing tells whose they are: this installation (/apps/boutique) has no players of "
                                    "its own and takes them"),
                  std::string::npos)
            << files_.Log();
    }

    // The same sector, but the first chunk whole: its seal tells the sum of the lost key chunk,
    // and so whose the players are. A folder the file never saw takes none of them; their own
    // folder lists them.
    for (const char fill : {'\0', '\xFF'}) {
        std::string damaged = profile.bytes;
        std::fill(damaged.begin() + long(chunks[0].end), damaged.begin() + 1024, fill);
        files_.Write("user/prefs.dat", damaged);
        std::remove(files_.Path("user/prefs.dat.previous").c_str());
        for (const char* start : {kElsewhere, kHere}) {
            TSettingsMap::Set("installkey", start);
            TPrefs prefs(true, {"name", "CareerData"});
            const std::vector<Values> records = Records(prefs);
            std::size_t found = 0;
            for (std::size_t p = 1; p < 5; ++p)
                found += std::count(records.begin(), records.end(), profile.installs[0].players[p].values);
            EXPECT_EQ(found, start == kElsewhere ? 0u : 4u) << int(fill) << ", the seal whole, started from " << start;
            ASSERT_TRUE(prefs.Save());
        }
    }
}

class ProfileDamageTable : public ProfileDamage, public ::testing::WithParamInterface<TableCase> {};

TEST_P(ProfileDamageTable, EveryPlayerIsKept) {
    const Profile profile = Make(GetParam().fixture);
    RunTable(profile, DamagesOf(GetParam().kind)(profile.bytes), GetParam().withPrevious);
}

std::vector<TableCase> AllCases() {
    std::vector<TableCase> cases;
    for (const Fixture fixture : {Fixture::kThreePlayers, Fixture::kTenPlayersInTwoInstallations,
                                  Fixture::kEqualSharedValues, Fixture::kOnePlayerEach, Fixture::kEqualProgress})
        for (const Kind kind : {Kind::kCut, Kind::kFlip, Kind::kZeroed, Kind::kRemoved})
            for (const bool withPrevious : {false, true}) cases.push_back({fixture, kind, withPrevious});
    return cases;
}

void PrintTo(const TableCase& table, std::ostream* out) { *out << int(table.fixture) << "/" << int(table.kind); }

std::string CaseName(const ::testing::TestParamInfo<TableCase>& info) {
    static const char* const fixtures[] = {"ThreePlayers", "TenPlayersInTwoInstallations", "EqualSharedValues",
                                           "OnePlayerEach", "EqualProgress"};
    static const char* const kinds[] = {"EveryCutLength", "EveryByteFlipped", "EverySectorAndChunkBoundaryZeroed",
                                        "EveryChunkRemovedWhole"};
    return std::string(fixtures[int(info.param.fixture)]) + "_" + kinds[int(info.param.kind)] +
           (info.param.withPrevious ? "_WithPreviousCopy" : "_Alone");
}

// One test per profile, kind of damage and copy: they run in parallel.
INSTANTIATE_TEST_SUITE_P(Cases, ProfileDamageTable, ::testing::ValuesIn(AllCases()), CaseName);

}  // namespace
