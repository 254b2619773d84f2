/*
 * Turns text step lines into timed note events and mixes them into one stereo loop. ParseSteps
 * gives each track's events and its step count. RenderLoop renders every note of every event with
 * the track's instrument and pans it into left and right buffers. It then folds anything past the
 * loop's end back onto its start and interleaves the two channels.
 */
#include "tools/soundgen/Sequencer.h"

#include <cmath>
#include <numbers>
#include <sstream>
#include <stdexcept>

namespace synth {

std::vector<NoteEvent> ParseSteps(const std::string& steps, int* stepCount) {
    std::vector<NoteEvent> events;
    std::istringstream in(steps);
    std::string token;
    int step = 0;
    while (in >> token) {
        if (token == "|") continue;
        if (token == "-") {
            // A hold must extend an event that ends exactly at this step. In "A4 - . -" the first
            // hold makes A4 two steps long, but the last one throws because A4 ends at step 2, not
            // 3.
            if (events.empty() || events.back().step + events.back().length != step) {
                throw std::invalid_argument("a hold that follows no note at step " + std::to_string(step));
            }
            ++events.back().length;
        } else if (token != ".") {
            NoteEvent event{step, 1, {}};
            std::size_t from = 0;
            // Splits a chord on '+'. An empty piece, such as the end of "C4+", reaches NoteHz as
            // an empty name and throws.
            while (from <= token.size()) {
                const std::size_t plus = token.find('+', from);
                const std::string note = token.substr(from, plus == std::string::npos ? std::string::npos : plus - from);
                NoteHz(note.c_str());  // rejects a misspelt note here, with the table at hand
                event.notes.push_back(note);
                if (plus == std::string::npos) break;
                from = plus + 1;
            }
            events.push_back(event);
        }
        ++step;
    }
    *stepCount = step;
    return events;
}

std::vector<float> RenderLoop(const std::vector<Track>& tracks, int stepSamples) {
    // Stays -1 until the first track sets the length that every later track must match.
    int loopSteps = -1;
    Samples left, right;
    for (const Track& track : tracks) {
        int steps = 0;
        const std::vector<NoteEvent> events = ParseSteps(track.steps, &steps);
        if (loopSteps >= 0 && steps != loopSteps) throw std::invalid_argument("tracks of different lengths");
        loopSteps = steps;
        // Constant-power pan: -1 gives angle 0, all left; 0 gives pi/4, about 0.707 of the gain on
        // each side.
        const double angle = (track.pan + 1) * std::numbers::pi / 4;
        for (const NoteEvent& event : events) {
            // With 5,250-sample steps a two-step note asks for 10,500 / 44,100, about 0.238 s;
            // instruments may return longer tails.
            const double seconds = static_cast<double>(event.length) * stepSamples / kRate;
            for (const std::string& note : event.notes) {
                const Samples sound = track.instrument(NoteHz(note.c_str()), seconds, 1.0);
                MixInto(left, sound, event.step * stepSamples, track.gain * std::cos(angle));
                MixInto(right, sound, event.step * stepSamples, track.gain * std::sin(angle));
            }
        }
    }
    const std::size_t frames = static_cast<std::size_t>(std::max(loopSteps, 0)) * stepSamples;
    left.resize(std::max(left.size(), frames), 0.0f);
    right.resize(std::max(right.size(), frames), 0.0f);
    // Folds tails past the end onto the start; i % frames also wraps a tail longer than a whole
    // loop.
    for (std::size_t i = frames; i < left.size(); ++i) {
        left[i % frames] += left[i];
        right[i % frames] += right[i];
    }
    std::vector<float> stereo(2 * frames);
    for (std::size_t i = 0; i < frames; ++i) {
        stereo[2 * i] = left[i];
        stereo[2 * i + 1] = right[i];
    }
    return stereo;
}

}  // namespace synth
