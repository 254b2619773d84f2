// Ogg Vorbis data of any shape is opened as a sound held in memory and read back, looping and not,
// as plays of it would.
#include "framework/audio/TMemSpooler.h"
#include "framework/audio/TSoundData.h"

#include <cstdint>
#include <memory>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto sound = std::make_shared<TSoundData>();
    if (!sound->OpenBytes(std::vector<std::uint8_t>(data, data + size))) {
        return 0;
    }
    std::vector<std::uint8_t> out(16384);
    for (bool loop : {false, true}) {
        TMemSpooler spooler(sound);
        for (int i = 0; i < 8; ++i) {
            int written = 0;
            if (!spooler.Read(out.data(), static_cast<int>(out.size()), &written, loop) && !loop) {
                break;
            }
        }
        spooler.SeekTime(spooler.GetLength() / 2);
        int written = 0;
        spooler.Read(out.data(), static_cast<int>(out.size()), &written, loop);
    }
    return 0;
}
