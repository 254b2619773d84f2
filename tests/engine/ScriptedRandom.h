// Random words written by the test: handed out in order, then 0 once they run out (counted, so a
// test can tell that a step drew more words than it expected).
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <memory>

#include "engine/RandomSource.h"

class ScriptedRandom {
public:
    void Queue(std::initializer_list<uint32_t> words) { state_->words.insert(state_->words.end(), words); }
    int Drawn() const { return state_->drawn; }
    int Overrun() const { return state_->overrun; }
    size_t Left() const { return state_->words.size(); }

    // A source for an engine part; it stays usable after this object is gone.
    Velox::RandomSource Source() const {
        return [state = state_]() -> uint32_t {
            ++state->drawn;
            if (state->words.empty()) {
                ++state->overrun;
                return 0;
            }
            const uint32_t word = state->words.front();
            state->words.pop_front();
            return word;
        };
    }

private:
    struct State {
        std::deque<uint32_t> words;
        int drawn = 0;
        int overrun = 0;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};
