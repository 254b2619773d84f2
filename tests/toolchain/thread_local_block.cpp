// A loaded library's thread-local block: 40 bytes, reached only through the thread's table.
namespace {
alignas(void*) __thread char block[40];
}

extern "C" char* TouchThreadLocalBlock() {
    block[0] = 1;
    return block;
}
