// Keeps the GL driver loaded for the whole test program. Each game session a test starts closes its
// display at the end, and the driver (a "*_dri.so") is unloaded with it; what the driver keeps for
// good is then reported as leaked from an unknown module, which no leak suppression can name. One
// test per process never sees this; a test program run whole, with several sessions, did.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

extern "C" int dlclose(void* handle) {
    link_map* library = nullptr;
    if (dlinfo(handle, RTLD_DI_LINKMAP, &library) == 0 && library && library->l_name &&
        std::strstr(library->l_name, "_dri.so"))
        return 0;
    using Close = int (*)(void*);
    static const auto close = reinterpret_cast<Close>(dlsym(RTLD_NEXT, "dlclose"));
    return close(handle);
}
