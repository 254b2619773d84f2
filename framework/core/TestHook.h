// An optional library that test tools put in front of the program: it may rewrite the command
// line before start-up and is told when the program quits. It is loaded only from the path in the
// environment variable TEST_HOOK_LIBRARY, never found by name.
//
// The library exports:  extern "C" TestHookQuit TestHook(char** commandLine);
// It may point *commandLine at a line of its own (which must stay valid for the run) and returns
// the function to call at quit, or null.
#pragma once

using TestHookQuit = void (*)();

// Loads the hook when the environment names one; the command line may be replaced.
void LoadTestHook(char** commandLine);
// Tells the hook that the program is quitting.
void NotifyTestHookQuit();
