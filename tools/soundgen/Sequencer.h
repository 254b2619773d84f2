#pragma once

#include <string>
#include <vector>

#include "tools/soundgen/Synth.h"

// A note-table sequencer for music loops. Each track is a line of steps (sixteenth notes):
// a note or chord starts a sound ("E5", "C4+E4+G4"), "-" holds the note before it one more step,
// "." is a rest and "|" marks a bar for the reader. Every track of a song has the same number of
// steps; the song renders as one seamless loop.
namespace synth {

// Makes one note: its frequency, its length in seconds and its loudness 0..1.
using Instrument = Samples (*)(double hz, double seconds, double velocity);

struct Track {
    Instrument instrument;
    std::string steps;
    double gain;
    double pan;  // -1 left .. 1 right
};

// One sound of a track: where it starts, how many steps it lasts and its notes.
struct NoteEvent {
    int step;
    int length;
    std::vector<std::string> notes;
};

// The sounds of one track line, and its length in steps.
std::vector<NoteEvent> ParseSteps(const std::string& steps, int* stepCount);

// Interleaved stereo of exactly (steps x stepSamples) frames. Whatever still rings at the loop's end
// is added to its beginning, so the loop repeats without a seam.
std::vector<float> RenderLoop(const std::vector<Track>& tracks, int stepSamples);

}  // namespace synth
