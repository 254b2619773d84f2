// The item catalogue: what every item and doodad id of the current level looks like and is worth,
// read from "data/items.xml" for the ids of the level's item lists, and those lists themselves,
// which random wishes draw from.
#pragma once

#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/LevelDefinition.h"

// Plain garments (the level's base ids) have their asset, hanger point, worth and how they show in
// a wish bubble; patterned items, accessories and treats (its item ids) everything.
struct ItemDefinition {
    // For the level's item list: the asset root, "/", then the item's own asset.
    TString asset;
    TString assetRoot;
    TVec2 onHangerPoint;
    TVec2 bubblePoint;
    TVec2 mannequinPoint;
    TVec2 carriedPoint;
    int mannequinType = 0;
    float bubbleScale = 0.0f;
    int value = 0;
};

struct DoodadDefinition {
    TString asset;
    int value = 0;
};

// Keeps a copy of the lists, then reads the definitions of their ids. False when the file is
// missing; a file without "items" loads nothing and is still true.
bool LoadItemCatalogue(const LevelItemLists& lists);

// The definition of the id; an id never defined is entered empty (no picture, zero points, value 0).
ItemDefinition& GetItemDefinition(int id);
DoodadDefinition& GetDoodadDefinition(int id);
// The lists of the last load.
const LevelItemLists& GetCurrentItemLists();

// Forgets every definition and the lists (tests, and a fresh start).
void ClearItemCatalogue();
