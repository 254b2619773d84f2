// The layout rules of the walk, each shown to find its fault: a small dialog made for one fault
// (with the shipped fonts and plates, inside the running game) gives exactly that finding, and a
// dialog laid out well gives none.
#include "LayoutRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "game/app/CGameMain.h"

namespace {

// Pieces of the fixtures' dialogs, in the window script's words.
const std::string kFont = "font = { 'fonts/ui_font.mvec', 22, { 0, 0, 0, 1 } }, flags = kHAlignCenter + kVAlignCenter";
const std::string kFrame = "Bitmap{ name = 'frame', image = 'ui/dialog_frame', alpha = true, x = 180, y = 140 }";
std::string Plate(const std::string& name, int x, int y, const std::string& caption) {
    return "Button{ name = '" + name + "', x = " + std::to_string(x) + ", y = " + std::to_string(y) +
           ", scale = 0.5, graphics = { 'ui/button_normal' }, Text{ name = 'label', label = '#" + caption +
           "', x = 0, y = 0, w = 100, h = 28, " + kFont + " } }";
}

struct FixtureCase {
    const char* fault;
    std::string dialog;
    // The one finding expected: its window and rule; no window for the clean dialog.
    const char* window;
    layout::Rule rule;
};

const FixtureCase kCases[] = {
    {"nothing wrong",
     kFrame + ", Text{ name = 'title', label = '#Title', x = 200, y = 146, w = 400, h = 44, " + kFont + " }, " +
         Plate("ok", 350, 360, "OK"),
     nullptr, layout::Rule::kTextOutside},
    {"a text that wraps out of its box",
     "Text{ name = 'long', label = '#Far too long a line for its box', x = 300, y = 300, w = 200, h = 30, " + kFont +
         " }",
     "long", layout::Rule::kTextOutside},
    {"a title across the header band's edge",
     kFrame + ", Text{ name = 'title', label = '#Title', x = 200, y = 180, w = 400, h = 40, " + kFont + " }", "title",
     layout::Rule::kTextOutside},
    {"a caption set off its plate's centre",
     "Button{ name = 'ok', x = 300, y = 300, scale = 0.6, graphics = { 'ui/button_normal' }, Text{ name = 'label', "
     "label = '#OK', x = 20, y = 0, w = 120, h = 34, " +
         kFont + " } }",
     "ok/label", layout::Rule::kCaptionOffCentre},
    {"a blank plate", "Button{ name = 'blank', x = 300, y = 300, scale = 0.5, graphics = { 'ui/button_normal' } }",
     "blank/image0", layout::Rule::kBlankPlate},
    {"two buttons on each other", Plate("first", 300, 300, "One") + ", " + Plate("second", 380, 310, "Two"), "second",
     layout::Rule::kOverlap},
    {"a caption of the screen beside its dialog",
     "Window{ name = 'dialog', x = 0, y = 0, w = 800, h = 600, " + kFrame + " }, " + Plate("corner", 690, 4, "Pause"),
     nullptr, layout::Rule::kTextOutside},
    {"a dialog's text off its frame",
     "Window{ name = 'dialog', x = 0, y = 0, w = 800, h = 600, " + kFrame +
         ", Text{ name = 'stray', label = '#Stray', x = 640, y = 500, w = 100, h = 30, " + kFont + " } }",
     "dialog/stray", layout::Rule::kTextOutside},
    {"a button across a panel's edge",
     "Bitmap{ name = 'panel', image = 'map/key_panel', x = 100, y = 100 }, " + Plate("across", 280, 150, "Go"),
     "across", layout::Rule::kOverlap},
};

// The findings of a fixture's dialog, made under a window of its own.
std::vector<layout::Finding> FindingsOf(const std::string& dialog) {
    TWindow root;
    root.SetSize(800, 600);
    TWindowManager::GetInstance()->DoLuaString(&root, ("MakeDialog{ " + dialog + " }").c_str());
    EXPECT_FALSE(root.GetChildren().empty()) << "the dialog made no window: " << dialog;
    return layout::Check(layout::ReadTree("fixture", &root));
}

TEST(LayoutRules, EachRuleFindsItsFaultAndAGoodDialogPasses) {
    GameRun run(kShippedGameAssets);
    GameDriver game(run);
    game.scenario
        .Then(
            "the menu", [&] { return game.Settled(story_round::kMenu); },
            [&] {
                for (const FixtureCase& fixture : kCases) {
                    SCOPED_TRACE(fixture.fault);
                    const std::vector<layout::Finding> found = FindingsOf(fixture.dialog);
                    std::string seen;
                    for (const layout::Finding& finding : found) seen += "\n  " + finding.Describe();
                    if (!fixture.window) {
                        EXPECT_TRUE(found.empty()) << seen;
                        continue;
                    }
                    ASSERT_EQ(found.size(), 1u) << seen;
                    EXPECT_EQ(found[0].window, fixture.window) << seen;
                    EXPECT_EQ(found[0].rule, fixture.rule) << seen;
                }
                run.RequestClose();
            })
        .Then(
            "the quit question", [&] { return game.Settled(story_round::kQuitQuestion); },
            [&] { EXPECT_TRUE(run.Click("yes")); });
    const int code = run.Run([&](TPlatform& platform) {
        story_round::SeedOnePlayer("Ada");
        return GameMain(&platform, "");
    });
    game.ExpectCleanEnd(code);
}

// The results' tally is read as rectangles: a line on the heroine, or off the card's panel, is
// found; one on the panel beside her is not.
TEST(LayoutRules, TallyLinesStayOnTheCardAndOffTheHeroine) {
    const layout::Frame panel{"the card's panel", TRect(152, 135, 648, 505), std::nullopt};
    const struct {
        const char* line;
        TRect rect;
        std::vector<std::string> found;
    } cases[] = {
        {"beside her", TRect(170, 270, 290, 300), {}},
        {"on her", TRect(153, 270, 290, 300), {"covers the heroine"}},
        {"past the card", TRect(540, 270, 660, 300), {"leaves the frame the card's panel"}},
    };
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.screen = "results";
        scene.keepClear.push_back({"the heroine", TRect(5, 265, 155, 535), false, false});
        scene.texts.push_back({c.line, c.rect, c.rect, std::nullopt, panel});
        std::vector<std::string> found;
        for (const layout::Finding& finding : layout::Check(scene)) {
            EXPECT_EQ(finding.rule, layout::Rule::kTextOutside) << finding.Describe();
            found.push_back(finding.what);
        }
        EXPECT_EQ(found, c.found) << c.line;
    }
}

}  // namespace
