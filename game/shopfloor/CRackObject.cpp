/*
 * Builds a rack from its entry in the racks file and moves garments between the player's hands and
 * the rack's hangers. Init places the rack and loads the definition. ParseDefinition reads the
 * picture, dock points, hanger points and collision, then carries the garments already hung over
 * to the new hanger list, so a reload keeps them. A click sends the player and records which hung
 * garment lay under the pointer. Arrive, run when the player reaches the rack, uses that record to
 * take a garment down, hang one or swap; with nothing recorded, it hangs the carried garment on
 * the first empty hanger.
 */
#include "game/shopfloor/CRackObject.h"

#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileNames.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TSprite.h"
#include "game/shell/CMetrics.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CommaLists.h"
#include "game/shopfloor/DefinitionFile.h"
#include "game/shopfloor/MetricsCounters.h"

namespace {

// The first "rack" child of racks with that id, or null.
TXmlNode* FindRack(TXmlNode& racks, int id) {
    // found is set only while still null, so the first matching child wins and later racks with
    // the same id are ignored.
    TXmlNode* found = nullptr;
    ForEachDefinitionChild(racks, [&](const TString& name, TXmlNode& child) {
        if (found == nullptr && name == TString("rack") && child.GetAttribute("id").ToInt() == id) found = &child;
    });
    return found;
}

}  // namespace

CRackObject::CRackObject() : CStation(kRackWalk, Pointer::kHand) {}

CRackObject::~CRackObject() = default;

bool CRackObject::Init(int id, TVec2 pos) {
    position = pos;
    // The result is not checked: on failure the rack keeps its earlier picture and hangers, and
    // Init still returns true.
    LoadDefinition(id);
    flags = kUpdated | kVisible | kReceivesMessages | kDepthOnAdd;
    return true;
}

bool CRackObject::LoadDefinition(int id) {
    if (!FileExists(kDefinitionFile)) {
        DebugLog("Rack: %s is missing; rack %d has no definition", kDefinitionFile, id);
        return false;
    }
    TXmlNode document;
    document.Load(kDefinitionFile);
    TXmlNode* racks = document.FindChild("racks");
    if (racks == nullptr) {
        DebugLog("Rack: %s has no \"racks\"", kDefinitionFile);
        return false;
    }
    // The id actually used depends on the owned upgrades; with no id chosen there is nothing to
    // log, so only the failure is returned.
    const std::optional<int> chosen = ChooseRackDefinitionId(*racks, id, &CLevel::OwnsUpgrade);
    TXmlNode* definition = chosen ? FindRack(*racks, *chosen) : nullptr;
    if (definition == nullptr) {
        if (chosen) DebugLog("Rack: %s holds no rack %d", kDefinitionFile, *chosen);
        return false;
    }
    ParseDefinition(*definition);
    return true;
}

void CRackObject::ParseDefinition(TXmlNode& definition) {
    // Kept aside so that CarryGarmentsOver can pass the hung garments onto the freshly read
    // hangers.
    const std::vector<RackHanger> old = std::move(hangers_);
    std::vector<RackHanger> fresh;
    const TXmlNode* positions = nullptr;
    // Points are read in file order, each against the picture read before it.
    ForEachDefinitionChild(definition, [&](const TString& name, TXmlNode& child) {
        if (name == TString("art")) {
            sprite = CreateSprite(child.GetAttribute("asset"), position.x, position.y);
            SetSizeFromSprite();
        } else if (name == TString("positions")) {
            positions = &child;
            ReadDockPoint(positions);
        } else if (name == TString("hanger")) {
            // Each new hanger starts empty; any garment it ends up with comes from the old list.
            fresh.push_back({ParsePoint(child.GetAttribute("pos")), nullptr});
        }
    });
    // After the children, on the picture read; without "positions" both points are its top-left corner.
    if (positions == nullptr) ReadDockPoint(nullptr);
    ReadCheckmark(positions);
    ApplyStationCollision(definition);
    hangers_ = CarryGarmentsOver(old, std::move(fresh));
    // Hanger points can differ between rack ids, so every carried-over garment is moved to its
    // hanger's point on the new picture.
    for (const RackHanger& hanger : hangers_) {
        if (hanger.item != nullptr) hanger.item->position = GetLocalPoint(hanger.point.x, hanger.point.y);
    }
}

int CRackObject::FirstEmptyHanger() const {
    for (size_t i = 0; i < hangers_.size(); ++i) {
        if (hangers_[i].item == nullptr) return static_cast<int>(i);
    }
    return -1;
}

CItemObject* CRackObject::FirstHungItem() const {
    for (const RackHanger& hanger : hangers_) {
        // Unstyled garments (item id -1) are passed over; a rack holding only those returns null.
        if (hanger.item != nullptr && hanger.item->GetDesc().itemId != -1) return hanger.item;
    }
    return nullptr;
}

void CRackObject::Hang(size_t hanger, CItemObject* garment) {
    RackHanger& place = hangers_[hanger];
    place.item = garment;
    garment->SetOwner(this);
    // Hung garments are not clickable on their own, so clicks on them reach the rack.
    garment->SetNoClick(true);
    garment->position = GetLocalPoint(place.point.x, place.point.y);
    // Just above the rack; the garment's own depth rule is left as it is.
    garment->layer = layer + 1;
}

bool CRackObject::OnClicked(const TPoint& point) {
    SendPlayer();
    clickedHanger_ = -1;
    for (size_t i = 0; i < hangers_.size(); ++i) {
        CItemObject* garment = hangers_[i].item;
        if (garment == nullptr) continue;
        // Hang marks garments no-click, so the flag is lifted just for this hit test and restored
        // at once; the first hanger in order whose garment is hit is recorded.
        garment->SetNoClick(false);
        const bool hit = garment->HitTest(point);
        garment->SetNoClick(true);
        if (hit) {
            clickedHanger_ = static_cast<int>(i);
            break;
        }
    }
    return false;
}

bool CRackObject::OnMouseDown(const TPoint& point) {
    CStation::OnMouseDown(point);
    return false;
}

bool CRackObject::HitTest(const TPoint& point) {
    return sprite && sprite->HitTest(point, TDrawSpec(TVec2(0.0f, 0.0f), 1.0f, 1.0f, 0), -1, -1);
}

void CRackObject::Arrive(std::vector<CItemObject*>& hands) {
    if (const auto metrics = CMetrics::GetInstance()) metrics->AddToCounter(kMetricsRackVisits, 1);
    // The message is posted whenever the hands hold anything, even when nothing is hung or taken
    // afterwards.
    if (!hands.empty()) {
        if (Velox::CObjectManager* objects = FloorObjects()) {
            objects->PostMessage(nullptr, kSomethingBroughtMessage, nullptr, 0, 0, 0);
        }
    }
    CItemObject* held = hands.empty() ? nullptr : hands.back();
    // Only the last carried item counts: if it is null or cannot be hung, everything stays in the
    // hands. Empty hands go on, to take a garment down.
    if (!hands.empty() && (held == nullptr || !held->IsHangable())) return;
    // A hanger a reload took away is no longer there to be clicked.
    if (clickedHanger_ >= static_cast<int>(hangers_.size())) clickedHanger_ = -1;
    if (FirstEmptyHanger() == -1 && clickedHanger_ == -1) return;
    if (clickedHanger_ != -1) {
        RackHanger& clicked = hangers_[static_cast<size_t>(clickedHanger_)];
        CItemObject* hung = clicked.item;
        if (held == nullptr) {
            clicked.item = nullptr;
            if (hung != nullptr) hands.push_back(hung);
            return;
        }
        // Swap: with hands [A, B] and C on the clicked hanger, B is hung there and the hands
        // become [A, C].
        hands.pop_back();
        Hang(static_cast<size_t>(clickedHanger_), held);
        // The hanger may have emptied since the click: then nothing comes down.
        if (hung != nullptr) hands.push_back(hung);
        return;
    }
    // With no hanger clicked, the check above guarantees an empty hanger exists; held is null here
    // only when the hands are empty.
    if (held == nullptr) return;
    hands.pop_back();
    Hang(static_cast<size_t>(FirstEmptyHanger()), held);
}
