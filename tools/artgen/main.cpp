// artgen OUTPUT_FOLDER: draws every generated picture into OUTPUT_FOLDER and prints one manifest
// line per file (see tools/content/README.md).
#include <cairo.h>
#include <fcntl.h>
#include <gnu/libc-version.h>
#include <pixman.h>
#include <png.h>
#include <unistd.h>
#include <zlib.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <string>

#include "tools/artgen/Pictures.h"
#include "tools/content/GeneratedFiles.h"

namespace {

// pixman picks its processor-specific code paths when the library loads, before main runs, and
// those paths round differently. Running again with them switched off makes the bytes the same
// on every processor.
constexpr const char* kPixmanDisable = "mmx sse2 ssse3 avx2 vmx arm-simd arm-neon arm-iwmmxt mips-dspr2 loongson-mmi";

// pixman also says on standard output which paths it switched off. That output carries the
// manifest, so the second run starts with standard output on /dev/null and takes the real one
// back, named by kStdoutVariable, once pixman has spoken.
constexpr const char* kStdoutVariable = "ARTGEN_STDOUT_FD";

void RunWithoutProcessorPaths(char** argv) {
    const char* current = std::getenv("PIXMAN_DISABLE");
    const char* savedStdout = std::getenv(kStdoutVariable);
    if (current != nullptr && std::strcmp(current, kPixmanDisable) == 0 && savedStdout != nullptr) {
        std::fflush(stdout);
        const int fd = std::atoi(savedStdout);
        dup2(fd, STDOUT_FILENO);
        close(fd);
        unsetenv(kStdoutVariable);
        return;
    }
    const int saved = dup(STDOUT_FILENO);
    const int null = open("/dev/null", O_WRONLY);
    if (saved < 0 || null < 0 || dup2(null, STDOUT_FILENO) < 0) {
        std::perror("artgen: cannot set standard output aside");
        std::exit(2);
    }
    close(null);
    setenv("PIXMAN_DISABLE", kPixmanDisable, 1);
    setenv(kStdoutVariable, std::to_string(saved).c_str(), 1);
    execv("/proc/self/exe", argv);
    dup2(saved, STDOUT_FILENO);
    std::perror("artgen: cannot run again with PIXMAN_DISABLE");
    std::exit(2);
}

std::string Libraries() {
    return std::string("cairo ") + cairo_version_string() + "; pixman " + pixman_version_string() + "; libpng " +
           png_get_libpng_ver(nullptr) + "; zlib " + zlibVersion() + "; glibc " + gnu_get_libc_version();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: artgen OUTPUT_FOLDER\n");
        return 2;
    }
    RunWithoutProcessorPaths(argv);
    GeneratedFiles files(argv[1], "artgen", Libraries());
    bool ok = true;
    try {
        // The icon comes first: its SVG numbers its parts after the drawings made before it.
        for (auto group : {
                 IconPictures,
                 CursorPictures,
                 UiKitPictures,
                 ScreenPictures,
                 PlayerPictures,
                 CustomerPictures,
                 ShopPictures,
                 ParticlePictures,
                 FrontScreenPictures,
                 ItemPictures,
                 StationPictures,
                 GarmentStationPictures,
                 MapComicPictures,
                 ShellScreenPictures,
             }) {
            for (const Picture& picture : group()) ok = files.Write(picture.path, picture.make()) && ok;
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "artgen: %s\n", error.what());
        return 1;
    }
    cairo_debug_reset_static_data();
    return ok ? 0 : 1;
}
