/*
 * Implements the synthesis building blocks: an oscillator with an exponential glide and an
 * attack-decay-sustain-release envelope, seeded noise, envelopes and decays, one-pole and biquad
 * filters, mixing, normalising and note-name lookup. Render and Noise create new sample vectors,
 * and the other functions edit or combine vectors in place. Each filter starts from zero state on
 * every call.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <string>

#include "tools/content/SeededRandom.h"

namespace synth {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;

double WaveAt(Wave wave, double phase) {
    // Keeps only the fraction of the phase, so every wave sees 0..1. The triangle goes from -1 at
    // 0, to 1 at 0.5, and back toward -1.
    const double cycle = phase - std::floor(phase);
    switch (wave) {
        case Wave::Sine: return std::sin(kTwoPi * cycle);
        case Wave::Triangle: return cycle < 0.5 ? 4 * cycle - 1 : 3 - 4 * cycle;
        case Wave::Square: return cycle < 0.5 ? 1.0 : -1.0;
        case Wave::Saw: return 2 * cycle - 1;
    }
    return 0;
}

double EnvelopeAt(const Envelope& envelope, double t, double length) {
    // The release overlaps the other stages, scaling their level by the time left. With {0.002,
    // 0.08, 0.35, 0.1}, the decay is halfway at 0.042 s: 1 - 0.65 x 0.5 = 0.675.
    const double releaseStart = length - envelope.release;
    double level;
    if (t < envelope.attack) {
        level = t / envelope.attack;
    } else if (t < envelope.attack + envelope.decay) {
        level = 1 - (1 - envelope.sustain) * (t - envelope.attack) / envelope.decay;
    } else {
        level = envelope.sustain;
    }
    if (envelope.release > 0 && t > releaseStart) level *= std::max(0.0, (length - t) / envelope.release);
    return level;
}

}  // namespace

// Rounds halves away from zero: 0.125 s is 5,512.5 samples and gives 5,513.
int SampleCount(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }

Samples Render(const Tone& tone) {
    const int count = SampleCount(tone.seconds);
    Samples out(static_cast<std::size_t>(count));
    const double ratio = tone.to / tone.from;
    double phase = 0;
    for (int i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Exponential glide: 220 to 110 Hz over 0.12 s is about 155.6 Hz at 0.06 s. Phase is
        // accumulated rather than computed from t, so the changing frequency makes no jumps.
        const double hz = tone.from * std::pow(ratio, t / tone.seconds);
        out[i] = static_cast<float>(tone.amplitude * WaveAt(tone.wave, phase) * EnvelopeAt(tone.envelope, t, tone.seconds));
        phase += hz / kRate;
    }
    return out;
}

Samples Noise(std::uint32_t seed, double seconds) {
    // A fresh generator on each call, so the samples depend only on the seed and the length.
    SeededRandom random(seed);
    Samples out(static_cast<std::size_t>(SampleCount(seconds)));
    for (float& sample : out) sample = static_cast<float>(random.Between(-1, 1));
    return out;
}

void Shape(Samples& samples, const Envelope& envelope) {
    const double length = static_cast<double>(samples.size()) / kRate;
    for (std::size_t i = 0; i < samples.size(); ++i) {
        samples[i] = static_cast<float>(samples[i] * EnvelopeAt(envelope, static_cast<double>(i) / kRate, length));
    }
}

void Decay(Samples& samples, double seconds) {
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // At t equal to seconds the factor is 1/e, about 0.37.
        samples[i] = static_cast<float>(samples[i] * std::exp(-static_cast<double>(i) / kRate / seconds));
    }
}

void LowPass(Samples& samples, double cutoffHz) {
    // Smoothing factor derived from the cut-off. At 800 Hz, 1 - exp(-0.114) closes about 0.108 of
    // the gap each sample.
    const double k = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
    double state = 0;
    for (float& sample : samples) {
        state += k * (sample - state);
        sample = static_cast<float>(state);
    }
}

void HighPass(Samples& samples, double cutoffHz) {
    const double k = 1 - std::exp(-kTwoPi * cutoffHz / kRate);
    double low = 0;
    for (float& sample : samples) {
        low += k * (sample - low);
        // Keeps what the low-pass removes: the input minus its smoothed copy.
        sample = static_cast<float>(sample - low);
    }
}

void BandPass(Samples& samples, double centreHz, double q) {
    // The usual constant-peak band-pass biquad.
    const double w = kTwoPi * centreHz / kRate;
    const double alpha = std::sin(w) / (2 * q);
    const double a0 = 1 + alpha;
    // Coefficients are divided by a0 so the loop needs no division. b1 is zero, so x1 is kept only
    // to become x2.
    const double b0 = alpha / a0, b2 = -alpha / a0;
    const double a1 = -2 * std::cos(w) / a0, a2 = (1 - alpha) / a0;
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : samples) {
        const double x = sample;
        const double y = b0 * x + b2 * x2 - a1 * y1 - a2 * y2;
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        sample = static_cast<float>(y);
    }
}

void MixInto(Samples& into, const Samples& from, int at, double gain) {
    if (into.size() < at + from.size()) into.resize(at + from.size(), 0.0f);
    for (std::size_t i = 0; i < from.size(); ++i) into[at + i] = static_cast<float>(into[at + i] + gain * from[i]);
}

void Normalize(Samples& samples, double peak) {
    float largest = 0;
    for (float sample : samples) largest = std::max(largest, std::fabs(sample));
    // A silent buffer is left unchanged, which also avoids dividing by zero.
    if (largest == 0) return;
    const double scale = peak / largest;
    for (float& sample : samples) sample = static_cast<float>(sample * scale);
}

double NoteHz(const char* name) {
    static constexpr int kSemitoneOfLetter[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    const std::string text(name);
    if (text.size() < 2 || text[0] < 'A' || text[0] > 'G') throw std::invalid_argument("bad note " + text);
    // Semitones above C in the same octave. "Bb3" gives 11, then 10 after the flat, then 10 - 9 -
    // 12 = -11 semitones from A4, about 233.08 Hz.
    int semitone = kSemitoneOfLetter[text[0] - 'A'];
    std::size_t at = 1;
    if (text[at] == '#') ++semitone, ++at;
    else if (text[at] == 'b') --semitone, ++at;
    // After an optional accidental, exactly one digit 0..8 must remain.
    if (at + 1 != text.size() || text[at] < '0' || text[at] > '8') throw std::invalid_argument("bad note " + text);
    const int octave = text[at] - '0';
    const int fromA4 = semitone - 9 + (octave - 4) * 12;
    return 440.0 * std::pow(2.0, fromA4 / 12.0);
}

}  // namespace synth
