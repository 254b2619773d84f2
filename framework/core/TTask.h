// A unit of repeated work run by a TTaskList.
#pragma once

class TTask {
public:
    virtual ~TTask() = default;
    // Whether the task runs in this phase of its list (0: the pump's idle pass, 1: drawing).
    virtual bool Ready(int phase) { (void)phase; return true; }
    // The work; false asks the list to remove and delete the task.
    virtual bool DoTask() = 0;
};
