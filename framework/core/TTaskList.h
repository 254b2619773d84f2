// An ordered list of tasks that owns them. Tasks may add, remove and delete tasks of the list that
// is running them: removals and deletions asked for during a pass wait for its end, so the walk
// never touches a task that is gone.
#pragma once

#include "framework/core/TTask.h"

#include <cstddef>
#include <cstdint>
#include <list>
#include <vector>

class TTaskList {
public:
    TTaskList() = default;
    ~TTaskList();
    TTaskList(const TTaskList&) = delete;
    TTaskList& operator=(const TTaskList&) = delete;

    // Takes ownership; appended at the end, also during a pass (the task then runs in that pass).
    void AddTask(TTask* task);
    // Hands the task back to the caller without deleting it; false when it is not in the list.
    // During a pass the task is skipped from now on and unlinked at the end of the pass.
    bool RemoveTask(TTask* task);
    // Runs every ready task in order; a task whose DoTask returns false is removed and deleted.
    void RunTasks(int phase);
    // Deletes every task, at once or, during a pass, at its end.
    void DeleteAllTasks();

    // How soon the first of its tasks is ready in phase 0; kNothingDue when none will be by itself.
    uint32_t MillisecondsUntilReady() const;

    bool Contains(const TTask* task) const;
    size_t Size() const { return tasks_.size(); }

private:
    static bool holds(const std::vector<TTask*>& list, const TTask* task);
    static void drop(std::vector<TTask*>& list, const TTask* task);
    void unlink(const TTask* task);

    bool running_ = false;
    std::list<TTask*> tasks_;
    std::vector<TTask*> pendingRemovals_;
    std::vector<TTask*> pendingDeletes_;
};
