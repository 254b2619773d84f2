// soundgen OUTPUT_FOLDER: synthesises every generated sound into OUTPUT_FOLDER as Ogg Vorbis and
// prints one manifest line per file (see tools/content/README.md).
#include <gnu/libc-version.h>
#include <vorbis/codec.h>

#include <cstdio>
#include <exception>
#include <string>

#include "tools/content/GeneratedFiles.h"
#include "tools/soundgen/OggEncoder.h"
#include "tools/soundgen/Sounds.h"

namespace {

// Small files: effects are short and mono; music carries the quality.
constexpr float kEffectQuality = 0.3f;
constexpr float kMusicQuality = 0.4f;

std::string Libraries() {
    return std::string("libvorbis ") + vorbis_version_string() + "; libogg " OGG_VERSION "; glibc " +
           gnu_get_libc_version();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: soundgen OUTPUT_FOLDER\n");
        return 2;
    }
    GeneratedFiles files(argv[1], "soundgen", Libraries());
    bool ok = true;
    try {
        for (auto group : {EffectSounds, MusicSounds, CustomerSounds, ShopSounds}) {
            for (const Sound& sound : group()) {
                const float quality = sound.channels == 1 ? kEffectQuality : kMusicQuality;
                // A fixed serial per file: the same name always gives the same stream.
                ok = files.Write(sound.path, EncodeOggVorbis(sound.make(), sound.channels, StableHash(sound.path),
                                                             quality)) &&
                     ok;
            }
        }
    } catch (const std::exception& error) {
        std::fprintf(stderr, "soundgen: %s\n", error.what());
        return 1;
    }
    return ok ? 0 : 1;
}
