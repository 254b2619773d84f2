/*
 * Reads item and doodad definitions for the ids of a level's lists out of one XML file into two
 * id-keyed maps, and remembers those lists for random wishes. Loading fills the maps entry by
 * entry without emptying them first; only ClearItemCatalogue empties them. Getters hand out
 * references into the maps, so callers read and change the same entries the loader wrote.
 */
#include "game/shopfloor/ItemCatalogue.h"

#include <map>

#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "game/shopfloor/CommaLists.h"

namespace {

constexpr const char* kItemFile = "data/items.xml";

// Function-local statics, made on first use, so the maps exist before any caller reaches them.
std::map<int, ItemDefinition>& Items() {
    static std::map<int, ItemDefinition> items;
    return items;
}

std::map<int, DoodadDefinition>& Doodads() {
    static std::map<int, DoodadDefinition> doodads;
    return doodads;
}

LevelItemLists& CurrentLists() {
    static LevelItemLists lists;
    return lists;
}

// The first child of that name whose "id" is the id.
TXmlNode* FindById(TXmlNode& collection, const char* elementName, int id) {
    // Restarting the iterator lets the same collection be searched once per id; each search walks
    // all children, so 20 ids over 200 items take up to 4000 steps.
    collection.ResetChildIterator();
    TString name;
    TXmlNode* child = nullptr;
    while (collection.GetNextChild(name, child)) {
        if (name == TString(elementName) && child->GetAttribute("id").ToInt() == id) return child;
    }
    return nullptr;
}

// Sets only the plain-garment fields; assetRoot, the mannequin and carried points and the
// mannequin type keep what the entry already held, from a default entry or an earlier load.
void ReadBaseItem(const TXmlNode& element, ItemDefinition& def) {
    def.asset = element.GetAttribute("asset");
    def.onHangerPoint = ParsePoint(element.GetAttribute("on_hanger_point"));
    // How a plain garment shows in a wish bubble (wishes on days without patterns).
    def.bubblePoint = ParsePoint(element.GetAttribute("bubble_point"));
    def.bubbleScale = element.GetAttribute("bubble_scale").ToFloat();
    def.value = element.GetAttribute("value").ToInt();
}

void ReadStyledItem(const TXmlNode& element, ItemDefinition& def) {
    def.assetRoot = element.GetAttribute("asset_root");
    // An asset root "clothes/tops" and asset "red.png" give "clothes/tops/red.png".
    def.asset = TString::Format("%s/%s", def.assetRoot.CStr(), element.GetAttribute("asset").CStr());
    def.bubbleScale = element.GetAttribute("bubble_scale").ToFloat();
    def.onHangerPoint = ParsePoint(element.GetAttribute("on_hanger_point"));
    def.bubblePoint = ParsePoint(element.GetAttribute("bubble_point"));
    def.mannequinPoint = ParsePoint(element.GetAttribute("mannequin_point"));
    def.mannequinType = element.GetAttribute("mannequin_type").ToInt();
    def.value = element.GetAttribute("value").ToInt();
    def.carriedPoint = ParsePoint(element.GetAttribute("carried_point"));
}

// Opens the file a second time and returns without a log when the file or its "doodads" element is
// missing.
void LoadDoodads(const LevelItemLists& lists) {
    if (!FileExists(kItemFile)) return;
    TXmlNode document;
    document.Load(kItemFile);
    TXmlNode* doodads = document.FindChild("doodads");
    if (doodads == nullptr) return;
    for (int id : lists.doodadIds) {
        if (TXmlNode* element = FindById(*doodads, "doodad", id)) {
            // The map entry is made only for ids found, unlike GetDoodadDefinition, which makes
            // one for any id.
            DoodadDefinition& def = Doodads()[id];
            def.asset = element->GetAttribute("asset");
            def.value = element->GetAttribute("value").ToInt();
        }
    }
}

}  // namespace

bool LoadItemCatalogue(const LevelItemLists& lists) {
    // Stored before the file check, so the lists of this call are current even when it returns
    // false.
    CurrentLists() = lists;
    if (!FileExists(kItemFile)) return false;
    TXmlNode document;
    document.Load(kItemFile);
    TXmlNode* items = document.FindChild("items");
    if (items == nullptr) {
        // Every garment would otherwise only show as a picture not found.
        DebugLog("Items: %s has no <items>; no garment is defined", kItemFile);
        // This early return also skips the doodads, which are read only after the items.
        return true;
    }
    for (int id : lists.baseIds) {
        if (TXmlNode* element = FindById(*items, "item", id)) ReadBaseItem(*element, Items()[id]);
    }
    // Read after the base ids, so an id in both lists ends with the styled fields, overwriting
    // asset, value and points.
    for (int id : lists.itemIds) {
        if (TXmlNode* element = FindById(*items, "item", id)) ReadStyledItem(*element, Items()[id]);
    }
    LoadDoodads(lists);
    return true;
}

// An unknown id is inserted default-constructed; the reference stays valid across later inserts
// into the map but not across ClearItemCatalogue.
ItemDefinition& GetItemDefinition(int id) { return Items()[id]; }

DoodadDefinition& GetDoodadDefinition(int id) { return Doodads()[id]; }

const LevelItemLists& GetCurrentItemLists() { return CurrentLists(); }

void ClearItemCatalogue() {
    Items().clear();
    Doodads().clear();
    // Resets the lists too, so GetCurrentItemLists gives empty lists until the next load.
    CurrentLists() = LevelItemLists();
}
