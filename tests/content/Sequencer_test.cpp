/*
 * Tests the soundgen sequencer: pitch names turned into equal-tempered frequencies, step strings
 * parsed into timed note events, and tracks rendered into a stereo loop in which sound ringing
 * past the end is added back from the start.
 */
#include "tools/soundgen/Sequencer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>

namespace {

using synth::NoteEvent;

TEST(NoteHz, NamesEqualTemperedPitches) {
    const struct {
        const char* name;
        double hz;
    } cases[] = {{"A4", 440.0}, {"A3", 220.0}, {"C4", 261.6256}, {"C#4", 277.1826}, {"Db4", 277.1826}, {"B3", 246.9417}};
    // Sharps and flats of the same pitch, C#4 and Db4, must give the same frequency, within a
    // thousandth of a hertz.
    for (const auto& c : cases) EXPECT_NEAR(synth::NoteHz(c.name), c.hz, 0.001) << c.name;
    // Refused in turn: an unknown letter, no octave, an accidental with no octave, one after the
    // octave, a lower-case letter, and octave 9.
    for (const char* bad : {"H4", "A", "A#", "C4#", "c4", "A9"}) EXPECT_THROW(synth::NoteHz(bad), std::invalid_argument) << bad;
}

TEST(Sequencer, ReadsNotesHoldsRestsAndChords) {
    int steps = 0;
    // Tokens are separated by spaces and "|" is not a step: C4 at 0 held by two "-" lasts 3, "."
    // rests at 3, E4+G4 at 4 lasts 2, "." at 6, A4 at 7 lasts 1, giving 8 steps.
    const auto events = synth::ParseSteps("C4 - - . | E4+G4 - . A4", &steps);
    EXPECT_EQ(steps, 8);
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].step, 0);
    EXPECT_EQ(events[0].length, 3);
    EXPECT_EQ(events[1].step, 4);
    EXPECT_EQ(events[1].length, 2);
    EXPECT_EQ(events[1].notes, (std::vector<std::string>{"E4", "G4"}));
    EXPECT_EQ(events[2].step, 7);
    EXPECT_EQ(events[2].length, 1);
}

TEST(Sequencer, RefusesHoldsWithoutANoteAndMisspeltNotes) {
    int steps = 0;
    // A hold "-" must continue a note, so one at the very start or after a rest "." is refused.
    EXPECT_THROW(synth::ParseSteps("- C4", &steps), std::invalid_argument);
    EXPECT_THROW(synth::ParseSteps("C4 . -", &steps), std::invalid_argument);
    EXPECT_THROW(synth::ParseSteps("C4+X4", &steps), std::invalid_argument);
}

// A note whose sound lasts a whole second, longer than the loop.
synth::Samples LongClick(double, double, double) { return synth::Samples(synth::kRate, 0.25f); }

TEST(Sequencer, LoopsWrapWhatRingsPastTheEndToTheStart) {
    const int stepSamples = 1000;
    // Four steps; the note starts on the last step and rings 1 s, far past the loop's 4,000 frames.
    const auto stereo = synth::RenderLoop({{LongClick, ". . . C4", 1.0, 0.0}}, stepSamples);
    ASSERT_EQ(stereo.size(), 2u * 4 * stepSamples);
    // The expected frame-0 value is 0.25 scaled by cos(π/4) ≈ 0.7071, about 0.1768 on each
    // channel, for each pass of the ring over frame 0.
    const float centre = static_cast<float>(0.25 * std::cos(M_PI / 4));
    // Frame 0 is reached by the ring after 1,000 frames, and again after 5,000, 9,000 ... frames.
    const int wraps = (synth::kRate - 1000) / 4000 + 1;
    EXPECT_NEAR(stereo[0], centre * wraps, 1e-4);
    EXPECT_NEAR(stereo[1], stereo[0], 1e-6);
    // Index 6,000 is the left sample of frame 3,000, the first frame of the last step, where the
    // note starts.
    EXPECT_GT(stereo[2 * 3000], 0.0f);
}

TEST(Sequencer, RefusesTracksOfDifferentLengths) {
    // One track has two steps and the other three, so no common loop length exists.
    EXPECT_THROW(synth::RenderLoop({{LongClick, "C4 .", 1.0, 0.0}, {LongClick, "C4 . .", 1.0, 0.0}}, 100),
                 std::invalid_argument);
}

}  // namespace
