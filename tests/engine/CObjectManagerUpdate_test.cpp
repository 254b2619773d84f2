/*
 * Drives CObjectManager::Update through scripted scenes and checks the log of updates, message
 * deliveries and deletions. It also checks removal results, the object count, sort stability and
 * lookup by name. Scene owns a manager and the log its ProbeObjects write to. Its update writes a
 * marker line before each Update, so each event shows the step it fell in. tearDown writes its
 * marker and then destroys the manager, so the final deletions follow it. The cases show each walk
 * delivering at most one queued message to a receiving object before its update, and deleting
 * objects removed during the walk only when the walk ends.
 */
#include "engine/CObjectManager.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/engine/ProbeObject.h"

namespace {

using Velox::CObject;
using Velox::CObjectManager;

// A manager with named probe objects that all write into one log.
struct Scene {
    // flags default to the probe's default set. Cases pass kUpdatedOnly or kMessagesOnly to get
    // just one kind of event.
    ProbeObject* add(const std::string& id, uint32_t flags = ProbeObject::kDefaultFlags) {
        auto* obj = new ProbeObject(id, log, flags);
        manager->AddObject(obj);
        return obj;
    }
    ProbeObject* find(const char* id) { return static_cast<ProbeObject*>(manager->FindObject(id)); }
    // Names are resolved when the post is made. A missing sender goes in as null and is logged as
    // from null.
    void post(const char* target, int id, const char* sender = nullptr) {
        manager->PostMessage(find(target), id, sender ? find(sender) : nullptr, 0, 0, 0);
    }
    void update(int steps) {
        for (int i = 0; i < steps; ++i) {
            log.push_back("-- update " + std::to_string(i + 1));
            manager->Update();
        }
    }
    void tearDown() {
        log.push_back("-- teardown");
        manager.reset();
    }

    EventLog log;
    std::unique_ptr<CObjectManager> manager = std::make_unique<CObjectManager>();
};

// Updated and visible, but without kReceivesMessages, so queued messages are never delivered.
constexpr uint32_t kUpdatedOnly = CObject::kUpdated | CObject::kVisible;
// Receives messages but is never updated.
constexpr uint32_t kMessagesOnly = CObject::kReceivesMessages;

// updates is the number of Update calls. expected includes the marker lines and the deletions at
// teardown.
struct UpdateCase {
    const char* name;
    std::function<void(Scene&)> setUp;
    int updates;
    EventLog expected;
};

const UpdateCase kUpdateCases[] = {
    {"a dead object at i does not skip i + 1",
     [](Scene& s) {
         // b is dead from the start. The first walk skips b's update, still reaches c, and deletes
         // b after c. Teardown then deletes c before a, last to first.
         s.add("a", kUpdatedOnly);
         s.add("b", kUpdatedOnly | CObject::kDead);
         s.add("c", kUpdatedOnly);
     },
     2,
     {"-- update 1", "a update", "c update", "b deleted", "-- update 2", "a update", "c update", "-- teardown",
      "c deleted", "a deleted"}},
    {"three posts reach the target in order over three updates",
     [](Scene& s) {
         s.add("a", kMessagesOnly);
         // One message is delivered per Update, oldest first. The fourth Update finds the queue
         // empty.
         for (int id : {7, 8, 9}) s.post("a", id);
     },
     4,
     {"-- update 1", "a message 7 from null", "-- update 2", "a message 8 from null", "-- update 3",
      "a message 9 from null", "-- update 4", "-- teardown", "a deleted"}},
    {"without the receive flag messages stay queued",
     [](Scene& s) {
         // Neither message is ever delivered. The probe reports how many are still queued when it
         // is deleted.
         s.add("a", kUpdatedOnly);
         s.post("a", 1);
         s.post("a", 2);
     },
     2, {"-- update 1", "a update", "-- update 2", "a update", "-- teardown", "a deleted (2 queued)"}},
    {"a message posted during delivery waits for the next update",
     [](Scene& s) {
         ProbeObject* a = s.add("a", kMessagesOnly);
         a->onMessage = [&s](int id) {
             // Message 2 is posted while message 1 is being delivered. It waits in the queue for
             // the next Update instead of arriving in this one.
             if (id == 1) s.post("a", 2, "a");
         };
         s.post("a", 1);
     },
     3,
     {"-- update 1", "a message 1 from null", "-- update 2", "a message 2 from a", "-- update 3", "-- teardown",
      "a deleted"}},
    {"a later object with an empty queue gets a message in the update it was posted",
     [](Scene& s) {
         ProbeObject* a = s.add("a", kUpdatedOnly);
         s.add("b");
         // a runs first and posts to b, whose queue was empty. b is reached later in the same walk
         // and gets the message before its own update.
         a->onUpdate = [&s] { s.post("b", 5, "a"); };
     },
     1, {"-- update 1", "a update", "b message 5 from a", "b update", "-- teardown", "b deleted", "a deleted"}},
    {"an object added during an update is updated then and sorted at its end",
     [](Scene& s) {
         ProbeObject* a = s.add("a", kUpdatedOnly);
         // The guard adds n only once. n is updated in the walk that added it. Its layer of -1
         // applies at that walk's sort, so in the second update n comes before a, and teardown
         // deletes a first.
         a->onUpdate = [&s] {
             if (s.find("n")) return;
             s.add("n", kUpdatedOnly)->SetLayer(-1);
         };
     },
     2, {"-- update 1", "a update", "n update", "-- update 2", "n update", "a update", "-- teardown", "a deleted", "n deleted"}},
    {"an object removing itself is updated no more and deleted when the walk ends",
     [](Scene& s) {
         s.add("a", kUpdatedOnly);
         ProbeObject* b = s.add("b");
         s.add("c", kUpdatedOnly);
         // b removes itself inside its update, after its message, and RemoveObject returns true. c
         // still gets its update, and b is deleted once the walk ends.
         b->onUpdate = [&s] { s.log.push_back(s.manager->RemoveObject(s.find("b")) ? "removed" : "kept"); };
         s.post("b", 3);
     },
     2,
     {"-- update 1", "a update", "b message 3 from null", "b update", "removed", "c update", "b deleted", "-- update 2",
      "a update", "c update", "-- teardown", "c deleted", "a deleted"}},
    {"removing from a message handler skips the object's own update",
     [](Scene& s) {
         ProbeObject* a = s.add("a");
         s.add("b", kUpdatedOnly);
         // Removing a while its message is delivered stops a's own update in the same walk.
         a->onMessage = [&s](int) { s.manager->RemoveObject(s.find("a")); };
         s.post("a", 4);
     },
     1, {"-- update 1", "a message 4 from null", "b update", "a deleted", "-- teardown", "b deleted"}},
    {"removing an earlier object skips nobody",
     [](Scene& s) {
         s.add("a", kUpdatedOnly);
         s.add("b", kUpdatedOnly);
         ProbeObject* c = s.add("c", kUpdatedOnly);
         s.add("d", kUpdatedOnly);
         // a has already been walked when it is removed, so b, c and d are all still updated. a is
         // deleted after the walk.
         c->onUpdate = [&s] {
             if (ProbeObject* a = s.find("a")) s.manager->RemoveObject(a);
         };
     },
     2,
     {"-- update 1", "a update", "b update", "c update", "d update", "a deleted", "-- update 2", "b update", "c update",
      "d update", "-- teardown", "d deleted", "c deleted", "b deleted"}},
    {"removing a later object keeps it from being updated",
     [](Scene& s) {
         ProbeObject* a = s.add("a", kUpdatedOnly);
         s.add("b", kUpdatedOnly);
         s.add("c", kUpdatedOnly);
         // c is removed before the walk reaches it, so it is deleted without ever being updated.
         a->onUpdate = [&s] {
             if (ProbeObject* c = s.find("c")) s.manager->RemoveObject(c);
         };
     },
     1, {"-- update 1", "a update", "b update", "c deleted", "-- teardown", "b deleted", "a deleted"}},
    {"a deleted sender reads null in a queued message",
     [](Scene& s) {
         // a is removed outside a walk and deleted at once. b, given the receive flag afterwards,
         // then reads its queued message as from null.
         s.add("a", kUpdatedOnly);
         s.add("b", 0);
         s.post("b", 9, "a");
         s.manager->RemoveObject(s.find("a"));
         s.find("b")->flags |= CObject::kReceivesMessages;
     },
     1, {"a deleted", "-- update 1", "b message 9 from null", "-- teardown", "b deleted"}},
    {"a sender removed during an update reads null once it is deleted",
     [](Scene& s) {
         s.add("a", kUpdatedOnly);
         s.add("b", 0);
         ProbeObject* c = s.add("c", kUpdatedOnly);
         s.post("b", 6, "a");
         // a is removed in the first walk, after its own update, and b starts receiving only then.
         // By the second Update a has been deleted, so the queued message reads from null.
         c->onUpdate = [&s] {
             if (ProbeObject* a = s.find("a")) s.manager->RemoveObject(a);
             s.find("b")->flags |= CObject::kReceivesMessages;
         };
     },
     2,
     {"-- update 1", "a update", "c update", "a deleted", "-- update 2", "b message 6 from null", "c update", "-- teardown",
      "c deleted", "b deleted"}},
};

TEST(ObjectManagerUpdate, ScriptedUpdates) {
    for (const UpdateCase& c : kUpdateCases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh Scene, so cases share no state.
        Scene scene;
        c.setUp(scene);
        scene.update(c.updates);
        scene.tearDown();
        EXPECT_EQ(scene.log, c.expected);
    }
}

TEST(ObjectManagerUpdate, RemovingTwiceOrAStrangerReturnsFalse) {
    Scene s;
    ProbeObject* a = s.add("a", kUpdatedOnly);
    // The stranger was never added, so RemoveObject returns false for it, just as for null.
    ProbeObject stranger("stranger", s.log, 0);
    EXPECT_FALSE(s.manager->RemoveObject(&stranger));
    EXPECT_FALSE(s.manager->RemoveObject(nullptr));
    bool first = false;
    bool second = true;
    // Inside a walk, the first removal succeeds and the second finds a already gone, although the
    // deletion waits for the walk to end.
    a->onUpdate = [&] {
        first = s.manager->RemoveObject(a);
        second = s.manager->RemoveObject(a);
    };
    s.manager->Update();
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    // Once the Update has finished, neither the count nor the list holds a.
    EXPECT_EQ(s.manager->GetCount(), 0);
    EXPECT_TRUE(s.manager->GetObjects().empty());
}

TEST(ObjectManagerUpdate, RemovedObjectsLeaveAtOnceDuringAWalk) {
    Scene s;
    ProbeObject* a = s.add("a", kUpdatedOnly);
    ProbeObject* b = s.add("b", kUpdatedOnly);
    b->kind = 4;
    a->onUpdate = [&] {
        ASSERT_TRUE(s.manager->RemoveObject(b));
        EXPECT_EQ(s.manager->GetCount(), 1);
        EXPECT_EQ(s.manager->FindObject("b"), nullptr);
        s.manager->PostMessageToKind(4, 1, nullptr, 0, 0, 0);
        EXPECT_TRUE(b->queue.empty()) << "posts by kind skip a removed object";
        // This line is logged while b is still alive. b's deletion comes only after a's update
        // returns, as the final line shows.
        s.log.push_back("b still alive");
    };
    s.manager->Update();
    EXPECT_EQ(s.log, (EventLog{"a update", "b still alive", "b deleted"}));
}

TEST(ObjectManagerUpdate, EqualKeysKeepTheirOrderThroughSorts) {
    Scene s;
    std::vector<ProbeObject*> added;
    for (int i = 0; i < 100; ++i) added.push_back(s.add("o" + std::to_string(i), 0));
    // A few with keys of their own, mixed in, so the sort has real work to do.
    added[10]->SetLayer(-1);
    // added[10] must sort before all the others and added[50] after them. The other 98 must keep
    // their insertion order through two Updates, each of which sorts.
    added[50]->depth = 5;
    s.manager->Update();
    s.manager->Update();
    std::vector<CObject*> expected = {added[10]};
    for (int i = 0; i < 100; ++i) {
        if (i != 10 && i != 50) expected.push_back(added[i]);
    }
    expected.push_back(added[50]);
    EXPECT_EQ(s.manager->GetObjects(), expected);
}

TEST(ObjectManagerFind, GivesTheEarlierOfTwoInDrawingOrderAndNullForNone) {
    Scene s;
    ProbeObject* front = s.add("twin", 0);
    ProbeObject* back = s.add("twin", 0);
    // Layer -2 moves the second twin ahead of the first at the next sort.
    back->SetLayer(-2);
    s.add("twins", 0);
    EXPECT_EQ(s.manager->FindObject("twin"), front) << "before the sort, the one added first";
    s.manager->Update();
    EXPECT_EQ(s.manager->FindObject("twin"), back);
    // Names must match exactly. A prefix, a change of case and the empty string find nothing, and
    // the longer twins is never returned for twin.
    EXPECT_EQ(s.manager->FindObject("twi"), nullptr);
    EXPECT_EQ(s.manager->FindObject("Twin"), nullptr);
    EXPECT_EQ(s.manager->FindObject(""), nullptr);
}

}  // namespace
