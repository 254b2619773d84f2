#pragma once

#include <cstdint>
#include <vector>

// Our synthesis: mono float samples at 44,100 Hz built from oscillators, seeded noise, envelopes,
// sweeps and simple filters. Everything is plain arithmetic on doubles, so the same program gives
// the same samples on every machine.
namespace synth {

inline constexpr int kRate = 44100;

using Samples = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

// Attack, decay and release in seconds; sustain as a level 0..1 held until the release starts.
struct Envelope {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
};

// A tone whose frequency glides exponentially from `from` to `to` Hz over its length.
struct Tone {
    Wave wave = Wave::Sine;
    double from = 440;
    double to = 440;
    double seconds = 0.1;
    double amplitude = 1.0;
    Envelope envelope;
};

int SampleCount(double seconds);

Samples Render(const Tone& tone);
// White noise in -1..1 from a fixed seed.
Samples Noise(std::uint32_t seed, double seconds);
// Multiplies by an envelope that ends with the samples.
void Shape(Samples& samples, const Envelope& envelope);
// Multiplies by exp(-t / seconds): the fall of a struck or plucked sound.
void Decay(Samples& samples, double seconds);

// One-pole filters, gentle and stable at any cut-off.
void LowPass(Samples& samples, double cutoffHz);
void HighPass(Samples& samples, double cutoffHz);
// A two-pole band-pass around centreHz with quality q.
void BandPass(Samples& samples, double centreHz, double q);

// Adds `from`, scaled by gain, into `into` starting at sample `at`, growing `into` as needed.
void MixInto(Samples& into, const Samples& from, int at, double gain = 1.0);
// Scales so that the largest magnitude is `peak`; silence stays silence.
void Normalize(Samples& samples, double peak);
// Short effects all end at this peak, so the sound table plays them at matching loudness.
inline constexpr double kEffectPeak = 0.8;
// An effect normalised to kEffectPeak.
inline Samples Finished(Samples samples) {
    Normalize(samples, kEffectPeak);
    return samples;
}

// The frequency of a note name such as "A4" (440 Hz), "C#5" or "Bb3", equal temperament.
double NoteHz(const char* name);

}  // namespace synth
