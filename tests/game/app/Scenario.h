// What a test does as a run goes on: steps taken in order, each once its condition holds. A run's
// waits call Advance.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

class Scenario {
public:
    Scenario& Then(std::string name, std::function<bool()> when, std::function<void()> act) {
        steps_.push_back({std::move(name), std::move(when), std::move(act)});
        return *this;
    }
    void Advance() {
        if (next_ < steps_.size() && steps_[next_].when()) steps_[next_++].act();
    }
    // The first step not taken ("" when all were).
    std::string Pending() const { return next_ < steps_.size() ? steps_[next_].name : ""; }

private:
    struct Step {
        std::string name;
        std::function<bool()> when;
        std::function<void()> act;
    };
    std::vector<Step> steps_;
    size_t next_ = 0;
};
