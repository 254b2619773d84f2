// The shops' day music: stereo loops under a busy floor, so busier and lower than the menu's.
// The first shop's tune is written out; the later shops' are composed from a key, a chord
// progression and a melody figure, so each shop sounds its own.
#include <string>
#include <vector>

#include "tools/soundgen/Sequencer.h"
#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

using namespace synth;

// 126 beats a minute: a sixteenth is exactly 5,250 samples, so the loop ends on a sample.
constexpr int kStepSamples = 5250;
constexpr double kMusicPeak = 0.6;

Samples Pluck(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Triangle, hz, hz, seconds + 0.1, velocity, {0.002, 0.08, 0.35, 0.1}});
    Samples octave = Render({Wave::Sine, 2 * hz, 2 * hz, seconds + 0.1, 0.25 * velocity, {0.002, 0.05, 0.2, 0.1}});
    MixInto(note, octave, 0);
    return note;
}

Samples Organ(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Sine, hz, hz, seconds + 0.2, velocity, {0.05, 0.1, 0.8, 0.2}});
    Samples fifth = Render({Wave::Sine, 1.5 * hz, 1.5 * hz, seconds + 0.2, 0.3 * velocity, {0.05, 0.1, 0.8, 0.2}});
    MixInto(note, fifth, 0);
    return note;
}

Samples WalkingBass(double hz, double seconds, double velocity) {
    Samples note = Render({Wave::Triangle, hz, hz, seconds, velocity, {0.004, 0.05, 0.8, 0.03}});
    LowPass(note, 800);
    return note;
}

Samples Shaker(double, double, double velocity) {
    Samples hit = Noise(31, 0.05);
    HighPass(hit, 6000);
    Decay(hit, 0.012);
    for (float& sample : hit) sample = static_cast<float>(sample * velocity);
    return hit;
}

Samples Tap(double, double, double velocity) {
    Samples hit = Render({Wave::Sine, 220, 110, 0.12, velocity, {0.001, 0, 1, 0.02}});
    Decay(hit, 0.04);
    return hit;
}

// A skipping tune in F major over F Dm Bb C, eight bars.
std::vector<float> ShopOneLoop() {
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
    Samples loop = RenderLoop(tracks, kStepSamples);
    Normalize(loop, kMusicPeak);
    return loop;
}


// A note name the sequencer reads ("C#4") from a MIDI note number.
std::string NoteName(int midi) {
    static constexpr const char* kNames[] = {"C", "C#", "D", "D#", "E", "F", "F#", "G", "G#", "A", "A#", "B"};
    return kNames[midi % 12] + std::to_string(midi / 12 - 1);
}

// The MIDI note of a major key's scale degree (0 = the tonic; degrees past 6 climb octaves).
int Degree(int tonic, int degree) {
    static constexpr int kMajor[] = {0, 2, 4, 5, 7, 9, 11};
    return tonic + 12 * (degree / 7) + kMajor[degree % 7];
}

struct Tune {
    int tonic;                 // MIDI note of the key's tonic in the bass octave
    int chords[8];             // one scale degree per bar
    const char* figure;        // sixteen steps per bar: 0-3 pick the chord's tones (3 = octave), '-' holds, '.' rests
    int stepSamples;           // 44,100 Hz divided evenly: the tempo
};

// Eight bars over the tune's chords: a melody figure on the chord tones two octaves up, held
// chords, a bass on the beats, and the first shop's light drums.
std::vector<float> Compose(const Tune& tune) {
    std::string melody, pad, bass;
    for (int chord : tune.chords) {
        const int tones[] = {Degree(tune.tonic + 24, chord), Degree(tune.tonic + 24, chord + 2),
                             Degree(tune.tonic + 24, chord + 4), Degree(tune.tonic + 24, chord + 7)};
        for (const char* step = tune.figure; *step != 0; ++step) {
            if (*step == ' ') continue;
            melody += *step >= '0' && *step <= '3' ? NoteName(tones[*step - '0']) : std::string(1, *step);
            melody += ' ';
        }
        melody += "| ";
        pad += NoteName(Degree(tune.tonic + 12, chord)) + "+" + NoteName(Degree(tune.tonic + 12, chord + 2)) + "+" +
               NoteName(Degree(tune.tonic + 12, chord + 4)) + " - - - - - - - - - - - - - - - | ";
        const std::string root = NoteName(Degree(tune.tonic, chord));
        const std::string fifth = NoteName(Degree(tune.tonic, chord + 4));
        bass += root + " - . . " + fifth + " - . . " + root + " - . . " + fifth + " - . . | ";
    }
    std::string kick, shaker;
    for (int bar = 0; bar < 8; ++bar) {
        kick += "C2 . . . . . . . C2 . . . . . . . | ";
        shaker += ". . C2 . C2 . C2 . . . C2 . C2 . C2 . | ";
    }
    const std::vector<Track> tracks = {
        {Pluck, melody, 0.28, 0.3}, {Organ, pad, 0.08, -0.3}, {WalkingBass, bass, 0.45, 0.0},
        {Tap, kick, 0.40, 0.0},     {Shaker, shaker, 0.18, 0.25},
    };
    Samples loop = RenderLoop(tracks, tune.stepSamples);
    Normalize(loop, kMusicPeak);
    return loop;
}

// 140, 105, 98 and 126 beats a minute: each a whole number of samples a sixteenth.
constexpr Tune kShopTunes[] = {
    {38, {0, 4, 5, 3, 0, 4, 3, 4}, "0 - 2 - 1 - 2 - 3 - 2 - 1 - . .", 4725},   // D major, bright and quick
    {43, {0, 3, 4, 0, 5, 3, 1, 4}, "2 - - 1 0 - 1 - 2 - 3 - 2 - - -", 6300},   // G major, a garden stroll
    {41, {5, 3, 0, 4, 5, 3, 1, 4}, "0 - - - 2 - 1 - 0 - - - 3 - - -", 6750},   // F major from its minor chord, an evening
    {45, {0, 3, 1, 4, 0, 5, 3, 4}, "3 - 2 - 1 - 0 - 1 - 2 - 3 - 1 -", 5250},   // A major, a grand waltz-like run
};

template <int Shop>
std::vector<float> ShopLoop() {
    return Compose(kShopTunes[Shop - 2]);
}

}  // namespace

std::vector<Sound> ShopSounds() {
    return {
        {"audio/music/shop1.ogg", 2, ShopOneLoop}, {"audio/music/shop2.ogg", 2, ShopLoop<2>},
        {"audio/music/shop3.ogg", 2, ShopLoop<3>}, {"audio/music/shop4.ogg", 2, ShopLoop<4>},
        {"audio/music/shop5.ogg", 2, ShopLoop<5>},
    };
}
