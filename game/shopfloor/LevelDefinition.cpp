/*
 * Sorts machine type ids into kinds by fixed hundreds ranges, files each button's product id into
 * the level's lists by that kind, and splits endless button targets into their three parts.
 */
#include "game/shopfloor/LevelDefinition.h"

#include "game/shopfloor/CommaLists.h"

MachineKind MachineKindOf(int typeId) {
    // Each range covers a block of one hundred ids: 1150 gives kPatternizer, while 999 and 1300
    // give kNone.
    if (typeId >= 1000 && typeId <= 1099) return MachineKind::kFabricator;
    if (typeId >= 1100 && typeId <= 1199) return MachineKind::kPatternizer;
    if (typeId >= 1200 && typeId <= 1299) return MachineKind::kDoodazzler;
    return MachineKind::kNone;
}

void LevelItemLists::Register(MachineKind kind, int value, int tintId) {
    switch (kind) {
        case MachineKind::kFabricator:
            // baseIds and tintIds grow only together, so index i of one always belongs to index i
            // of the other.
            baseIds.push_back(value);
            tintIds.push_back(tintId);
            break;
        case MachineKind::kPatternizer: itemIds.push_back(value); break;
        case MachineKind::kDoodazzler: doodadIds.push_back(value); break;
        // Products of an unknown kind go into no list.
        case MachineKind::kNone: break;
    }
}

std::optional<ButtonTarget> ParseButtonTarget(const TString& target) {
    const std::vector<TString> pieces = SplitCommaList(target);
    // Pieces past the third are ignored.
    if (pieces.size() < 3) return std::nullopt;
    ButtonTarget parsed{pieces[0].ToInt(), pieces[1], pieces[2].ToInt()};
    // A place of 0 is kept; only a negative one rejects the whole target.
    if (parsed.place < 0) return std::nullopt;
    return parsed;
}
