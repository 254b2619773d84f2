// The stations' sounds, mono: each machine's working loop (the fabricator's whirr, the
// patternizer's clatter, the doodazzler's glittering hum), the ding when a machine is done, and
// the bright chime when the treats are ready.
#include <vector>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

using namespace synth;

// A low motor whirr with a sewing tick, one second long so that it loops evenly.
std::vector<float> FabricatorWorking() {
    Samples motor = Render({Wave::Saw, 95, 95, 1.0, 0.5, {0.01, 0.05, 0.9, 0.01}});
    LowPass(motor, 500);
    Samples out(size_t(SampleCount(1.0)), 0.0f);
    MixInto(out, motor, 0);
    for (int i = 0; i < 8; ++i) {
        Samples tick = Noise(41 + i, 0.02);
        BandPass(tick, 2800, 2.0);
        Decay(tick, 0.01);
        MixInto(out, tick, SampleCount(0.125 * i), 0.35);
    }
    return Finished(out);
}

// A wooden clatter of pattern blocks over a soft hum.
std::vector<float> PatternizerWorking() {
    Samples hum = Render({Wave::Triangle, 140, 140, 1.0, 0.35, {0.01, 0.05, 0.9, 0.01}});
    Samples out(size_t(SampleCount(1.0)), 0.0f);
    MixInto(out, hum, 0);
    for (int i = 0; i < 4; ++i) {
        Samples knock = Render({Wave::Sine, 420, 260, 0.06, 0.8, {0.001, 0.01, 0.3, 0.04}});
        MixInto(out, knock, SampleCount(0.25 * i));
    }
    return Finished(out);
}

// A shimmering hum with small bell sparkles.
std::vector<float> DoodazzlerWorking() {
    Samples hum = Render({Wave::Sine, 220, 230, 1.0, 0.4, {0.01, 0.05, 0.9, 0.01}});
    Samples out(size_t(SampleCount(1.0)), 0.0f);
    MixInto(out, hum, 0);
    const double notes[] = {NoteHz("E6"), NoteHz("B6"), NoteHz("G6"), NoteHz("D7")};
    for (int i = 0; i < 4; ++i) {
        Samples sparkle = Render({Wave::Sine, notes[i], notes[i], 0.12, 0.25, {0.001, 0.02, 0.3, 0.08}});
        MixInto(out, sparkle, SampleCount(0.25 * i));
    }
    return Finished(out);
}

// Three rising dings: the product waits at the machine.
std::vector<float> MachineDone() {
    Samples out(size_t(SampleCount(0.6)), 0.0f);
    const double notes[] = {NoteHz("C6"), NoteHz("E6"), NoteHz("A6")};
    for (int i = 0; i < 3; ++i) {
        Samples ding = Render({Wave::Sine, notes[i], notes[i], 0.25, 0.8, {0.002, 0.04, 0.5, 0.15}});
        MixInto(out, ding, SampleCount(0.09 * i));
    }
    return Finished(out);
}

// An oven timer's bell: the treats are on the counter.
std::vector<float> TreatsReady() {
    Samples out(size_t(SampleCount(0.8)), 0.0f);
    for (int i = 0; i < 2; ++i) {
        Samples bell = Render({Wave::Sine, NoteHz("G6"), NoteHz("G6"), 0.35, 0.9, {0.001, 0.06, 0.4, 0.25}});
        Samples overtone = Render({Wave::Sine, NoteHz("G6") * 2.4, NoteHz("G6") * 2.4, 0.15, 0.3, {0.001, 0.03, 0.2, 0.1}});
        MixInto(bell, overtone, 0);
        MixInto(out, bell, SampleCount(0.16 * i));
    }
    return Finished(out);
}

}  // namespace

std::vector<Sound> StationSounds() {
    return {
        {"audio/sfx/doodazzler_working.ogg", 1, DoodazzlerWorking},
        {"audio/sfx/fabricator_working.ogg", 1, FabricatorWorking},
        {"audio/sfx/machine_done.ogg", 1, MachineDone},
        {"audio/sfx/patternizer_working.ogg", 1, PatternizerWorking},
        {"audio/sfx/treats_ready.ogg", 1, TreatsReady},
    };
}
