// The second step of reading a preferences file: the writer's steps, as the scan found them, are
// placed into user records, one run of records per install key; then the runs whose install key
// was lost are given to the installation they can only be, or kept apart.
#pragma once

#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "framework/core/PrefsChunkScan.h"
#include "framework/core/PrefsChunks.h"

namespace prefs_chunks {

// The user records written after one install key.
struct Run {
    // None when its install key was lost.
    std::optional<TString> key;
    std::size_t at = 0;
    // What is known of the lost install key chunk before it.
    LostKeyMark mark;
    bool keptApart = false;
    Users users;
};

class RecordBuilder {
public:
    // Users right after the first chunk, with nothing lost before them, are its install key's, as
    // every reader has taken them.
    RecordBuilder(const TString& firstKey, const std::vector<TString>& playerKeys, DamageNotes& notes)
        : playerKeys_(playerKeys), notes_(notes) {
        if (!firstKey.IsEmpty()) leadingKey_ = firstKey;
    }

    void Add(const Step& step);
    // The runs in the order they were found.
    std::vector<Run> Finish();

private:
    // Pairs read after a loss, or out of order: whose record they are is decided by what follows.
    struct Group {
        std::size_t at = 0;
        std::vector<std::pair<TString, std::string>> pairs;
    };

    Run& Current() { return runs_[*run_]; }
    void OpenRun(const TString& key, std::size_t at);
    void OpenUnknownRun(std::size_t at, LostKeyMark mark, bool keptApart);
    // The run of a user or pair that comes before any install key.
    void OpenLeadingRun(std::size_t at);
    void EndRun();
    void AddUser(const Step& step);
    void AddPair(const Step& step);
    // The pending groups: the last of them fill `count` places from `first` on, the earlier ones
    // go on with the current record where their keys follow its own.
    void Settle(std::size_t first, std::size_t count);
    bool Continue(const Group& group);
    void Fill(std::size_t record, const Group& group);
    bool HoldsPlayerKey(const Group& group) const;
    // Starts the record at `index`, keeping places for any before it that were lost.
    void Start(std::size_t index);
    // What was known of the record read last: its last key, its pending pairs, the losses since.
    void ForgetRecordState();

    const std::vector<TString>& playerKeys_;
    DamageNotes& notes_;
    std::optional<TString> leadingKey_;
    std::vector<Run> runs_;
    std::optional<std::size_t> run_;
    std::optional<std::size_t> record_;
    std::optional<TString> lastKey_;
    // Records made as places for lost ones, which may end up holding nothing.
    std::set<std::size_t> places_;
    std::vector<Group> pending_;
    // Since the current record started: chunks were lost, and how many user records they could
    // have started.
    bool lostSinceUser_ = false;
    std::size_t lostUsers_ = 0;
    // The last step was a loss; the next pair starts a group.
    bool justLost_ = false;
    bool afterLoss_ = false;
    LostKeyMark lossMark_;
    bool dropping_ = false;
};

// Gives the runs to `installs`. A run whose install key was lost is taken for a key that has no run
// of its own (the first chunk's key, or the loading one's):
// - for sure, when the sum its install key chunk had as written is that key's chunk's, or when the
//   bytes lost before it end with that key's chunk payload, whole;
// - else by its place in the file (the writer orders installations by key), when it is the only
//   run that fits the key there: for the first chunk's key always, for the loading key only when
//   neither the first chunk nor any other install key was read. Such keys go to `guessed`.
// The rest are kept apart, behind the mark of a lost install key (`result.lost`); except that the
// loading installation, when it has no players of its own, takes the first of them whose key
// nothing tells (no key the file names fits it, and no sum of its key chunk is known) as its own
// (`result.adopted`), preferring one that fits its own key by the order.
void PlaceRuns(std::vector<Run> runs, const TString& firstKey, const TString& loadingKey, TCipher& cipher,
               DamageNotes& notes, Installs& installs, ReadResult& result);

}  // namespace prefs_chunks
