// What a player sees of a shop day's floor and where her clicks go. The line is filled at once by
// the queue's own spawning and a customer dragged by mouse onto every dock. Then each customer,
// station, machine button, endless star and the scoreboard is hidden in turn on the paused floor
// and the screen read back: the pixels that change are where the player sees it. A click at those
// of its pixels that it claims must reach it and nothing in front of it, nor a window of the screen;
// no other picture may lie over a station, a button or a star; the stars and the board are drawn
// whole. Fashion tips laid at every landing point of the floor, 8 pixels apart, must take the
// clicks at their middles; and a real click on each station, button and seated customer must give
// the player her order for it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "TourSteps.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "game/shopfloor/CArtObject.h"
#include "game/shopfloor/CButtonObject.h"
#include "game/shopfloor/CClientDock.h"
#include "game/shopfloor/CCustomer.h"
#include "game/shopfloor/CCustomerQueue.h"
#include "game/shopfloor/CItemObject.h"
#include "game/shopfloor/CLevel.h"
#include "game/shopfloor/CPlayer.h"
#include "game/shopfloor/CScoreBoardObject.h"
#include "game/shopfloor/CStation.h"
#include "game/shopfloor/CTipObject.h"

namespace survey {

using Pixels = std::vector<uint32_t>;

// Clicks are sampled on this grid over what the player sees of an object.
constexpr int kSampleStep = 4;
// Tips are laid this far apart.
constexpr int kTipStep = 8;
// Where the pointer rests while the floor is read back: off every object.
constexpr TPoint kPointerRest{799, 300};

inline std::string NameOf(const Velox::CObject* object) {
    if (object == nullptr) return "nothing";
    const std::string name = object->name.CStr();
    if (dynamic_cast<const CScoreBoardObject*>(object)) return "the scoreboard";
    if (dynamic_cast<const CArtObject*>(object)) return name.empty() ? "a star" : name;
    if (dynamic_cast<const CCustomer*>(object)) return "customer " + name;
    if (dynamic_cast<const CTipObject*>(object)) return "a tip";
    return name.empty() ? "an unnamed object" : name;
}

// Whether the object takes the clicks it is hit by: customers, stations, their buttons, items and
// tips do; the docks, the board, the clock, the texts, the stars and the player let them pass to
// what lies behind.
inline bool TakesClicks(const Velox::CObject* object) {
    if (dynamic_cast<const CArtObject*>(object)) return false;
    return dynamic_cast<const CCustomer*>(object) || dynamic_cast<const CStation*>(object) ||
           dynamic_cast<const CButtonObject*>(object) || dynamic_cast<const CItemObject*>(object) ||
           dynamic_cast<const CTipObject*>(object);
}

// The object a click at the point reaches: null when a window over the floor takes it; an item
// stands for what it belongs to, to which it passes its clicks.
inline Velox::CObject* ObjectReached(TPoint at) {
    CPlayState* play = tour::Play();
    if (!play || !tour::ReachesTheFloor(at)) return nullptr;
    const std::vector<Velox::CObject*>& objects = play->objects->GetObjects();
    for (size_t i = objects.size(); i-- > 0;) {
        Velox::CObject* object = objects[i];
        if (!object || !(object->flags & Velox::CObject::kVisible) || !TakesClicks(object) || !object->HitTest(at)) continue;
        if (const auto* item = dynamic_cast<CItemObject*>(object); item && item->GetOwner()) return item->GetOwner();
        return object;
    }
    return nullptr;
}

// The window over the floor that takes a click at the point; null when the floor takes it.
inline TWindow* WindowOverTheFloor(TPoint at) {
    TWindowManager* windows = TWindowManager::GetInstance();
    TWindow* top = windows ? windows->GetTopModal() : nullptr;
    if (!top || tour::ReachesTheFloor(at)) return nullptr;
    TPoint local = top->ScreenToLocal(at);
    TWindow* window = top->FindDeepestChildAt(local);
    // Named by the screen's own window it belongs to (a button rather than its picture).
    while (window && window->GetParent() && window->GetParent() != tour::Play()) window = window->GetParent();
    return window;
}

// The pixels of a picture that are not wholly transparent.
inline int OpaquePixels(const std::shared_ptr<TTexture>& texture) {
    uint32_t* pixels = nullptr;
    int pitch = 0;
    if (!texture || !texture->Lock(&pixels, &pitch)) return -1;
    int count = 0;
    for (int y = 0; y < texture->GetHeight(); ++y)
        for (int x = 0; x < texture->GetWidth(); ++x) count += (pixels[y * pitch + x] >> 24) != 0 ? 1 : 0;
    texture->Unlock();
    return count;
}

class FloorSurvey {
public:
    explicit FloorSurvey(GameDriver& game) : game_(game) {}

    // Readies the survey of the day being played, named in the findings.
    void Begin(std::string day) {
        day_ = std::move(day);
        tasks_.clear();
        targets_.clear();
        tasks_.push_back([this] { return FillTheQueue(); });
        tasks_.push_back(Wait(3));
        CPlayState* play = tour::Play();
        const std::vector<CClientDock*> docks = play ? play->GetClientDocks() : std::vector<CClientDock*>{};
        for (CClientDock* dock : docks) SeatCustomerAt(dock);
        tasks_.push_back([this] { return FillTheQueue(); });
        tasks_.push_back([this] {
            game_.Mouse(platform::NativeEventType::MouseMove, kPointerRest);
            return true;
        });
        tasks_.push_back(Wait(3));
        tasks_.push_back([this] {
            tour::Play()->SetPauseState(true, true);
            return true;
        });
        tasks_.push_back(Wait(2));
        tasks_.push_back([this] { return ReadTheFloor(); });
    }
    // One wait of the run; true once the day has been surveyed (the floor runs again).
    bool Step() {
        if (!tour::Play()) {
            Find("the play screen went away during the survey");
            tasks_.clear();
        }
        while (!tasks_.empty()) {
            // A task that takes its wait keeps its place; a finished one makes way at once.
            if (!tasks_.front()()) return false;
            tasks_.pop_front();
        }
        return true;
    }

    std::vector<std::string> findings;
    // Where each day's filled floor is saved for review by eye; nowhere when empty.
    std::filesystem::path pictureFolder;

private:
    enum class Kind { kCustomer, kStation, kButton, kStar, kBoard };
    struct Target {
        Velox::CObject* object;
        Kind kind;
        // Where a real click is tried; none when the object takes no click of its own.
        std::optional<TPoint> clickAt;
    };
    using Task = std::function<bool()>;

    void Find(const std::string& what) { findings.push_back(day_ + ": " + what); }

    Task Wait(int waits) {
        return [left = waits]() mutable { return --left < 0; };
    }

    bool FillTheQueue() {
        CLevel* level = tour::Play()->GetLevel();
        CCustomerQueue* queue = level->GetFloor().customerQueue;
        if (!queue) return true;
        for (int place = queue->FirstFreePlace(); place != -1; place = queue->FirstFreePlace()) queue->SpawnCustomer(place);
        return true;
    }

    // The first customer in line is taken by the mouse onto the dock, as a player drags her.
    void SeatCustomerAt(CClientDock* dock) {
        struct Drag {
            CCustomer* customer = nullptr;
            std::optional<TPoint> from, to;
            int waited = 0;
        };
        auto drag = std::make_shared<Drag>();
        tasks_.push_back([this, dock, drag] {
            CCustomerQueue* queue = tour::Play()->GetLevel()->GetFloor().customerQueue;
            drag->customer = queue && !queue->GetPlaces().empty() ? queue->GetPlaces()[0] : nullptr;
            if (!drag->customer || drag->customer->currentState != CCustomer::kQueued) {
                // A new customer takes her place on her first update.
                if (++drag->waited < 20) return false;
                Find("no customer waits in line to be seated at " + NameOf(dock));
                return true;
            }
            drag->from = tour::ClickPointOf(drag->customer);
            drag->to = tour::DropPointOf(dock);
            if (!drag->from || !drag->to) {
                Find(!drag->from ? "the first customer in line takes no press" : NameOf(dock) + " takes no drop");
                drag->customer = nullptr;
                return true;
            }
            game_.Mouse(platform::NativeEventType::MouseMove, *drag->from);
            game_.Mouse(platform::NativeEventType::MouseDown, *drag->from);
            drag->waited = 0;
            return true;
        });
        tasks_.push_back([this, drag] {
            if (!drag->customer) return true;
            if (drag->customer->currentState != CCustomer::kDragged) {
                if (++drag->waited < 20) return false;
                Find("a press on the first customer in line does not pick her up");
                game_.Mouse(platform::NativeEventType::MouseUp, *drag->from);
                drag->customer = nullptr;
                return true;
            }
            game_.Mouse(platform::NativeEventType::MouseMove, *drag->to);
            drag->waited = 0;
            return true;
        });
        // She follows the pointer; she is let go once over the dock.
        tasks_.push_back([this, drag] {
            if (!drag->customer) return true;
            const bool over = std::abs(drag->customer->position.x - float(drag->to->x)) <= 1.0f &&
                              std::abs(drag->customer->position.y - float(drag->to->y)) <= 1.0f;
            if (!over && ++drag->waited < 20) return false;
            game_.Mouse(platform::NativeEventType::MouseUp, *drag->to);
            drag->waited = 0;
            return true;
        });
        tasks_.push_back([this, dock, drag] {
            if (!drag->customer) return true;
            if (drag->customer->currentState == CCustomer::kBrowsing) return true;
            if (++drag->waited < 20) return false;
            Find("a customer let go over " + NameOf(dock) + " is not seated there");
            return true;
        });
        // Her place in line is taken again.
        tasks_.push_back([this] { return FillTheQueue(); });
        tasks_.push_back(Wait(2));
    }

    // The objects surveyed, from the paused floor.
    void ListTargets() {
        CPlayState* play = tour::Play();
        const FloorObjects& floor = play->GetLevel()->GetFloor();
        for (Velox::CObject* object : play->objects->GetObjects()) {
            if (!object || !(object->flags & Velox::CObject::kVisible)) continue;
            if (auto* customer = dynamic_cast<CCustomer*>(object)) {
                if (customer->currentState != CCustomer::kGone) targets_.push_back({object, Kind::kCustomer, {}});
            } else if (dynamic_cast<CArtObject*>(object)) {
                if (std::find(floor.stars.begin(), floor.stars.end(), object) != floor.stars.end())
                    targets_.push_back({object, Kind::kStar, {}});
            } else if (dynamic_cast<CStation*>(object)) {
                targets_.push_back({object, Kind::kStation, {}});
            } else if (dynamic_cast<CButtonObject*>(object)) {
                targets_.push_back({object, Kind::kButton, {}});
            } else if (object == floor.scoreboard) {
                targets_.push_back({object, Kind::kBoard, {}});
            }
        }
    }

    // The floor with and without each target, and with and without what lies in front of it, read
    // back around the target.
    bool ReadTheFloor() {
        ListTargets();
        const GpuRect screen{0, 0, GameDriver::kScreenWidth, GameDriver::kScreenHeight};
        const Pixels all = game_.DrawAndReadArea(screen);
        if (!pictureFolder.empty()) {
            std::filesystem::create_directories(pictureFolder);
            std::string file = day_;
            std::replace(file.begin(), file.end(), ' ', '_');
            EXPECT_TRUE(tour::SavePicture(pictureFolder / (file + ".png"), all)) << day_;
        }
        for (Target& target : targets_) {
            const GpuRect area = AreaAround(*target.object);
            std::map<Velox::CObject*, uint32_t> flags;
            for (Velox::CObject* object : tour::Play()->objects->GetObjects())
                if (object) flags[object] = object->flags;
            Show(target.object, false);
            Shots shots{Crop(all, area), game_.DrawAndReadArea(area), {}, {}};
            // What a customer draws is hers to cover: her wish and her counter lie over her.
            if (target.kind != Kind::kCustomer) {
                ShowFront(target.object, false);
                shots.frontGone = game_.DrawAndReadArea(area);
                Show(target.object, true);
                shots.alone = game_.DrawAndReadArea(area);
            }
            for (const auto& [object, saved] : flags) object->flags = saved;
            Judge(target, area, shots);
        }
        TryTips();
        tour::Play()->SetPauseState(false, true);
        for (const Target& target : targets_) {
            if (target.clickAt) TryClick(target);
        }
        return true;
    }

    // What the object may draw or claim: its picture's size and some more on every side (a
    // seated customer's box reaches over her chair, her hearts lie under her), on the screen.
    static GpuRect AreaAround(const Velox::CObject& object) {
        constexpr int kReach = 64;
        const TVec2 half = object.size * 0.5f;
        return GpuRect{std::max(0, int(object.position.x - half.x) - kReach),
                       std::max(0, int(object.position.y - half.y) - kReach),
                       std::min(GameDriver::kScreenWidth, int(object.position.x + half.x) + kReach),
                       std::min(GameDriver::kScreenHeight, int(object.position.y + half.y) + kReach)};
    }
    static Pixels Crop(const Pixels& screen, GpuRect area) {
        Pixels pixels;
        pixels.reserve(size_t(area.Width()) * size_t(area.Height()));
        for (int y = area.top; y < area.bottom; ++y) {
            const auto row = screen.begin() + ptrdiff_t(y) * GameDriver::kScreenWidth;
            pixels.insert(pixels.end(), row + area.left, row + area.right);
        }
        return pixels;
    }

    static void Show(Velox::CObject* object, bool shown) {
        object->flags = shown ? (object->flags | Velox::CObject::kVisible) : (object->flags & ~Velox::CObject::kVisible);
    }
    static void ShowFront(Velox::CObject* target, bool shown) {
        const std::vector<Velox::CObject*>& objects = tour::Play()->objects->GetObjects();
        const auto at = std::find(objects.begin(), objects.end(), target);
        for (auto front = at == objects.end() ? at : at + 1; front != objects.end(); ++front)
            if (*front) Show(*front, shown);
    }

    // The target's area read back: the floor as it is, without the target, and, but for
    // customers, without what lies in front of the target, with and without it.
    struct Shots {
        Pixels all, hidden, frontGone, alone;
    };

    // What the player sees of the target (the floor with it against the floor without it), what
    // it draws (the same with everything in front of it gone), and where clicks on it go.
    void Judge(Target& target, GpuRect area, const Shots& shots) {
        if (shots.all.empty() || shots.hidden.size() != shots.all.size()) return;
        const bool drawnKnown = shots.frontGone.size() == shots.all.size() && shots.alone.size() == shots.all.size();
        const std::string name = NameOf(target.object);
        const int width = area.Width();
        int drawn = 0, covered = 0;
        TPoint coveredAt{};
        std::vector<TPoint> samples;
        for (size_t i = 0; i < shots.all.size(); ++i) {
            const bool seen = shots.all[i] != shots.hidden[i];
            const bool draws = drawnKnown && shots.alone[i] != shots.frontGone[i];
            const TPoint at{area.left + int(i % width), area.top + int(i / width)};
            drawn += draws ? 1 : 0;
            if (draws && !seen && ++covered == 1) coveredAt = at;
            if (seen && at.x % kSampleStep == 0 && at.y % kSampleStep == 0 && target.object->HitTest(at)) samples.push_back(at);
        }
        if (drawnKnown && drawn == 0) {
            Find(name + " is not drawn");
            return;
        }
        // A few pixels of an outline may blend alike either way. The board's lines are written over it.
        if (drawnKnown && target.kind != Kind::kBoard && covered > std::max(4, drawn / 100)) {
            Find(name + " lies under another picture at " + std::to_string(covered) + " of its " + std::to_string(drawn) +
                 " pixels, such as (" + std::to_string(coveredAt.x) + ", " + std::to_string(coveredAt.y) + ")");
        }
        if (target.kind == Kind::kStar || target.kind == Kind::kBoard) {
            const int opaque = OpaquePixels(target.object->sprite ? target.object->sprite->GetTexture() : nullptr);
            if (opaque > 0 && drawn < opaque * 98 / 100)
                Find(name + " shows " + std::to_string(drawn) + " of its " + std::to_string(opaque) + " pixels on the screen");
            return;
        }
        // A window drawn over the floor (a button of the screen) takes the clicks it is over, and
        // hides what lies under it.
        int claimed = 0, underWindow = 0;
        TWindow* window = nullptr;
        for (int y = area.top - area.top % kSampleStep; y < area.bottom; y += kSampleStep) {
            for (int x = area.left - area.left % kSampleStep; x < area.right; x += kSampleStep) {
                if (!target.object->HitTest(TPoint{x, y})) continue;
                ++claimed;
                if (TWindow* over = WindowOverTheFloor(TPoint{x, y}); over && ++underWindow == 1) window = over;
            }
        }
        if (underWindow > 0) {
            Find(std::to_string(underWindow) + " of " + std::to_string(claimed) + " points of " + name +
                 " lie under the window " + window->GetName().CStr());
        }
        if (samples.empty()) {
            Find(name + " takes no click where it is seen");
            return;
        }
        int astray = 0;
        TPoint astrayAt{};
        Velox::CObject* reachedInstead = nullptr;
        std::vector<TPoint> reaching;
        for (const TPoint& at : samples) {
            Velox::CObject* reached = ObjectReached(at);
            if (reached == target.object) {
                reaching.push_back(at);
            } else if (++astray == 1) {
                astrayAt = at;
                reachedInstead = reached;
            }
        }
        if (astray > 0) {
            Find(std::to_string(astray) + " of " + std::to_string(samples.size()) + " clicks on " + name + " reach " +
                 NameOf(reachedInstead) + ", such as at (" + std::to_string(astrayAt.x) + ", " + std::to_string(astrayAt.y) + ")");
        }
        // Queued customers are dragged, not clicked: the survey seats them by dragging.
        const auto* customer = dynamic_cast<CCustomer*>(target.object);
        if (reaching.empty() || (customer && customer->currentState == CCustomer::kQueued)) return;
        double sumX = 0, sumY = 0;
        for (const TPoint& at : reaching) sumX += at.x, sumY += at.y;
        const double midX = sumX / double(reaching.size()), midY = sumY / double(reaching.size());
        target.clickAt = *std::min_element(reaching.begin(), reaching.end(), [&](const TPoint& a, const TPoint& b) {
            return std::hypot(a.x - midX, a.y - midY) < std::hypot(b.x - midX, b.y - midY);
        });
    }

    // Tips at every landing point, a batch at a time far enough apart not to touch.
    void TryTips() {
        CPlayState* play = tour::Play();
        // The largest tip: the others lie within it.
        const FashionTipDef& def = play->GetLevel()->GetDefinition().fashionTips.back();
        const TRect bounds = CCustomer::TipLandingBounds();
        constexpr int kBatchSpacing = 8;  // in steps: 64 pixels, more than the largest tip
        int tried = 0, astray = 0;
        TPoint astrayAt{};
        Velox::CObject* reachedInstead = nullptr;
        for (int batchY = 0; batchY < kBatchSpacing; ++batchY) {
            for (int batchX = 0; batchX < kBatchSpacing; ++batchX) {
                std::vector<CTipObject*> tips;
                for (int y = bounds.top + batchY * kTipStep; y < bounds.bottom; y += kBatchSpacing * kTipStep) {
                    for (int x = bounds.left + batchX * kTipStep; x < bounds.right; x += kBatchSpacing * kTipStep) {
                        if (!CCustomer::MayTipLandAt(TPoint{x, y})) continue;
                        auto* tip = new CTipObject();
                        tip->Init(def, TVec2(float(x), float(y)));
                        play->objects->AddObject(tip);
                        tips.push_back(tip);
                    }
                }
                // One step of the floor gives the tips their places among the objects.
                play->objects->Update();
                for (CTipObject* tip : tips) {
                    const TPoint at{int(tip->position.x), int(tip->position.y)};
                    Velox::CObject* reached = ObjectReached(at);
                    ++tried;
                    if (reached != tip && ++astray == 1) {
                        astrayAt = at;
                        reachedInstead = reached;
                    }
                    play->objects->RemoveObject(tip);
                }
            }
        }
        if (astray > 0) {
            Find(std::to_string(astray) + " of " + std::to_string(tried) + " tips take no click at their landing point: at (" +
                 std::to_string(astrayAt.x) + ", " + std::to_string(astrayAt.y) + ") it reaches " + NameOf(reachedInstead));
        }
    }

    // The player's latest order.
    static Velox::CObject* LatestOrder() {
        const CPlayer* player = tour::Play()->GetPlayer();
        if (!player) return nullptr;
        return player->GetQueue().empty() ? player->GetCurrentTarget().object : player->GetQueue().back().object;
    }

    void TryClick(const Target& target) {
        auto waited = std::make_shared<int>(0);
        Velox::CObject* expected = target.object;
        if (const auto* button = dynamic_cast<CButtonObject*>(target.object)) expected = button->GetMachine();
        tasks_.push_back([this, target] {
            game_.ClickAt(*target.clickAt);
            return true;
        });
        tasks_.push_back([this, target, expected, waited] {
            if (LatestOrder() == expected) return true;
            if (++*waited < 12) return false;
            Find("a click on " + NameOf(target.object) + " at (" + std::to_string(target.clickAt->x) + ", " +
                 std::to_string(target.clickAt->y) + ") gives the player no order for " + NameOf(expected) +
                 " (her latest is for " + NameOf(LatestOrder()) + ")");
            return true;
        });
    }

    GameDriver& game_;
    std::string day_;
    std::deque<Task> tasks_;
    std::vector<Target> targets_;
};

}  // namespace survey
