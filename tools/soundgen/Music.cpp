// Music loops, stereo, written as note tables (see Sequencer.h).
#include <vector>

#include "tools/soundgen/Sequencer.h"
#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

using namespace synth;

// 126 beats a minute makes a sixteenth exactly 5,250 samples, so every step lands on a sample.
constexpr int kStepSamples = 5250;
// Both loops are scaled to this one peak, so the menu and upgrade tunes play at matching loudness.
constexpr double kMusicPeak = 0.7;

// A triangle carries the note, and a saw at a quarter of its level adds edge; the 900 Hz low pass
// softens that edge back down.
Samples Bass(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Triangle, hz, hz, seconds, velocity, {0.004, 0, 1, 0.03}});
    Samples edge = Render({Wave::Saw, hz, hz, seconds, 0.25 * velocity, {0.004, 0, 1, 0.03}});
    MixInto(note, edge, 0);
    LowPass(note, 900);
    Decay(note, 0.5);
    return note;
}

// Each chord tone rings 0.3 s past its written length so held chords overlap smoothly. The copy
// 0.4% sharp beats against the first, for example about 0.9 Hz at 220 Hz.
Samples Pad(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Square, hz, hz, seconds + 0.3, 0.5 * velocity, {0.08, 0.2, 0.7, 0.3}});
    Samples detuned = Render({Wave::Square, hz * 1.004, hz * 1.004, seconds + 0.3, 0.5 * velocity, {0.08, 0.2, 0.7, 0.3}});
    MixInto(note, detuned, 0);
    // Filtering twice rolls the square's harmonics off more steeply than one pass would.
    LowPass(note, 1200);
    LowPass(note, 2400);
    return note;
}

// Partials at two and three times the pitch, at 0.3 and 0.1 of the level, give the bell colour.
// The extra 0.4 s lets each note ring into the steps after it.
Samples Bell(double hz, double seconds, double velocity) {
    const double ring = seconds + 0.4;
    Samples note = Render({Wave::Sine, hz, hz, ring, velocity, {0.003, 0, 1, 0.05}});
    Samples second = Render({Wave::Sine, 2 * hz, 2 * hz, ring, 0.3 * velocity, {0.003, 0, 1, 0.05}});
    Samples third = Render({Wave::Sine, 3 * hz, 3 * hz, ring, 0.1 * velocity, {0.003, 0, 1, 0.05}});
    MixInto(note, second, 0);
    MixInto(note, third, 0);
    Decay(note, 0.35);
    return note;
}

// Drums ignore the pitch: the note only says "hit here".
Samples Kick(double, double, double velocity) {
    // A fixed 0.25 s sweep from 140 Hz down to 45 Hz, whatever length the note asks for.
    Samples hit = Render({Wave::Sine, 140, 45, 0.25, velocity, {0.001, 0, 1, 0.02}});
    Decay(hit, 0.09);
    return hit;
}

// A fixed noise seed makes every hit identical and each render of the loop the same. The level is
// applied by hand because Noise takes no velocity.
Samples HiHat(double, double, double velocity) {
    Samples hit = Noise(7, 0.06);
    HighPass(hit, 7000);
    Decay(hit, 0.015);
    for (float& sample : hit) sample = static_cast<float>(sample * velocity);
    return hit;
}

// Doubled before velocity, so a band-passed snap can stand up against the kick.
Samples Snap(double, double, double velocity) {
    Samples hit = Noise(9, 0.14);
    BandPass(hit, 1800, 0.9);
    Decay(hit, 0.035);
    for (float& sample : hit) sample = static_cast<float>(sample * 2 * velocity);
    return hit;
}

// The main menu: a light shop-window tune in C major, C Am F G | C Am Dm G, eight bars.
std::vector<float> MenuLoop() {
    // Each bar string holds sixteen steps between bars, eight bars in all, so the loop runs 128
    // steps.
    const std::vector<Track> tracks = {
        {Bell,
         "E5 - G5 - C6 - - - B5 - G5 - E5 - - - | A5 - - - C6 - A5 - E5 - - - . . . . | "
         "F5 - A5 - C6 - - - A5 - F5 - C6 - - - | B5 - - - D6 - B5 - G5 - - - . . D5 - | "
         "E5 - G5 - C6 - - - B5 - G5 - E5 - - - | A5 - - - C6 - E6 - D6 - C6 - A5 - - - | "
         "D5 - F5 - A5 - - - F5 - A5 - D6 - - - | B5 - - - D6 - - - G5 - - - . . . . |",
         0.30, 0.25},
        {Pad,
         "C4+E4+G4 - - - - - - - - - - - - - - - | A3+C4+E4 - - - - - - - - - - - - - - - | "
         "F3+A3+C4 - - - - - - - - - - - - - - - | G3+B3+D4 - - - - - - - - - - - - - - - | "
         "C4+E4+G4 - - - - - - - - - - - - - - - | A3+C4+E4 - - - - - - - - - - - - - - - | "
         "D4+F4+A4 - - - - - - - - - - - - - - - | G3+B3+D4 - - - - - - - - - - - - - - - |",
         0.10, -0.35},
        {Bass,
         "C3 - - . C3 - G2 - C3 - - . C3 - E3 - | A2 - - . A2 - E2 - A2 - - . A2 - C3 - | "
         "F2 - - . F2 - C3 - F2 - - . F2 - A2 - | G2 - - . G2 - D3 - G2 - - . G2 - B2 - | "
         "C3 - - . C3 - G2 - C3 - - . C3 - E3 - | A2 - - . A2 - E2 - A2 - - . A2 - C3 - | "
         "D3 - - . D3 - A2 - D3 - - . D3 - F3 - | G2 - - . G2 - D3 - G2 - - . B2 - D3 - |",
         0.45, 0.0},
        {Kick,
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . . . . . | "
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . . . . . | "
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . . . . . | "
         "C2 . . . . . . . C2 . . . . . . . | C2 . . . . . . . C2 . . . C2 . . . |",
         0.50, 0.0},
        {Snap,
         ". . . . C2 . . . . . . . C2 . . . | . . . . C2 . . . . . . . C2 . . . | "
         ". . . . C2 . . . . . . . C2 . . . | . . . . C2 . . . . . . . C2 . . . | "
         ". . . . C2 . . . . . . . C2 . . . | . . . . C2 . . . . . . . C2 . . . | "
         ". . . . C2 . . . . . . . C2 . . . | . . . . C2 . . . . . . . C2 . C2 . |",
         0.18, 0.15},
        {HiHat,
         ". . C2 . . . C2 . . . C2 . . . C2 . | . . C2 . . . C2 . . . C2 . . . C2 . | "
         ". . C2 . . . C2 . . . C2 . . . C2 . | . . C2 . . . C2 . . . C2 . . . C2 . | "
         ". . C2 . . . C2 . . . C2 . . . C2 . | . . C2 . . . C2 . . . C2 . . . C2 . | "
         ". . C2 . . . C2 . . . C2 . . . C2 . | . . C2 . . . C2 . . . C2 . C2 C2 C2 . |",
         0.22, -0.2},
    };
    // The note tables alone give the loop its length and content; the step size fixes where each
    // step starts.
    Samples loop = RenderLoop(tracks, kStepSamples);
    Normalize(loop, kMusicPeak);
    return loop;
}

// The upgrade screen: a calm browsing tune in F major, F Dm Bb C, four bars.
std::vector<float> UpgradeLoop() {
    // Four bars of sixteen steps, half the menu loop's length, at the same step size.
    const std::vector<Track> tracks = {
        {Bell,
         "A5 - - - C6 - - - F5 - - - A5 - - - | D5 - F5 - A5 - - - F5 - - - D6 - - - | "
         "D6 - - - Bb5 - - - F5 - - - D5 - - - | E5 - G5 - C6 - - - . . . . . . . . |",
         0.28, 0.2},
        {Pad,
         "F3+A3+C4 - - - - - - - - - - - - - - - | D3+F3+A3 - - - - - - - - - - - - - - - | "
         "Bb2+D3+F3 - - - - - - - - - - - - - - - | C3+E3+G3 - - - - - - - - - - - - - - - |",
         0.12, -0.3},
        {Bass,
         "F2 - - . . . C3 - F2 - - . . . A2 - | D2 - - . . . A2 - D2 - - . . . F2 - | "
         "Bb2 - - . . . F2 - Bb2 - - . . . D3 - | C3 - - . . . G2 - C3 - - . E2 - G2 - |",
         0.40, 0.0},
        {HiHat,
         ". . . . C2 . . . . . . . C2 . . . | . . . . C2 . . . . . . . C2 . . . | "
         ". . . . C2 . . . . . . . C2 . . . | . . . . C2 . . . . . . . C2 . C2 . |",
         0.16, -0.2},
    };
    // The same render and peak as the menu loop keep the two tunes interchangeable in loudness.
    Samples loop = RenderLoop(tracks, kStepSamples);
    Normalize(loop, kMusicPeak);
    return loop;
}

}  // namespace

// The 2 marks these loops as two-channel, where the effect tables give their mono sounds 1.
std::vector<Sound> MusicSounds() {
    return {
        {"audio/music/menu.ogg", 2, MenuLoop},
        {"audio/music/upgrade.ogg", 2, UpgradeLoop},
    };
}
