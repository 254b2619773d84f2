// A unit of repeated work run by a TTaskList.
#pragma once

#include <cstdint>

#include "framework/core/DueTime.h"

class TTask {
public:
    virtual ~TTask() = default;
    // Whether the task runs in this phase of its list (0: the pump's idle pass, 1: drawing).
    virtual bool Ready(int phase) { (void)phase; return true; }
    // The work; false asks the list to remove and delete the task.
    virtual bool DoTask() = 0;
    // How soon the task is next ready in phase 0 (0: now; kNothingDue: only something else can
    // make it ready), so that the idle pass sleeps until then. A plain task is ready on every pass.
    virtual uint32_t MillisecondsUntilReady() const { return 0; }
};
