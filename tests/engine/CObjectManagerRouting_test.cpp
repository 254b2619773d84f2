/*
 * Checks how the object manager routes mouse clicks, moves and hover state through overlapping
 * objects, how posted messages reach a target, a kind or only a sniffer, and how teardown deletes
 * objects and tells observers. Most tests build a Stack of three ProbeObjects that share one
 * EventLog, then compare that log with an expected sequence of lines. RecordingSniffer logs every
 * message the manager shows it and vetoes mouse up and down for the names in its refused set. The
 * click cases run twice, once for down and once for up. For the up run, each probe's handlers are
 * swapped and each expected line is rewritten.
 */
#include "engine/CMessageSniffer.h"
#include "engine/CObjectManager.h"
#include "engine/CObjectObserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "tests/engine/ProbeObject.h"

namespace {

using Velox::CObject;
using Velox::CObjectManager;

// Logs each message it is shown, printing a null target or sender as null. It refuses mouse up and
// down for any object whose name is in refused.
class RecordingSniffer : public Velox::CMessageSniffer {
public:
    explicit RecordingSniffer(EventLog& log) : log_(log) {}
    void OnMessage(CObject* target, int id, CObject* sender, uint32_t param1, uint32_t, uint32_t) override {
        log_.push_back("sniffer saw " + std::to_string(id) + " to " + (target ? target->name.CStr() : "null") + " from " +
                       (sender ? sender->name.CStr() : "null") + " param " + std::to_string(param1));
    }
    bool AllowMouseUp(CObject* obj) override { return allow(obj); }
    bool AllowMouseDown(CObject* obj) override { return allow(obj); }

    // Empty by default, so every object is allowed until a test names one.
    std::set<std::string> refused;

private:
    // The veto matches by name, so it covers every object with that name. obj is dereferenced, so
    // it must not be null.
    bool allow(CObject* obj) { return refused.count(obj->name.CStr()) == 0; }
    EventLog& log_;
};

// Three visible objects stacked over the same box, back to front, with the manager's order settled.
struct Stack {
    // The objects are added back to front, and the expected logs show front handled first. The
    // Update settles the manager's order before any test sends input.
    Stack() {
        for (const char* id : {"back", "middle", "front"}) {
            auto* obj = new ProbeObject(id, log, CObject::kVisible);
            obj->box = TRect(0, 0, 100, 100);
            manager->AddObject(obj);
        }
        manager->Update();
    }
    // This dereferences what FindObject returns, so callers use it only for names the manager
    // still holds.
    ProbeObject& operator[](const char* id) { return *static_cast<ProbeObject*>(manager->FindObject(id)); }

    // log is declared before manager, so it outlives the manager. Destroying the manager deletes
    // the probes, and each probe writes a deleted line.
    EventLog log;
    std::unique_ptr<CObjectManager> manager = std::make_unique<CObjectManager>();
    RecordingSniffer sniffer{log};
};

// kInside lies in every 0,0,100,100 box of the stack; kOutside lies in none.
const TPoint kInside{50, 50};
const TPoint kOutside{150, 50};

// One scripted click. setUp adjusts a fresh stack, taken is the expected return of OnMouseDown or
// OnMouseUp, and expected is the log written in its down form.
struct ClickCase {
    const char* name;
    std::function<void(Stack&)> setUp;
    bool taken;
    EventLog expected;
};

// Together the cases show the walk. It goes front to back over visible, hit objects and stops at
// the first handler that returns true. A sniffer veto skips an object without calling its handler.
const ClickCase kClickCases[] = {
    {"the frontmost taker wins", [](Stack& s) { s["front"].takes = true; }, true, {"front down"}},
    {"a refusal passes the click to the object behind",
     [](Stack& s) { s["middle"].takes = true; }, true, {"front down", "middle down"}},
    {"nobody takes it", [](Stack&) {}, false, {"front down", "middle down", "back down"}},
    {"the sniffer's veto passes the click behind, not drops it",
     [](Stack& s) {
         // Front is vetoed, so its handler never runs and no front down line appears. Middle takes
         // the click.
         s.manager->SetSniffer(&s.sniffer);
         s.sniffer.refused = {"front"};
         s["front"].takes = true;
         s["middle"].takes = true;
     },
     true, {"middle down"}},
    {"invisible objects are skipped",
     [](Stack& s) {
         // Clearing kVisible on front hides it from the walk, even though it would take the click.
         s["front"].flags &= ~CObject::kVisible;
         s["front"].takes = true;
         s["middle"].takes = true;
     },
     true, {"middle down"}},
    {"objects whose hit test fails are skipped",
     [](Stack& s) {
         // The box 60,60,100,100 does not contain 50,50, so front fails the hit test and is never
         // offered the click.
         s["front"].box = TRect(60, 60, 100, 100);
         s["front"].takes = true;
     },
     false, {"middle down", "back down"}},
    {"a handler removing itself and the object in front still lets the click go behind",
     [](Stack& s) {
         // Middle removes front and itself from inside its own handler, then declines. Back is
         // still offered the click and takes it. Both removed probes are deleted only after the
         // walk, which puts their deleted lines last.
         s["middle"].onDown = [&s] {
             s.manager->RemoveObject(&s["front"]);
             s.manager->RemoveObject(&s["middle"]);
             return false;
         };
         s["back"].takes = true;
     },
     true, {"front down", "middle down", "back down", "front deleted", "middle deleted"}},
    {"a handler removing an object behind keeps the click from it",
     [](Stack& s) {
         // Front removes back before the walk reaches it. Back is never offered the click, nobody
         // takes it, and back is deleted after middle has been offered the click.
         s["front"].onDown = [&s] {
             s.manager->RemoveObject(&s["back"]);
             return false;
         };
     },
     false, {"front down", "middle down", "back deleted"}},
};

TEST(ObjectManagerMouse, ClicksGoFromTheFrontBackwards) {
    // Each case runs for both buttons, each time on a fresh stack.
    for (bool down : {true, false}) {
        for (const ClickCase& c : kClickCases) {
            SCOPED_TRACE(testing::Message() << c.name << (down ? " (down)" : " (up)"));
            Stack s;
            c.setUp(s);
            // The same cases drive mouse-up through the up handlers.
            if (!down) {
                // The swap puts any scripted down handler into the up slot, so the same setUp
                // drives OnMouseUp. FindObject gives null for a name no longer held, and the loop
                // skips it.
                for (const char* id : {"back", "middle", "front"}) {
                    if (CObject* obj = s.manager->FindObject(id)) std::swap(static_cast<ProbeObject*>(obj)->onDown,
                                                                             static_cast<ProbeObject*>(obj)->onUp);
                }
            }
            const bool taken = down ? s.manager->OnMouseDown(kInside) : s.manager->OnMouseUp(kInside);
            EXPECT_EQ(taken, c.taken);
            EventLog expected = c.expected;
            if (!down) {
                for (std::string& line : expected) {
                    // Only a trailing " down" is rewritten. For "front down", size 10, the last
                    // four characters become "up", giving "front up". Lines such as "front
                    // deleted" are left alone.
                    if (line.size() > 5 && line.compare(line.size() - 5, 5, " down") == 0) line.replace(line.size() - 4, 4, "up");
                }
            }
            EXPECT_EQ(s.log, expected);
            // kOutside hits no box, so nothing is offered the click and the call returns false.
            EXPECT_FALSE(down ? s.manager->OnMouseDown(kOutside) : s.manager->OnMouseUp(kOutside));
        }
    }
}

TEST(ObjectManagerMouse, OverlappingObjectsAreAllEnteredAndLeft) {
    Stack s;
    // One move into the overlap enters every hit object, front to back, and sets kHovered on each.
    s.manager->OnMouseMove(kInside);
    EXPECT_EQ(s.log, (EventLog{"front enter", "middle enter", "back enter"}));
    for (const char* id : {"back", "middle", "front"}) EXPECT_TRUE(s[id].flags & CObject::kHovered) << id;

    s.log.clear();
    s.manager->OnMouseMove({60, 60});
    EXPECT_TRUE(s.log.empty()) << "moving within the objects enters nothing again";

    // Shrinking front's box to 0,0,10,10 puts 60,60 outside it, so the next move leaves only
    // front.
    s["front"].box = TRect(0, 0, 10, 10);
    s.manager->OnMouseMove({60, 60});
    EXPECT_EQ(s.log, (EventLog{"front leave"}));

    s.log.clear();
    // Leaving every box emits leave lines only for the objects still hovered. Front, already left,
    // gets nothing.
    s.manager->OnMouseMove(kOutside);
    EXPECT_EQ(s.log, (EventLog{"middle leave", "back leave"}));
    for (const char* id : {"back", "middle", "front"}) EXPECT_FALSE(s[id].flags & CObject::kHovered) << id;
}

TEST(ObjectManagerMouse, MovesGoFrontToBackToObjectsThatWantThemUntilOneTakesIt) {
    Stack s;
    // The front object does not ask for moves, the middle one declines, the back one takes it.
    s["middle"].flags |= CObject::kGetsMouseMoves;
    s["back"].flags |= CObject::kGetsMouseMoves;
    s["back"].takes = true;
    // The sniffer has no say over moves.
    s.manager->SetSniffer(&s.sniffer);
    s.sniffer.refused = {"back", "middle"};
    // Each object that wants moves gets its move line before its enter line. Front, without
    // kGetsMouseMoves, only enters. Middle declines, so back is offered the move and takes it.
    s.manager->OnMouseMove(kInside);
    EXPECT_EQ(s.log, (EventLog{"front enter", "middle move", "middle enter", "back move", "back enter"}));

    s.log.clear();
    s["middle"].takes = true;
    // No enter lines follow this move, because every object is still hovered from the first one.
    s.manager->OnMouseMove(kInside);
    EXPECT_EQ(s.log, (EventLog{"middle move"})) << "once taken, objects behind are not offered the move";

    s.log.clear();
    s.manager->OnMouseMove(kOutside);
    EXPECT_EQ(s.log, (EventLog{"front leave", "middle leave", "back leave"})) << "no move where nothing is hit";
}

TEST(ObjectManagerMouse, InvisibleObjectsAreNeitherMovedNorLeft) {
    Stack s;
    s["front"].flags |= CObject::kGetsMouseMoves;
    s["front"].takes = true;
    s["front"].flags &= ~CObject::kVisible;
    // Front is invisible, so it gets neither enter nor move, although it asks for moves and would
    // take them.
    s.manager->OnMouseMove(kInside);
    EXPECT_EQ(s.log, (EventLog{"middle enter", "back enter"}));
}

TEST(ObjectManagerMessages, NullTargetsReachOnlyTheSniffer) {
    Stack s;
    s.manager->PostMessage(nullptr, 700, &s["front"], 0, 0, 0);
    EXPECT_TRUE(s.log.empty()) << "without a sniffer nothing happens";

    s.manager->SetSniffer(&s.sniffer);
    s.manager->PostMessage(nullptr, 700, &s["front"], 0, 0, 0);
    // Both posts reach the sniffer as soon as they are posted, with no Update in between. The post
    // to back is also queued on back.
    s.manager->PostMessage(&s["back"], 301, nullptr, 2, 0, 0);
    EXPECT_EQ(s.log, (EventLog{"sniffer saw 700 to null from front param 0", "sniffer saw 301 to back from null param 2"}));
    // The null-target post queued nothing on any object, not even on front, which was its sender.
    for (const char* id : {"front", "middle"}) EXPECT_TRUE(s[id].queue.empty()) << id;
    ASSERT_EQ(s["back"].queue.size(), 1u);
    EXPECT_EQ(s["back"].queue.front().id, 301);
    EXPECT_EQ(s["back"].queue.front().param1, 2u);
}

TEST(ObjectManagerMessages, PostsToAKindReachEachObjectOfItInOrder) {
    Stack s;
    s.manager->SetSniffer(&s.sniffer);
    s.manager->PostMessageToKind(0, 400, nullptr, 0, 0, 0);
    EXPECT_TRUE(s.log.empty()) << "no object of the kind: the sniffer is not called";

    // kind starts at -1, so back and front become the only kind-0 objects. They are reached in
    // manager order, back before front.
    s["back"].kind = 0;
    s["front"].kind = 0;
    s.manager->PostMessageToKind(0, 400, &s["middle"], 1, 0, 0);
    EXPECT_EQ(s.log, (EventLog{"sniffer saw 400 to back from middle param 1", "sniffer saw 400 to front from middle param 1"}));
    // Middle sent the post but is not of the kind, so it receives nothing.
    EXPECT_TRUE(s["middle"].queue.empty());

    // A number travels in the sender word untouched (the sniffer here would read it as an object).
    s.manager->SetSniffer(nullptr);
    CObject* const number = reinterpret_cast<CObject*>(uintptr_t{3});
    s.manager->PostMessageToKind(0, 400, number, 0, 0, 0);
    EXPECT_EQ(s["back"].queue.back().sender, number);
    EXPECT_EQ(s["front"].queue.back().sender, number);
    // Front now holds the earlier kind-0 post plus this one, hence two entries.
    EXPECT_EQ(s["front"].queue.size(), 2u);
}

TEST(ObjectManagerTeardown, ForgetsTheSnifferThenDeletesLastToFirst) {
    Stack s;
    s.manager->SetSniffer(&s.sniffer);
    // Layer 5 sorts back after the others at this Update, so the order becomes middle, front,
    // back. Deleting last to first then gives back, front, middle.
    s["back"].SetLayer(5);
    s.manager->Update();
    // Each object posts as it dies: the sniffer must not hear it.
    CObjectManager* manager = s.manager.get();
    for (const char* id : {"back", "middle", "front"}) {
        ProbeObject& obj = s[id];
        obj.onDelete = [manager, &obj] {
            // A null-target post reaches only the sniffer, so the absence of sniffer lines shows
            // it was dropped before any object was deleted.
            manager->PostMessage(nullptr, 1, nullptr, 0, 0, 0);
            EXPECT_EQ(manager->FindObject(obj.name), nullptr) << "an object leaves before it is deleted";
        };
    }
    s.manager.reset();
    EXPECT_EQ(s.log, (EventLog{"back deleted", "front deleted", "middle deleted"}));
}

TEST(ObjectManagerTeardown, ObjectsRemovedByDestructorsAreDeletedOnce) {
    EventLog log;
    auto* manager = new CObjectManager;
    auto* owned = new ProbeObject("owned", log, 0);
    auto* owner = new ProbeObject("owner", log, 0);
    manager->AddObject(owned);
    manager->AddObject(owner);
    // Deletion runs last to first, so owner goes first. Its onDelete still finds owned held and
    // removes it, and owned is then deleted exactly once.
    owner->onDelete = [&] { log.push_back(manager->RemoveObject(owned) ? "removed owned" : "owned gone"); };
    delete manager;
    EXPECT_EQ(log, (EventLog{"owner deleted", "removed owned", "owned deleted"}));
}

// Keeps plain pointers to objects and drops them when told.
class PointerKeeper : public Velox::CObjectObserver {
public:
    // The keeper registers on construction. The destructor unregisters it unless Forget has
    // cleared the manager pointer.
    PointerKeeper(CObjectManager& manager, EventLog& log) : manager_(&manager), log_(log) { manager_->AddObserver(this); }
    ~PointerKeeper() {
        if (manager_) manager_->RemoveObserver(this);
    }
    // For a manager that is gone.
    void Forget() { manager_ = nullptr; }
    // Logs whether the object is still in the manager when told, drops every kept copy of its
    // pointer, then runs onTold.
    void OnDeletingObject(CObject* obj) override {
        // The pointer is compared, not just the name, so another object with the same name does
        // not count as held.
        const bool stillHeld = manager_->FindObject(obj->name) == obj;
        log_.push_back(std::string("told of ") + obj->name.CStr() + (stillHeld ? " while held" : ""));
        kept.erase(std::remove(kept.begin(), kept.end(), obj), kept.end());
        if (onTold) onTold();
    }

    std::vector<CObject*> kept;
    std::function<void()> onTold;

private:
    CObjectManager* manager_;
    EventLog& log_;
};

TEST(ObjectManagerObservers, AreToldBeforeEveryDeletion) {
    EventLog log;
    auto manager = std::make_unique<CObjectManager>();
    PointerKeeper keeper(*manager, log);
    for (const char* id : {"removed", "dead", "walker", "last"}) {
        auto* obj = new ProbeObject(id, log, 0);
        manager->AddObject(obj);
        keeper.kept.push_back(obj);
    }
    ProbeObject* walker = static_cast<ProbeObject*>(manager->FindObject("walker"));
    // Assigning flags replaces them all: walker is only updated, and its update removes walker
    // itself.
    walker->flags = CObject::kUpdated;
    walker->onUpdate = [&] { manager->RemoveObject(walker); };
    // dead keeps only kDead, which the next Update turns into a telling and a deletion.
    manager->FindObject("dead")->flags = CObject::kDead;

    // This removal happens outside a walk, so its telling and deletion come at once, ahead of the
    // Update.
    manager->RemoveObject(manager->FindObject("removed"));
    manager->Update();
    // After the update only last is still kept.
    EXPECT_EQ(keeper.kept.size(), 1u);
    // Observers are removed and then added twice. The single told of last line shows the keeper is
    // still told once per deletion.
    manager->RemoveObserver(&keeper);
    manager->AddObserver(&keeper);
    manager->AddObserver(&keeper);
    manager.reset();
    // The manager is gone, so the keeper's destructor must not call back into it.
    keeper.Forget();
    EXPECT_TRUE(keeper.kept.empty());
    // No line ends in while held. Each object has left the manager before observers are told, and
    // every telling comes before the deletion it announces.
    EXPECT_EQ(log, (EventLog{"told of removed", "removed deleted", "walker update", "told of dead", "dead deleted", "told of walker",
                             "walker deleted", "told of last", "last deleted"}));
}

TEST(ObjectManagerObservers, MayLeaveWhileBeingTold) {
    EventLog log;
    CObjectManager manager;
    auto first = std::make_unique<PointerKeeper>(manager, log);
    auto second = std::make_unique<PointerKeeper>(manager, log);
    // The first observer takes the second one away with it.
    first->onTold = [&] { second.reset(); };
    manager.AddObject(new ProbeObject("a", log, 0));
    manager.RemoveObject(manager.FindObject("a"));
    // Only the first keeper's line appears. The second was destroyed during the telling, which
    // unregistered it, so it is never called.
    EXPECT_EQ(log, (EventLog{"told of a", "a deleted"}));
}

}  // namespace
