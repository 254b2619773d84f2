// A platform object (for its task list and random numbers) in a scratch folder with a display over
// the scripted device, a paused test clock the sprites run on, and a 3-frame animation published in
// memory: "anims/strip" (frames of 40, 24 and 16 pixels across a 64 x 8 image, the first with its
// origin at (10, 0)), whose description has no script. PublishScripted adds the same frames with
// the sequences a test plays.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "framework/core/TClock.h"
#include "framework/core/TPlatform.h"
#include "framework/graphics/TAnimatedSprite.h"
#include "framework/graphics/TAnimatedTexture.h"
#include "framework/graphics/TPlatformData.h"
#include "framework/graphics/TRenderer.h"
#include "framework/script/LuaValues.h"
#include "framework/script/TLuaStackGuard.h"
#include "framework/script/TScript.h"
#include "tests/framework/graphics/DisplayTestSupport.h"
#include "tests/framework/graphics/ImageFixtures.h"
#include "tests/framework/graphics/RecordingPlatform.h"

inline std::vector<uint8_t> AnimationText(const std::string& text) { return {text.begin(), text.end()}; }

inline std::string StripFrames() {
    return R"(<img name="strip.png" w="64" h="8"/>
      <framelist>
        <frame x="0" y="0" w="40" h="8" regx="10" regy="0"/>
        <frame x="40" y="0" w="24" h="8" regx="0" regy="0"/>
        <frame x="0" y="0" w="16" h="8"/>
      </framelist>)";
}

class AnimatedSpriteRig : public ::testing::Test {
protected:
    void SetUp() override {
        rig = std::make_unique<PlatformRig>(scratch);
        platform = rig->platform.get();
        TRenderer::GetExisting()->GetDisplay().SetDisplay(800, 600, false, false, false, false);
        log = std::make_unique<LogCapture>();
        // Published after the platform made its name index.
        files.push_back(std::make_unique<PublishedFile>("anims/strip.png", EncodePng(RgbaPng(64, 8, [](int, int) {
                                                            return std::array<uint8_t, 4>{200, 100, 50, 255};
                                                        }))));
        Publish("anims/strip.xml", "<sequence name=\"strip\">" + StripFrames() + "</sequence>");
        clock.SetTime(1000);
    }
    void TearDown() override {
        files.clear();
        log.reset();
        rig.reset();
    }

    void Publish(const std::string& name, const std::string& text) {
        files.push_back(std::make_unique<PublishedFile>(name, AnimationText(text)));
    }
    // A description of the strip's frames with the given sequences as its script.
    void PublishScripted(const std::string& name, const std::string& script) {
        Publish(name, "<sequence>" + StripFrames() + "<script luascript=\"" + script + "\"/></sequence>");
    }

    // A sprite on the test clock showing the animation.
    std::shared_ptr<TAnimatedSprite> Sprite(const char* animation = "anims/strip") {
        auto sprite = TAnimatedSprite::Create(0);
        sprite->SetClock(&clock);
        EXPECT_TRUE(sprite->Load(animation, "", ""));
        sprite->SetTexture(sprite->GetAnimatedTexture());
        return sprite;
    }

    // Moves the clock on one millisecond at a time, running the task list after each step.
    void Advance(uint32_t ms) {
        for (uint32_t i = 0; i < ms; ++i) {
            clock.SetTime(clock.GetTime() + 1);
            platform->GetTaskList()->RunTasks(0);
        }
    }
    // The sprite's frame after each of the next ms milliseconds.
    std::vector<int> FramesOver(TAnimatedSprite& sprite, uint32_t ms) {
        std::vector<int> frames;
        for (uint32_t i = 0; i < ms; ++i) {
            Advance(1);
            frames.push_back(sprite.GetCurrentFrame());
        }
        return frames;
    }

    // The string form of a global of the script's state ("nil" when unset).
    static std::string Global(TScript* script, const char* name) {
        lua_State* state = script->GetState();
        TLuaStackGuard guard(state);
        PushRawGlobal(state, name);
        if (lua_isnil(state, -1)) return "nil";
        if (lua_isboolean(state, -1)) return lua_toboolean(state, -1) ? "true" : "false";
        return GetLuaString(state, -1).CStr();
    }

    ScratchFileSystem scratch;
    std::unique_ptr<PlatformRig> rig;
    TPlatform* platform = nullptr;
    std::unique_ptr<LogCapture> log;
    std::vector<std::unique_ptr<PublishedFile>> files;
    TClock clock;
};

// Runs of equal values as (value, length) pairs, for reading frame timelines.
inline std::vector<std::pair<int, int>> Runs(const std::vector<int>& values) {
    std::vector<std::pair<int, int>> runs;
    for (int v : values) {
        if (runs.empty() || runs.back().first != v) runs.push_back({v, 0});
        ++runs.back().second;
    }
    return runs;
}
