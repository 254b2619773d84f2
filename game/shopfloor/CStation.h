// What every station of the shop floor shares: the player walks to it when it is clicked and, on
// arrival, hands items over through CPlayerInteractor. A station shows a checkmark while the player
// is on the way, says where the player stands (its dock point) and reads its definition from a
// data file of one shape: a collection of definitions told apart by "id".
//
// Stations that react to the pointer (Pointer::kHand) show the open hand when the mouse enters or
// is released over them, the pressed hand while it is held down and the arrow when it leaves; the
// others leave the cursor alone.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/CStateObject.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CWalkTarget.h"

class TSprite;
class TXmlNode;

namespace Velox {
class CObjectManager;
class CParticleEngine;
}  // namespace Velox

// Where a kind of station keeps its definitions: the file, its collection element and the element
// of one definition ("data/accessories.xml", "accessory_stands", "accessory_stand").
struct StationFile {
    const char* path;
    const char* collection;
    const char* element;
};

class CStation : public Velox::CStateObject, public CPlayerInteractor, public CWalkTarget {
public:
    // The walk messages that send the player to a station, by kind.
    static constexpr int kFabricatorWalk = 1;
    static constexpr int kPatternizerWalk = 2;
    static constexpr int kDoodazzlerWalk = 3;
    static constexpr int kRecyclingBinWalk = 5;
    static constexpr int kMannequinWalk = 6;
    static constexpr int kRackWalk = 7;
    static constexpr int kTreatCounterWalk = 11;
    static constexpr int kAccessoryStandWalk = 12;
    static constexpr const char* kCheckmarkTexture = "ui/checkmark";

    enum class Pointer { kDefault, kHand };

    CStation(int walkMessageId, Pointer pointer);
    ~CStation() override;

    // The checkmark goes, then the station's own hand-over (Arrive).
    void OnPlayerArrived(std::vector<CItemObject*>& hands) final;
    TVec2 GetPlayerDockPoint() const override { return playerDock; }
    int GetWalkMessageId() const override { return walkMessageId_; }

    // A hand station shows the open hand first; then OnClicked decides.
    bool OnMouseUp(const TPoint& point) override;
    // Hand stations: the pressed hand, and the press is taken.
    bool OnMouseDown(const TPoint& point) override;
    void OnMouseEnter(const TPoint& point) override;
    void OnMouseLeave() override;

    // Attached to the station's picture while the player is on the way.
    bool IsCheckmarkShown() const;
    const std::shared_ptr<TSprite>& GetCheckSprite() const { return checkSprite; }
    TVec2 GetCheckOffset() const { return checkOffset; }
    TVec2 GetPlayerAnchor() const { return playerAnchor; }

    // Finds the definition with the id in the file and hands it to parse: false (logged) when the
    // file, its collection or such a definition is missing; a definition without "id" is id 0,
    // and the first of two with one id is taken. Otherwise parse's answer.
    static bool LoadStationDefinition(const StationFile& file, int id, const std::function<bool(TXmlNode&)>& parse);

    // The floor the stations live on (null parts when there is none): its objects, the player to
    // send, its particles.
    static Velox::CObjectManager* FloorObjects();
    static Velox::CObject* FloorPlayer();
    static Velox::CParticleEngine* FloorParticles();

protected:
    // A click the station takes: by default it sends the player.
    virtual bool OnClicked(const TPoint& point);
    // The hand-over after the checkmark went.
    virtual void Arrive(std::vector<CItemObject*>& hands);

    // Shows the checkmark and posts the walk message to the floor's player.
    void SendPlayer();
    void ShowCheckmark();
    void HideCheckmark();
    // The "positions" keys every station reads: "player_dock" (from the picture's top-left
    // corner) and "check" (the checkmark, made here). Null reads both as (0, 0).
    void ReadDockPoint(const TXmlNode* positions);
    void ReadCheckmark(const TXmlNode* positions);
    // "player_anchor", as written.
    void ReadPlayerAnchor(const TXmlNode* positions);
    // The picture's own translation follows the station's position, for hit tests before drawing.
    void PlaceSpriteAtPosition();
    // The station's "collision" box, on the player's grid.
    void ApplyStationCollision(const TXmlNode& definition);

    std::shared_ptr<TSprite> checkSprite;
    // Relative to the centre of the station's picture.
    TVec2 checkOffset;
    TVec2 playerDock;
    TVec2 playerAnchor;

private:
    int walkMessageId_;
    Pointer pointer_;
};
