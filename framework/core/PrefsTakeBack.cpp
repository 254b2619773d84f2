#include "framework/core/PrefsTakeBack.h"

#include <algorithm>
#include <string>

namespace prefs_chunks {
namespace {

constexpr std::size_t kNone = static_cast<std::size_t>(-1);

TString NameOf(const ValueMap& record, const TString& nameKey) {
    const auto found = record.find(nameKey);
    return found == record.end() ? TString() : TString(found->second.c_str());
}

// Adds the values `into` lacks; true when it gained any.
bool TakeMissing(ValueMap& into, const ValueMap& from) {
    bool gained = false;
    for (const auto& [key, value] : from) gained = into.emplace(key, value).second || gained;
    return gained;
}

bool HasPlayers(const Users* users) { return users && users->size() > 1; }

// Every named player of a kept-apart run is a player of the previous copy's installation.
bool PlayersOf(const Users& run, const Users& previous, const TString& nameKey) {
    if (previous.empty()) return false;
    std::size_t named = 0;
    for (std::size_t r = 1; r < run.size(); ++r) {
        const TString name = NameOf(run[r], nameKey);
        if (name.IsEmpty()) continue;
        ++named;
        const bool known = std::any_of(previous.begin() + 1, previous.end(),
                                       [&](const ValueMap& record) { return NameOf(record, nameKey) == name; });
        if (!known) return false;
    }
    return named > 0;
}

// A kept-apart run goes back to the one installation of the previous copy that has lost its players.
void ReturnKeptApart(Installs& repaired, std::vector<LostInstall>& lost, const Installs& previous,
                     const TString& nameKey, std::vector<GivenBack>& given) {
    for (auto run = lost.begin(); run != lost.end();) {
        std::vector<const TString*> owners;
        for (const auto& [key, users] : previous) {
            const auto found = repaired.find(key);
            if (HasPlayers(&users) && !HasPlayers(found == repaired.end() ? nullptr : &found->second) &&
                PlayersOf(run->users, users, nameKey))
                owners.push_back(&key);
        }
        if (owners.size() != 1) {
            ++run;
            continue;
        }
        Users& users = repaired[*owners.front()];
        if (users.empty()) users.emplace_back();
        if (!run->users.empty()) TakeMissing(users.front(), run->users.front());
        users.insert(users.end(), run->users.begin() + (run->users.empty() ? 0 : 1), run->users.end());
        given.push_back({*owners.front(), std::nullopt, run->users.empty() ? 0 : run->users.size() - 1});
        run = lost.erase(run);
    }
}

// Players the reader took for an installation's by their place alone (their install key lost) go
// back among the kept-apart ones when the previous copy knows them as another installation's only.
void UnplaceGuessed(Installs& repaired, std::vector<LostInstall>& lost, const Installs& previous,
                    const std::vector<TString>& guessed, const TString& nameKey) {
    for (const TString& key : guessed) {
        const auto found = repaired.find(key);
        if (found == repaired.end() || !HasPlayers(&found->second)) continue;
        const auto own = previous.find(key);
        if (own != previous.end() && PlayersOf(found->second, own->second, nameKey)) continue;
        const auto others = std::count_if(previous.begin(), previous.end(), [&](const auto& install) {
            return install.first != key && PlayersOf(found->second, install.second, nameKey);
        });
        if (others != 1) continue;
        lost.push_back(LostInstall{std::nullopt, "", std::move(found->second), std::nullopt, false});
        found->second.clear();
    }
}

// The same player under a new name: every value both hold but the name is the same. A player
// renamed herself since the previous copy was saved, and nothing else changed since.
bool Renamed(const ValueMap& record, const ValueMap& before, const TString& nameKey) {
    bool any = false;
    for (const auto& [key, value] : record) {
        if (key == nameKey) continue;
        const auto found = before.find(key);
        if (found == before.end()) continue;
        if (found->second != value) return false;
        any = true;
    }
    return any && NameOf(record, nameKey) != NameOf(before, nameKey);
}

// Which record of the previous copy each repaired record is: the one of the same name; else, for a
// record whose name was lost, the one at its place; else, for a player renamed since, the one at
// her place that no record has the name of.
std::vector<std::size_t> MatchPlayers(const Users& users, const Users& previous, const TString& nameKey) {
    std::vector<std::size_t> match(users.size(), kNone);
    std::vector<bool> taken(previous.size(), false);
    for (std::size_t r = 1; r < users.size(); ++r) {
        const TString name = NameOf(users[r], nameKey);
        if (name.IsEmpty()) continue;
        std::size_t found = kNone;
        for (std::size_t p = 1; p < previous.size(); ++p)
            if (!taken[p] && NameOf(previous[p], nameKey) == name && (found == kNone || p == r)) found = p;
        if (found != kNone) {
            match[r] = found;
            taken[found] = true;
        }
    }
    for (std::size_t r = 1; r < users.size() && r < previous.size(); ++r) {
        if (match[r] != kNone || taken[r]) continue;
        if (!NameOf(users[r], nameKey).IsEmpty() && !Renamed(users[r], previous[r], nameKey)) continue;
        match[r] = r;
        taken[r] = true;
    }
    return match;
}

bool HoldsNamed(const Users& users, const TString& nameKey) {
    return std::any_of(users.begin() + (users.empty() ? 0 : 1), users.end(),
                       [&](const ValueMap& record) { return !NameOf(record, nameKey).IsEmpty(); });
}

// A player of `users` is one of `previous`'s: by name, or renamed at her place.
bool ShareAPlayer(const Users& users, const Users& previous, const TString& nameKey) {
    for (std::size_t r = 1; r < users.size(); ++r) {
        const TString name = NameOf(users[r], nameKey);
        if (name.IsEmpty()) continue;
        if (r < previous.size() && Renamed(users[r], previous[r], nameKey)) return true;
        for (std::size_t p = 1; p < previous.size(); ++p)
            if (NameOf(previous[p], nameKey) == name) return true;
    }
    return false;
}

// Every shared value `shared` holds, `before` holds the same.
bool SameSharedValues(const ValueMap& shared, const ValueMap& before) {
    return !shared.empty() && std::all_of(shared.begin(), shared.end(), [&](const auto& pair) {
        const auto found = before.find(pair.first);
        return found != before.end() && found->second == pair.second;
    });
}

}  // namespace

bool PreviousBelongs(const Installs& repaired, const std::vector<LostInstall>& lost, const Installs& previous,
                     const TString& nameKey) {
    // Players whose install key was lost may have been taken as another installation's, or kept
    // apart: any installation of the copy may be theirs.
    std::vector<const Users*> runs;
    for (const auto& [key, users] : repaired) runs.push_back(&users);
    for (const LostInstall& run : lost) runs.push_back(&run.users);
    bool anything = false;
    for (const Users* users : runs) {
        if (users->empty()) continue;
        anything = anything || !users->front().empty() || HoldsNamed(*users, nameKey);
        for (const auto& [key, before] : previous) {
            if (before.empty()) continue;
            if (ShareAPlayer(*users, before, nameKey) || SameSharedValues(users->front(), before.front())) return true;
        }
    }
    return !anything;
}

std::vector<GivenBack> TakeBackFromPrevious(Installs& repaired, std::vector<LostInstall>& lost,
                                            const std::vector<TString>& guessed, const Installs& previous,
                                            const TString& nameKey) {
    UnplaceGuessed(repaired, lost, previous, guessed, nameKey);
    std::vector<GivenBack> given;
    ReturnKeptApart(repaired, lost, previous, nameKey, given);
    for (const auto& [key, before] : previous) {
        if (before.empty()) continue;
        Users& users = repaired[key];
        if (users.empty()) users.emplace_back();
        if (TakeMissing(users.front(), before.front())) given.push_back({key, std::nullopt});
        const std::vector<std::size_t> match = MatchPlayers(users, before, nameKey);
        std::vector<bool> found(before.size(), false);
        for (std::size_t r = 1; r < users.size(); ++r) {
            if (match[r] == kNone) continue;
            found[match[r]] = true;
            if (TakeMissing(users[r], before[match[r]])) given.push_back({key, NameOf(users[r], nameKey)});
        }
        for (std::size_t p = 1; p < before.size(); ++p) {
            if (found[p]) continue;
            users.push_back(before[p]);
            given.push_back({key, NameOf(before[p], nameKey)});
        }
    }
    return given;
}

}  // namespace prefs_chunks
