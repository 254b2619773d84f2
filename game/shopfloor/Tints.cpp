/*
 * Loads tint colours by id from "data/tints.xml" into a static map and hands them out by id, as
 * read or truncated to whole channels for drawing.
 */
#include "game/shopfloor/Tints.h"

#include <map>

#include "engine/FloatToInt.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CommaLists.h"

namespace {

constexpr const char* kTintFile = "data/tints.xml";

std::map<int, TColor>& Table() {
    static std::map<int, TColor> table;
    return table;
}

}  // namespace

void LoadTints() {
    // A missing file leaves the table as it was; loading never clears it, so loading again
    // overwrites matching ids and keeps the rest.
    if (!FileExists(kTintFile)) return;
    TXmlNode document;
    document.Load(kTintFile);
    TXmlNode* tints = document.FindChild("tints");
    if (tints == nullptr) return;
    tints->ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (tints->GetNextChild(name, child)) {
        // Children other than "tint" are skipped.
        if (name != TString("tint")) continue;
        // The four numbers of "color" become the TColor's four channels in order.
        const auto channels = ParseFourInts(child->GetAttribute("color"));
        Table()[child->GetAttribute("id").ToInt()] = TColor(channels[0], channels[1], channels[2], channels[3]);
    }
}

// The map's operator[] inserts a default TColor for an id not loaded and returns it.
TColor GetTint(int id) { return Table()[id]; }

TColor GetTintDrawColor(int id) {
    using Velox::TruncateToInt32;
    const TColor tint = GetTint(id);
    // Each channel is truncated toward zero to a whole number before drawing.
    return TColor(TruncateToInt32(tint.r), TruncateToInt32(tint.g), TruncateToInt32(tint.b), TruncateToInt32(tint.a));
}

void ClearTints() { Table().clear(); }
