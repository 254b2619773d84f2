// The program's command line as one text, and the switches found in it. Switches are found by
// plain, case-sensitive search anywhere in the line, so their order does not matter.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "framework/core/TString.h"

// Joins the arguments after the program name with blanks. An argument that holds a blank is
// quoted again (after its "=" for a switch such as -wd=) so that the switch reads it whole.
TString BuildCommandLine(int argc, const char* const* argv);

bool HasSwitch(const TString& line, const char* name);

// The cheat text: from 8 characters after the start of "--cheat" to the next blank; empty when
// the line ends before that.
TString CheatText(const TString& line);

// The folder after "-wd=": up to the closing quote when it starts with one, else up to a blank.
std::optional<TString> WorkingDirectoryArgument(const TString& line);

// The host window named by "-wnd=" in hexadecimal (0 when no number follows).
std::optional<uint32_t> HostWindowArgument(const TString& line);

// The program named by "-host=" (up to a blank, at most 259 characters), or "" without it.
TString HostProgramArgument(const TString& line);

// The key=value pairs after "options=", separated by "&" or, where no "&" follows, a blank.
std::vector<std::pair<TString, TString>> OptionPairs(const TString& line);
