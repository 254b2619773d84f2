/*
 * Tests the task list, the pausable clock and the timed animation task against a fake platform
 * clock that each test sets and moves by hand. Plain tasks write their name to a shared journal
 * when they run and "~name" when they are destroyed. Each test can then compare the exact order of
 * runs and deletions within a pass, including passes where tasks add, remove or delete others
 * while the list is running them. Animation tasks count their runs and take their time from a
 * TClock when given one, otherwise from the platform time, whose source can be replaced.
 */
#include "framework/core/DueTime.h"
#include "framework/core/PlatformTime.h"
#include "framework/core/TAnimTask.h"
#include "framework/core/TClock.h"
#include "framework/core/TTaskList.h"

#include "platform/os/Clock.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <map>
#include <new>
#include <string>
#include <vector>

namespace {

// A task that records its runs and its deletion, and does whatever the test gives it.
class ScriptedTask : public TTask {
public:
    // The journal is held by reference, so it must outlive the task. The default work returns
    // true, which keeps the task in its list after it runs.
    ScriptedTask(std::string name, std::vector<std::string>& journal, std::function<bool()> work = [] { return true; })
        : name_(std::move(name)), journal_(journal), work_(std::move(work)) {}
    // Deletion shows up as its own journal entry, so a test can see whether a task was deleted
    // right after its run, at the end of the pass, or not at all.
    ~ScriptedTask() override { journal_.push_back("~" + name_); }
    bool DoTask() override {
        // The name is logged before the work runs, so a task that removes or deletes itself or
        // others still appears at its place in the order.
        journal_.push_back(name_);
        return work_();
    }
    // The work is set after construction so that it can capture the task's own pointer, which the
    // removal tests need.
    void SetWork(std::function<bool()> work) { work_ = std::move(work); }

private:
    std::string name_;
    std::vector<std::string>& journal_;
    std::function<bool()> work_;
};

using Journal = std::vector<std::string>;

// Animate returns keep, which decides whether the task stays. With no clock the task reads
// platform time, as the last test checks through Now().
class CountingAnimTask : public TAnimTask {
public:
    explicit CountingAnimTask(TClock* clock = nullptr) : TAnimTask(clock) {}
    bool Animate() override {
        ++runs;
        return keep;
    }
    int runs = 0;
    bool keep = true;
};

}  // namespace

// Task b returns false, so the list deletes it straight after its run and before c runs; the
// second pass then runs only a and c.
TEST(TTaskList, RunsInOrderAndDeletesTasksThatAreDone) {
    Journal journal;
    TTaskList list;
    list.AddTask(new ScriptedTask("a", journal));
    list.AddTask(new ScriptedTask("b", journal, [] { return false; }));
    list.AddTask(new ScriptedTask("c", journal));
    list.RunTasks(0);
    EXPECT_EQ(journal, (Journal{"a", "b", "~b", "c"}));
    EXPECT_EQ(list.Size(), 2u);
    journal.clear();
    list.RunTasks(0);
    EXPECT_EQ(journal, (Journal{"a", "c"}));
}

TEST(TTaskList, RemovingASiblingMidPassSkipsItAndHandsItBack) {
    Journal journal;
    TTaskList list;
    auto* early = new ScriptedTask("early", journal);
    auto* late = new ScriptedTask("late", journal);
    auto* remover = new ScriptedTask("remover", journal);
    // The remover takes out a task still waiting to run (late) and one already run this pass
    // (early), and then asks for late a second time.
    remover->SetWork([&] { return list.RemoveTask(late) && list.RemoveTask(early) && list.RemoveTask(late); });
    list.AddTask(early);
    list.AddTask(remover);
    list.AddTask(late);
    list.RunTasks(0);
    EXPECT_EQ(journal, (Journal{"early", "remover"})) << "late is skipped, nobody is deleted";
    EXPECT_FALSE(list.Contains(early));
    EXPECT_FALSE(list.Contains(late));
    EXPECT_EQ(list.Size(), 1u);
    EXPECT_FALSE(list.RemoveTask(late)) << "not in the list any more";
    // Removed tasks are handed back rather than deleted, so the test owns them and must free them.
    delete early;
    delete late;
}

// Runs once with the killer keeping itself and once with it finishing. Calling DeleteAllTasks
// twice in one pass still deletes each task once, c never runs, and the deletions wait for the
// pass to end. When the killer returns false it is deleted right after its run like any finished
// task, which is why "~killer" then comes before "~a".
TEST(TTaskList, DeleteAllTasksMidPassDeletesEveryTaskOnceAfterThePass) {
    for (bool callerKeepsGoing : {true, false}) {
        Journal journal;
        TTaskList list;
        list.AddTask(new ScriptedTask("a", journal));
        list.AddTask(new ScriptedTask("killer", journal, [&] {
            list.DeleteAllTasks();
            list.DeleteAllTasks();
            return callerKeepsGoing;
        }));
        list.AddTask(new ScriptedTask("c", journal));
        list.RunTasks(0);
        Journal expected = callerKeepsGoing ? Journal{"a", "killer", "~a", "~killer", "~c"}
                                            : Journal{"a", "killer", "~killer", "~a", "~c"};
        EXPECT_EQ(journal, expected) << "caller returns " << callerKeepsGoing;
        EXPECT_EQ(list.Size(), 0u);
    }
}

namespace {

// Every SlotTask lives in the same storage, so a new one takes the address of the last one deleted.
alignas(std::max_align_t) unsigned char slotStorage[256];

class SlotTask : public ScriptedTask {
public:
    using ScriptedTask::ScriptedTask;
    // Any request larger than the storage throws instead of overrunning it. The matching delete
    // frees nothing, so the next SlotTask gets the same storage.
    static void* operator new(size_t size) {
        if (size > sizeof slotStorage) throw std::bad_alloc();
        return slotStorage;
    }
    static void operator delete(void*) {}
};

}  // namespace

// The quitter removes itself and so returns false, and the list deletes it at once; the adder then
// makes a newcomer at the same address. A removal remembered by address would wrongly drop the
// newcomer, so the test checks that it stays and runs in that same pass.
TEST(TTaskList, ATaskDeletedMidPassLeavesNoRemovalForItsSuccessorAtTheSameAddress) {
    Journal journal;
    TTaskList list;
    auto* quitter = new SlotTask("quitter", journal);
    quitter->SetWork([&] { return !list.RemoveTask(quitter); });
    TTask* newcomer = nullptr;
    list.AddTask(quitter);
    list.AddTask(new ScriptedTask("adder", journal, [&] {
        if (!newcomer) list.AddTask(newcomer = new SlotTask("newcomer", journal));
        return true;
    }));
    list.RunTasks(0);
    // Without the address reuse the test would prove nothing, so it stops here if the newcomer was
    // placed anywhere else.
    ASSERT_EQ(static_cast<void*>(newcomer), static_cast<void*>(slotStorage));
    EXPECT_EQ(journal, (Journal{"quitter", "~quitter", "adder", "newcomer"}));
    EXPECT_TRUE(list.Contains(newcomer)) << "the removal asked for by the deleted task is gone with it";
    EXPECT_EQ(list.Size(), 2u);
}

// A task added mid-pass runs later in the same pass. The flag keeps the adder from adding a second
// newcomer should it run again.
TEST(TTaskList, TasksAddedDuringAPassRunInThatPass) {
    Journal journal;
    TTaskList list;
    bool added = false;
    list.AddTask(new ScriptedTask("adder", journal, [&] {
        if (!added) list.AddTask(new ScriptedTask("newcomer", journal));
        added = true;
        return true;
    }));
    list.RunTasks(0);
    EXPECT_EQ(journal, (Journal{"adder", "newcomer"}));
}

// When destroyed, the list deletes only what it still holds; the removed task is the test's to
// delete.
TEST(TTaskList, DeletesWhatItOwnsWhenDestroyedButNotWhatWasRemoved) {
    Journal journal;
    auto* removed = new ScriptedTask("removed", journal);
    {
        TTaskList list;
        list.AddTask(new ScriptedTask("owned", journal));
        list.AddTask(removed);
        EXPECT_TRUE(list.RemoveTask(removed));
    }
    EXPECT_EQ(journal, (Journal{"~owned"}));
    delete removed;
}

// A new clock is paused at 0, so the 500 ms before Start never count. After Start it reads 250
// once the platform has moved 250.
TEST(TClock, PausedAtStartThenRunsFromZero) {
    os::FakeClock platform(10000);
    TClock clock;
    platform.Advance(500);
    EXPECT_EQ(clock.GetTime(), 0u);
    EXPECT_TRUE(clock.IsPaused());
    clock.Start();
    platform.Advance(250);
    EXPECT_EQ(clock.GetTime(), 250u);
    clock.Start();
    EXPECT_EQ(clock.GetTime(), 250u) << "starting a running clock changes nothing";
}

// Pause returns whether the clock was already paused: false the first time, true the second.
// Paused spans are left out of the time: 5000 before the first pause, then 30 more gives 5030, and
// after a second pause of 100 ms another 10 gives 5040.
TEST(TClock, ResumesWithoutAJump) {
    os::FakeClock platform(777);
    TClock clock;
    clock.Start();
    platform.Advance(5000);
    EXPECT_FALSE(clock.Pause());
    EXPECT_TRUE(clock.Pause()) << "already paused";
    platform.Advance(2000);
    EXPECT_EQ(clock.GetTime(), 5000u);
    clock.Start();
    EXPECT_EQ(clock.GetTime(), 5000u);
    platform.Advance(30);
    EXPECT_EQ(clock.GetTime(), 5030u);

    clock.Pause();
    platform.Advance(100);
    clock.Start();
    platform.Advance(10);
    EXPECT_EQ(clock.GetTime(), 5040u) << "a second pause is left out too";
}

// SetTime moves a running clock, which keeps running (40 plus 10 gives 50). On a paused clock the
// new value holds until Start (900, then 910). Reset returns the clock to 0 and pauses it.
TEST(TClock, SetTimeKeepsTheRunningStateAndResetPauses) {
    os::FakeClock platform;
    TClock clock;
    clock.Start();
    platform.Advance(100);
    clock.SetTime(40);
    platform.Advance(10);
    EXPECT_EQ(clock.GetTime(), 50u);
    clock.Pause();
    clock.SetTime(900);
    platform.Advance(10);
    EXPECT_EQ(clock.GetTime(), 900u);
    clock.Start();
    platform.Advance(10);
    EXPECT_EQ(clock.GetTime(), 910u);
    clock.Reset();
    platform.Advance(10);
    EXPECT_EQ(clock.GetTime(), 0u);
    EXPECT_TRUE(clock.IsPaused());
}

// Each case makes a task that repeats every 100 ms, sets the platform time late ms past its due
// time and runs one pass. With catch-up and 350 late, it runs at due, +100, +200 and +300, and the
// next due time, +400, is 50 ahead: 4 runs. At 1000 late it runs ten times, ending with the next
// due time exactly now. Past 1000 it runs once and restarts 100 from now. Without catch-up the due
// time moves on only 100, leaving the task 250 overdue.
TEST(TAnimTask, LateRepeatingTasksCatchUpOrResynchronise) {
    const struct {
        uint32_t late;
        bool catchUp;
        bool fromNow;
        int runs;
        int dueIn;  // after the pass, relative to now
    } cases[] = {
        {350, true, false, 4, 50},
        {1000, true, false, 10, 0},     // at exactly one second it still catches up, up to now
        {1001, true, false, 1, 100},    // past it, the task starts afresh from now
        {1500, true, false, 1, 100},
        {350, false, false, 1, -250},   // without catch-up it stays late
        {350, true, true, 1, 100},      // re-armed from now
        {0, true, false, 1, 100},
    };
    for (const auto& c : cases) {
        os::FakeClock platform(50000);
        TTaskList list;
        auto* task = new CountingAnimTask();
        task->Schedule(100, true, true, c.catchUp);
        task->Schedule(0, true, c.fromNow, c.catchUp);  // keeps the due time, sets the flags
        task->Schedule(100, true, c.fromNow, c.catchUp);
        list.AddTask(task);
        // The due time is read after the three Schedule calls, so the lateness is measured from
        // wherever they left it.
        const uint32_t due = task->GetNextDue();
        platform.Set(due + c.late);
        list.RunTasks(0);
        EXPECT_EQ(task->runs, c.runs) << c.late << " late, catchUp " << c.catchUp << " fromNow " << c.fromNow;
        // GetOverdue is positive when the task is late, so its negation is the time still to wait.
        EXPECT_EQ(-task->GetOverdue(), c.dueIn) << c.late << " late";
    }
}

TEST(TAnimTask, ReadinessFollowsPhaseDueTimeAndStop) {
    os::FakeClock platform(1000);
    CountingAnimTask task;
    EXPECT_TRUE(task.Ready(0)) << "a new task is due at once";
    task.Schedule(100, false, true, false);
    EXPECT_FALSE(task.Ready(0));
    // Readiness in phase 1 does not depend on the due time: it is false here and becomes true only
    // once the task is a drawing task.
    EXPECT_FALSE(task.Ready(1)) << "not a drawing task";
    task.SetDrawPhase(true);
    EXPECT_TRUE(task.Ready(1)) << "drawing tasks run every frame";
    platform.Advance(100);
    EXPECT_TRUE(task.Ready(0));
    EXPECT_TRUE(task.DoTask());
    // A one-shot that returns true keeps its due time, so it stays ready for the next pass.
    EXPECT_TRUE(task.Ready(0)) << "a one-shot keeps its due time until it stops itself";
    task.Stop();
    EXPECT_FALSE(task.Ready(0));
    EXPECT_FALSE(task.Ready(1));
    // A stopped task reports -1 overdue and is ready in neither phase. Scheduling it again counts
    // from now even with fromNow false.
    EXPECT_EQ(task.GetOverdue(), -1);
    task.Schedule(50, false, false, false);
    EXPECT_EQ(task.GetOverdue(), -50) << "a stopped task is scheduled from now";
}

// The task is 490 ms past its due time with catch-up on, yet a one-shot still gets a single run.
TEST(TAnimTask, OneShotWithCatchUpRunsOncePerPass) {
    os::FakeClock platform(0);
    CountingAnimTask task;
    task.Schedule(10, false, false, true);
    platform.Advance(500);
    EXPECT_TRUE(task.DoTask());
    EXPECT_EQ(task.runs, 1);
}

TEST(TAnimTask, DoneTasksAreDeletedByTheirList) {
    os::FakeClock platform(0);
    TTaskList list;
    auto* task = new CountingAnimTask();
    task->keep = false;
    list.AddTask(task);
    list.RunTasks(0);
    EXPECT_EQ(list.Size(), 0u);
}

// A paused clock holds its time, so 100000 ms of platform time bring the task no nearer. After
// Start, 100 ms make it due.
TEST(TAnimTask, OnAPausedClockItNeverBecomesDue) {
    os::FakeClock platform(0);
    TClock clock;
    CountingAnimTask task(&clock);
    task.Schedule(100, true, true, false);
    platform.Advance(100000);
    EXPECT_FALSE(task.Ready(0));
    clock.Start();
    platform.Advance(100);
    EXPECT_TRUE(task.Ready(0));
}

// The source clock reads 70000 and the target reads 3000. A task 100 ms from due on the first is
// 100 ms from due on the second, so its due time becomes 3100. A stopped task stays stopped when
// moved.
TEST(TAnimTask, MovingToAnotherClockKeepsTheTimeUntilDue) {
    os::FakeClock platform(0);
    TClock from, to;
    from.Start();
    to.Start();
    platform.Advance(3000);
    from.SetTime(70000);
    CountingAnimTask task(&from);
    task.Schedule(100, false, true, false);
    task.SetClock(&to);
    EXPECT_EQ(task.GetNextDue(), 3100u);
    platform.Advance(99);
    EXPECT_FALSE(task.Ready(0));
    platform.Advance(1);
    EXPECT_TRUE(task.Ready(0));

    task.Stop();
    task.SetClock(&from);
    EXPECT_TRUE(task.IsStopped());
}

// A stopped task, or one waiting on a paused clock, reports kNothingDue because its time will not
// come by waiting. A task already due reports 0 even on a paused clock, and a late one reports 0
// rather than a negative amount.
TEST(TAnimTask, TellsHowSoonItIsReady) {
    os::FakeClock platform(60000);
    TClock paused;
    TClock running;
    running.Start();
    const struct {
        const char* name;
        TClock* clock;
        int delay;  // -1: stopped
        uint32_t until;
    } cases[] = {
        {"due now", nullptr, 0, 0},
        {"in 1 ms", nullptr, 1, 1},
        {"in 16 ms", nullptr, 16, 16},
        {"in 100 ms on a running clock", &running, 100, 100},
        {"stopped", nullptr, -1, kNothingDue},
        {"waiting on a paused clock", &paused, 5, kNothingDue},
        {"already due on a paused clock", &paused, 0, 0},
    };
    for (const auto& c : cases) {
        CountingAnimTask task(c.clock);
        if (c.delay < 0)
            task.Stop();
        else
            task.Schedule(uint32_t(c.delay), true, true, false);
        EXPECT_EQ(task.MillisecondsUntilReady(), c.until) << c.name;
    }
    CountingAnimTask late;
    late.Schedule(10, true, true, false);
    platform.Advance(25);
    EXPECT_EQ(late.MillisecondsUntilReady(), 0u) << "late is ready now";
}

// The list reports the least wait among its tasks; a stopped task adds nothing, and an empty list
// gives kNothingDue. After 15 ms the sooner task runs and repeats 15 ms on, while the later one is
// 25 ms away, so the wait is 15.
TEST(TTaskList, TellsHowSoonItsFirstTaskIsReady) {
    os::FakeClock platform(60000);
    Journal journal;
    TTaskList list;
    EXPECT_EQ(list.MillisecondsUntilReady(), kNothingDue) << "empty";
    auto* stopped = new CountingAnimTask();
    stopped->Stop();
    auto* later = new CountingAnimTask();
    later->Schedule(40, true, true, false);
    auto* sooner = new CountingAnimTask();
    sooner->Schedule(15, true, true, false);
    list.AddTask(stopped);
    list.AddTask(later);
    EXPECT_EQ(list.MillisecondsUntilReady(), 40u);
    list.AddTask(sooner);
    EXPECT_EQ(list.MillisecondsUntilReady(), 15u);
    platform.Advance(15);
    list.RunTasks(0);
    EXPECT_EQ(sooner->runs, 1);
    EXPECT_EQ(list.MillisecondsUntilReady(), 15u) << "the later one, 25 ms on, and the repeat, 15 ms on";

    // A plain task runs on every pass; one removed during a pass no longer counts.
    auto* leaving = new ScriptedTask("leaving", journal);
    leaving->SetWork([&] {
        EXPECT_TRUE(list.RemoveTask(leaving));
        // Once it has been removed inside the pass, the plain task no longer counts, so the wait
        // goes back to the animation tasks' 15; while it is listed it makes the wait 0.
        EXPECT_EQ(list.MillisecondsUntilReady(), 15u);
        return true;
    });
    list.AddTask(leaving);
    EXPECT_EQ(list.MillisecondsUntilReady(), 0u);
    list.RunTasks(0);
    EXPECT_EQ(journal, (Journal{"leaving"}));
    delete leaving;
}

namespace {
uint32_t fixedTime() { return 4242; }
}  // namespace

// An installed source replaces the fake system clock, both for GetPlatformTime and for tasks
// without a clock; installing nullptr brings the system clock back.
TEST(PlatformTime, ComesFromTheInstalledSourceElseTheSystemClock) {
    os::FakeClock system(17);
    EXPECT_EQ(GetPlatformTime(), 17u);
    SetPlatformTimeSource(fixedTime);
    EXPECT_EQ(GetPlatformTime(), 4242u);
    CountingAnimTask task;
    EXPECT_EQ(task.Now(), 4242u);
    SetPlatformTimeSource(nullptr);
    EXPECT_EQ(GetPlatformTime(), 17u);
}
