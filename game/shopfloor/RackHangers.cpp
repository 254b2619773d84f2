/*
 * Chooses a rack's definition id by adding the params of its owned upgrades to the asked id, and
 * moves the garments of an old hanger list onto a new one by hanger number.
 */
#include "game/shopfloor/RackHangers.h"

#include <cstdint>
#include <limits>

#include "framework/core/DebugLog.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/DefinitionFile.h"

std::optional<int> ChooseRackDefinitionId(TXmlNode& racks, int id, const std::function<bool(const TString&)>& owns) {
    // Summed in 64 bits, so a total past the int range is caught below instead of wrapping; id 3
    // with owned params 1 and 2 gives 6.
    int64_t sum = id;
    ForEachDefinitionChild(racks, [&](const TString& name, TXmlNode& upgrade) {
        // With no owns function, no upgrade counts.
        if (name != TString("upgrade") || !owns || !owns(upgrade.GetAttribute("key"))) return;
        sum += upgrade.GetAttribute("param").ToInt();
    });
    if (sum < std::numeric_limits<int>::min() || sum > std::numeric_limits<int>::max()) {
        DebugLog("Rack: rack %d with its upgrades adds up to %lld, which names no rack", id, static_cast<long long>(sum));
        return std::nullopt;
    }
    return static_cast<int>(sum);
}

std::vector<RackHanger> CarryGarmentsOver(const std::vector<RackHanger>& old, std::vector<RackHanger> fresh) {
    // Taken before the loop, so old hangers appended below are never mistaken for fresh ones.
    const size_t freshCount = fresh.size();
    for (size_t i = 0; i < old.size(); ++i) {
        if (old[i].item == nullptr) continue;
        // Old hanger 2 with a garment and two fresh hangers: the whole old hanger, point and
        // garment, is appended as hanger 2; within range, only the garment moves and the fresh
        // point is kept.
        if (i < freshCount) {
            fresh[i].item = old[i].item;
        } else {
            fresh.push_back(old[i]);
        }
    }
    return fresh;
}
