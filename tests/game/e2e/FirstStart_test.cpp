// A first start of the shipped game: the splash, the name of the first player typed into the name
// dialog, the menu greeting her, the effects volume set and kept in the options, and the window
// closed with a "yes".
#include <gtest/gtest.h>

#include "GameDriver.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TSlider.h"
#include "game/app/CGameMain.h"

namespace {

TEST(FirstStart, NameTypedGreetedOptionsSavedAndQuit) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    const char* kMenu = "scripts/menustate.lua";
    float effectsLevel = -1.0f;
    game.scenario
        .Then(
            "the splash", [&] { return game.Settled(CGameMain::kSplashWindowName); }, [&] { game.TakeShot(); })
        .Then(
            "the name dialog", [&] { return game.Settled("entername_dialog"); },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(run.Click("nameedit"));
                game.Type("Ada");
            })
        .Then(
            "the name typed", [&] { return GameDriver::TextOf("nameedit") == "Ada"; },
            [&] { EXPECT_TRUE(run.Click("enterok")); })
        .Then(
            "the menu's greeting", [&] { return game.Settled(kMenu); },
            [&] {
                game.TakeShot();
                EXPECT_EQ(GameDriver::TextOf("welcome"), "Welcome, Ada!");
                EXPECT_TRUE(run.Click("options"));
            })
        .Then(
            "the options", [&] { return game.Settled("options_dialog"); },
            [&] {
                game.TakeShot();
                TSlider* effects = TSlider::Cast(GameDriver::Find("sfxlevelslider"));
                ASSERT_NE(effects, nullptr);
                TRect slider, thumb;
                effects->GetScreenRect(&slider);
                effects->GetThumb()->GetScreenRect(&thumb);
                const TPoint from{(thumb.left + thumb.right) / 2, (thumb.top + thumb.bottom) / 2};
                game.Drag(from, TPoint{slider.left + slider.Width() * 2 / 5, from.y});
            })
        .Then(
            "the effects slider moved",
            [&] {
                const TSlider* effects = TSlider::Cast(GameDriver::Find("sfxlevelslider"));
                return effects && effects->GetValue() < 0.6f;
            },
            [&] {
                effectsLevel = TSlider::Cast(GameDriver::Find("sfxlevelslider"))->GetValue();
                EXPECT_TRUE(run.Click("optionsok"));
            })
        .Then(
            "the menu again", [&] { return game.Settled(kMenu); }, [&] { run.RequestClose(); })
        .Then(
            "the quit question", [&] { return game.Settled("yesno"); },
            [&] {
                game.TakeShot();
                EXPECT_TRUE(run.Click("yes"));
            });

    std::string name, level, current;
    const int code = run.Run([&](TPlatform& platform) {
        const int result = GameMain(&platform, "");
        name = GameDriver::Stored("name", 0);
        level = GameDriver::Stored("soundlevel", 0);
        current = GameDriver::Stored("curuser", -1);
        return result;
    });
    game.ExpectCleanEnd(code);
    EXPECT_EQ(name, "Ada");
    EXPECT_EQ(level, std::to_string(int(effectsLevel * 1000.0)));
    EXPECT_NE(level, "750") << "the level moved";
    EXPECT_EQ(current, "0");
    EXPECT_EQ(game.screens, (std::vector<std::string>{"DisplaySplash", "entername_dialog", kMenu, "options_dialog", kMenu,
                                                      "yesno", kMenu}));
    game.ExpectShotsDistinct();
    EXPECT_EQ(game.shots.size(), 5u);
}

}  // namespace
