// The autopilot: a player who plays the shipped game through by mouse and key, as the event pump
// sends them. It reads the floor and the screens to decide, but acts only with clicks and drags at
// points where they reach their target (a check that nothing else lies there comes first). It
// walks the menu, the map, the comics, the intros and the first day's lessons, plays every story
// day of the shops it is given, buys on the upgrade screens what its tips pay for, and plays the
// endless difficulties it is given to their last star. Each day leaves a row; a day that does not
// end, a story day lost, a click that would reach another object, a missing label or a fault line
// in the log is a failure.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <typeinfo>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "TourSteps.h"
#include "game/app/CGameMain.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shell/CUpgradeState.h"
#include "game/shopfloor/CAccessoryObject.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CRecyclingObject.h"
#include "game/shopfloor/CTipObject.h"
#include "game/shopfloor/CTreatObject.h"
#include "game/shopfloor/MetricsCounters.h"

namespace autopilot {

using story_round::kComic;
using story_round::kIntro;
using story_round::kMap;
using story_round::kMenu;
using story_round::kNote;
using story_round::kPlay;
using story_round::kQuitQuestion;
using story_round::kResults;
using story_round::kUpgradePopup;
using story_round::kUpgrades;
// The menu's question of the endless difficulty (a menu without it starts the easiest).
inline constexpr const char* kEndlessDifficulty = "endlessmode";
// The floor steps every 16 ms: one wait per step while a day is played.
inline constexpr uint32_t kStepMs = 16;
// A story day ends by its clock and the last customers leaving: one still open this long did
// not end.
inline constexpr uint32_t kLongestStoryDayMs = 600'000;
// The cheapest upgrade: with fewer tips the endless upgrade screen is not worth a visit.
inline constexpr int kCheapestUpgrade = 100;
// An endless day is served this long, then left to itself until its last star is gone.
inline constexpr uint32_t kEndlessServingMs = 300'000;
inline constexpr uint32_t kLongestEndlessDayMs = 1'200'000;

// One day as the autopilot played it.
struct DayRow {
    std::string day;
    int served = 0;
    int walkedOut = 0;
    int money = 0;
    int goal = 0;
    bool expert = false;
    bool won = false;
    // Earned over the day.
    int tips = 0;
    // Upgrades bought after the day (over an endless day: during it).
    std::string bought;
};

inline std::string TableOf(const std::vector<DayRow>& rows) {
    std::string table = "day            served  walked out  money   goal  expert  won  tips  bought\n";
    for (const DayRow& row : rows) {
        char line[256];
        std::snprintf(line, sizeof line, "%-14s %6d  %10d  %5d  %5d  %6s  %3s  %4d  ", row.day.c_str(), row.served,
                      row.walkedOut, row.money, row.goal, row.expert ? "yes" : "no", row.won ? "yes" : "no", row.tips);
        table += line + row.bought + "\n";
    }
    return table;
}

// The upgrades the autopilot buys first: what makes serving quicker, then what earns more, then
// the looks of the shop.
inline const std::vector<std::string>& PurchaseOrder() {
    static const std::vector<std::string> order = {"2.0", "1.0", "4.0", "13.0", "1.1", "2.1", "3.0", "4.1",
                                                   "9.0", "3.1", "13.1", "9.1", "5.0", "6.0", "7.0", "12.0",
                                                   "10.0", "11.0", "10.1", "11.1"};
    return order;
}

class Autopilot {
public:
    Autopilot(GameRun& run, GameDriver& game) : run_(run), game_(game) {}

    // The story from the first day to the last day of the shop (1 to 5), then the endless
    // difficulties (1 to 3) in order.
    void Plan(int lastShop, std::vector<int> endlessModes) {
        lastShop_ = lastShop;
        endlessModes_ = std::move(endlessModes);
        storyDone_ = lastShop_ == 0;
    }
    // Only the first day: served, or its lessons walked and then nobody served, or its lessons
    // skipped and nobody served. A lost day is tried again once, by the results' button.
    enum class FirstDay { kServe, kLessonsThenIdle, kSkipLessons };
    void PlayFirstDayOnly(FirstDay how) {
        lastShop_ = 1;
        storyDone_ = false;
        firstDayOnly_ = true;
        firstDay_ = how;
    }

    // Ends the plan once that screen is up and drawn.
    void StopAt(std::string screen) { stopAt_ = std::move(screen); }

    // Called at every wait of the run: true once the plan is played or a failure ended it.
    bool Tick() {
        if (finished_) return true;
        const std::string top = GameRun::TopName();
        if (top != top_) {
            top_ = top;
            since_ = run_.Now();
            OnNewScreen();
        }
        if (!failure_.empty() || (!stopAt_.empty() && game_.Settled(stopAt_))) return Finish();
        if (top == kPlay) {
            PlayTheFloor();
        } else if (game_.Settled(top)) {
            ActOnScreen(top);
        }
        if (!failure_.empty()) return Finish();
        return finished_;
    }

    const std::vector<DayRow>& Rows() const { return rows_; }
    const std::string& Failure() const { return failure_; }
    // The story days that ended by their clock running out.
    int DaysEndedByTheClock() const { return endedByClock_; }
    // Purchases over an endless day that took effect at once.
    const std::vector<std::string>& EndlessPurchasesSeen() const { return endlessPurchasesSeen_; }

private:
    // --- the screens around the days ---

    void OnNewScreen() {
        pending_ = {};
        if (top_ == kPlay) {
            TWindowManager::GetInstance()->SetDrawingSuspended(true);
            run_.millisecondsPerWait = kStepMs;
        } else {
            TWindowManager::GetInstance()->SetDrawingSuspended(false);
            run_.millisecondsPerWait = GameRun::kMillisecondsPerWait;
        }
        if (top_ == kResults) resultsSeen_ = false;
    }

    void Click(const std::string& name) {
        if (!run_.Click(name.c_str())) failure_ = "no \"" + name + "\" to click on " + top_;
        since_ = run_.Now();
    }
    // After a click a screen waits for its answer before acting again.
    bool Waited(uint32_t ms) const { return run_.Now() - since_ >= ms; }

    void ActOnScreen(const std::string& top) {
        if (!Waited(GameDriver::kSettleTime)) return;
        if (top == kMenu) {
            if (!storyDone_) return Click("story");
            if (nextEndless_ < endlessModes_.size()) return Click("endless");
            finished_ = true;
        } else if (top == kEndlessDifficulty) {
            static const char* const kDifficulties[] = {"easy", "medium", "hard"};
            Click(kDifficulties[endlessModes_[nextEndless_] - 1]);
        } else if (top == kMap) {
            if (!storyDone_) return Click("play");
            const CGameSettings* settings = CGameSettings::GetInstance();
            if (settings && settings->GetCurrentGameMode() == CGameSettings::kStoryMode) return Click("back");
            if (endlessRunning_) {
                // Back from an endless day's results: the next difficulty starts from the menu.
                endlessRunning_ = false;
                ++nextEndless_;
                return Click("back");
            }
            if (settings && settings->GetCurrentGameMode() != endlessModes_[nextEndless_]) {
                failure_ = "the menu offers no endless difficulty " + std::to_string(endlessModes_[nextEndless_]);
                return;
            }
            if (GameDriver::Shown("shop1Button") && !shopChosen_) {
                shopChosen_ = true;
                return Click("shop1Button");
            }
            shopChosen_ = false;
            endlessRunning_ = true;
            return Click("endless_play");
        } else if (top == kComic) {
            Click("comic_next");
        } else if (top == kIntro) {
            Click("start");
        } else if (top == kNote) {
            Click("ok");
        } else if (top == kResults) {
            Results();
        } else if (top == kUpgrades) {
            Upgrades();
        } else if (top == kUpgradePopup) {
            Click(popupBuy_ ? "buy" : "close");
            popupBuy_ = false;
        }
    }

    void Results() {
        const bool story = !GameDriver::Shown("endlessmodeOkButton");
        if (!GameDriver::Shown("successButton") && !GameDriver::Shown("storymodeMapButton") &&
            !GameDriver::Shown("endlessmodeOkButton"))
            return;  // still counting up
        if (!resultsSeen_) {
            resultsSeen_ = true;
            RecordDay();
        }
        if (GameDriver::Shown("successButton")) return Click("successButton");
        if (story) {
            if (firstDayOnly_) {
                if (retriedFirstDay_) {
                    finished_ = true;
                    return;
                }
                retriedFirstDay_ = true;
                return Click("storymodeRestartButton");
            }
            failure_ = "story day " + rows_.back().day + " lost";
            return;
        }
        Click("endlessmodeOkButton");
    }

    void RecordDay() {
        CPlayState* play = tour::Play();
        const auto metrics = CMetrics::GetInstance();
        if (!play || !metrics) {
            failure_ = "the results came without a day behind them";
            return;
        }
        const CLevel& level = *play->GetLevel();
        DayRow row;
        const CareerRecord& career = CGameSettings::GetInstance()->GetCareer();
        if (level.IsEndless()) {
            row.day = "endless " + std::to_string(level.GetGameMode());
        } else {
            row.day = "shop " + std::to_string(career.currentShop + 1) + " day " + std::to_string(career.currentLevel + 1);
        }
        const int customers = metrics->GetCounter(kMetricsCustomers);
        row.walkedOut = metrics->GetCounter(kMetricsCustomersWalkedOut);
        row.served = customers - row.walkedOut;
        row.money = level.GetMoney();
        row.goal = level.GetGoal();
        row.expert = level.IsExpertReached();
        row.won = level.IsGoalReached() || level.IsEndless();
        row.tips = level.GetTips() - tipsAtStart_;
        if (level.IsEndless()) row.bought = std::move(boughtOverTheDay_);
        boughtOverTheDay_.clear();
        rows_.push_back(row);
        const CClockObject* clock = CClockObject::GetInstance();
        if (!level.IsEndless() && clock && clock->wantedState == CClockObject::kEnded) ++endedByClock_;
        const bool lastStoryDay = !level.IsEndless() && career.currentShop + 1 == lastShop_ && career.currentLevel == 9;
        if (lastStoryDay) storyDone_ = true;
        if (std::getenv("AUTOPILOT_TRACE")) std::fprintf(stderr, "%s", TableOf({row}).c_str());
    }

    // Buys the next upgrade of the purchase order that is shown, once the tips pay for it, by its
    // button and the pop-up's; Done when the tips do not reach it.
    void Upgrades() {
        CGameSettings* settings = CGameSettings::GetInstance();
        const CUpgradeState* screen = CUpgradeState::Cast(GameDriver::Find("UpgradeState"));
        if (!settings || !screen) {
            failure_ = "the upgrade screen has no catalogue to read";
            return;
        }
        for (const std::string& key : PurchaseOrder()) {
            const UpgradeRecord* record = screen->GetCatalogue().Find(key.c_str());
            if (!record || !record->active || !GameDriver::Shown(key.c_str())) continue;
            // The next upgrade in the order is saved for.
            if (record->value > settings->GetModeMoney()) break;
            // Bought after a story day, or during an endless one (whose row comes at its end).
            std::string& bought = settings->GetCurrentGameMode() == CGameSettings::kStoryMode && !rows_.empty()
                                      ? rows_.back().bought
                                      : boughtOverTheDay_;
            bought += (bought.empty() ? "" : ", ") + key;
            if (settings->GetCurrentGameMode() != CGameSettings::kStoryMode) endlessBought_.push_back(key);
            popupBuy_ = true;
            return Click(key.c_str());
        }
        Click(settings->GetCurrentGameMode() == CGameSettings::kStoryMode ? "doneButton" : "endless_doneButton");
    }

    bool Finish() {
        finished_ = true;
        TWindowManager::GetInstance()->SetDrawingSuspended(false);
        run_.millisecondsPerWait = GameRun::kMillisecondsPerWait;
        return true;
    }

    // --- the floor ---

    // What was asked of the floor last, and until when the autopilot waits for it to show.
    struct Pending {
        enum Kind { kNone, kClick, kDragPressed, kDragMoved } kind = kNone;
        CCustomer* customer = nullptr;
        TPoint drop{0, 0};
        uint32_t until = 0;
    };

    void PlayTheFloor() {
        CPlayState* play = tour::Play();
        if (!play || !play->GetLevel()) return;
        CLevel& level = *play->GetLevel();
        // A new day's floor clock starts again (a new day may take the last one's memory).
        if (play->GetFloorTime() < lastFloorTime_ || lastFloorTime_ == 0) {
            dayStart_ = run_.Now();
            tipsAtStart_ = level.GetTips();
            servingEndsAt_ = dayStart_ + kEndlessServingMs;
            dropPoints_.clear();
        }
        lastFloorTime_ = std::max<uint32_t>(play->GetFloorTime(), 1);
        if (run_.Now() - since_ < 200) return;
        const uint32_t dayTime = run_.Now() - dayStart_;
        if (dayTime > (level.IsEndless() ? kLongestEndlessDayMs : kLongestStoryDayMs) && !level.HasDayEnded()) {
            failure_ = "the day did not end: " + std::to_string(dayTime / 1000) + " s on the floor";
            return;
        }
        if (play->paused || level.HasDayEnded()) return;
        if (level.IsEndless()) CheckEndlessPurchases();
        if (!ContinuePending()) return;
        const bool lessons = tour::Tutorial() && GameDriver::Shown("tutorial_dialog");
        if (lessons && firstDay_ == FirstDay::kSkipLessons) {
            pending_ = {Pending::kClick, nullptr, {}, run_.Now() + 300};
            Click("tutorial_skip");
            return;
        }
        if (!lessons && firstDay_ != FirstDay::kServe && firstDayOnly_) return;
        if (level.IsEndless()) {
            if (run_.Now() > servingEndsAt_) return;  // left to itself until the last star
            if (BuyOverTheDay(level)) return;
        }
        Serve(*play);
    }

    // Carries a drag on; false while something asked of the floor is still to show.
    bool ContinuePending() {
        using platform::NativeEventType;
        switch (pending_.kind) {
            case Pending::kNone: return true;
            case Pending::kClick:
                if (run_.Now() < pending_.until) return false;
                pending_ = {};
                return true;
            case Pending::kDragPressed:
                if (pending_.customer->currentState == CCustomer::kDragged) {
                    game_.Mouse(NativeEventType::MouseMove, pending_.drop);
                    pending_.kind = Pending::kDragMoved;
                    pending_.until = run_.Now() + 2000;
                } else if (run_.Now() > pending_.until) {
                    game_.Mouse(NativeEventType::MouseUp, pending_.drop);
                    pending_ = {};
                }
                return false;
            case Pending::kDragMoved: {
                const TVec2 at = pending_.customer->position;
                const bool over = std::abs(at.x - float(pending_.drop.x)) <= 1.0f && std::abs(at.y - float(pending_.drop.y)) <= 1.0f;
                if (over || run_.Now() > pending_.until) {
                    game_.Mouse(NativeEventType::MouseUp, pending_.drop);
                    pending_ = {Pending::kClick, nullptr, {}, run_.Now() + 100};
                }
                return false;
            }
        }
        return true;
    }

    // A click where it reaches the object alone, under the tutorial's rule of the moment.
    bool ClickFloor(Velox::CObject* target) {
        if (!target) return false;
        if (CTutorialSystem* tutorial = tour::Tutorial(); tutorial && !tutorial->AllowMouseUp(target)) return false;
        const std::optional<TPoint> at = tour::NearClickPointOf(target);
        if (!at) return false;
        // AUTOPILOT_TRACE=2 tells every click on the floor.
        if (const char* trace = std::getenv("AUTOPILOT_TRACE"); trace && std::string(trace) == "2") {
            std::fprintf(stderr, "%7u ms: click %s %s at (%d, %d)\n", run_.Now() - dayStart_, typeid(*target).name(),
                         target->name.CStr(), at->x, at->y);
        }
        game_.ClickAt(*at);
        pending_ = {Pending::kClick, nullptr, {}, run_.Now() + 120};
        return true;
    }

    static bool Waits(const CCustomer& customer) {
        return customer.currentState == CCustomer::kWaitingForItems && customer.GetRequestItem() != nullptr &&
               customer.GetCurrentMood() != kMoodMad;
    }

    static std::vector<CCustomer*> Seated(CPlayState& play) {
        std::vector<CCustomer*> seated;
        for (CClientDock* dock : play.GetClientDocks()) {
            if (CCustomer* customer = dock->GetCustomer()) seated.push_back(customer);
        }
        return seated;
    }

    // The seated customer, still waiting, whose wish the item is, or is on its way to.
    static CCustomer* WisherOf(CPlayState& play, const CItemObject& item, bool finished) {
        const CItemDesc have = item.GetDesc();
        for (CCustomer* customer : Seated(play)) {
            if (!Waits(*customer)) continue;
            const CItemDesc want = customer->GetRequestItem()->GetDesc();
            if (finished && customer->GetRequestItem()->IsSameAs(&item)) return customer;
            if (finished || want.tintId != have.tintId) continue;
            const bool patternNext = have.itemId == -1 && want.itemId != -1;
            const bool decorationNext = have.itemId != -1 && have.itemId == want.itemId && have.doodadId == -1 &&
                                        want.doodadId != -1;
            if (patternNext || decorationNext) return customer;
        }
        return nullptr;
    }

    CButtonObject* ButtonMaking(int type, int value, int tint = -1) {
        CButtonObject* best = nullptr;
        for (CButtonObject* button : tour::FloorObjectsOf<CButtonObject>()) {
            if (button->GetType() != type) continue;
            if (type == CButtonObject::kMakeGarment) {
                if (button->GetTintId() != tint) continue;
                if (button->GetValue() == value) return button;
                if (!best) best = button;
            } else if (button->GetValue() == value) {
                return button;
            }
        }
        return best;
    }

    static bool IsTreat(const CItemObject& item) {
        const int id = item.GetDesc().itemId;
        return id >= CCustomer::kFirstTreatId && id <= CCustomer::kLastTreatId;
    }

    // One thing to do, the most pressing first: payments and tips (whatever is in hand), what is in
    // hand to where it goes next, products, accessories, the queue, the next garment, treats.
    void Serve(CPlayState& play) {
        CPlayer* player = play.GetPlayer();
        if (!player || !player->IsIdle()) return;
        std::vector<CItemObject*>& hands = player->GetHands();
        const std::vector<CCustomer*> seated = Seated(play);
        // A customer given a treat takes it whatever she waits for: no visit with one in hand.
        const bool treatInHand = !hands.empty() && IsTreat(*hands.back());
        for (CCustomer* customer : seated) {
            if (!treatInHand && customer->currentState == CCustomer::kReadyToPay && ClickFloor(customer)) return;
        }
        for (CTipObject* tip : tour::FloorObjectsOf<CTipObject>()) {
            if (!tip->IsClaimed() && ClickFloor(tip)) return;
        }
        // Standing at the free fabricator (its product just taken): the next garment starts before
        // the walk away, so the machine works while the last one is carried.
        if (PlayerAtFabricator(*player) && StartNextGarment(play, seated)) return;
        if (!hands.empty()) {
            if (CarryOn(play, *hands.back(), seated)) return;
        } else if (CollectOrFetch(play, seated)) {
            return;
        }
        // The queue onto the free docks, a dock of the customer's colour first.
        if (DragFromTheQueue(play)) return;
        if (StartNextGarment(play, seated)) return;
        // A treat for a customer losing heart.
        CTreatObject* counter = play.GetLevel()->GetFloor().treatCounter;
        if (hands.empty() && counter && counter->currentState == CTreatObject::kReadyToServe) {
            for (CCustomer* customer : seated) {
                if (customer->GetHeartCount() <= 2 && customer->currentState != CCustomer::kCheckingOut &&
                    ClickFloor(counter))
                    return;
            }
        }
    }

    static CMachineObject* FreeFabricator() {
        CMachineObject* fabricator = tour::Machine("Fabricator");
        const bool free = fabricator && fabricator->currentState == CMachineObject::kIdle && !fabricator->GetJob() &&
                          !fabricator->GetProduct();
        return free ? fabricator : nullptr;
    }

    static bool PlayerAtFabricator(const CPlayer& player) {
        const CMachineObject* fabricator = FreeFabricator();
        if (!fabricator) return false;
        const TVec2 dock = fabricator->GetPlayerDockPoint();
        return std::abs(player.position.x - dock.x) < 60.0f && std::abs(player.position.y - dock.y) < 60.0f;
    }

    // The next wish nothing on its way covers, into the fabricator once it is free.
    bool StartNextGarment(CPlayState& play, const std::vector<CCustomer*>& seated) {
        if (!FreeFabricator()) return false;
        const std::optional<CItemDesc> wish = FirstUncoveredWish(play, seated);
        return wish && ClickFloor(ButtonMaking(CButtonObject::kMakeGarment, wish->baseId, wish->tintId));
    }

    // What is in hand goes where it is wanted, or on to its next machine (unless that one is at
    // work: then it waits in hand), or into the bin when nobody wants it any more.
    bool CarryOn(CPlayState& play, CItemObject& item, const std::vector<CCustomer*>& seated) {
        if (IsTreat(item)) {
            CCustomer* saddest = nullptr;
            for (CCustomer* customer : seated) {
                if (customer->currentState == CCustomer::kMad || customer->currentState == CCustomer::kCheckingOut) continue;
                if (!saddest || customer->GetHeartCount() < saddest->GetHeartCount()) saddest = customer;
            }
            if (ClickFloor(saddest)) return true;
        }
        for (CCustomer* customer : seated) {
            if (customer->currentState == CCustomer::kAskingForAccessory &&
                customer->GetAccessoryId() == item.GetDesc().itemId && ClickFloor(customer))
                return true;
        }
        if (CCustomer* customer = WisherOf(play, item, true); customer && ClickFloor(customer)) return true;
        if (CCustomer* customer = WisherOf(play, item, false)) {
            const CItemDesc want = customer->GetRequestItem()->GetDesc();
            const bool pattern = item.GetDesc().itemId == -1;
            CMachineObject* machine = tour::Machine(pattern ? "Patternizer" : "Doodazzler");
            if (machine && machine->currentState == CMachineObject::kWorking) return false;
            CButtonObject* next = pattern ? ButtonMaking(CButtonObject::kStyleItem, want.itemId)
                                          : ButtonMaking(CButtonObject::kAddDoodad, want.doodadId);
            if (next && ClickFloor(next)) return true;
        }
        const std::vector<CRecyclingObject*> bins = tour::FloorObjectsOf<CRecyclingObject>();
        return !bins.empty() && ClickFloor(bins.front());
    }

    // With empty hands: a product someone wants from its machine, or an accessory asked for.
    bool CollectOrFetch(CPlayState& play, const std::vector<CCustomer*>& seated) {
        for (CMachineObject* machine : tour::FloorObjectsOf<CMachineObject>()) {
            CItemObject* product = machine->currentState == CMachineObject::kDone ? machine->GetProduct() : nullptr;
            if (product && (WisherOf(play, *product, true) || WisherOf(play, *product, false)) && ClickFloor(product))
                return true;
        }
        CAccessoryObject* stand = play.GetLevel()->GetFloor().accessoryStand;
        for (CCustomer* customer : seated) {
            if (customer->currentState != CCustomer::kAskingForAccessory || !stand) continue;
            for (const AccessorySlot& slot : stand->GetSlots()) {
                if (!slot.occupied || slot.id != customer->GetAccessoryId()) continue;
                const TPoint at{int(stand->position.x + slot.pos.x), int(stand->position.y + slot.pos.y)};
                if (tour::ClickReaches(stand, at)) {
                    game_.ClickAt(at);
                    pending_ = {Pending::kClick, nullptr, {}, run_.Now() + 120};
                    return true;
                }
            }
        }
        return false;
    }

    // What is on its way: in hand, waiting at a machine, or being made (a garment being sewn is
    // its button's garment; a treatment is the taken item as it will come out).
    std::vector<CItemDesc> OnItsWay(CPlayState& play) {
        std::vector<CItemDesc> made;
        for (CItemObject* item : play.GetPlayer()->GetHands()) made.push_back(item->GetDesc());
        for (CMachineObject* machine : tour::FloorObjectsOf<CMachineObject>()) {
            if (CItemObject* product = machine->GetProduct()) made.push_back(product->GetDesc());
            const CButtonObject* job = machine->GetJob();
            if (machine->currentState != CMachineObject::kWorking || !job) continue;
            CItemDesc coming;
            if (job->GetType() == CButtonObject::kMakeGarment) {
                coming.baseId = job->GetValue();
                coming.tintId = job->GetTintId();
            } else if (const CItemObject* taken = job->GetTakenItem()) {
                coming = taken->GetDesc();
                (job->GetType() == CButtonObject::kStyleItem ? coming.itemId : coming.doodadId) = job->GetValue();
            }
            made.push_back(coming);
        }
        return made;
    }

    // The wish of the most impatient seated customer that nothing on its way will serve.
    std::optional<CItemDesc> FirstUncoveredWish(CPlayState& play, std::vector<CCustomer*> seated) {
        std::sort(seated.begin(), seated.end(),
                  [](const CCustomer* a, const CCustomer* b) { return a->GetHeartCount() < b->GetHeartCount(); });
        std::vector<CItemDesc> wishes;
        for (const CCustomer* customer : seated) {
            if (!Waits(*customer)) continue;
            for (int copy = customer->GetDelivered(); copy < customer->GetQuantity(); ++copy)
                wishes.push_back(customer->GetRequestItem()->GetDesc());
        }
        std::vector<bool> covered(wishes.size(), false);
        for (const CItemDesc& coming : OnItsWay(play)) {
            for (size_t i = 0; i < wishes.size(); ++i) {
                const CItemDesc& wish = wishes[i];
                const bool serves = !covered[i] && wish.tintId == coming.tintId &&
                                    (coming.itemId == -1 || coming.itemId == wish.itemId) &&
                                    (coming.doodadId == -1 || coming.doodadId == wish.doodadId);
                if (serves) {
                    covered[i] = true;
                    break;
                }
            }
        }
        for (size_t i = 0; i < wishes.size(); ++i) {
            if (!covered[i]) return wishes[i];
        }
        return std::nullopt;
    }

    bool DragFromTheQueue(CPlayState& play) {
        const CCustomerQueue* queue = play.GetLevel()->GetFloor().customerQueue;
        if (!queue || queue->GetPlaces().empty()) return false;
        CCustomer* waiting = queue->GetPlaces().front();
        if (!waiting || waiting->currentState != CCustomer::kQueued || waiting->GetCurrentMood() == kMoodMad) return false;
        if (CTutorialSystem* tutorial = tour::Tutorial(); tutorial && !tutorial->AllowMouseDown(waiting)) return false;
        CClientDock* chosen = nullptr;
        for (CClientDock* dock : play.GetClientDocks()) {
            if (dock->GetCustomer()) continue;
            if (!chosen || (dock->GetColor() == waiting->GetColor() && chosen->GetColor() != waiting->GetColor())) chosen = dock;
        }
        if (!chosen) return false;
        const std::optional<TPoint> from = tour::NearClickPointOf(waiting);
        std::optional<TPoint>& drop = dropPoints_[chosen];
        if (!drop) drop = tour::DropPointOf(chosen);
        if (!from || !drop) return false;
        game_.Mouse(platform::NativeEventType::MouseMove, *from);
        game_.Mouse(platform::NativeEventType::MouseDown, *from);
        pending_ = {Pending::kDragPressed, waiting, *drop, run_.Now() + 500};
        return true;
    }

    // Over an endless day: the upgrade screen through the play screen's button, once a minute
    // when the tips may pay for an upgrade.
    bool BuyOverTheDay(CLevel&) {
        CGameSettings* settings = CGameSettings::GetInstance();
        CPlayer* player = tour::Play()->GetPlayer();
        if (!settings || !player || !player->IsIdle() || !GameDriver::Shown("endlessUpgradeButton") ||
            run_.Now() < nextEndlessVisit_)
            return false;
        nextEndlessVisit_ = run_.Now() + 60'000;
        if (settings->GetModeMoney() < kCheapestUpgrade) return false;
        Click("endlessUpgradeButton");
        return true;
    }

    // A machine's work time bought over an endless day is the day's at once: the machine reads
    // it when the upgrade screen closes.
    void CheckEndlessPurchases() {
        static const std::map<std::string, std::pair<const char*, int>> kWorkTimes = {
            {"2.0", {"Fabricator", 2500}}, {"2.1", {"Fabricator", 1000}}, {"3.0", {"Doodazzler", 1800}},
            {"3.1", {"Doodazzler", 1000}}, {"4.0", {"Patternizer", 2000}}, {"4.1", {"Patternizer", 1000}}};
        for (const std::string& key : endlessBought_) {
            const auto wanted = kWorkTimes.find(key);
            if (wanted == kWorkTimes.end()) continue;
            CMachineObject* machine = tour::Machine(wanted->second.first);
            if (!machine) continue;
            if (machine->GetWorkTime() != wanted->second.second) {
                failure_ = "upgrade " + key + " bought over an endless day: the " + wanted->second.first + " works " +
                           std::to_string(machine->GetWorkTime()) + " ms";
                return;
            }
            endlessPurchasesSeen_.push_back(key);
        }
        endlessBought_.clear();
    }

    GameRun& run_;
    GameDriver& game_;
    int lastShop_ = 0;
    std::vector<int> endlessModes_;
    size_t nextEndless_ = 0;
    bool storyDone_ = true;
    bool endlessRunning_ = false;
    bool shopChosen_ = false;
    bool firstDayOnly_ = false;
    bool retriedFirstDay_ = false;
    FirstDay firstDay_ = FirstDay::kServe;
    bool finished_ = false;
    bool resultsSeen_ = false;
    bool popupBuy_ = false;
    int endedByClock_ = 0;
    uint32_t nextEndlessVisit_ = 0;
    std::string stopAt_;
    std::string top_;
    uint32_t since_ = 0;
    uint32_t lastFloorTime_ = 0;
    uint32_t dayStart_ = 0;
    int tipsAtStart_ = 0;
    uint32_t servingEndsAt_ = 0;
    Pending pending_;
    std::map<CClientDock*, std::optional<TPoint>> dropPoints_;
    std::vector<std::string> endlessBought_;
    std::string boughtOverTheDay_;
    std::vector<std::string> endlessPurchasesSeen_;
    std::vector<DayRow> rows_;
    std::string failure_;
};

// Runs the game for a player who played before, with the scenario's steps and then the quit
// question answered; the game's exit code.
inline int PlayThenQuit(GameRun& run, GameDriver& game, const char* player) {
    game.scenario.Then(
        "the quit question", [&] { return game.Settled(kQuitQuestion); }, [&] { EXPECT_TRUE(run.Click("yes")); });
    return run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer(player);
        return GameMain(&platform, "");
    });
}

}  // namespace autopilot
