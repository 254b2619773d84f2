// The rack's hangers and the choice of its definition. Owned upgrades swap the rack for a larger
// one by adding their params to the id asked for; when the rack reads its new definition, the
// garments already hung keep their hanger numbers.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"

class CItemObject;
class TXmlNode;

struct RackHanger {
    // From the top-left corner of the rack's picture, as the file gives it.
    TVec2 point;
    // Null while the hanger is empty; the garment belongs to the floor's object manager.
    CItemObject* item = nullptr;
};

// The id of the definition to use: id plus the "param" of every "upgrade" child of racks whose
// "key" owns() accepts. Empty (logged) when the sum leaves the int range, which no definition can
// carry.
std::optional<int> ChooseRackDefinitionId(TXmlNode& racks, int id, const std::function<bool(const TString&)>& owns);

// The hangers of a new definition with the garments of the old ones on them: a garment keeps its
// hanger number; one whose number the new definition lacks keeps its old hanger, appended after
// the new ones, so that no garment is lost.
std::vector<RackHanger> CarryGarmentsOver(const std::vector<RackHanger>& old, std::vector<RackHanger> fresh);
