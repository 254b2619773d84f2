// Whole days on the play screen, replayed: the game's window script opens the day, a day script of
// clicks, drags and keys travels as native events through the event pump and the window manager,
// and the platform's task list runs the screen's update task and the animations every 16 ms of a
// fake clock. Each step leaves a digest of the floor; the digests of every 60th step are kept as
// goldens. A run is repeatable for a seed, and the seed matters.
//
// A day script is a list of orders taken in turn. An order waits for its step and for its gate (the
// player idle, a customer in a place, a machine done, ...), then becomes mouse or key events. The
// mouse goes where the floor shows the order's target at that moment (a station's picture, a
// customer in the queue, a dock's pad), so a script says what a player does, not where things
// happened to stand on the day it was written.
//
// Set DAY_REPLAY_WRITE_GOLDENS=1 to write the goldens afresh (into the source tree), and
// DAY_REPLAY_DUMP to a folder to find there the digest of every step of each day; with
// DAY_REPLAY_TRACE set every order taken is printed with its step.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <deque>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "framework/core/EventPump.h"
#include "framework/core/FileNames.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TRandom.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CMachineObject.h"
#include "game/shopfloor/DayResult.h"
#include "platform/host/RecordingHostTransport.h"
#include "platform/window/ScriptedEventSource.h"
#include "tests/framework/ui/PumpToWindowManager.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"
#include "tests/game/shopfloor/day/DayDigest.h"

// One order of a day script.
struct DayOrder {
    enum Kind {
        // Press and release at (x, y).
        kClickAt,
        // The key of the byte `value`.
        kKey,
        // A fashion tip of size `value` at (x, y), as a customer would throw it.
        kThrowTip,
        // The customer of queue place `place` is dragged onto dock `dock` (over three steps).
        kDrag,
        // A click on the floor object of that name (a station or a machine's button); "@mannequin"
        // and "@treats" name the mannequin and the treat counter, which have no names.
        kClickNamed,
        // A click on the customer seated at dock `dock`.
        kClickCustomer,
        // A click on accessory `place` of the stand.
        kClickAccessory,
        // A click on the garment of rack hanger `place`.
        kClickHanger,
        // A click on every fashion tip lying on the floor.
        kClickTips,
        // The wish of the customer at dock `dock` is made at the machines, and brought to it; then
        // the order comes again while the customer still waits for more.
        kServeWish,
        // The wish of the customer at dock `dock` is made at the machines and kept in the hands.
        kMakeWish,
        // Nothing: the order only waits for its gate.
        kWait,
    };
    enum Gate {
        kNow,
        kPlayerIdle,
        // A customer stands in queue place `place`, not yet dragged.
        kQueued,
        // The customer at dock `dock` waits for its wish.
        kWaitsForItems,
        // ... asks for an accessory.
        kAsksForAccessory,
        // ... waits to pay.
        kReadyToPay,
        // The machine named `name` is done and the player idle.
        kMachineDone,
        // The treat counter shows its treats and the player is idle.
        kTreatsReady,
        // The player is idle and a fashion tip lies on the floor, or none is on its way.
        kTipLies,
    };
    Kind kind = kWait;
    Gate gate = kNow;
    // Not taken before this step.
    int notBefore = 0;
    int x = 0;
    int y = 0;
    int value = 0;
    int place = 0;
    int dock = 0;
    std::string name;
};
using DayScript = std::vector<DayOrder>;

// Shorthands for scripts.
inline DayOrder Order(DayOrder::Kind kind, DayOrder::Gate gate, int x = 0, int y = 0, int value = 0) {
    DayOrder order;
    order.kind = kind;
    order.gate = gate;
    order.x = x;
    order.y = y;
    order.value = value;
    return order;
}
inline DayOrder At(int step, DayOrder order) {
    order.notBefore = step;
    return order;
}
inline DayOrder ClickAt(int x, int y) { return Order(DayOrder::kClickAt, DayOrder::kNow, x, y); }
inline DayOrder Key(int byte) { return Order(DayOrder::kKey, DayOrder::kNow, 0, 0, byte); }
inline DayOrder ThrowTip(int x, int y, int size) { return Order(DayOrder::kThrowTip, DayOrder::kNow, x, y, size); }
inline DayOrder DragToDock(int place, int dock) {
    DayOrder order = Order(DayOrder::kDrag, DayOrder::kQueued);
    order.place = place;
    order.dock = dock;
    return order;
}
inline DayOrder ClickNamed(const std::string& name, DayOrder::Gate gate = DayOrder::kPlayerIdle) {
    DayOrder order = Order(DayOrder::kClickNamed, gate);
    order.name = name;
    return order;
}
inline DayOrder CollectFrom(const std::string& machine) { return ClickNamed(machine, DayOrder::kMachineDone); }
inline DayOrder OnDock(DayOrder::Kind kind, DayOrder::Gate gate, int dock) {
    DayOrder order = Order(kind, gate);
    order.dock = dock;
    return order;
}
inline DayOrder ServeWish(int dock) { return OnDock(DayOrder::kServeWish, DayOrder::kWaitsForItems, dock); }
inline DayOrder MakeWish(int dock) { return OnDock(DayOrder::kMakeWish, DayOrder::kWaitsForItems, dock); }
inline DayOrder Checkout(int dock) { return OnDock(DayOrder::kClickCustomer, DayOrder::kReadyToPay, dock); }
inline DayOrder GiveToCustomer(int dock) { return OnDock(DayOrder::kClickCustomer, DayOrder::kPlayerIdle, dock); }
inline DayOrder ClickPlace(DayOrder::Kind kind, int place) {
    DayOrder order = Order(kind, DayOrder::kPlayerIdle);
    order.place = place;
    return order;
}
// Waits for the tips on their way to land, then picks up every tip lying on the floor.
inline DayOrder ClickTips() { return Order(DayOrder::kClickTips, DayOrder::kTipLies); }

// Something a replayed day must show at least once.
struct DaySight {
    const char* what;
    std::function<bool(CPlayState&)> shows;
    bool seen = false;
};

// Sights of the floor that days look for.
template <typename T, typename Test>
bool AnyOnFloor(CPlayState& play, Test test) {
    for (Velox::CObject* object : play.objects->GetObjects()) {
        if (const auto* typed = dynamic_cast<const T*>(object); typed && test(*typed)) return true;
    }
    return false;
}
inline bool DockChains(CPlayState& play) {
    return AnyOnFloor<CClientDock>(play, [](const CClientDock& dock) { return dock.GetChain() > 0; });
}
inline bool TipFlies(CPlayState& play) {
    return AnyOnFloor<CCustomer>(play, [](const CCustomer& customer) { return !customer.GetPendingTips().empty(); });
}
inline bool AccessoryAsked(CPlayState& play) {
    return AnyOnFloor<CCustomer>(play, [](const CCustomer& customer) {
        return customer.currentState == CCustomer::kAskingForAccessory;
    });
}
inline bool CustomerMad(CPlayState& play) {
    return AnyOnFloor<CCustomer>(play, [](const CCustomer& customer) { return customer.GetCurrentMood() == kMoodMad; });
}
inline bool MannequinBonus(CPlayState& play) {
    return AnyOnFloor<CCustomer>(play, [](const CCustomer& customer) { return customer.HasMannequinBonus(); });
}
inline bool TreatCarried(CPlayState& play) {
    const CPlayer* player = play.GetPlayer();
    if (player == nullptr) return false;
    for (const CItemObject* item : const_cast<CPlayer*>(player)->GetHands()) {
        if (item && item->GetDesc().itemId >= CCustomer::kFirstTreatId && item->GetDesc().itemId <= CCustomer::kLastTreatId) {
            return true;
        }
    }
    return false;
}
inline bool MannequinDressed(CPlayState& play) {
    const CMannequinObject* mannequin = play.GetMannequin();
    if (mannequin == nullptr) return false;
    for (int slot = 0; slot < kMannequinSlots; ++slot) {
        if (mannequin->GetSlot(slot)) return true;
    }
    return false;
}
inline bool RackHangs(CPlayState& play) {
    const CRackObject* rack = play.GetRack();
    if (rack == nullptr) return false;
    for (const RackHanger& hanger : rack->GetHangers()) {
        if (hanger.item) return true;
    }
    return false;
}
inline bool BinTosses(CPlayState& play) {
    return AnyOnFloor<CRecyclingObject>(play, [](const CRecyclingObject& bin) {
        return bin.GetAnimSprite() && bin.GetAnimSprite()->IsPlaying(0);
    });
}

class DayReplayTest : public PlayScreenTest {
protected:
    void SetUp() override {
        // First: the screen's own windows, script and assets are then set up over it.
        StartPlatform();
        PlayScreenTest::SetUp();
        for (const char* picture : {"tips/bronze", "tips/silver", "tips/gold", "floor/plain", "floor/wall"}) {
            WritePicture(picture, 16, 16, {220, 180, 40, 255});
        }
        pumpHost = std::make_unique<ToTheWindowManager>(*manager);
        link = std::make_unique<HostLink>(transport, HostLink::Services{});
        pump = std::make_unique<EventPump>(source, *pumpHost, *link, transport, [] { return os::MonotonicMilliseconds(); });
    }
    void TearDown() override {
        pump.reset();
        link.reset();
        PlayScreenTest::TearDown();
        if (platform) platform->Shutdown();
    }

    // The platform object of the game's run, for its task list: every animation's script (the
    // customers' moods, the bin's toss, the counter's countdown) runs there, as in the game's loop.
    // Made before the test's windows, script, asset manager and folders, which then stay in charge.
    void StartPlatform() {
        // The platform reads the game's labels as it starts.
        files.Write("run/assets/strings.xml", ProjectFile("assets/strings.xml"));
        auto application = TPlatformImpl::Create(("-wd=\"" + files.Path("run") + "\"").c_str(), true,
                                                 VersionBlock{"Day Replay", "dayreplay", {1, 0, 0, 0}});
        ASSERT_NE(application, nullptr);
        application->SetupFolders();
        platform = std::make_unique<TPlatform>(std::move(application));
        SetSpecialFolders(files.Path("user").c_str(), files.Path("common").c_str(), files.Path("desktop").c_str());
    }
    void RunPlatformTasks() { platform->GetTaskList()->RunTasks(0); }

    // The day's shop: the fixture of that name is the first shop's story (or endless) file.
    void UseShop(const std::string& fixture, bool endless = false) {
        WriteAsset(endless ? "data/shop_1_endless.xml" : "data/shop_1.xml", FloorFixture(fixture));
    }

    // The game's own pictures, animations and data files for everything on the floor; the shop
    // file is the test's.
    void UseShippedContent() {
        for (const char* folder : {"customers", "docks", "machines", "buttons", "items", "stations", "treats", "ui",
                                   "tips", "player", "shop", "particles"}) {
            IndexFolder(TString(PROJECT_SOURCE_DIR "/assets/") + folder, TString(folder) + "/");
        }
        for (const char* file : {"customers.xml", "docks.xml", "machines.xml", "buttons.xml", "items.xml", "treats.xml",
                                 "accessories.xml", "mannequins.xml", "racks.xml", "recycle.xml", "player.xml",
                                 "tints.xml"}) {
            WriteAsset(std::string("data/") + file, ProjectFile(std::string("assets/data/") + file));
        }
    }

    // The game's customers, but Verde always wants an accessory as soon as she may ask, so that a
    // day serves one from the stand; and the handbag ("6.0") on the stand.
    void UseAccessoryEagerCustomers() {
        std::string customers = ProjectFile("assets/data/customers.xml");
        const size_t at = customers.find("request_percent=\"15\"", customers.find("<customer id=\"3\""));
        ASSERT_NE(at, std::string::npos);
        customers.replace(at, 20, "request_percent=\"100\"");
        WriteAsset("data/customers.xml", customers);
        owned = {"6.0"};
    }

    static platform::NativeEvent Mouse(platform::NativeEventType type, int32_t x, int32_t y) {
        platform::NativeEvent event = platform::NativeEvent::Of(type);
        event.button = platform::MouseButton::Left;
        event.x = x;
        event.y = y;
        return event;
    }
    // Hands every waiting native event to the windows, as the game's loop does.
    void PumpAll() {
        for (int pass = 0; pass < 50 && source.Pending() > 0; ++pass) {
            TPlatformEvent event;
            pump->Pump(event);
            manager->HandleEvent(event);
        }
    }
    void MouseTo(TPoint at) { source.Push(Mouse(platform::NativeEventType::MouseMove, at.x, at.y)); }
    void Press(TPoint at) {
        MouseTo(at);
        source.Push(Mouse(platform::NativeEventType::MouseDown, at.x, at.y));
    }
    void Release(TPoint at) { source.Push(Mouse(platform::NativeEventType::MouseUp, at.x, at.y)); }
    void ClickOn(TPoint at) {
        Press(at);
        Release(at);
    }
    static TPoint PointOf(TVec2 at) { return TPoint{int(at.x), int(at.y)}; }

    // Where a user would click the object: its point, or the nearest point around it where no
    // other object that takes clicks (a tip that landed on a customer, a customer in front) lies
    // over it.
    static TPoint VisiblePointOf(CPlayState& play, Velox::CObject& target) {
        static const int kOffsets[] = {0, -10, 10, -20, 20, -30, 30};
        const TPoint centre = PointOf(target.position);
        for (int dy : kOffsets) {
            for (int dx : kOffsets) {
                const TPoint at{centre.x + dx, centre.y + dy};
                if (TopClickTaker(play, at) == &target) return at;
            }
        }
        return centre;
    }
    // The object a click at the point reaches first, passing what lets clicks through (texts,
    // docks, the rack, wishes in bubbles).
    static Velox::CObject* TopClickTaker(CPlayState& play, TPoint at) {
        const auto& objects = play.objects->GetObjects();
        for (size_t i = objects.size(); i-- > 0;) {
            Velox::CObject* object = objects[i];
            if (object == nullptr || !(object->flags & Velox::CObject::kVisible) || !object->HitTest(at)) continue;
            if (dynamic_cast<CClientDock*>(object) || dynamic_cast<CRackObject*>(object)) continue;
            if (const auto* item = dynamic_cast<CItemObject*>(object); item && item->IsLocked()) continue;
            return object;
        }
        return nullptr;
    }

    // The floor's objects of a kind, in the floor's order.
    template <typename T>
    static std::vector<T*> All(CPlayState& play) {
        std::vector<T*> found;
        for (Velox::CObject* object : play.objects->GetObjects()) {
            if (auto* typed = dynamic_cast<T*>(object)) found.push_back(typed);
        }
        return found;
    }
    static Velox::CObject* Named(CPlayState& play, const std::string& name) {
        if (name == "@mannequin") return play.GetMannequin();
        if (name == "@treats") return play.GetLevel()->GetFloor().treatCounter;
        for (Velox::CObject* object : play.objects->GetObjects()) {
            if (object->name == TString(name.c_str())) return object;
        }
        return nullptr;
    }
    static CClientDock* Dock(CPlayState& play, int dock) {
        const std::vector<CClientDock*> docks = play.GetClientDocks();
        return dock >= 0 && size_t(dock) < docks.size() ? docks[size_t(dock)] : nullptr;
    }
    static CCustomer* SeatedAt(CPlayState& play, int dock) {
        CClientDock* at = Dock(play, dock);
        return at ? at->GetCustomer() : nullptr;
    }
    static bool PlayerIdle(CPlayState& play) { return play.GetPlayer() && play.GetPlayer()->IsIdle(); }

    bool GateOpen(const DayOrder& order, CPlayState& play) {
        const CCustomer* seated = SeatedAt(play, order.dock);
        switch (order.gate) {
            case DayOrder::kNow: return true;
            case DayOrder::kPlayerIdle: return PlayerIdle(play);
            case DayOrder::kQueued: {
                const CCustomerQueue* queue = play.GetLevel()->GetFloor().customerQueue;
                const CCustomer* waiting = queue && size_t(order.place) < queue->GetPlaces().size()
                                               ? queue->GetPlaces()[size_t(order.place)]
                                               : nullptr;
                const CClientDock* dock = Dock(play, order.dock);
                return waiting && waiting->currentState == CCustomer::kQueued && waiting->GetCurrentMood() != kMoodMad &&
                       dock && dock->GetCustomer() == nullptr;
            }
            case DayOrder::kWaitsForItems:
                return seated && seated->currentState == CCustomer::kWaitingForItems && seated->GetRequestItem();
            case DayOrder::kAsksForAccessory:
                return seated && seated->currentState == CCustomer::kAskingForAccessory && PlayerIdle(play);
            case DayOrder::kReadyToPay:
                return seated && seated->currentState == CCustomer::kReadyToPay && PlayerIdle(play);
            case DayOrder::kMachineDone: {
                const auto* machine = dynamic_cast<const CMachineObject*>(Named(play, order.name));
                return machine && machine->currentState == CMachineObject::kDone && PlayerIdle(play);
            }
            case DayOrder::kTreatsReady: {
                const CTreatObject* counter = play.GetLevel()->GetFloor().treatCounter;
                return counter && counter->currentState == CTreatObject::kReadyToServe && PlayerIdle(play);
            }
            case DayOrder::kTipLies: {
                bool lies = false;
                for (const CTipObject* tip : All<CTipObject>(play)) lies = lies || !tip->IsClaimed();
                // A customer about to check out, or whose tip is in the air, is waited for.
                bool coming = false;
                for (const CCustomer* customer : All<CCustomer>(play)) {
                    coming = coming || !customer->GetPendingTips().empty() ||
                             (customer->wantedState == CCustomer::kCheckingOut &&
                              customer->currentState != CCustomer::kCheckingOut);
                }
                return PlayerIdle(play) && (lies || !coming);
            }
        }
        return false;
    }

    // The orders that make the wish of the customer at the dock: the fabricator's button of its
    // garment and colour, the patternizer's button of its pattern, the doodazzler when it has a
    // decoration, each product collected when its machine is done.
    std::vector<DayOrder> WishOrders(CPlayState& play, int dock) {
        std::vector<DayOrder> orders;
        const CCustomer* seated = SeatedAt(play, dock);
        if (seated == nullptr || seated->GetRequestItem() == nullptr) return orders;
        const CItemDesc wish = seated->GetRequestItem()->GetDesc();
        const CButtonObject* garment = nullptr;
        const CButtonObject* pattern = nullptr;
        for (const CButtonObject* button : All<CButtonObject>(play)) {
            if (button->GetType() == CButtonObject::kMakeGarment && button->GetTintId() == wish.tintId &&
                (garment == nullptr || button->GetValue() == wish.baseId)) {
                garment = button;
            }
            if (button->GetType() == CButtonObject::kStyleItem && button->GetValue() == wish.itemId) pattern = button;
        }
        if (garment == nullptr) {
            ADD_FAILURE() << "no button makes the garment of wish " << wish.baseId << "/" << wish.tintId;
            return orders;
        }
        orders.push_back(ClickNamed(garment->name.CStr()));
        orders.push_back(CollectFrom("Fabricator"));
        if (wish.itemId != -1) {
            if (pattern == nullptr) {
                ADD_FAILURE() << "no button makes pattern " << wish.itemId;
                return orders;
            }
            orders.push_back(ClickNamed(pattern->name.CStr()));
            orders.push_back(CollectFrom("Patternizer"));
        }
        if (wish.doodadId != -1) {
            orders.push_back(ClickNamed("Doodazzler"));
            orders.push_back(CollectFrom("Doodazzler"));
        }
        return orders;
    }

    // Takes the order; orders it stands for go to the front of the script.
    void Take(const DayOrder& order, CPlayState& play, int step, std::deque<DayOrder>& script) {
        switch (order.kind) {
            case DayOrder::kClickAt: ClickOn(TPoint{order.x, order.y}); break;
            case DayOrder::kKey: {
                platform::NativeEvent key = platform::NativeEvent::Of(platform::NativeEventType::KeyDown);
                key.key = uint32_t(order.value);
                source.Push(key);
                break;
            }
            case DayOrder::kThrowTip: {
                // Not a mouse event: tips come from customers at checkout, and a day without
                // customers (the clock day) has the script throw them.
                auto* tip = new CTipObject;
                tip->Init(play.GetLevel()->GetDefinition().fashionTips[size_t(order.value)],
                          TVec2(float(order.x), float(order.y)));
                play.objects->AddObject(tip);
                break;
            }
            case DayOrder::kDrag: {
                // Pressed on the customer; on the next step the mouse carries it over the dock's pad,
                // where it is let go on the step after, once the customer has followed the mouse.
                const CCustomer* waiting = play.GetLevel()->GetFloor().customerQueue->GetPlaces()[size_t(order.place)];
                const TPoint pad = PointOf(Dock(play, order.dock)->position);
                Press(PointOf(waiting->position));
                pendingMove = pendingRelease = pad;
                moveStep = step + 1;
                releaseStep = step + 2;
                break;
            }
            case DayOrder::kClickNamed: {
                Velox::CObject* target = Named(play, order.name);
                if (target == nullptr) {
                    ADD_FAILURE() << "nothing on the floor is named " << order.name;
                    break;
                }
                // The rack lets clicks through to what lies behind it: it is clicked at its point.
                ClickOn(dynamic_cast<CRackObject*>(target) ? PointOf(target->position) : VisiblePointOf(play, *target));
                break;
            }
            case DayOrder::kClickCustomer: {
                if (CCustomer* seated = SeatedAt(play, order.dock)) ClickOn(VisiblePointOf(play, *seated));
                break;
            }
            case DayOrder::kClickAccessory: {
                const CAccessoryObject* stand = play.GetLevel()->GetFloor().accessoryStand;
                if (stand && size_t(order.place) < stand->GetSlots().size()) {
                    ClickOn(PointOf(stand->position + stand->GetSlots()[size_t(order.place)].pos));
                }
                break;
            }
            case DayOrder::kClickHanger: {
                const CRackObject* rack = play.GetRack();
                if (rack && size_t(order.place) < rack->GetHangers().size() && rack->GetHangers()[size_t(order.place)].item) {
                    ClickOn(PointOf(rack->GetHangers()[size_t(order.place)].item->position + TVec2(0, 20)));
                }
                break;
            }
            case DayOrder::kClickTips:
                for (const CTipObject* tip : All<CTipObject>(play)) {
                    if (!tip->IsClaimed()) ClickOn(PointOf(tip->position));
                    PumpAll();
                }
                break;
            case DayOrder::kServeWish:
            case DayOrder::kMakeWish: {
                std::vector<DayOrder> orders = WishOrders(play, order.dock);
                if (order.kind == DayOrder::kServeWish) {
                    orders.push_back(GiveToCustomer(order.dock));
                    // Once the player is back, a customer who wants more waits for the next one.
                    orders.push_back(OnDock(DayOrder::kServeWish, DayOrder::kPlayerIdle, -1 - order.dock));
                }
                for (auto it = orders.rbegin(); it != orders.rend(); ++it) script.push_front(*it);
                break;
            }
            case DayOrder::kWait: break;
        }
        PumpAll();
    }

    // The mouse of a drag, moved and let go on the steps after the press.
    void CarryDrag(int step) {
        if (moveStep == step) {
            MouseTo(pendingMove);
            PumpAll();
        }
        if (releaseStep == step) {
            MouseTo(pendingRelease);
            Release(pendingRelease);
            PumpAll();
            releaseStep = -1;
        }
    }

    // Plays the day of the script for the steps with the seed (or until the day ended that many
    // steps ago); a digest for each step, empty for the steps no golden keeps (unless everyStep).
    // The day's result, if the day handed one over, is kept, and the sights are looked for.
    std::vector<std::string> Replay(const DayScript& orders, int steps, uint32_t seed,
                                    int mode = CGameSettings::kStoryMode, int difficulty = 0, int afterEnd = -1) {
        TRandom generator;
        generator.InitGenRand(seed);
        CPlayState::SetFloorRandom(&generator);
        FloorSettings::Get().SetCurrentGameMode(mode);
        for (const std::string& key : owned) settings->Own(key.c_str());
        PlayStateParams params;
        params.difficulty = difficulty;
        Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, params);
        CPlayState* play = CPlayState::GetInstance();
        std::vector<std::string> digests;
        result.reset();
        if (play == nullptr) {
            ADD_FAILURE() << "the script made no play screen: " << log.Text();
            return digests;
        }
        DayDigest digest;
        const bool dump = std::getenv("DAY_REPLAY_DUMP") != nullptr;
        for (DaySight& sight : sights) sight.seen = false;
        std::deque<DayOrder> script(orders.begin(), orders.end());
        moveStep = releaseStep = -1;
        int endedAt = -1;
        // Past the pump's activation guard, so the first click counts.
        clock.Advance(EventPump::kActivationClickMilliseconds + 100);
        for (int step = 0; step < steps; ++step) {
            CarryDrag(step);
            // No order is taken while a drag is under way.
            while (!script.empty() && script.front().notBefore <= step && releaseStep < step &&
                   GateOpen(script.front(), *play) && GateOpen(ResolveDock(script.front()), *play)) {
                const DayOrder order = ResolveDock(script.front());
                script.pop_front();
                if (order.kind == DayOrder::kServeWish && order.dock < 0) continue;
                if (std::getenv("DAY_REPLAY_TRACE")) {
                    std::fprintf(stderr, "step %d: order %d gate %d dock %d place %d %s\n", step, int(order.kind),
                                 int(order.gate), order.dock, order.place, order.name.c_str());
                }
                Take(order, *play, step, script);
                // What the mouse or keyboard did reaches the floor on its next step: the orders
                // after it wait for it.
                if (order.kind != DayOrder::kWait && order.kind != DayOrder::kServeWish &&
                    order.kind != DayOrder::kMakeWish) {
                    break;
                }
            }
            // The game's loop: the platform's tasks (the screen's update task, due every 16 ms,
            // then the animations' scripts), then the window script's.
            clock.Advance(16);
            RunPlatformTasks();
            RunScriptTasks();
            digest.Track(*play);
            // Writing a digest costs more than the step: only the kept ones are written, unless
            // every step is asked for.
            const bool kept = everyStep || dump || step % kGoldenEvery == 0;
            digests.push_back(kept ? digest.Of(step, *play) : std::string());
            for (DaySight& sight : sights) sight.seen = sight.seen || sight.shows(*play);
            if (endedAt < 0 && play->GetLevel()->HasDayEnded()) endedAt = step;
            if (afterEnd >= 0 && endedAt >= 0 && step >= endedAt + afterEnd) break;
        }
        if (!digests.empty() && digests.back().empty()) digests.back() = digest.Of(int(digests.size()) - 1, *play);
        leftOver = script.size();
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
        Velox::CHandOverBlock block = Velox::CBaseGame::TakeInitParameter();
        if (const DayResult* handed = block.Get<DayResult>()) result = *handed;
        CPlayState::SetFloorRandom(nullptr);
        return digests;
    }

    // A "serve again" order (dock below 0) asks for the next wish only while the customer still
    // waits for more; otherwise it is dropped.
    DayOrder ResolveDock(const DayOrder& order) {
        if (order.kind != DayOrder::kServeWish || order.dock >= 0) return order;
        CPlayState* play = CPlayState::GetInstance();
        const int dock = -1 - order.dock;
        const CCustomer* seated = play ? SeatedAt(*play, dock) : nullptr;
        const bool wantsMore = seated && seated->currentState != CCustomer::kReadyToPay && seated->GetDelivered() > 0 &&
                               seated->GetDelivered() < seated->GetQuantity();
        if (wantsMore) return ServeWish(dock);
        return order;
    }

    // Every sight not seen on the day just replayed, one failure each.
    void ExpectAllSeen() const {
        for (const DaySight& sight : sights) EXPECT_TRUE(sight.seen) << "the day never showed " << sight.what;
    }
    // The day's money in a digest.
    static int MoneyOf(const std::string& digest) {
        const size_t at = digest.find(" money=");
        return at == std::string::npos ? -1 : std::atoi(digest.c_str() + at + 7);
    }

    // The digests of every 60th step and the last against the golden of that name; the first
    // difference is reported whole.
    void CheckGolden(const std::string& name, const std::vector<std::string>& digests) {
        std::vector<std::string> kept;
        for (size_t step = 0; step < digests.size(); ++step) {
            if (step % kGoldenEvery == 0 || step + 1 == digests.size()) kept.push_back(digests[step]);
        }
        const std::string path = std::string(TEST_SOURCE_DIR) + "/golden/" + name + ".txt";
        // Every step of the day, for a reader working on a script.
        if (const char* dump = std::getenv("DAY_REPLAY_DUMP")) {
            std::ofstream out(std::string(dump) + "/" + name + ".txt", std::ios::binary);
            for (const std::string& line : digests) out << line << "\n";
        }
        if (const char* write = std::getenv("DAY_REPLAY_WRITE_GOLDENS"); write && std::string(write) == "1") {
            std::ofstream out(path, std::ios::binary);
            for (const std::string& line : kept) out << line << "\n";
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no golden " << path;
        std::vector<std::string> golden;
        for (std::string line; std::getline(in, line);) golden.push_back(line);
        for (size_t i = 0; i < std::min(golden.size(), kept.size()); ++i) {
            ASSERT_EQ(kept[i], golden[i]) << "first difference from " << path;
        }
        EXPECT_EQ(kept.size(), golden.size());
    }

    std::unique_ptr<TPlatform> platform;
    platform::ScriptedEventSource source;
    platform::RecordingHostTransport transport;
    std::unique_ptr<ToTheWindowManager> pumpHost;
    std::unique_ptr<HostLink> link;
    std::unique_ptr<EventPump> pump;
    static constexpr size_t kGoldenEvery = 60;
    // Digests of every step, not only of the kept ones (comparing whole runs).
    bool everyStep = false;
    // What the next day must show at least once, asked of the floor after every step.
    std::vector<DaySight> sights;
    // Upgrades the player owns in the day's mode.
    std::vector<std::string> owned;
    // What the last replayed day handed to the results screen.
    std::optional<DayResult> result;
    // Orders the last day left untaken.
    size_t leftOver = 0;
    TPoint pendingMove{0, 0};
    TPoint pendingRelease{0, 0};
    int moveStep = -1;
    int releaseStep = -1;
};
