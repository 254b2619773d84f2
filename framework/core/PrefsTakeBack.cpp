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
                     const TString& nameKey) {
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
        lost.push_back(LostInstall{std::nullopt, "", std::move(found->second)});
        found->second.clear();
    }
}

// Which record of the previous copy each repaired record is: the one of the same name, else, for a
// record whose name was lost, the one at its place.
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
        if (match[r] != kNone || taken[r] || !NameOf(users[r], nameKey).IsEmpty()) continue;
        match[r] = r;
        taken[r] = true;
    }
    return match;
}

}  // namespace

std::vector<GivenBack> TakeBackFromPrevious(Installs& repaired, std::vector<LostInstall>& lost,
                                            const std::vector<TString>& guessed, const Installs& previous,
                                            const TString& nameKey) {
    UnplaceGuessed(repaired, lost, previous, guessed, nameKey);
    ReturnKeptApart(repaired, lost, previous, nameKey);
    std::vector<GivenBack> given;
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
