// A particle animation that draws nothing and writes down each draw as "frame@x,y", and a loader
// that hands it out for every name (counting the names asked for).
#pragma once

#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/CParticleAnimation.h"

class RecordingAnimation : public Velox::CParticleAnimation {
public:
    explicit RecordingAnimation(int frames) : frames_(frames) {}
    int GetFrameCount() const override { return frames_; }
    void SetCurrentFrame(int frame) override { frame_ = frame; }
    void DrawAt(float x, float y, float alpha, float scale, float rotation, uint32_t flags) override {
        draws.push_back(std::to_string(frame_) + "@" + Number(x) + "," + Number(y));
        plain = plain && alpha == 1.0f && scale == 1.0f && rotation == 0.0f && flags == 0;
    }

    std::vector<std::string> draws;
    // Every draw so far had alpha 1, scale 1, no turn and no flags.
    bool plain = true;

private:
    static std::string Number(float v) {
        char text[32];
        std::snprintf(text, sizeof text, "%g", double(v));
        return text;
    }
    int frames_;
    int frame_ = -1;
};

struct RecordingLoader {
    explicit RecordingLoader(int frames) : animation(std::make_shared<RecordingAnimation>(frames)) {}
    Velox::CParticleAnimationLoader Loader() {
        return [this](const TString& name) -> std::shared_ptr<Velox::CParticleAnimation> {
            ++asked[name.CStr()];
            return animation;
        };
    }
    std::shared_ptr<RecordingAnimation> animation;
    std::map<std::string, int> asked;
};
