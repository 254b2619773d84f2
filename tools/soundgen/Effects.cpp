// Short effects, mono. Each is built from tones, noise and filters and normalised to the same peak,
// so the sound table plays them at matching loudness.
#include <vector>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

using namespace synth;

// A bright, short tick for a button press.
std::vector<float> ButtonClick() {
    Samples click = Render({Wave::Sine, 1800, 900, 0.06, 1.0, {0.001, 0, 1, 0.005}});
    Decay(click, 0.015);
    Samples snap = Noise(11, 0.012);
    HighPass(snap, 3000);
    Decay(snap, 0.003);
    MixInto(click, snap, 0, 0.6);
    return Finished(click);
}

// A soft rising blip when the pointer moves onto a button; quieter than the press.
std::vector<float> ButtonRollover() {
    Samples blip = Render({Wave::Sine, 660, 990, 0.09, 1.0, {0.012, 0.03, 0.5, 0.04}});
    Samples samples = Finished(blip);
    for (float& sample : samples) sample *= 0.6f;
    return samples;
}

// Typewriter keys: a clack of band-passed noise over a small thump, each key its own pitch.
std::vector<float> TypingKey(unsigned seed, double clackHz) {
    Samples clack = Noise(seed, 0.05);
    BandPass(clack, clackHz, 1.6);
    Decay(clack, 0.008);
    Samples thump = Render({Wave::Sine, 190, 120, 0.04, 1.0, {0.001, 0, 1, 0.01}});
    Decay(thump, 0.012);
    MixInto(clack, thump, 0, 0.35);
    return Finished(clack);
}

std::vector<float> Typing1() { return TypingKey(101, 2600); }
std::vector<float> Typing2() { return TypingKey(202, 3100); }
std::vector<float> Typing3() { return TypingKey(303, 2200); }
std::vector<float> Typing4() { return TypingKey(404, 3500); }

// Two low buzzing notes going down: "no".
std::vector<float> ErrorSound() {
    Samples out;
    const double notes[] = {311.13, 233.08};
    for (int i = 0; i < 2; ++i) {
        Samples buzz = Render({Wave::Square, notes[i], notes[i], 0.15, 1.0, {0.005, 0.05, 0.7, 0.04}});
        LowPass(buzz, 1400);
        MixInto(out, buzz, SampleCount(0.18 * i));
    }
    return Finished(out);
}

// A bell arpeggio over a shimmer of coins: a purchase went through.
std::vector<float> UpgradePurchased() {
    Samples out;
    const char* arpeggio[] = {"C6", "E6", "G6", "C7"};
    for (int i = 0; i < 4; ++i) {
        const double hz = NoteHz(arpeggio[i]);
        Samples bell = Render({Wave::Sine, hz, hz, 0.6, 1.0, {0.002, 0, 1, 0.05}});
        Samples overtone = Render({Wave::Sine, 2.76 * hz, 2.76 * hz, 0.6, 0.25, {0.002, 0, 1, 0.05}});
        MixInto(bell, overtone, 0);
        Decay(bell, 0.16);
        MixInto(out, bell, SampleCount(0.07 * i));
    }
    Samples shimmer = Noise(505, 0.35);
    HighPass(shimmer, 6000);
    Decay(shimmer, 0.08);
    MixInto(out, shimmer, 0, 0.25);
    return Finished(out);
}

// Two quick rising plinks over a sparkle: customers served one after another, a colour matched.
std::vector<float> ChainBonus() {
    Samples out;
    const char* notes[] = {"E6", "B6"};
    for (int i = 0; i < 2; ++i) {
        const double hz = NoteHz(notes[i]);
        Samples plink = Render({Wave::Triangle, hz, hz, 0.22, 1.0, {0.002, 0, 1, 0.04}});
        Samples overtone = Render({Wave::Sine, 2.0 * hz, 2.0 * hz, 0.22, 0.3, {0.002, 0, 1, 0.04}});
        MixInto(plink, overtone, 0);
        Decay(plink, 0.09);
        MixInto(out, plink, SampleCount(0.08 * i));
    }
    Samples sparkle = Noise(606, 0.25);
    HighPass(sparkle, 7000);
    Decay(sparkle, 0.06);
    MixInto(out, sparkle, SampleCount(0.08), 0.2);
    return Finished(out);
}

// Bells rising through the notes, each ringing on: a goal of the day reached.
Samples BellRun(std::initializer_list<const char*> notes, double spacing, double ring) {
    Samples out;
    int i = 0;
    for (const char* note : notes) {
        const double hz = NoteHz(note);
        Samples bell = Render({Wave::Sine, hz, hz, ring, 1.0, {0.002, 0, 1, 0.08}});
        Samples overtone = Render({Wave::Sine, 3.0 * hz, 3.0 * hz, ring, 0.2, {0.002, 0, 1, 0.08}});
        MixInto(bell, overtone, 0);
        Decay(bell, ring * 0.4);
        MixInto(out, bell, SampleCount(spacing * i));
        ++i;
    }
    return out;
}

std::vector<float> LevelGoalReached() { return Finished(BellRun({"C5", "E5", "G5", "C6"}, 0.11, 0.7)); }

// The goal's run, higher, with a shimmer: the expert goal.
std::vector<float> ExpertGoalReached() {
    Samples out = BellRun({"G5", "C6", "E6", "G6", "C7"}, 0.09, 0.8);
    Samples shimmer = Noise(707, 0.6);
    HighPass(shimmer, 6500);
    Decay(shimmer, 0.2);
    MixInto(out, shimmer, SampleCount(0.36), 0.2);
    return Finished(out);
}

// A coin picked up from the floor, brighter and longer for the better tips.
Samples Coin(const char* low, const char* high, int sparkleSeed, double sparkleLevel) {
    Samples out;
    const char* notes[] = {low, high};
    for (int i = 0; i < 2; ++i) {
        const double hz = NoteHz(notes[i]);
        Samples ping = Render({Wave::Sine, hz, hz, 0.25, 1.0, {0.001, 0, 1, 0.05}});
        Samples metal = Render({Wave::Sine, 2.4 * hz, 2.4 * hz, 0.25, 0.35, {0.001, 0, 1, 0.05}});
        MixInto(ping, metal, 0);
        Decay(ping, 0.08);
        MixInto(out, ping, SampleCount(0.06 * i));
    }
    Samples sparkle = Noise(sparkleSeed, 0.2);
    HighPass(sparkle, 7500);
    Decay(sparkle, 0.05);
    MixInto(out, sparkle, SampleCount(0.06), sparkleLevel);
    return out;
}

std::vector<float> BronzeTip() { return Finished(Coin("A5", "D6", 801, 0.1)); }
std::vector<float> SilverTip() { return Finished(Coin("D6", "A6", 802, 0.2)); }
std::vector<float> GoldTip() { return Finished(Coin("G6", "D7", 803, 0.3)); }

// Quick light footsteps on a shop floor: four soft heel taps of band-passed noise, each with a
// little thump, two steps a beat. Played while the player walks.
std::vector<float> WalkingFast() {
    constexpr double kStepSeconds = 0.16;
    const double tapHz[] = {1500, 1300, 1550, 1250};
    Samples out(SampleCount(kStepSeconds * 4), 0.0f);
    for (int step = 0; step < 4; ++step) {
        Samples tap = Noise(901 + static_cast<unsigned>(step), 0.05);
        BandPass(tap, tapHz[step], 1.4);
        Decay(tap, 0.012);
        Samples thump = Render({Wave::Sine, 150, 100, 0.04, 1.0, {0.001, 0, 1, 0.01}});
        Decay(thump, 0.01);
        MixInto(tap, thump, 0, 0.4);
        MixInto(out, tap, SampleCount(kStepSeconds * step), step % 2 == 0 ? 1.0 : 0.8);
    }
    return Finished(out);
}

}  // namespace

std::vector<Sound> EffectSounds() {
    return {
        {"audio/sfx/button_click.ogg", 1, ButtonClick},
        {"audio/sfx/button_rollover.ogg", 1, ButtonRollover},
        {"audio/sfx/chainbonus_sfx.ogg", 1, ChainBonus},
        {"audio/sfx/errorsound_sfx.ogg", 1, ErrorSound},
        {"audio/sfx/expertgoal_reached_sfx.ogg", 1, ExpertGoalReached},
        {"audio/sfx/fashiontip_bronze.ogg", 1, BronzeTip},
        {"audio/sfx/fashiontip_gold.ogg", 1, GoldTip},
        {"audio/sfx/fashiontip_silver.ogg", 1, SilverTip},
        {"audio/sfx/levelgoal_reached_sfx.ogg", 1, LevelGoalReached},
        {"audio/sfx/marlo_walking_fast.ogg", 1, WalkingFast},
        {"audio/sfx/sfx_typing_01.ogg", 1, Typing1},
        {"audio/sfx/sfx_typing_02.ogg", 1, Typing2},
        {"audio/sfx/sfx_typing_03.ogg", 1, Typing3},
        {"audio/sfx/sfx_typing_04.ogg", 1, Typing4},
        {"audio/sfx/upgradepurchased_sfx.ogg", 1, UpgradePurchased},
    };
}
