// Two small real profiles, written by the store itself, damaged in every way a disk or a copy
// damages a file: cut at every length, every bit flipped, every 512-byte sector zeroed, nine bytes
// zeroed across every chunk boundary, every chunk removed whole. Three players in one
// installation; ten players in two installations (the game run from two program folders).
//
// For each case, read as every installation the file holds: no player whose own chunks are
// untouched is lost or loses a value, or turns up in another installation's list; no record shows
// values of two players; the shared values are never a player's record; a repair is logged in one
// line and the file as found is kept once; what was read is written back and read again the same.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "FileTestSupport.h"
#include "PrefsChunkList.h"
#include "framework/core/PrefsChunks.h"
#include "framework/core/TPrefs.h"
#include "framework/core/TSettingsMap.h"

namespace {

const char kKeyText[] = "Pr3fsT4bleKy";
const char kHere[] = "/games/boutique";
const char kThere[] = "/old/boutique";
const char kRepairLine[] = "user:prefs.dat was damaged and repaired at start (";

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
    // The installation written last, whose key the file names first.
    std::size_t current = 0;
    std::string bytes;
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

void Store(TPrefs& prefs, const Values& values, int user) {
    for (const auto& [key, value] : values)
        ASSERT_TRUE(prefs.SetData(key.c_str(), value.data(), static_cast<int>(value.size()), user, false));
}

// The store writes each installation in a session of its own, the current one last.
Profile Write(const std::string& label, std::vector<Installation> installs, const ScratchFileSystem& files) {
    std::remove(files.Path("user/prefs.dat").c_str());
    for (const Installation& install : installs) {
        TSettingsMap::Set("installkey", install.key.c_str());
        TPrefs prefs(true);
        Store(prefs, install.shared, -1);
        for (std::size_t i = 0; i < install.players.size(); ++i) Store(prefs, install.players[i].values, int(i));
        EXPECT_TRUE(prefs.Save());
    }
    const std::string current = installs.back().key;
    std::sort(installs.begin(), installs.end(), [](const auto& a, const auto& b) { return a.key < b.key; });
    Profile profile{label, std::move(installs), 0, files.Read("user/prefs.dat")};
    while (profile.installs[profile.current].key != current) ++profile.current;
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

// What a read found: per installation key its records; the records of installations kept apart.
struct Found {
    std::map<std::string, std::vector<Values>> installs;
    std::vector<std::vector<Values>> apart;
};

Values ValuesOf(const prefs_chunks::ValueMap& map) {
    Values values;
    for (const auto& [key, value] : map) values[key.CStr()] = value;
    return values;
}

Found Read(const std::string& bytes, const std::string& loadingKey) {
    static TCipher cipher(kKeyText);
    prefs_chunks::Installs installs;
    const prefs_chunks::ReadResult result = prefs_chunks::ReadChunks(
        bytes, cipher, prefs_chunks::ReadOptions{loadingKey.c_str(), {"name", "CareerData"}}, installs);
    Found found;
    for (const auto& [key, users] : installs)
        for (const auto& values : users) found.installs[key.CStr()].push_back(ValuesOf(values));
    for (const auto& lost : result.lost) {
        found.apart.emplace_back();
        for (const auto& values : lost.users) found.apart.back().push_back(ValuesOf(values));
    }
    return found;
}

bool Includes(const Values& whole, const Values& part) {
    return std::all_of(part.begin(), part.end(), [&](const auto& pair) {
        const auto found = whole.find(pair.first);
        return found != whole.end() && found->second == pair.second;
    });
}

// Every save is flushed to the disk; thousands of them run fast only on a folder held in memory.
// The table's scratch folder is made there when the machine has one.
class TemporaryFilesInMemory {
public:
    TemporaryFilesInMemory() {
        if (const char* old = std::getenv("TMPDIR")) restore_ = old;
        if (access("/dev/shm", W_OK) == 0) setenv("TMPDIR", "/dev/shm", 1);
    }
    ~TemporaryFilesInMemory() {
        if (restore_) {
            setenv("TMPDIR", restore_->c_str(), 1);
        } else {
            unsetenv("TMPDIR");
        }
    }

private:
    std::optional<std::string> restore_;
};

class ProfileDamageTable : public ::testing::Test {
protected:
    void SetUp() override {
        TSettingsMap::Clear();
        TSettingsMap::Set("encryptionkey", kKeyText);
        BuildNameIndex();
    }
    void TearDown() override { TSettingsMap::Clear(); }

    Profile ThreePlayers() {
        Installation here{kHere, {{"curuser", Text("2")}, {"fullscreen", Text("0")}}, {}};
        for (const char* name : {"Ann", "Bob", "Cy"})
            here.players.push_back(MakePlayer(name, static_cast<int>(here.players.size()), true));
        return Write("three players", {here}, files_);
    }

    Profile TenPlayersInTwoInstallations() {
        Installation there{kThere, {{"curuser", Text("0")}, {"fullscreen", Text("1")}}, {}};
        for (const char* name : {"Old1", "Old2", "Old3"})
            there.players.push_back(MakePlayer(name, 10 + static_cast<int>(there.players.size()), false));
        Installation here{kHere, {{"curuser", Text("6")}, {"fullscreen", Text("0")}}, {}};
        for (const char* name : {"Ann", "Bob", "Cy", "Dee", "Eve", "Fay", "Gus"})
            here.players.push_back(MakePlayer(name, static_cast<int>(here.players.size()), false));
        return Write("ten players in two installations", {there, here}, files_);
    }

    // The checks of one case, for the installation read as the one being loaded.
    void Check(const Profile& profile, const Damage& damage, const std::vector<bool>& untouched, std::size_t loading,
               const Found& found) {
        const std::vector<Owner> owners = Owners(PrefsChunks(profile.bytes));
        // Untouched: every chunk of the player is.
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
                if (!whole(i, int(p))) continue;
                int shown = 0;
                if (listed != found.installs.end())
                    for (const Values& record : listed->second) shown += record == player.values;
                int apart = 0;
                for (const auto& lost : found.apart)
                    for (const Values& record : lost) apart += record == player.values;
                if (i == loading) {
                    EXPECT_EQ(shown, 1) << damage.label << ": " << player.name << " is not listed whole";
                } else {
                    EXPECT_EQ(shown + apart, 1) << damage.label << ": " << player.name << " is not kept whole";
                }
                for (const auto& [key, records] : found.installs) {
                    if (key == install.key) continue;
                    for (const Values& record : records)
                        EXPECT_NE(record.count("name") ? record.at("name") : "", player.values.at("name"))
                            << damage.label << ": " << player.name << " is listed in " << key;
                }
            }
        }
        // Every record is part of one record as written: the shared values of its installation for
        // the first, else one player's (the one it names, when it names one).
        auto belongs = [&](const Values& record, bool first, const Installation* install) {
            if (record.empty()) return true;
            const std::vector<const Installation*> candidates =
                install ? std::vector<const Installation*>{install} : [&] {
                    std::vector<const Installation*> all;
                    for (const Installation& each : profile.installs) all.push_back(&each);
                    return all;
                }();
            for (const Installation* each : candidates) {
                if (first && Includes(each->shared, record)) return true;
                for (const Player& player : each->players) {
                    if (first) continue;
                    if (record.count("name") && record.at("name") != player.values.at("name")) continue;
                    if (Includes(player.values, record)) return true;
                }
            }
            return false;
        };
        for (const auto& [key, records] : found.installs) {
            const Installation* install = nullptr;
            for (const Installation& each : profile.installs)
                if (each.key == key) install = &each;
            ASSERT_NE(install, nullptr) << damage.label << ": an installation no one made: " << key;
            for (std::size_t r = 0; r < records.size(); ++r)
                EXPECT_TRUE(belongs(records[r], r == 0, install))
                    << damage.label << ": record " << r << " of " << key << " mixes values";
        }
        for (const auto& lost : found.apart)
            for (std::size_t r = 0; r < lost.size(); ++r)
                EXPECT_TRUE(belongs(lost[r], r == 0, nullptr)) << damage.label << ": a record kept apart mixes values";
    }

    using Damages = std::function<std::vector<Damage>(const std::string& sound)>;

    // Runs every case of both profiles.
    void RunTable(const Damages& damages) {
        for (const Profile& profile : {ThreePlayers(), TenPlayersInTwoInstallations()}) {
            const std::vector<PrefsChunk> chunks = PrefsChunks(profile.bytes);
            const std::vector<Damage> cases = damages(profile.bytes);
            RecordProperty(profile.label,
                           std::to_string(profile.bytes.size()) + " bytes, " + std::to_string(cases.size()) + " cases");
            for (const Damage& damage : cases) {
                std::vector<bool> untouched(chunks.size(), true);
                for (std::size_t c = 0; c < chunks.size(); ++c)
                    for (const auto& [from, to] : damage.touched)
                        if (from < chunks[c].end && chunks[c].start < to) untouched[c] = false;
                RunCase(profile, damage, untouched);
                if (HasFailure()) {
                    ADD_FAILURE() << "stopped at " << profile.label << ", " << damage.label;
                    return;
                }
            }
        }
    }

    void RunCase(const Profile& profile, const Damage& damage, const std::vector<bool>& untouched) {
        std::remove(files_.Path("user/prefs.dat.damaged").c_str());
        InitDebugLog(files_.Path("log").c_str());
        files_.Write("user/prefs.dat", damage.bytes);
        std::optional<Found> before;
        for (std::size_t loading = 0; loading < profile.installs.size(); ++loading) {
            Found found = Read(damage.bytes, profile.installs[loading].key);
            Check(profile, damage, untouched, loading, found);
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
            std::size_t lines = 0;
            for (std::size_t at = log.find(kRepairLine); at != std::string::npos; at = log.find(kRepairLine, at + 1))
                ++lines;
            if (repaired) {
                EXPECT_EQ(lines, 1u) << damage.label << "\n" << log;
                EXPECT_EQ(files_.Read("user/prefs.dat.damaged"), damage.bytes) << damage.label;
            } else {
                EXPECT_EQ(lines, 0u) << damage.label;
                EXPECT_EQ(before->installs, Read(profile.bytes, current).installs)
                    << damage.label << ": changed without a word";
            }
        }
        const Found after = Read(files_.Read("user/prefs.dat"), current);
        EXPECT_EQ(after.installs, before->installs) << damage.label << ": not written back as read";
        EXPECT_EQ(after.apart, before->apart) << damage.label << ": what was kept apart changed";
    }

    TemporaryFilesInMemory inMemory_;
    ScratchFileSystem files_;
};

TEST_F(ProfileDamageTable, EveryCutLength) {
    RunTable([](const std::string& sound) {
        std::vector<Damage> damages;
        for (std::size_t length = 1; length < sound.size(); ++length)
            damages.push_back({"cut at " + std::to_string(length), sound.substr(0, length), {{length, sound.size()}}});
        return damages;
    });
}

// Every bit of every byte takes minutes in the sanitizer build: by default each byte has one bit
// flipped, the bit moving with the byte. PROFILE_DAMAGE_ALL_BITS=1 flips every bit.
TEST_F(ProfileDamageTable, EveryByteFlipped) {
    const bool allBits = std::getenv("PROFILE_DAMAGE_ALL_BITS") != nullptr;
    RunTable([allBits](const std::string& sound) {
        std::vector<Damage> damages;
        for (std::size_t at = 0; at < sound.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                if (!allBits && bit != int(at % 8)) continue;
                std::string bytes = sound;
                bytes[at] = static_cast<char>(bytes[at] ^ (1 << bit));
                damages.push_back({"bit " + std::to_string(bit) + " of byte " + std::to_string(at) + " flipped",
                                   bytes,
                                   {{at, at + 1}}});
            }
        }
        return damages;
    });
}

// A lost disk sector, and nine bytes lost across the end of each chunk and the start of the next
// (the damage that takes two chunks at once).
TEST_F(ProfileDamageTable, EverySectorAndEveryChunkBoundaryZeroed) {
    RunTable([](const std::string& sound) {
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
    });
}

TEST_F(ProfileDamageTable, EveryChunkRemovedWhole) {
    RunTable([](const std::string& sound) {
        std::vector<Damage> damages;
        for (const PrefsChunk& chunk : PrefsChunks(sound))
            damages.push_back({"the " + chunk.tag + " chunk at " + std::to_string(chunk.start) + " removed",
                               sound.substr(0, chunk.start) + sound.substr(chunk.end),
                               {{chunk.start, chunk.end}}});
        return damages;
    });
}

}  // namespace
