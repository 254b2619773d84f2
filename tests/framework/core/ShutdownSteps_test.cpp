/*
 * Shutdown steps run newest first; a step added twice keeps its first place, a null adds nothing,
 * and a second run repeats them.
 */
#include "framework/core/ShutdownSteps.h"

#include <gtest/gtest.h>

#include <string>

namespace {

std::string ran;
void First() { ran += "1"; }
void Second() { ran += "2"; }

TEST(ShutdownSteps, RunLastRegisteredFirstOnceEachAndStayRegistered) {
    AddShutdownStep(&First);
    AddShutdownStep(&Second);
    AddShutdownStep(&First);
    AddShutdownStep(nullptr);
    RunShutdownSteps();
    EXPECT_EQ(ran, "21");
    RunShutdownSteps();
    EXPECT_EQ(ran, "2121");
}

}  // namespace
