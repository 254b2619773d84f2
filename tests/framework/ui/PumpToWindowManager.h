// An event pump whose program is a window manager alone: redraws, the drawing-suspended test and
// what is due go to it, everything else is a quiet stand-in. For tests that feed native events
// through the real pump into a window tree.
#pragma once

#include <cstdint>

#include "framework/core/EventPump.h"
#include "framework/ui/TWindowManager.h"
#include "tests/framework/core/QuietPumpHost.h"

class ToTheWindowManager final : public QuietPumpHost {
public:
    explicit ToTheWindowManager(TWindowManager& manager) : manager_(manager) {}
    bool IsDrawingSuspended() override { return manager_.IsDrawingSuspended(); }
    void Invalidate() override { manager_.Invalidate(); }
    uint32_t MillisecondsUntilDue() override { return manager_.MillisecondsUntilDue(); }

private:
    TWindowManager& manager_;
};
