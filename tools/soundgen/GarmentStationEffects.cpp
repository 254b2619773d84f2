// The garment stations' sounds, mono: the recycling bin's toss, a paper rustle dropping into a
// hollow bin with a lid's clack.
#include <vector>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

using namespace synth;

std::vector<float> RecycleBin() {
    Samples out(size_t(SampleCount(0.55)), 0.0f);
    // Crumpled paper: bright noise in short bursts.
    Samples rustle = Noise(1207, 0.18);
    BandPass(rustle, 3200, 1.5);
    Shape(rustle, {0.005, 0.04, 0.5, 0.1});
    MixInto(out, rustle, 0, 0.5);
    // It lands: a hollow low knock.
    Samples knock = Render({Wave::Sine, 150, 95, 0.18, 0.9, {0.002, 0.03, 0.4, 0.1}});
    MixInto(out, knock, SampleCount(0.16));
    // The lid swings shut.
    Samples clack = Noise(3301, 0.05);
    BandPass(clack, 1500, 3.0);
    Decay(clack, 0.015);
    MixInto(out, clack, SampleCount(0.34), 0.6);
    return Finished(out);
}

}  // namespace

std::vector<Sound> GarmentStationSounds() {
    return {
        {"audio/sfx/recycle_bin.ogg", 1, RecycleBin},
    };
}
