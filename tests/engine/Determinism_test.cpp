/*
 * Runs each scene twice and checks that every update's digest matches, so updating is
 * deterministic. One scene holds 200 Walker state objects. Each walker changes state on its own
 * timers, moves up or down, and posts messages to another walker and sometimes to every object of
 * a kind. After each update, RunScene hashes the drawing order and each walker's depth, layer,
 * state, timer and queue length. The other scene is the bench busy::Scene, which is compared on
 * one seed and then against a second seed.
 */
#include "engine/CObjectManager.h"
#include "engine/CStateObject.h"
#include "bench/engine/BusyScene.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace {

using Velox::CObject;
using Velox::CObjectManager;
using Velox::CStateObject;

constexpr int kObjects = 200;
constexpr int kUpdates = 600;

// Cycles through four states on timers of its own, walks up and down the screen and pokes a
// neighbour with a message at every state change.
class Walker : public CStateObject {
public:
    Walker(CObjectManager& manager, std::vector<Walker*>& all, int index) : manager_(manager), all_(all), index_(index) {
        // Odd indices get automatic depth and even ones a depth set when added, so both depth
        // modes appear in one scene.
        flags = kUpdated | kVisible | kReceivesMessages | (index % 2 ? kAutoDepth : kDepthOnAdd);
        // The kind is 0 to 2, the values PostMessageToKind targets in OnMessage.
        kind = index % 3;
        size = {20, float(10 + index % 7)};
        // Spreads walkers over the screen. For example, index 20 starts at y = 740 % 600 = 140.
        position = {float(index * 4), float((index * 37) % 600)};
        wantedState = 0;
    }

    void Update() override {
        CStateObject::Update();
        if (stateChanged) {
            // Sets a timer of 16 to 80 ms. For example, index 3 in state 0 gets (21 + 0) % 5 = 1,
            // so 16 × 2 = 32.
            timerMs = 16 * (1 + (index_ * 7 + currentState) % 5);
            // The target is (index × 13 + state) % 200, so index 3 in state 1 posts to walker 40.
            // The message id is 1 + state (1 to 4), and the sender's index goes as param1.
            manager_.PostMessage(all_[(index_ * 13 + currentState) % kObjects], 1 + currentState, this, index_, 0, 0);
        }
        // Once timerMs is 0 or less, asks for the next of the four states, wrapping from 3 back to
        // 0.
        if (timerMs <= 0) wantedState = (currentState + 1) % 4;
        // States 0 and 1 move down the screen by 3; states 2 and 3 move up by 2.
        position.y += currentState < 2 ? 3.0f : -2.0f;
    }

    int Index() const { return index_; }

    void OnMessage(int id, CObject*, uint32_t param1, uint32_t, uint32_t) override {
        // Nudges y by -5 to +5. For example, id 2 with param1 7 gives (10 + 7) % 11 - 5 = +1.
        position.y += float((id * 5 + int(param1)) % 11) - 5.0f;
        // Only state-3 changes send id 4. Those are passed on as id 9 to every object of the kind
        // picked by the sender's index.
        if (id == 4) manager_.PostMessageToKind(int(param1 % 3), 9, this, 0, 0, 0);
    }

private:
    CObjectManager& manager_;
    std::vector<Walker*>& all_;
    int index_;
};

// FNV-1a over the drawing order and each object's keys, state and timer, one value per update.
std::vector<uint64_t> RunScene() {
    CObjectManager manager;
    std::vector<Walker*> all;
    // The vector is filled before any object is added, so all_[...] is valid for every index once
    // updates start.
    for (int i = 0; i < kObjects; ++i) all.push_back(new Walker(manager, all, i));
    for (Walker* walker : all) manager.AddObject(walker);

    std::vector<uint64_t> digests;
    for (int step = 0; step < kUpdates; ++step) {
        manager.Update();
        // The 64-bit FNV-1a offset basis. Each value is mixed in one byte at a time, lowest byte
        // first, each byte followed by a multiply by the FNV prime.
        uint64_t hash = 1469598103934665603ull;
        auto mix = [&hash](int64_t value) {
            for (int byte = 0; byte < 8; ++byte) {
                hash ^= uint64_t(value >> (byte * 8)) & 0xFF;
                hash *= 1099511628211ull;
            }
        };
        // The walk follows the manager's drawing order, so any change in that order changes the
        // digest too.
        for (const CObject* obj : manager.GetObjects()) {
            const auto* walker = static_cast<const Walker*>(obj);
            mix(walker->Index());
            mix(walker->depth);
            mix(walker->layer);
            mix(walker->GetState());
            mix(walker->timerMs);
            // The number of messages still queued for the walker.
            mix(int64_t(walker->queue.size()));
        }
        digests.push_back(hash);
    }
    return digests;
}

TEST(Determinism, ASceneReplaysUpdateForUpdate) {
    const std::vector<uint64_t> first = RunScene();
    const std::vector<uint64_t> second = RunScene();
    ASSERT_EQ(first.size(), size_t(kUpdates));
    for (int step = 0; step < kUpdates; ++step) ASSERT_EQ(first[step], second[step]) << "update " << step;

    // The scene really moves: the digest keeps changing.
    int changes = 0;
    // Counts the updates whose digest differs from the previous one. More than 300 of the 600 must
    // differ.
    for (int step = 1; step < kUpdates; ++step) changes += first[step] != first[step - 1];
    EXPECT_GT(changes, kUpdates / 2);
}

std::vector<uint64_t> RunBusyScene(uint32_t seed) {
    busy::Scene scene(seed);
    std::vector<uint64_t> digests;
    for (int step = 0; step < kUpdates; ++step) {
        scene.Update();
        // The scene's own digest after each update, in the same one-per-update form as RunScene.
        digests.push_back(scene.Digest());
    }
    return digests;
}

TEST(Determinism, EffectsAndParticlesReplayOnOneSeedAndDifferOnAnother) {
    const std::vector<uint64_t> first = RunBusyScene(7);
    EXPECT_EQ(RunBusyScene(7), first);
    const std::vector<uint64_t> other = RunBusyScene(8);
    int differ = 0;
    for (int step = 0; step < kUpdates; ++step) differ += other[size_t(step)] != first[size_t(step)];
    // At least 541 of the 600 updates must differ between seeds 7 and 8.
    EXPECT_GT(differ, kUpdates * 9 / 10);
}

}  // namespace
