// This program's own file, and other programs started beside it.
#pragma once

#include <string>
#include <vector>

namespace os {

// The absolute path of the running program's file ("" when the system cannot tell).
std::string ProgramPath();

// Starts a program found on PATH with the given arguments, without a shell and without waiting
// for it; its exit is collected in the background. False when it could not be started.
bool LaunchProgram(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace os
