// The first shop's day music: a stereo loop under a busy floor, so busier and lower than the
// menu's.
#include <vector>

#include "tools/soundgen/Sequencer.h"
#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

using namespace synth;

// 126 beats a minute: a sixteenth is exactly 5,250 samples, so the loop ends on a sample.
constexpr int kStepSamples = 5250;
// Peak of the whole mixed loop, applied once after all tracks are rendered.
constexpr double kMusicPeak = 0.6;

// A triangle note with a sine an octave up at a quarter of the velocity. Both ring 0.1 s past the
// held steps, so each release spills over the next step.
Samples Pluck(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Triangle, hz, hz, seconds + 0.1, velocity, {0.002, 0.08, 0.35, 0.1}});
    Samples octave = Render({Wave::Sine, 2 * hz, 2 * hz, seconds + 0.1, 0.25 * velocity, {0.002, 0.05, 0.2, 0.1}});
    MixInto(note, octave, 0);
    return note;
}

// A sine chord voice plus a sine a fifth above at 0.3 velocity. The 0.05 s attack and 0.2 s of
// extra length soften each chord's entry and end.
Samples Organ(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Sine, hz, hz, seconds + 0.2, velocity, {0.05, 0.1, 0.8, 0.2}});
    Samples fifth = Render({Wave::Sine, 1.5 * hz, 1.5 * hz, seconds + 0.2, 0.3 * velocity, {0.05, 0.1, 0.8, 0.2}});
    MixInto(note, fifth, 0);
    return note;
}

// Gets no extra length, so each note stops where its steps end; the 800 Hz low-pass softens the
// triangle.
Samples WalkingBass(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Triangle, hz, hz, seconds, velocity, {0.004, 0.05, 0.8, 0.03}});
    LowPass(note, 800);
    return note;
}

// Ignores pitch and length. Every hit is the same 0.05 s of seed-31 noise, kept above 6 kHz, faded
// with a 0.012 s decay and then scaled by velocity.
Samples Shaker(double, double, double velocity) {
    Samples hit = Noise(31, 0.05);
    HighPass(hit, 6000);
    Decay(hit, 0.012);
    for (float& sample : hit) sample = static_cast<float>(sample * velocity);
    return hit;
}

// Pitch and length are ignored: each hit sweeps from 220 to 110 Hz over 0.12 s. The C2 in its
// track only marks when it plays.
Samples Tap(double, double, double velocity) {
    Samples hit = Render({Wave::Sine, 220, 110, 0.12, velocity, {0.001, 0, 1, 0.02}});
    Decay(hit, 0.04);
    return hit;
}

// A skipping tune in F major over F Dm Bb C, eight bars.
std::vector<float> ShopOneLoop() {
    // Each entry is instrument, steps, gain and pan. Every line must have the same step count,
    // here 8 bars of 16 = 128 steps, or RenderLoop throws. The loop is 128 x 5,250 = 672,000
    // frames, about 15.2 s.
    const std::vector<Track> tracks = {
        {Pluck,
         "A4 - C5 - F5 - C5 - A4 - C5 - F5 - - - | D5 - F5 - A5 - F5 - D5 - - - . . . . | "
         "D5 - F5 - Bb5 - F5 - D5 - F5 - Bb5 - - - | C5 - E5 - G5 - E5 - C5 - - - . . . . | "
         "A4 - C5 - F5 - C5 - A4 - C5 - F5 - A5 - | F5 - D5 - A4 - D5 - F5 - - - . . . . | "
         "Bb4 - D5 - F5 - D5 - G5 - E5 - C5 - - - | F5 - - - C5 - - - F4 - - - . . . . |",
         0.30, 0.3},
        {Organ,
         "F3+A3+C4 - - - - - - - - - - - - - - - | D3+F3+A3 - - - - - - - - - - - - - - - | "
         "Bb2+D3+F3 - - - - - - - - - - - - - - - | C3+E3+G3 - - - - - - - - - - - - - - - | "
         "F3+A3+C4 - - - - - - - - - - - - - - - | D3+F3+A3 - - - - - - - - - - - - - - - | "
         "Bb2+D3+F3 - - - - - - - - - - - - - - - | C3+E3+G3 - - - - - - - - - - - - - - - |",
         0.09, -0.3},
        {WalkingBass,
         "F2 - . . A2 - . . C3 - . . A2 - . . | D2 - . . F2 - . . A2 - . . F2 - . . | "
         "Bb1 - . . D2 - . . F2 - . . D2 - . . | C2 - . . E2 - . . G2 - . . E2 - . . | "
         "F2 - . . A2 - . . C3 - . . A2 - . . | D2 - . . F2 - . . A2 - . . F2 - . . | "
         "Bb1 - . . D2 - . . F2 - . . D2 - . . | C2 - . . E2 - . . G2 - . . C2 - . . |",
         0.45, 0.0},
        {Tap,
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . . . . . | "
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . . . . . | "
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . . . . . | "
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . C2 . . . |",
         0.40, 0.0},
        {Shaker,
         ". . C2 . C2 . C2 . . . C2 . C2 . C2 . | . . C2 . C2 . C2 . . . C2 . C2 . C2 . | "
         ". . C2 . C2 . C2 . . . C2 . C2 . C2 . | . . C2 . C2 . C2 . . . C2 . C2 . C2 . | "
         ". . C2 . C2 . C2 . . . C2 . C2 . C2 . | . . C2 . C2 . C2 . . . C2 . C2 . C2 . | "
         ". . C2 . C2 . C2 . . . C2 . C2 . C2 . | . . C2 . C2 . C2 . . . C2 . C2 . C2 . |",
         0.18, 0.25},
    };
    // Normalize treats the interleaved stereo as one buffer, so the louder channel's peak becomes
    // 0.6.
    Samples loop = RenderLoop(tracks, kStepSamples);
    Normalize(loop, kMusicPeak);
    return loop;
}

}  // namespace

// The entry gives two channels because the loop is interleaved stereo.
std::vector<Sound> ShopSounds() {
    return {
        {"audio/music/shop1.ogg", 2, ShopOneLoop},
    };
}
