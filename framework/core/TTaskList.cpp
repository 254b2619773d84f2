/*
 * Keeps owned task pointers in run order, plus two side vectors for removals and deletions asked
 * for while RunTasks walks the list; the end of each pass applies them, removals first.
 */
#include "framework/core/TTaskList.h"

#include <algorithm>
#include <iterator>

TTaskList::~TTaskList() { DeleteAllTasks(); }

bool TTaskList::holds(const std::vector<TTask*>& list, const TTask* task) {
    return std::find(list.begin(), list.end(), task) != list.end();
}

void TTaskList::drop(std::vector<TTask*>& list, const TTask* task) {
    list.erase(std::remove(list.begin(), list.end(), task), list.end());
}

void TTaskList::unlink(const TTask* task) {
    auto found = std::find(tasks_.begin(), tasks_.end(), task);
    if (found != tasks_.end()) tasks_.erase(found);
}

bool TTaskList::Contains(const TTask* task) const {
    return std::find(tasks_.begin(), tasks_.end(), task) != tasks_.end();
}

void TTaskList::AddTask(TTask* task) { tasks_.push_back(task); }

uint32_t TTaskList::MillisecondsUntilReady() const {
    uint32_t soonest = kNothingDue;
    for (const TTask* task : tasks_) {
        // Tasks waiting to be unlinked no longer count; with no tasks the result stays
        // kNothingDue.
        if (holds(pendingRemovals_, task)) continue;
        soonest = std::min(soonest, task->MillisecondsUntilReady());
        if (soonest == 0) break;
    }
    return soonest;
}

bool TTaskList::RemoveTask(TTask* task) {
    if (!Contains(task)) return false;
    if (!running_) {
        unlink(task);
    } else if (!holds(pendingRemovals_, task)) {
        pendingRemovals_.push_back(task);
    }
    return true;
}

void TTaskList::RunTasks(int phase) {
    running_ = true;
    for (auto it = tasks_.begin(); it != tasks_.end();) {
        TTask* task = *it;
        // A task already removed this pass is skipped; otherwise it runs only when ready, and
        // stays when DoTask returns true.
        if (holds(pendingRemovals_, task) || !task->Ready(phase) || task->DoTask()) {
            // Taken after the task ran, so that a task it appended at the end is reached in this pass.
            ++it;
            continue;
        }
        it = tasks_.erase(it);
        // Dropped from the pending deletions so the end of the pass does not delete it a second
        // time.
        drop(pendingDeletes_, task);
        // Gone now, so a later task at the same address must not be unlinked at the end of the pass.
        drop(pendingRemovals_, task);
        delete task;
    }
    running_ = false;

    for (TTask* task : pendingRemovals_) unlink(task);
    pendingRemovals_.clear();
    std::vector<TTask*> doomed;
    // Swapped out before deleting, so destructors that call back into the list cannot change the
    // vector being walked.
    doomed.swap(pendingDeletes_);
    for (TTask* task : doomed) delete task;
}

void TTaskList::DeleteAllTasks() {
    if (running_) {
        for (TTask* task : tasks_) {
            // Queued for both removal and deletion, so the end of the pass unlinks every task
            // before deleting it.
            if (!holds(pendingRemovals_, task)) pendingRemovals_.push_back(task);
            if (!holds(pendingDeletes_, task)) pendingDeletes_.push_back(task);
        }
        return;
    }
    std::list<TTask*> owned;
    owned.swap(tasks_);
    std::vector<TTask*> doomed;
    doomed.swap(pendingDeletes_);
    for (TTask* task : owned)
        if (!holds(pendingRemovals_, task) && !holds(doomed, task)) doomed.push_back(task);
    pendingRemovals_.clear();
    for (TTask* task : doomed) delete task;
}
