// Giving back from the previous good profile what a repair of a damaged one could not keep.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "framework/core/PrefsChunks.h"
#include "framework/core/TString.h"

namespace prefs_chunks {

struct GivenBack {
    TString install;
    // The player's name; none for the shared values, or for a run of players.
    std::optional<TString> name;
    // A run of this many players kept apart (their install key lost) went back to `install`.
    std::size_t players = 0;
};

// Whether the previous copy is this file's own older self, and so may give anything back: it holds
// a player of the file (by name, or renamed at her place with nothing else changed), or the same
// shared values (every one the file still holds), in any installation, since players whose install
// key was lost may stand in another. A file that holds neither a named player nor any shared value
// has nothing to tell: the copy is taken as its own.
bool PreviousBelongs(const Installs& repaired, const std::vector<LostInstall>& lost, const Installs& previous,
                     const TString& nameKey);

// Fills what `repaired` lacks from `previous`, which was read whole, installation by installation:
// - a record takes the values it lacks from the previous copy's record of the same player (by
//   `nameKey`; by place for a record whose name was lost, or for a player renamed since, whose
//   other values are all the copy's); values it holds are today's and stay;
// - a player of the previous copy that the repair lost altogether comes back at the end of the list;
// - the shared values take what they lack the same way;
// - players kept apart (their install key lost) go back to the installation of the previous copy
//   whose players they are, when that installation has none of its own and is the only one; and
//   so do players the reader took for an installation's by their place alone (`guessed`), when the
//   previous copy knows them as another's.
// Records that were read whole lack nothing (no value is ever taken from a record, only its whole
// record with the player), so they stay as read. Returns each record that gained anything, and
// each run that went back.
std::vector<GivenBack> TakeBackFromPrevious(Installs& repaired, std::vector<LostInstall>& lost,
                                            const std::vector<TString>& guessed, const Installs& previous,
                                            const TString& nameKey);

}  // namespace prefs_chunks
