// The garment stations in a frame: a rack with twelve garments hung, a mannequin wearing a top and
// a bottom, and a recycling bin in the middle of its toss. Definitions and pictures are held in
// memory. Without a platform task list the toss never resumes, so the bin stays busy and checks
// its animation on every update, as it does while it tosses.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "engine/CObjectManager.h"
#include "framework/core/FileFunctions.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CMannequinObject.h"
#include "game/shopfloor/CPlayerInteractor.h"
#include "game/shopfloor/CRackObject.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "tests/framework/graphics/ImageFixtures.h"

namespace garmentbench {

// Sets both the number of hangers written into the rack's file and the number of garments handed
// to the rack in the constructor.
constexpr int kHungGarments = 12;

// One hanger per garment, 15 apart along x: hanger 0 is at 10,20 and hanger 11 at 175,20.
inline std::string Racks() {
    std::string hangers;
    for (int i = 0; i < kHungGarments; ++i) hangers += "<hanger pos=\"" + std::to_string(10 + 15 * i) + ",20\"/>";
    return "<racks><rack id=\"1\"><art asset=\"bench/rack\"/><positions player_dock=\"90,100\" check=\"90,0\"/>" +
           hangers + "</rack></racks>";
}

inline constexpr char kMannequins[] =
    "<mannequins><mannequin id=\"1\"><art asset=\"bench/mannequin\"/>"
    "<positions player_dock=\"90,110\" check=\"30,0\"/></mannequin></mannequins>";
inline constexpr char kRecycle[] =
    "<recycle_bin><art asset=\"bench/bin\"/><positions player_dock=\"80,40\" check=\"24,0\"/></recycle_bin>";
// Two 48 x 60 frames side by side fill the 96 x 60 bin.png that the constructor registers under
// bench/bin.png.
inline constexpr char kBinDescription[] =
    "<sequence><img name=\"bin.png\" w=\"96\" h=\"60\"/><framelist>"
    "<frame x=\"0\" y=\"0\" w=\"48\" h=\"60\" regx=\"24\" regy=\"30\"/>"
    "<frame x=\"48\" y=\"0\" w=\"48\" h=\"60\" regx=\"24\" regy=\"30\"/></framelist>"
    "<script luascript=\"function DoAnim() delay(90) frames({2, 1}) die() end\"/></sequence>";
// Item 1 is the base garment that Garment initialises every item with. Items 100 and 101 are the
// styled pieces, with mannequin types 0 and 1, that the mannequin wears.
inline constexpr char kItems[] =
    "<items><item id=\"1\" asset=\"bench/garment\" value=\"10\"/>"
    "<item id=\"100\" asset_root=\"bench\" asset=\"garment\" mannequin_point=\"30,20\" mannequin_type=\"0\" value=\"30\"/>"
    "<item id=\"101\" asset_root=\"bench\" asset=\"garment\" mannequin_point=\"30,70\" mannequin_type=\"1\" value=\"30\"/>"
    "</items>";

class Scene {
public:
    // Every file and picture is registered before the catalogue is loaded and before any object is
    // initialised, because those steps read them.
    Scene() {
        // The built text is kept in racks_, because Register does not copy it.
        Register("data/racks.xml", racks_ = Racks());
        Register("data/mannequins.xml", kMannequins);
        Register("data/recycle.xml", kRecycle);
        Register("data/items.xml", kItems);
        Register("bench/bin.xml", kBinDescription);
        Picture("bench/rack.png", 200, 110);
        Picture("bench/mannequin.png", 64, 140);
        Picture("bench/bin.png", 96, 60);
        Picture("bench/garment.png", 30, 40);
        Picture("items/hanger.png", 24, 8);
        // The floor context must point at this manager before the objects below are made.
        FloorContext& floor = GetFloorContext();
        floor.objects = &objects;
        LevelItemLists lists;
        lists.baseIds = {1};
        lists.itemIds = {100, 101};
        // The ids here are the ones Garment uses: base 1, styled 100 and 101.
        LoadItemCatalogue(lists);

        rack = new CRackObject();
        rack->Init(1, TVec2(150, 290));
        objects.AddObject(rack);
        for (int i = 0; i < kHungGarments; ++i) {
            // Each arrival hands the rack one garment. Even i gives styled item 100 and odd i
            // gives a plain base garment, so six of each are hung.
            std::vector<CItemObject*> hands{Garment(i % 2 == 0 ? 100 : -1)};
            static_cast<CPlayerInteractor*>(rack)->OnPlayerArrived(hands);
        }
        mannequin = new CMannequinObject();
        mannequin->Init(1, TVec2(110, 440));
        objects.AddObject(mannequin);
        mannequin->PlaceItem(Garment(100));
        mannequin->PlaceItem(Garment(101));
        bin = new CRecyclingObject();
        bin->Init(TVec2(60, 545));
        objects.AddObject(bin);
        // The first update settles the new objects before the empty-handed arrival at the bin
        // starts its toss; the second update runs the toss's first step.
        objects.Update();
        std::vector<CItemObject*> empty;
        static_cast<CPlayerInteractor*>(bin)->OnPlayerArrived(empty);
        objects.Update();
    }
    ~Scene() {
        // The files are unregistered in the body, before racks_ and images_ (which their entries
        // point into) are destroyed.
        ResetFloorContext();
        ClearItemCatalogue();
        for (const char* name : {"data/racks.xml", "data/mannequins.xml", "data/recycle.xml", "data/items.xml",
                                 "bench/bin.xml", "bench/rack.png", "bench/mannequin.png", "bench/bin.png",
                                 "bench/garment.png", "items/hanger.png"}) {
            RegisterMemoryFile(name, nullptr, 0);
        }
    }

    void Update() { objects.Update(); }

    // rack, mannequin, bin and every garment are added to this manager; the raw pointers below
    // refer to those objects.
    Velox::CObjectManager objects;
    CRackObject* rack = nullptr;
    CMannequinObject* mannequin = nullptr;
    CRecyclingObject* bin = nullptr;

private:
    // Not copied: the text must outlive the scene.
    static void Register(const char* name, const std::string& text) {
        // The registration points at the string's buffer, so the string must stay alive and
        // unchanged while the name is registered.
        RegisterMemoryFile(name, text.data(), unsigned(text.size()));
    }
    template <size_t N>
    static void Register(const char* name, const char (&text)[N]) {
        // N - 1 leaves the literal's terminating null out of the file's length.
        RegisterMemoryFile(name, text, unsigned(N - 1));
    }
    void Picture(const char* name, int width, int height) {
        // The gradient wraps in uint8_t. For example, x * 3 at x = 86 gives 258, stored as 2.
        images_.push_back(EncodePng(RgbaPng(width, height, [](int x, int y) {
            return std::array<uint8_t, 4>{uint8_t(x * 3), uint8_t(y * 2), 140, 255};
        })));
        // Growing images_ moves the inner vectors but keeps their heap buffers, so the pointers of
        // earlier registrations stay valid.
        RegisterMemoryFile(name, images_.back().data(), unsigned(images_.back().size()));
    }
    CItemObject* Garment(int itemId) {
        // The item is added to the manager before it is initialised.
        auto* item = new CItemObject();
        objects.AddObject(item);
        item->InitGarment(nullptr, 1, TVec2(400, 300), 0);
        // With -1 the item stays a plain base garment.
        if (itemId != -1) item->InitStyled(nullptr, itemId, TVec2(400, 300));
        return item;
    }

    std::string racks_;
    std::vector<std::vector<uint8_t>> images_;
};

}  // namespace garmentbench
