// The leak check at the end of every sanitized test program must survive a loaded library whose
// thread-local block sits 16 bytes past a page. The checker of this toolchain, when asked to
// follow the C library's thread-local blocks itself, takes the 16 bytes before such a block for a
// header naming the block's bounds; they are the allocator's own header, and the check then scans
// a wild range and crashes after every test passed. This program places the block there; a
// crash shows as this test program failing at exit. The block also holds the only pointer to a
// heap block: the check must still follow it and report no leak.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

constexpr std::uintptr_t kPage = 4096;
constexpr std::uintptr_t kPastThePage = 16;
constexpr std::size_t kBlockSize = 40;  // the library's block, so that it shares the blocks' size class

TEST(LeakCheckAtExit, ALoadedLibrarysThreadLocalBlockSixteenBytesPastAPage) {
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the placement below follows the sanitizer's allocator";
#else
    void* library = dlopen(THREAD_LOCAL_BLOCK_LIBRARY, RTLD_NOW);
    ASSERT_NE(library, nullptr) << dlerror();
    auto touch = reinterpret_cast<char* (*)()>(dlsym(library, "TouchThreadLocalBlock"));
    ASSERT_NE(touch, nullptr);

    // Blocks of one size follow each other at a fixed step; take them until the next one starts
    // 16 bytes past a page, and let the C library have that one.
    std::vector<void*> taken;
    taken.reserve(1 << 16);
    taken.push_back(std::malloc(kBlockSize));
    bool placed = false;
    while (!placed && taken.size() < taken.capacity()) {
        taken.push_back(std::malloc(kBlockSize));
        const auto last = reinterpret_cast<std::uintptr_t>(taken.back());
        const auto step = last - reinterpret_cast<std::uintptr_t>(taken[taken.size() - 2]);
        placed = (last + step) % kPage == kPastThePage;
    }
    ASSERT_TRUE(placed);
    char* block = touch();
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(block) % kPage, kPastThePage)
        << "the block did not land where the fault shows";
    for (void* p : taken) std::free(p);

    // Held only from the thread-local block; the library stays loaded, so it is still held when
    // the leak check runs at exit.
    void* heldThere = std::malloc(100);
    std::memcpy(block, &heldThere, sizeof heldThere);
    heldThere = nullptr;
#endif
}

}  // namespace
