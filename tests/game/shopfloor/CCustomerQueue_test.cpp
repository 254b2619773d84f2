// The customer queue: when customers come, of which type, where they stand, and how the line
// closes up when one leaves it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/game/shopfloor/CustomerTestSupport.h"

namespace {

// Updates of 16 ms until a timer of ms has run out: it is lowered from the update after it is set.
int StepsFor(int ms) { return (ms + 15) / 16; }

// Adds builders for queue definitions and a spawn recorder to the customer floor fixture.
class CustomerQueueTest : public CustomerFloorTest {
protected:
    // Places along a line, the given intervals, patient customers of type 7 unless a sequence or
    // types are given.
    ClientDef Line(int places, std::vector<int> intervals, std::vector<int> sequence = {7}) {
        ClientDef def;
        def.queueCount = places;
        // Places stand 50 px apart on y = 500 from x = 100: 100, 150, 200 for three places.
        for (int i = 0; i < places; ++i) def.queuePoints[size_t(i)] = TVec2(100.0f + 50.0f * float(i), 500.0f);
        def.spawnIntervals = std::move(intervals);
        def.spawnSequence = std::move(sequence);
        return def;
    }
    // The updates (counted from the queue's first) in which a customer appeared.
    std::vector<int> SpawnSteps(int updates) {
        // A step counts as a spawn when the floor's customer list has grown since the step before;
        // two spawns in one step count once, and since seen follows every change, a removal does
        // not hide a later spawn.
        std::vector<int> steps;
        size_t seen = 0;
        for (int step = 1; step <= updates; ++step) {
            Step();
            if (Customers().size() > seen) steps.push_back(step);
            seen = Customers().size();
        }
        return steps;
    }
};

TEST_F(CustomerQueueTest, TheFirstComesAfterASecondThenTheIntervalsCycleFromTheSecondOn) {
    // Six places, so the line never fills; the intervals are 4000 and 6000 ms, and every customer
    // is type 5.
    ClientDef def = Line(6, {4000, 6000}, {5});
    AddQueue(def);
    // StepsFor(1000) = 1015 / 16 = 63, so the first customer appears on update 64.
    const int first = 1 + StepsFor(1000);
    // Each interval starts on the update after the previous spawn.
    const int second = first + 1 + StepsFor(6000);
    // The second spawn waits 6000 ms, not 4000: after the first spawn the intervals are used from
    // the list's second entry on, then wrap around to the first.
    const int third = second + 1 + StepsFor(4000);
    const int fourth = third + 1 + StepsFor(6000);
    EXPECT_EQ(SpawnSteps(fourth), (std::vector<int>{first, second, third, fourth}));
    for (CCustomer* customer : Customers()) EXPECT_EQ(customer->name, TString("penalty")) << "type 5 each time";
}

TEST_F(CustomerQueueTest, AFullQueueSkipsAnIntervalAndWaitsAWholeFurtherOne) {
    // A single place, so the line is full once the first customer stands there.
    ClientDef def = Line(1, {1600});
    CCustomerQueue* queue = AddQueue(def);
    const int first = 1 + StepsFor(1000);
    // The interval that ends here finds the place taken, and nobody is spawned.
    const int skipped = first + 1 + StepsFor(1600);
    // Ten more updates past the skipped interval still show only the first spawn.
    std::vector<int> spawns = SpawnSteps(skipped + 10);
    EXPECT_EQ(spawns, std::vector<int>{first});
    CCustomer* leaver = Customers()[0];
    // Leaving partway through the next interval frees the place, but the new customer only comes
    // at that interval's end.
    leaver->Leave();
    const int next = skipped + 1 + StepsFor(1600);
    // The steps so far total skipped + 10; this stops one update short of next.
    Step(next - (skipped + 10) - 1);
    EXPECT_EQ(Customers().size(), 1u) << "the freed place waits for the next interval";
    Step();
    EXPECT_EQ(Customers().size(), 2u);
    EXPECT_NE(queue->GetPlaces()[0], nullptr);
    // The place now holds a new customer, not the one who left.
    EXPECT_NE(queue->GetPlaces()[0], leaver);
}

TEST_F(CustomerQueueTest, TheLineClosesUpWhenTheFrontCustomerIsSeatedOrGone) {
    for (int message : {CCustomerQueue::kCustomerSeated, CCustomerQueue::kCustomerGone}) {
        SCOPED_TRACE(message);
        NewFloor();
        // Cleared so that only the button calls of this loop run are checked.
        floor->buttonsHidden.clear();
        ClientDef def = Line(3, {1000000});
        CCustomerQueue* queue = AddQueue(def);
        // Time-up first stops the queue's own spawning, so only the three SpawnCustomer calls fill
        // the line.
        floor->objects.PostMessage(queue, CCustomerQueue::kTimeUp, nullptr, 0, 0, 0);
        for (int place : {0, 1, 2}) queue->SpawnCustomer(place);
        const std::vector<CCustomer*> line = queue->GetPlaces();
        Step();
        // The front customer is being dragged when the message arrives; the seated message takes
        // it off the cursor, while the gone message leaves the drag in place.
        ASSERT_TRUE(cursors->BeginDrag(line[0], CCursorManager::kHandClosed));
        floor->objects.PostMessage(queue, message, line[0], 0, 0, 0);
        Step();
        // The places move forward one step and the last place becomes empty.
        EXPECT_EQ(queue->GetPlaces(), (std::vector<CCustomer*>{line[1], line[2], nullptr}));
        EXPECT_EQ(queue->GetCustomerCount(), 2);
        EXPECT_EQ(queue->FirstFreePlace(), 2);
        Step();
        EXPECT_EQ(line[1]->position, def.queuePoints[0]) << "the next one walks up on its next update";
        EXPECT_EQ(line[2]->position, def.queuePoints[1]);
        const bool seated = message == CCustomerQueue::kCustomerSeated;
        EXPECT_EQ(cursors->GetDragged(), seated ? nullptr : line[0]);
        // Only the seated case records a single button call, false.
        EXPECT_EQ(floor->buttonsHidden, seated ? std::vector<bool>{false} : std::vector<bool>{});
        // Ends any drag still held, so the next run of the loop starts without one.
        cursors->EndDrag();
    }
}

TEST_F(CustomerQueueTest, TimeUpStopsSpawningButKeepsTheWaitingCustomers) {
    // With an interval of 0, after the first second one customer comes on each update until the
    // places are full.
    ClientDef def = Line(3, {0});
    CCustomerQueue* queue = AddQueue(def);
    // 1 + 63 updates bring the first customer, and 3 more fill the other two places; the limit of
    // three places holds the floor at 3.
    Step(1 + StepsFor(1000) + 3);
    EXPECT_EQ(Customers().size(), 3u) << "an interval of 0 spawns on its entry update";
    // The queue's count drops to 2 but the floor still lists 3 customers, so RemoveCustomer frees
    // the place without taking the customer off the floor.
    queue->RemoveCustomer(queue->GetPlaces()[0]);
    floor->objects.PostMessage(queue, CCustomerQueue::kTimeUp, nullptr, 0, 0, 0);
    // After time-up, 200 updates with a free place spawn nobody.
    Step(200);
    EXPECT_EQ(Customers().size(), 3u);
    EXPECT_EQ(queue->GetState(), CCustomerQueue::kStopped);
    EXPECT_EQ(queue->GetCustomerCount(), 2);
    EXPECT_FALSE(queue->IsEmpty());
}

TEST_F(CustomerQueueTest, RandomTypesTakeTheWordUnsigned) {
    // With an empty sequence the queue draws its types from def.types.
    ClientDef def = Line(3, {0}, {});
    def.types = {{7, 0}, {8, 0}, {9, 0}};
    CCustomerQueue* queue = AddQueue(def);
    // Each word is taken unsigned, modulo 3, as an index: 0xFFFFFFFE gives 2, 4 gives 1 and
    // 0x80000000 gives 2.
    floor->words = {0xFFFFFFFEu, 4u, 0x80000000u};
    for (int place : {0, 1, 2}) queue->SpawnCustomer(place);
    std::vector<std::string> names;
    for (CCustomer* customer : queue->GetPlaces()) names.push_back(customer->name.CStr());
    EXPECT_EQ(names, (std::vector<std::string>{"patient_c", "patient_b", "patient_c"}));
}

TEST_F(CustomerQueueTest, APlaceOpenedWhileCustomersStandIsTakenNext) {
    ClientDef def = Line(1, {0});
    CCustomerQueue* queue = AddQueue(def);
    Step(1 + StepsFor(1000) + 5);
    ASSERT_EQ(Customers().size(), 1u);
    CCustomer* first = queue->GetPlaces()[0];
    // The definition is widened to two places, then AddPlace opens the new one.
    def.queuePoints[1] = TVec2(300.0f, 450.0f);
    def.queueCount = 2;
    queue->AddPlace(&def);
    // With an interval of 0 the new place fills within three updates, and the first customer keeps
    // place 0.
    Step(3);
    ASSERT_EQ(Customers().size(), 2u);
    EXPECT_EQ(queue->GetPlaces()[0], first);
    ASSERT_NE(queue->GetPlaces()[1], nullptr);
    EXPECT_EQ(queue->GetPlaces()[1]->position, TVec2(300.0f, 450.0f));
}

// One faulty definition per row, with the number of customers expected after 400 updates and the
// log line it must write.
struct EmptyDataCase {
    const char* what;
    int places;
    std::vector<int> intervals;
    std::vector<int> sequence;
    size_t customers;
    const char* logLine;
};

TEST_F(CustomerQueueTest, DataWithoutPlacesIntervalsOrTypesSpawnsNobodyAndSaysSoOnce) {
    const EmptyDataCase cases[] = {
        {"no places", 0, {1000}, {7}, 0, "the level opens no places"},
        {"no intervals", 3, {}, {7}, 1, "the level gives no spawn intervals"},
        {"no types and no sequence", 3, {1000}, {}, 0, "the level names no customer types"},
    };
    for (const EmptyDataCase& c : cases) {
        SCOPED_TRACE(c.what);
        NewFloor();
        ClientDef def = Line(c.places, c.intervals, c.sequence);
        AddQueue(def);
        // With no intervals only the first customer, after one second, arrives; without places, or
        // without both types and a sequence, nobody arrives.
        Step(400);
        EXPECT_EQ(Customers().size(), c.customers);
        const std::string text = log->Text();
        const size_t at = text.find(c.logLine);
        EXPECT_NE(at, std::string::npos);
        EXPECT_EQ(text.find(c.logLine, at + 1), std::string::npos) << "said once";
    }
}

}  // namespace
