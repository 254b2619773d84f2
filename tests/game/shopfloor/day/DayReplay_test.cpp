// Whole days on the play screen, replayed: the game's window script opens the day, a day script of
// clicks and keys travels as native events through the event pump and the window manager, and the
// floor steps every 16 ms of a fake clock. Each step leaves a digest of the floor; the digests of
// every 60th step are kept as goldens. A run is repeatable for a seed, and the seed matters.
//
// Set DAY_REPLAY_WRITE_GOLDENS=1 to write the goldens afresh (into the source tree).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>

#include "engine/CParticleEngine.h"
#include "engine/CTextObject.h"
#include "framework/ui/TText.h"
#include "framework/core/EventPump.h"
#include "framework/core/TRandom.h"
#include "game/shopfloor/CClockObject.h"
#include "game/shopfloor/CTipObject.h"
#include "game/shopfloor/LiveTipCount.h"
#include "platform/host/RecordingHostTransport.h"
#include "tests/framework/ui/PumpToWindowManager.h"
#include "platform/window/ScriptedEventSource.h"
#include "tests/game/shopfloor/PlayScreenTestSupport.h"

namespace {

using platform::MouseButton;
using platform::NativeEvent;
using platform::NativeEventType;

// One action of a day script, taken before the floor's step of that number.
struct DayAction {
    enum Kind { kClick, kKey, kThrowTip };
    Kind kind;
    int x = 0;
    int y = 0;
    // The key's byte, or the tip's size.
    int value = 0;
};
using DayScript = std::multimap<int, DayAction>;

std::string Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Format(const char* format, ...) {
    char line[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(line, sizeof line, format, args);
    va_end(args);
    return line;
}

// Everything a step of the floor shows: time, money, tips, draws taken, every object with its
// state, and the particles.
std::string Digest(int step, CPlayState& play) {
    const CLevel& level = *play.GetLevel();
    std::string line = Format("%d: t=%u money=%d tips=%d goal=%d live=%d draws=%llu paused=%d ended=%d modals=%zu",
                              step, play.GetFloorTime(), level.GetMoney(), level.GetTips(), level.GetGoal(),
                              GetLiveTipCount(), static_cast<unsigned long long>(play.GetDrawsTaken()),
                              play.paused ? 1 : 0, level.HasDayEnded() ? 1 : 0,
                              TWindowManager::GetInstance()->GetModals().size());
    for (const Velox::CObject* object : play.objects->GetObjects()) {
        line += Format(" [%s f=%x l=%d d=%d at %.2f,%.2f", object->name.CStr(), object->flags, object->layer,
                       object->depth, object->position.x, object->position.y);
        if (const auto* state = dynamic_cast<const Velox::CStateObject*>(object)) {
            line += Format(" s=%d w=%d timer=%d", state->currentState, state->wantedState, state->timerMs);
        }
        if (const auto* clock = dynamic_cast<const CClockObject*>(object)) line += Format(" hand=%.4f", clock->GetHandAngle());
        if (const auto* tip = dynamic_cast<const CTipObject*>(object)) line += Format(" claimed=%d", tip->IsClaimed());
        if (const auto* text = dynamic_cast<const Velox::CTextObject*>(object)) {
            line += Format(" \"%s\"", text->GetTextWindow()->GetText().CStr());
        }
        line += "]";
    }
    for (int slot = 0; slot < play.particles->GetEmitterCount(); ++slot) {
        const Velox::CParticleEmitter& emitter = play.particles->GetEmitter(slot);
        line += Format(" (emitter %d: %zu", slot, emitter.particles.size());
        if (!emitter.particles.empty()) {
            line += Format(" first %.3f,%.3f", emitter.particles.front().x, emitter.particles.front().y);
        }
        line += ")";
    }
    line += Format(" effects=%zu", play.effects->GetEffects().size());
    return line;
}

class DayReplayTest : public PlayScreenTest {
protected:
    void SetUp() override {
        PlayScreenTest::SetUp();
        WriteAsset("data/shop_1.xml", FloorFixture("shop_day.xml"));
        for (const char* picture : {"tips/bronze", "tips/silver", "tips/gold", "floor/plain", "floor/wall"}) {
            WritePicture(picture, 16, 16, {220, 180, 40, 255});
        }
        pumpHost = std::make_unique<ToTheWindowManager>(*manager);
        link = std::make_unique<HostLink>(transport, HostLink::Services{});
        pump = std::make_unique<EventPump>(source, *pumpHost, *link, transport, [] { return os::MonotonicMilliseconds(); });
    }
    void TearDown() override {
        pump.reset();
        link.reset();
        PlayScreenTest::TearDown();
    }

    static NativeEvent Mouse(NativeEventType type, int32_t x, int32_t y) {
        NativeEvent event = NativeEvent::Of(type);
        event.button = MouseButton::Left;
        event.x = x;
        event.y = y;
        return event;
    }
    // Hands every waiting native event to the windows, as the game's loop does.
    void PumpAll() {
        for (int pass = 0; pass < 50 && source.Pending() > 0; ++pass) {
            TPlatformEvent event;
            pump->Pump(event);
            manager->HandleEvent(event);
        }
    }
    void Take(const DayAction& action, CPlayState& play) {
        switch (action.kind) {
            case DayAction::kClick:
                source.Push(Mouse(NativeEventType::MouseMove, action.x, action.y));
                source.Push(Mouse(NativeEventType::MouseDown, action.x, action.y));
                source.Push(Mouse(NativeEventType::MouseUp, action.x, action.y));
                break;
            case DayAction::kKey: {
                NativeEvent key = NativeEvent::Of(NativeEventType::KeyDown);
                key.key = uint32_t(action.value);
                source.Push(key);
                break;
            }
            case DayAction::kThrowTip: {
                // Customers throw tips; until they come to the floor the script throws them.
                auto* tip = new CTipObject;
                tip->Init(play.GetLevel()->GetDefinition().fashionTips[size_t(action.value)],
                          TVec2(float(action.x), float(action.y)));
                play.objects->AddObject(tip);
                break;
            }
        }
        PumpAll();
    }

    // Plays the day of the script for the steps with the seed; the digest of every step.
    std::vector<std::string> Replay(const DayScript& script, int steps, uint32_t seed) {
        TRandom generator;
        generator.InitGenRand(seed);
        CPlayState::SetFloorRandom(&generator);
        PlayStateParams params;
        Velox::CBaseGame::OpenModalWindow("scripts/playstate.lua", PlayStateParams::kHandOverSize, params);
        CPlayState* play = CPlayState::GetInstance();
        std::vector<std::string> digests;
        if (play == nullptr) {
            ADD_FAILURE() << "the script made no play screen";
            return digests;
        }
        // Past the pump's activation guard, so the first click counts.
        clock.Advance(EventPump::kActivationClickMilliseconds + 100);
        for (int step = 0; step < steps; ++step) {
            const auto [first, last] = script.equal_range(step);
            for (auto it = first; it != last; ++it) Take(it->second, *play);
            clock.Advance(16);
            play->Update();
            digests.push_back(Digest(step, *play));
        }
        Velox::CBaseGame::CloseModalWindow("PlayStateModalWindow");
        Tick();
        (void)Velox::CBaseGame::TakeInitParameter();
        CPlayState::SetFloorRandom(nullptr);
        return digests;
    }

    // The digests of every 60th step and the last against the golden of that name; the first
    // difference is reported whole.
    void CheckGolden(const std::string& name, const std::vector<std::string>& digests) {
        std::vector<std::string> kept;
        for (size_t step = 0; step < digests.size(); ++step) {
            if (step % 60 == 0 || step + 1 == digests.size()) kept.push_back(digests[step]);
        }
        const std::string path = std::string(TEST_SOURCE_DIR) + "/golden/" + name + ".txt";
        if (const char* write = std::getenv("DAY_REPLAY_WRITE_GOLDENS"); write && std::string(write) == "1") {
            std::ofstream out(path, std::ios::binary);
            for (const std::string& line : kept) out << line << "\n";
            return;
        }
        std::ifstream in(path, std::ios::binary);
        ASSERT_TRUE(in.good()) << "no golden " << path;
        std::vector<std::string> golden;
        for (std::string line; std::getline(in, line);) golden.push_back(line);
        for (size_t i = 0; i < std::min(golden.size(), kept.size()); ++i) {
            ASSERT_EQ(kept[i], golden[i]) << "first difference from " << path;
        }
        EXPECT_EQ(kept.size(), golden.size());
    }

    platform::ScriptedEventSource source;
    platform::RecordingHostTransport transport;
    std::unique_ptr<ToTheWindowManager> pumpHost;
    std::unique_ptr<HostLink> link;
    std::unique_ptr<EventPump> pump;
};

// A day of ten seconds with no customers: a tip thrown, clicked and left to expire, the day paused
// from the keyboard midway and resumed, the clock running out and the results opening.
const DayScript kClockDay = {
    {10, {DayAction::kThrowTip, 300, 400, 0}},
    {20, {DayAction::kClick, 300, 400, 0}},
    {40, {DayAction::kThrowTip, 500, 420, 2}},
    {300, {DayAction::kKey, 0, 0, 27}},
    {360, {DayAction::kClick, 500, 420, 0}},
    {420, {DayAction::kKey, 0, 0, 27}},
};
constexpr int kClockDaySteps = 900;

TEST_F(DayReplayTest, AClockDayPausedMidwayPlaysAsItsGolden) {
    const std::vector<std::string> digests = Replay(kClockDay, kClockDaySteps, 2024);
    ASSERT_EQ(digests.size(), size_t(kClockDaySteps));
    CheckGolden("clock_day", digests);
    EXPECT_NE(digests.back().find("ended=1"), std::string::npos) << digests.back();
}

TEST_F(DayReplayTest, ADayReplaysExactlyForItsSeedAndTheSeedMatters) {
    const std::vector<std::string> first = Replay(kClockDay, kClockDaySteps, 7);
    const std::vector<std::string> second = Replay(kClockDay, kClockDaySteps, 7);
    ASSERT_EQ(first.size(), second.size());
    for (size_t step = 0; step < first.size(); ++step) ASSERT_EQ(first[step], second[step]) << "step " << step;
    const std::vector<std::string> other = Replay(kClockDay, kClockDaySteps, 8);
    EXPECT_NE(first, other);
}

}  // namespace
