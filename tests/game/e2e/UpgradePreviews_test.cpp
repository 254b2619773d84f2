// Every kind of upgrade preview is seen in its pop-up: a plain picture, an animation, the shop's
// floor in a frame, its plants over its picture and its own treat counter. The first day is won by
// the autopilot; on the upgrade screen after it each pop-up is opened by its button, its picture
// read back, and closed.
#include <gtest/gtest.h>

#include "Autopilot.h"

namespace {

using autopilot::Autopilot;

// The pop-up's preview: where its picture stands on the screen, and how many of the pixels around
// it must differ from the dialog's panel for the picture to be seen.
constexpr TPoint kPreviewCentre{282, 272};
constexpr int kPreviewReach = 60;
constexpr int kLeastSeenPixels = 600;
// A point of the dialog's panel away from every text and the preview.
constexpr TPoint kPanel{560, 420};

int PixelsUnlikeThePanel(const std::vector<uint32_t>& pixels) {
    const uint32_t panel = pixels[size_t(kPanel.y) * GameDriver::kScreenWidth + kPanel.x];
    int unlike = 0;
    for (int y = kPreviewCentre.y - kPreviewReach; y < kPreviewCentre.y + kPreviewReach; ++y) {
        for (int x = kPreviewCentre.x - kPreviewReach; x < kPreviewCentre.x + kPreviewReach; ++x)
            unlike += pixels[size_t(y) * GameDriver::kScreenWidth + x] != panel;
    }
    return unlike;
}

TEST(UpgradePreviews, EveryKindOfPreviewIsSeenInItsPopUp) {
    GameRun run(kShippedGameAssets);
    run.timeLimit = 900'000;
    GameDriver game(run);
    Autopilot pilot(run, game);
    pilot.PlayFirstDayOnly(Autopilot::FirstDay::kServe);
    pilot.StopAt(autopilot::kUpgrades);
    game.scenario.Then("the first day won, the upgrade screen", [&] { return pilot.Tick(); }, [] {});
    struct Kind {
        const char* what;
        const char* key;
    };
    static constexpr Kind kKinds[] = {{"a picture", "1.0"},        {"an animation", "13.0"},
                                      {"the shop's floor", "10.0"}, {"the shop's plants", "11.0"},
                                      {"the shop's treat counter", "9.1"}};
    std::vector<std::pair<std::string, int>> seen;
    for (const Kind& kind : kKinds) {
        game.scenario
            .Then(
                std::string("the pop-up of ") + kind.what, [&] { return game.Settled(autopilot::kUpgrades); },
                [&run, kind] { EXPECT_TRUE(run.Click(kind.key)) << kind.key; })
            .Then(
                std::string(kind.what) + " drawn", [&] { return game.Settled(autopilot::kUpgradePopup); },
                [&, kind] {
                    game.TakeShot();
                    seen.emplace_back(kind.what, PixelsUnlikeThePanel(game.shots.back().pixels));
                    EXPECT_TRUE(run.Click("close"));
                });
    }
    game.scenario
        .Then(
            "the last pop-up closed", [&] { return game.Settled(autopilot::kUpgrades); }, [&] { run.RequestClose(); });
    const int code = autopilot::PlayThenQuit(run, game, "Ada");
    EXPECT_EQ(pilot.Failure(), "");
    game.ExpectCleanEnd(code);
    ASSERT_EQ(seen.size(), std::size(kKinds));
    for (const auto& [what, unlike] : seen) EXPECT_GE(unlike, kLeastSeenPixels) << what << " is not seen";
}

}  // namespace
