#include "framework/core/TestHook.h"

#include <cstdlib>
#include <dlfcn.h>

namespace {
TestHookQuit quitNotice = nullptr;
}

void LoadTestHook(char** commandLine) {
    const char* path = std::getenv("TEST_HOOK_LIBRARY");
    // A bare name would be searched for on the library path; only an explicit path is accepted.
    if (!path || path[0] != '/') return;
    void* library = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!library) return;
    using Entry = TestHookQuit (*)(char**);
    auto entry = reinterpret_cast<Entry>(dlsym(library, "TestHook"));
    if (!entry) return;
    quitNotice = entry(commandLine);
}

void NotifyTestHookQuit() {
    if (quitNotice) quitNotice();
}
