// The data files of the player, items, buttons, tints and the tutorial, of any content, read and
// used as the floor uses them. The first byte picks the file (its value modulo 5) and seeds the
// choices the run makes; the rest is the file. Items draw wishes of every kind and are styled and
// decorated; buttons take from hands and make products; the player loads every speed and walks;
// the tutorial watches posted messages, vetoes clicks and is skipped.
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CObjectManager.h"
#include "framework/core/DebugLog.h"
#include "framework/core/FileFunctions.h"
#include "framework/core/TRandom.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CTutorialSystem.h"
#include "game/shopfloor/FloorContext.h"
#include "game/shopfloor/ItemCatalogue.h"
#include "game/shopfloor/Tints.h"

namespace {

// The enumerators run in the same order as kFileNames, and kKinds is their count, so data[0] %
// kKinds gives both the exercise to run and the file name it reads.
enum FileKind { kItems, kButtons, kTints, kPlayer, kTutorial, kKinds };
constexpr const char* kFileNames[kKinds] = {"data/items.xml", "data/buttons.xml", "data/tints.xml", "data/player.xml",
                                            "data/tutorial.xml"};
// The number of object manager updates in the player's walk and in the tutorial's loop.
constexpr int kUpdates = 200;

// Each of the seed's 24 low bits admits one id into one list: bits 0-5 add base ids 0-5, bits 6-11
// add item ids 20-25, bits 12-17 add doodads 40-45 and bits 18-23 add tints 0-5. For example, seed
// 0x41 sets bits 0 and 6 and gives baseIds {0} and itemIds {20}.
LevelItemLists SomeLists(uint32_t seed) {
    LevelItemLists lists;
    for (int id = 0; id < 6; ++id) {
        if (seed & (1u << id)) lists.baseIds.push_back(id);
        if (seed & (1u << (id + 6))) lists.itemIds.push_back(id + 20);
        if (seed & (1u << (id + 12))) lists.doodadIds.push_back(id + 40);
        if (seed & (1u << (id + 18))) lists.tintIds.push_back(id);
    }
    return lists;
}

// The garment is handed to the object manager, so later updates reach it along with every other
// floor object.
CItemObject* Garment(Velox::CObjectManager& objects, int baseId, int tintId) {
    auto* item = new CItemObject();
    item->InitGarment(nullptr, baseId, TVec2(10, 10), tintId);
    objects.AddObject(item);
    return item;
}

void ExerciseItems(Velox::CObjectManager& objects, TRandom& random) {
    LoadItemCatalogue(SomeLists(random.GenRandInt32()));
    // Seven wishes are made, kinds 0 through 6. Each base id is drawn from 0-7, so it can name a
    // base that SomeLists never lists.
    for (int kind = 0; kind <= 6; ++kind) {
        auto* wish = new CItemObject();
        wish->InitRequest(nullptr, kind, CItemDesc{int(random.GenRandInt32() % 8), 1, 20, 40, 0}, TVec2(5, 5));
        objects.AddObject(wish);
        CItemObject* garment = Garment(objects, wish->GetDesc().baseId, wish->GetDesc().tintId);
        garment->InitStyled(nullptr, wish->GetDesc().itemId, TVec2());
        garment->AddDoodad(40);
        // The whole random word is cast to int, so the percent can be negative or very large.
        garment->AddValuePercent(int(random.GenRandInt32()));
        (void)garment->IsSameAs(wish);
    }
}

void ExerciseButtons(Velox::CObjectManager& objects, TRandom& random) {
    LoadItemCatalogue(SomeLists(random.GenRandInt32()));
    // The ids run from -1 to 3, and the last argument is -1, 0 or 1.
    for (int id = -1; id < 4; ++id) {
        auto* button = new CButtonObject();
        objects.AddObject(button);
        button->Init(nullptr, TVec2(50, 50), id, int(random.GenRandInt32() % 3) - 1);
        std::vector<CItemObject*> hands{Garment(objects, 0, 1), Garment(objects, int(random.GenRandInt32() % 4), 2)};
        button->TakeInput(hands);
        (void)button->AcceptsInput(int(random.GenRandInt32()));
        button->MakeProduct(TVec2(1, 2));
        button->Update();
        button->OnMouseUp(TPoint{0, 0});
    }
}

void ExerciseTints(TRandom& random) {
    LoadTints();
    // The second call loads over a table that is already loaded.
    LoadTints();
    // The indices run from -4 to 11.
    for (int i = 0; i < 8; ++i) (void)GetTintDrawColor(int(random.GenRandInt32() % 16) - 4);
}

void ExercisePlayer(Velox::CObjectManager& objects, TRandom& random) {
    auto* player = new CPlayer([] { return 0u; });
    objects.AddObject(player);
    // A definition is loaded for each speed, 0-4, before Init picks one of them at random.
    for (int speed = 0; speed < 5; ++speed) player->LoadDefinition(speed);
    player->Init(TVec2(400, 300), int(random.GenRandInt32() % 5), 3);
    player->GetHands().push_back(Garment(objects, 0, 0));
    CPlayer::BlockRect(TRect(300, 200, 360, 260));
    for (int i = 0; i < kUpdates; ++i) objects.Update();
}

// A named floor object for the tutorial's vetoes.
class TutorialFuzzProbe : public Velox::CObject {
public:
    explicit TutorialFuzzProbe(const char* objectName) { name = objectName; }
};

void ExerciseTutorial(Velox::CObjectManager& objects, TRandom& random) {
    const char* const names[] = {"", "Rack", "rack", "Rosa", "Dock1", "RoseDress", "item:RoseDress"};
    std::vector<TutorialFuzzProbe*> probes;
    for (const char* name : names) {
        probes.push_back(new TutorialFuzzProbe(name));
        objects.AddObject(probes.back());
    }
    // The events of the game's steps, and a few that no step names.
    const int events[] = {-1, 0, 4, 200, 203, 300, 301, 302, 303, 305, 600, 602, 700, 800};
    CTutorialSystem tutorial;
    tutorial.Load();
    tutorial.Start();
    // Each word drives one step: its low bits pick the probe, bit 8 picks the probe or nullptr as
    // the sender, bits 9 and up pick the event, and bits 20 and up skip the tutorial when they are
    // a multiple of 97. For example, 0x305 picks "Rosa" (773 % 7 = 3), sends from the probe, posts
    // event 0 and skips.
    for (int i = 0; i < kUpdates; ++i) {
        const uint32_t word = random.GenRandInt32();
        TutorialFuzzProbe* probe = probes[word % probes.size()];
        (void)tutorial.AllowMouseDown(probe);
        (void)tutorial.AllowMouseUp(probe);
        objects.PostMessage((word & 0x100) ? probe : nullptr, events[(word >> 9) % std::size(events)], nullptr, 0, 0, 0);
        if ((word >> 20) % 97 == 0) tutorial.Skip();
        objects.Update();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // The early return guarantees that data[0] exists for the reads below.
    if (size == 0) return 0;
    static const bool quiet = [] {
        InitDebugLog(nullptr);
        return true;
    }();
    (void)quiet;
    const FileKind kind = FileKind(data[0] % kKinds);
    TRandom random;
    // Seeding with the first byte makes every random choice depend only on the input, so a run
    // replays exactly.
    random.InitGenRand(data[0]);
    // The rest of the input becomes the chosen file, and it may be empty.
    RegisterMemoryFile(kFileNames[kind], data + 1, static_cast<unsigned>(size - 1));
    {
        Velox::CEffectManager effects(Velox::GeneratorRandom(random));
        Velox::CObjectManager objects;
        FloorContext& floor = GetFloorContext();
        floor.objects = &objects;
        floor.effects = &effects;
        floor.random = Velox::GeneratorRandom(random);
        switch (kind) {
            case kItems: ExerciseItems(objects, random); break;
            case kButtons: ExerciseButtons(objects, random); break;
            case kTints: ExerciseTints(random); break;
            case kPlayer: ExercisePlayer(objects, random); break;
            case kTutorial: ExerciseTutorial(objects, random); break;
            default: break;
        }
        // One last update runs after whichever exercise was chosen.
        objects.Update();
    }
    // The global floor, catalogue and tint state, and the registered file, are all cleared so that
    // the next input starts fresh.
    ResetFloorContext();
    ClearItemCatalogue();
    ClearTints();
    RegisterMemoryFile(kFileNames[kind], nullptr, 0);
    return 0;
}
