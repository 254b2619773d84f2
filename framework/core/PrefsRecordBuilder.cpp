#include "framework/core/PrefsRecordBuilder.h"

#include <algorithm>
#include <map>

namespace prefs_chunks {

void RecordBuilder::Add(const Step& step) {
    if (step.kind != Step::Kind::kPair && step.kind != Step::Kind::kUser) leadingKey_.reset();
    switch (step.kind) {
        case Step::Kind::kLost:
            if (step.startsInstall) {
                EndRun();
                OpenUnknownRun(step.at, step.mark, step.keptApart);
                // Kept apart by an earlier start: nothing was lost now.
                if (step.keptApart) return;
            }
            // The user records the loss could have held explain the index that follows it, in
            // the run it ends as in a run it begins.
            lostSinceUser_ = true;
            afterLoss_ = true;
            justLost_ = true;
            lostUsers_ += step.lostUsers;
            if (!step.mark.found.empty()) lossMark_.found = step.mark.found;
            if (step.mark.keySum) lossMark_.keySum = step.mark.keySum;
            return;
        case Step::Kind::kInstallKey:
            EndRun();
            OpenRun(step.text, step.at);
            break;
        case Step::Kind::kUser: AddUser(step); break;
        case Step::Kind::kPair: AddPair(step); break;
    }
    justLost_ = false;
    lossMark_ = {};
}

std::vector<Run> RecordBuilder::Finish() {
    EndRun();
    return std::move(runs_);
}

void RecordBuilder::OpenRun(const TString& key, std::size_t at) {
    const auto same = std::find_if(runs_.begin(), runs_.end(), [&](const Run& run) { return run.key == key; });
    if (same != runs_.end()) {
        run_ = static_cast<std::size_t>(same - runs_.begin());
    } else {
        runs_.push_back(Run{key, at, {}, false, {}});
        run_ = runs_.size() - 1;
    }
}

void RecordBuilder::OpenUnknownRun(std::size_t at, LostKeyMark mark, bool keptApart) {
    runs_.push_back(Run{std::nullopt, at, std::move(mark), keptApart, {}});
    run_ = runs_.size() - 1;
}

void RecordBuilder::OpenLeadingRun(std::size_t at) {
    if (leadingKey_) {
        OpenRun(*leadingKey_, at);
    } else {
        OpenUnknownRun(at, lossMark_, false);
    }
    leadingKey_.reset();
}

void RecordBuilder::Start(std::size_t index) {
    Users& users = Current().users;
    for (std::size_t place = users.size(); place < index; ++place) places_.insert(place);
    if (users.size() < index + 1) users.resize(index + 1);
    places_.erase(index);
    record_ = index;
    ForgetRecordState();
}

void RecordBuilder::ForgetRecordState() {
    lastKey_.reset();
    pending_.clear();
    lostSinceUser_ = false;
    lostUsers_ = 0;
    afterLoss_ = false;
    dropping_ = false;
}

void RecordBuilder::EndRun() {
    if (!run_) return;
    Users& users = Current().users;
    // Pairs after the last user record: its own where they follow its keys, else the records of
    // users whose record chunk was lost, each kept in a place of its own.
    for (const Group& group : pending_) {
        if (record_ && Continue(group)) continue;
        if (users.empty() && HoldsPlayerKey(group)) {
            places_.insert(0);
            users.emplace_back();
        }
        notes_.Add("pairs from byte %zu on had lost their user record and are kept as user %zu", group.at,
                   users.size());
        users.emplace_back();
        record_ = users.size() - 1;
        lastKey_.reset();
        Fill(*record_, group);
    }
    while (!users.empty() && places_.count(users.size() - 1) && users.back().empty()) users.pop_back();
    places_.clear();
    run_.reset();
    record_.reset();
    ForgetRecordState();
}

void RecordBuilder::AddUser(const Step& step) {
    if (!run_) OpenLeadingRun(step.at);
    const std::size_t expected = Current().users.size();
    const std::size_t index = step.index;
    if (expected > kMaxUserIndex) {
        notes_.Add("a user at byte %zu is beyond the last one kept", step.at);
        pending_.clear();
        record_.reset();
        dropping_ = true;
        return;
    }
    if (index == expected) {
        Settle(expected, 0);
        Start(index);
        // A record known only from the seal holds what survives of it, if anything.
        if (step.recovered) places_.insert(index);
        return;
    }
    // The writer starts every installation's users at 0 right after its install key: a sound 0,
    // or one just after lost chunks, starts an installation whose key was lost.
    if (index == 0 && (step.sure || justLost_)) {
        Settle(expected, 0);
        EndRun();
        OpenUnknownRun(step.at, lossMark_, false);
        Start(0);
        if (step.recovered) places_.insert(0);
        return;
    }
    const bool lossExplains = lostSinceUser_ && index <= kMaxUserIndex && (step.sure || index - expected <= lostUsers_);
    if (index > expected && lossExplains) {
        std::size_t places = index - expected;
        // The shared values never take a record that holds a player's values.
        if (expected == 0 && !step.sure && pending_.size() >= places &&
            HoldsPlayerKey(pending_[pending_.size() - places]))
            ++places;
        if (!step.sure)
            notes_.Add("%zu user records before byte %zu were lost; their places are kept", places, step.at);
        Settle(expected, places);
        Start(expected + places);
        return;
    }
    if (index < expected && index > 0 && justLost_ && (step.sure || index <= lostUsers_)) {
        Settle(expected, 0);
        EndRun();
        OpenUnknownRun(step.at, lossMark_, false);
        Start(index);
        return;
    }
    if (expected == 0) {
        notes_.Add("the damaged user record at byte %zu was taken to start the shared values", step.at);
    } else {
        notes_.Add("the damaged user record at byte %zu was taken to start player %zu", step.at, expected);
    }
    Settle(expected, 0);
    Start(expected);
}

void RecordBuilder::AddPair(const Step& step) {
    if (dropping_) return;
    if (!run_) OpenLeadingRun(step.at);
    const bool follows = record_ && (!lastKey_ || *lastKey_ < step.text);
    if (afterLoss_ || !pending_.empty() || !follows) {
        if (afterLoss_ || pending_.empty() || !(pending_.back().pairs.back().first < step.text))
            pending_.push_back(Group{step.at, {}});
        pending_.back().pairs.emplace_back(step.text, step.value);
        afterLoss_ = false;
        return;
    }
    Current().users[*record_][step.text] = step.value;
    lastKey_ = step.text;
}

void RecordBuilder::Settle(std::size_t first, std::size_t count) {
    const std::size_t given = std::min(pending_.size(), count);
    const std::size_t kept = pending_.size() - given;
    for (std::size_t i = 0; i < kept; ++i) {
        if (record_ && Continue(pending_[i])) continue;
        notes_.Add("pairs from byte %zu on belong to a lost user record and were dropped", pending_[i].at);
    }
    if (count == 0) {
        pending_.clear();
        return;
    }
    Users& users = Current().users;
    if (users.size() < first + count) users.resize(first + count);
    for (std::size_t place = first; place < first + count; ++place) places_.insert(place);
    for (std::size_t i = 0; i < given; ++i) Fill(first + count - given + i, pending_[kept + i]);
    pending_.clear();
}

bool RecordBuilder::Continue(const Group& group) {
    if (lastKey_ && !(*lastKey_ < group.pairs.front().first)) return false;
    Fill(*record_, group);
    lastKey_ = group.pairs.back().first;
    return true;
}

void RecordBuilder::Fill(std::size_t record, const Group& group) {
    ValueMap& values = Current().users[record];
    for (const auto& [key, value] : group.pairs) values[key] = value;
    if (!group.pairs.empty()) places_.erase(record);
}

bool RecordBuilder::HoldsPlayerKey(const Group& group) const {
    return std::any_of(group.pairs.begin(), group.pairs.end(), [&](const auto& pair) {
        return std::find(playerKeys_.begin(), playerKeys_.end(), pair.first) != playerKeys_.end();
    });
}

void PlaceRuns(std::vector<Run> runs, const TString& firstKey, const TString& loadingKey, TCipher& cipher,
               DamageNotes& notes, Installs& installs, ReadResult& result) {
    std::vector<TString>& guessed = result.guessed;
    // Nothing to keep of a run that holds no user.
    runs.erase(std::remove_if(runs.begin(), runs.end(), [](const Run& run) { return !run.key && run.users.empty(); }),
               runs.end());
    std::vector<bool> taken(runs.size(), false);
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (!runs[i].key) continue;
        installs[*runs[i].key] = std::move(runs[i].users);
        taken[i] = true;
    }
    // The keys of the runs around one whose key was lost bound its key, as the writer sorts them.
    auto before = [&](std::size_t i) -> std::optional<TString> {
        for (std::size_t j = i; j-- > 0;)
            if (runs[j].key) return runs[j].key;
        return std::nullopt;
    };
    auto after = [&](std::size_t i) -> std::optional<TString> {
        for (std::size_t j = i + 1; j < runs.size(); ++j)
            if (runs[j].key) return runs[j].key;
        return std::nullopt;
    };
    auto hasRun = [&](const TString& key) {
        return std::any_of(runs.begin(), runs.end(), [&](const Run& run) { return run.key == key; });
    };
    auto fits = [&](std::size_t i, const TString& key) {
        const std::optional<TString> low = before(i), high = after(i);
        return (!low || *low < key) && (!high || key < *high);
    };
    auto fitting = [&](const TString& key) {
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < runs.size(); ++i)
            if (!taken[i] && fits(i, key)) found.push_back(i);
        return found;
    };
    auto take = [&](const std::vector<std::size_t>& found, const TString& key, bool guess) {
        if (found.size() != 1) return;
        if (guess) guessed.push_back(key);
        Run& run = runs[found.front()];
        notes.Add("the users from byte %zu on had lost their install key and were taken as this installation's (%s)",
                  run.at, key.CStr());
        installs[key] = std::move(run.users);
        run.key = key;
        taken[found.front()] = true;
    };
    // A run is a key's for sure when the sum its install key chunk had as written is that key's
    // chunk's, or when the bytes lost before it end with that key's chunk payload, whole.
    auto recognised = [&](const TString& key) {
        const std::uint32_t sum = InstallKeyChunkSum(cipher, key);
        const std::string payload = EncipheredPayload(cipher, std::string(key.CStr(), key.Length() + 1));
        std::vector<std::size_t> found;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            const LostKeyMark& mark = runs[i].mark;
            const bool endsWithKey = mark.found.size() >= payload.size() &&
                                     mark.found.compare(mark.found.size() - payload.size(), payload.size(), payload) == 0;
            if (!taken[i] && (mark.keySum == sum || endsWithKey)) found.push_back(i);
        }
        return found;
    };
    // By the writer's order alone only while the file names no other installation: a run that
    // fits between other installations' keys may be any installation's.
    const bool otherKeys = std::any_of(runs.begin(), runs.end(), [](const Run& run) { return run.key.has_value(); });
    auto sureOrFitting = [&](const TString& key, bool byOrder) {
        std::vector<std::size_t> found = recognised(key);
        if (!found.empty()) return std::make_pair(found, false);
        return std::make_pair(byOrder ? fitting(key) : std::vector<std::size_t>{}, true);
    };
    // The first chunk names the current installation, whose users the writer always writes.
    if (!firstKey.IsEmpty() && !hasRun(firstKey)) {
        const auto [found, guess] = sureOrFitting(firstKey, true);
        take(found, firstKey, guess);
    }
    // The loading installation may be another that never ran with this file.
    if (!loadingKey.IsEmpty() && !hasRun(loadingKey)) {
        const auto [found, guess] = sureOrFitting(loadingKey, firstKey.IsEmpty() && !otherKeys);
        take(found, loadingKey, guess);
    }
    // An installation with no players of its own takes a run whose key nothing tells: no key the
    // file names could be it, and the seal kept no sum of its key chunk. Else nothing would ever
    // list them, not even a start from their own folder. A key whose own records were read has its
    // players there, so of the keys the file names only the first chunk's, when it has none, could
    // be another run's.
    auto hasPlayers = [&](const TString& key) {
        const auto found = installs.find(key);
        return found != installs.end() && found->second.size() > 1;
    };
    if (!loadingKey.IsEmpty() && !hasPlayers(loadingKey)) {
        const bool firstKeyOpen = !firstKey.IsEmpty() && !hasRun(firstKey);
        std::optional<std::size_t> chosen;
        for (std::size_t i = 0; i < runs.size(); ++i) {
            if (taken[i] || runs[i].users.size() < 2 || runs[i].mark.keySum || (firstKeyOpen && fits(i, firstKey)))
                continue;
            if (!chosen || (fits(i, loadingKey) && !fits(*chosen, loadingKey))) chosen = i;
        }
        if (chosen) {
            Run& run = runs[*chosen];
            Users& users = installs[loadingKey];
            if (users.empty()) users.emplace_back();
            for (const auto& [key, value] : run.users.front()) users.front().emplace(key, value);
            users.insert(users.end(), run.users.begin() + 1, run.users.end());
            taken[*chosen] = true;
            guessed.push_back(loadingKey);
            result.adopted = run.at;
        }
    }
    for (std::size_t i = 0; i < runs.size(); ++i) {
        if (taken[i]) continue;
        // Kept apart by an earlier start: its mark is written back as it was.
        result.lost.push_back(LostInstall{before(i), LostKeyPayload(cipher, runs[i].mark), std::move(runs[i].users),
                                          runs[i].at, runs[i].keptApart});
    }
}

}  // namespace prefs_chunks
