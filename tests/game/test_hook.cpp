// A test-hook library for the smoke test: it lets a second copy run beside the first and leaves
// a mark in the file named by HOOK_QUIT_FILE when the program quits.
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string replacedLine;

void OnQuit() {
    const char* mark = std::getenv("HOOK_QUIT_FILE");
    if (!mark) return;
    if (FILE* file = std::fopen(mark, "w")) {
        std::fputs("quit\n", file);
        std::fclose(file);
    }
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void (*TestHook(char** commandLine))() {
    replacedLine = std::string(*commandLine) + " --multiple";
    *commandLine = replacedLine.data();
    return OnQuit;
}
