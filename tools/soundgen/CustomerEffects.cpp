// The shop floor's customer and dock sounds, mono: a door chime when a customer arrives, the
// analyzer's seat thump, its working hum and its finished ding, the till at checkout, a huff
// when a customer walks out, and the chimes of a treat or an accessory handed over.
#include <vector>

#include "tools/soundgen/Sounds.h"
#include "tools/soundgen/Synth.h"

namespace {

using namespace synth;

// Two bell notes falling a third, as a shop door's chime.
std::vector<float> CustomerArrived() {
    Samples out(size_t(SampleCount(0.7)), 0.0f);
    const double notes[] = {NoteHz("E6"), NoteHz("C6")};
    for (int i = 0; i < 2; ++i) {
        Samples bell = Render({Wave::Sine, notes[i], notes[i], 0.45, 1.0, {0.002, 0.1, 0.4, 0.3}});
        Samples overtone = Render({Wave::Sine, notes[i] * 2.76, notes[i] * 2.76, 0.2, 0.3, {0.001, 0.05, 0.2, 0.1}});
        MixInto(bell, overtone, 0);
        MixInto(out, bell, SampleCount(0.18 * i));
    }
    return Finished(out);
}

// A soft padded thump as the customer sits on the pad.
std::vector<float> AnalyzerPlace() {
    Samples thump = Render({Wave::Sine, 180, 90, 0.12, 1.0, {0.002, 0.02, 0.6, 0.06}});
    Samples pad = Noise(71, 0.05);
    LowPass(pad, 900);
    Decay(pad, 0.02);
    MixInto(thump, pad, 0, 0.4);
    return Finished(thump);
}

// A short electric hum that warbles up: the analyzer starts reading the catalogue.
std::vector<float> AnalyzerWorking() {
    Samples hum = Render({Wave::Saw, 110, 150, 0.5, 1.0, {0.03, 0.1, 0.7, 0.15}});
    LowPass(hum, 700);
    Samples whirr = Render({Wave::Triangle, 440, 660, 0.5, 0.3, {0.05, 0.1, 0.6, 0.15}});
    MixInto(hum, whirr, 0);
    return Finished(hum);
}

// A bright two-note ding: the wish is ready.
std::vector<float> AnalyzerFinished() {
    Samples out(size_t(SampleCount(0.45)), 0.0f);
    const double notes[] = {NoteHz("G5"), NoteHz("D6")};
    for (int i = 0; i < 2; ++i) {
        Samples ding = Render({Wave::Sine, notes[i], notes[i], 0.3, 1.0, {0.002, 0.05, 0.5, 0.2}});
        MixInto(out, ding, SampleCount(0.1 * i));
    }
    return Finished(out);
}

// The till: a drawer's rattle and a bell.
std::vector<float> CustomerCheckout() {
    Samples rattle = Noise(505, 0.12);
    BandPass(rattle, 2400, 2.0);
    Decay(rattle, 0.04);
    Samples out(size_t(SampleCount(0.6)), 0.0f);
    MixInto(out, rattle, 0, 0.5);
    Samples bell = Render({Wave::Sine, NoteHz("A6"), NoteHz("A6"), 0.45, 1.0, {0.001, 0.08, 0.4, 0.3}});
    MixInto(out, bell, SampleCount(0.08));
    return Finished(out);
}

// A falling huff of filtered noise over a low slide: someone storms out.
std::vector<float> CustomerLeaving() {
    Samples huff = Noise(909, 0.35);
    LowPass(huff, 1200);
    Shape(huff, {0.02, 0.1, 0.5, 0.2});
    Samples slide = Render({Wave::Triangle, 330, 140, 0.35, 0.8, {0.01, 0.1, 0.6, 0.15}});
    MixInto(huff, slide, 0);
    return Finished(huff);
}

// A sweet rising sparkle: a treat makes the customer happier.
std::vector<float> TreatDelivered() {
    Samples out(size_t(SampleCount(0.5)), 0.0f);
    const double notes[] = {NoteHz("C6"), NoteHz("E6"), NoteHz("G6")};
    for (int i = 0; i < 3; ++i) {
        Samples note = Render({Wave::Sine, notes[i], notes[i], 0.2, 0.8, {0.002, 0.04, 0.4, 0.12}});
        MixInto(out, note, SampleCount(0.07 * i));
    }
    return Finished(out);
}

// A paper rustle and a low bell: an accessory is handed over.
std::vector<float> AccessoryDelivered() {
    Samples rustle = Noise(313, 0.18);
    BandPass(rustle, 3200, 1.5);
    Decay(rustle, 0.06);
    Samples out(size_t(SampleCount(0.55)), 0.0f);
    MixInto(out, rustle, 0, 0.4);
    Samples bell = Render({Wave::Sine, NoteHz("E5"), NoteHz("E5"), 0.4, 0.9, {0.001, 0.06, 0.4, 0.25}});
    MixInto(out, bell, SampleCount(0.1));
    return Finished(out);
}

}  // namespace

std::vector<Sound> CustomerSounds() {
    return {
        {"audio/sfx/accessory_delivered.ogg", 1, AccessoryDelivered},
        {"audio/sfx/analyzer_finished.ogg", 1, AnalyzerFinished},
        {"audio/sfx/analyzer_place.ogg", 1, AnalyzerPlace},
        {"audio/sfx/analyzer_working.ogg", 1, AnalyzerWorking},
        {"audio/sfx/customer_arrived.ogg", 1, CustomerArrived},
        {"audio/sfx/customer_checkout.ogg", 1, CustomerCheckout},
        {"audio/sfx/customer_leaving_sfx.ogg", 1, CustomerLeaving},
        {"audio/sfx/treat_delivered.ogg", 1, TreatDelivered},
    };
}
