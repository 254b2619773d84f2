// Counts the pictures a program presents, for a benchmark that watches the real game from outside.
// Loaded with LD_PRELOAD, it stands in front of SDL's buffer swap and adds one to a 64-bit counter
// at the start of the file named by PRESENT_COUNTER_FILE, mapped shared so that the watcher reads
// it while the program runs. Without that file the swap only passes through.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>

struct SDL_Window;

namespace {

std::atomic<uint64_t>* MapCounter() {
    const char* path = std::getenv("PRESENT_COUNTER_FILE");
    if (path == nullptr) return nullptr;
    const int file = open(path, O_RDWR);
    if (file < 0) return nullptr;
    void* mapped = mmap(nullptr, sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, file, 0);
    close(file);
    return mapped == MAP_FAILED ? nullptr : static_cast<std::atomic<uint64_t>*>(mapped);
}

}  // namespace

extern "C" __attribute__((visibility("default"))) void SDL_GL_SwapWindow(SDL_Window* window) {
    using Swap = void (*)(SDL_Window*);
    static const Swap real = reinterpret_cast<Swap>(dlsym(RTLD_NEXT, "SDL_GL_SwapWindow"));
    static std::atomic<uint64_t>* const counter = MapCounter();
    if (counter != nullptr) counter->fetch_add(1, std::memory_order_relaxed);
    if (real != nullptr) real(window);
}
