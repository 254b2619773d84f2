// The layout rules of the walk, each shown to find its fault: a small dialog made for one fault
// (with the shipped fonts and plates, inside the running game) gives exactly that finding, and a
// dialog laid out well gives none.
#include "LayoutRules.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "GameDriver.h"
#include "StoryRoundSteps.h"
#include "game/app/CGameMain.h"

namespace {

// Pieces of the fixtures' dialogs, in the window script's words.
const std::string kFont = "font = { 'fonts/ui_font.mvec', 22, { 0, 0, 0, 1 } }, flags = kHAlignCenter + kVAlignCenter";
const std::string kLeftFont = "font = { 'fonts/ui_font.mvec', 22, { 0, 0, 0, 1 } }, flags = kHAlignLeft + kVAlignCenter";
// Plum letters: they read on the rose band at 3:1, not at 4.5:1.
std::string PlumFont(int size) {
    return "font = { 'fonts/ui_font.mvec', " + std::to_string(size) +
           ", { 0.42, 0.23, 0.45, 1 } }, flags = kHAlignCenter + kVAlignCenter";
}
const std::string kFrame = "Bitmap{ name = 'frame', image = 'ui/dialog_frame', alpha = true, x = 180, y = 140 }";
// The frame with its title in its band, as every dialog with a band has.
const std::string kTitledFrame =
    kFrame + ", Text{ name = 'title', label = '#Title', x = 200, y = 146, w = 400, h = 44, " + kFont + " }";
std::string Plate(const std::string& name, int x, int y, const std::string& caption,
                  const std::string& font = kFont) {
    return "Button{ name = '" + name + "', x = " + std::to_string(x) + ", y = " + std::to_string(y) +
           ", scale = 0.5, graphics = { 'ui/button_normal' }, Text{ name = 'label', label = '#" + caption +
           "', x = 0, y = 0, w = 100, h = 28, " + font + " } }";
}

struct FixtureCase {
    const char* fault;
    std::string dialog;
    // The one finding expected: its window and rule; no window for the clean dialog.
    const char* window;
    layout::Rule rule;
    // The screen the dialog lies over, when it matters.
    std::string beneath = "";
};

const FixtureCase kCases[] = {
    {"nothing wrong", kTitledFrame + ", " + Plate("ok", 350, 360, "OK"), nullptr, layout::Rule::kTextOutside},
    {"a text that wraps out of its box",
     "Text{ name = 'long', label = '#Far too long a line for its box', x = 300, y = 300, w = 200, h = 30, " + kFont +
         " }",
     "long", layout::Rule::kTextOutside},
    {"a subtitle across the header band's edge",
     kTitledFrame + ", Text{ name = 'subtitle', label = '#Subtitle', x = 200, y = 180, w = 400, h = 40, " + kFont +
         " }",
     "subtitle", layout::Rule::kTextOutside},
    {"a caption on two lines",
     "Button{ name = 'long', x = 300, y = 300, graphics = { 'ui/button_normal' }, Text{ name = 'label', label = "
     "'#Two lines of words', x = 50, y = 0, w = 100, h = 56, font = { 'fonts/ui_font.mvec', 16, { 0, 0, 0, 1 } }, "
     "flags = kHAlignCenter + kVAlignCenter } }",
     "long/label", layout::Rule::kTextOutside},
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
     "Window{ name = 'dialog', x = 0, y = 0, w = 800, h = 600, " + kTitledFrame + " }, " +
         Plate("corner", 690, 4, "Pause"),
     nullptr, layout::Rule::kTextOutside},
    {"a dialog's text off its frame",
     "Window{ name = 'dialog', x = 0, y = 0, w = 800, h = 600, " + kTitledFrame +
         ", Text{ name = 'stray', label = '#Stray', x = 640, y = 500, w = 100, h = 30, " + kFont + " } }",
     "dialog/stray", layout::Rule::kTextOutside},
    {"a button across a panel's edge",
     "Bitmap{ name = 'panel', image = 'map/key_panel', x = 100, y = 100 }, " + Plate("across", 280, 150, "Go"),
     "across", layout::Rule::kOverlap},
    {"a body across the frame's dashed inner border",
     kTitledFrame + ", Text{ name = 'body', label = '#Body text', x = 186, y = 300, w = 140, h = 30, " + kLeftFont +
         " }",
     "body", layout::Rule::kOffTheInnerBorder},
    {"a body up against the frame's dashed inner border, no plate between",
     kTitledFrame + ", Text{ name = 'body', label = '#Body text', x = 197, y = 300, w = 140, h = 30, " + kLeftFont +
         " }",
     "body", layout::Rule::kOffTheInnerBorder},
    {"a button across the frame's dashed inner border", kTitledFrame + ", " + Plate("across", 190, 300, "Go"), "across",
     layout::Rule::kOffTheInnerBorder},
    {"a frame whose band shows no title", kFrame + ", " + Plate("ok", 350, 360, "OK"), "frame",
     layout::Rule::kUntitledBand},
    {"two texts on each other",
     "Text{ name = 'first', label = '#One', x = 300, y = 300, w = 200, h = 30, " + kFont +
         " }, Text{ name = 'second', label = '#Two', x = 310, y = 305, w = 200, h = 30, " + kFont + " }",
     "second", layout::Rule::kTextsPiled},
    {"a caption that fills its plate",
     "Button{ name = 'full', x = 300, y = 300, scale = 0.5, graphics = { 'ui/button_normal' }, Text{ name = "
     "'label', label = '#Wide caption', x = 0, y = 0, w = 100, h = 28, font = { 'fonts/ui_font.mvec', 15, { 0, 0, "
     "0, 1 } }, flags = kHAlignCenter + kVAlignCenter } }",
     "full/label", layout::Rule::kTextOutside},
    {"pale letters on the screen's own cream",
     "Text{ name = 'pale', label = '#Pale', x = 300, y = 300, w = 200, h = 30, font = { 'fonts/ui_font.mvec', 22, { "
     "1.0, 0.92, 0.6, 1 } }, flags = kHAlignCenter + kVAlignCenter }",
     "pale", layout::Rule::kFaintLetters},
    {"a title in the band, above the inner border",
     kFrame + ", Text{ name = 'title', label = '#A title as wide as the band', x = 186, y = 146, w = 418, h = 44, " +
         kFont + " }",
     nullptr, layout::Rule::kOffTheInnerBorder},
    {"a dialog's button over a button of the screen beneath", Plate("over", 350, 310, "OK"), "over",
     layout::Rule::kOverTheScreenBeneath, Plate("below", 300, 300, "Menu")},
    {"a dialog's frame over a button of the screen beneath", kTitledFrame + ", " + Plate("ok", 350, 360, "OK"), nullptr,
     layout::Rule::kOverTheScreenBeneath, Plate("below", 300, 200, "Menu")},
    {"white letters on a rose plate",
     Plate("pale", 300, 300, "Ada",
           "font = { 'fonts/ui_font.mvec', 22, { 1, 1, 1, 1 } }, flags = kHAlignCenter + kVAlignCenter"),
     "pale/label", layout::Rule::kFaintLetters},
    {"large plum letters on the band",
     kFrame + ", Text{ name = 'title', label = '#Title', x = 200, y = 146, w = 400, h = 44, " + PlumFont(26) + " }",
     nullptr, layout::Rule::kFaintLetters},
    {"small plum letters on the band",
     kFrame + ", Text{ name = 'title', label = '#Title', x = 200, y = 146, w = 400, h = 44, " + PlumFont(20) + " }",
     "title", layout::Rule::kFaintLetters},
    {"a picture drawn over a button",
     Plate("under", 300, 300, "Go") + ", " + kFrame +
         ", Text{ name = 'title', label = '#Title', x = 200, y = 146, w = 400, h = 44, " + kFont + " }",
     "frame", layout::Rule::kPictureOverButton},
};

// A fixture's dialog (or the screen beneath it), made under a window of its own.
struct FixtureWindow {
    explicit FixtureWindow(const std::string& dialog) {
        root.SetSize(800, 600);
        TWindowManager::GetInstance()->DoLuaString(&root, ("MakeDialog{ " + dialog + " }").c_str());
        EXPECT_FALSE(root.GetChildren().empty()) << "the dialog made no window: " << dialog;
    }
    TWindow root;
};

// The screen the fixtures are drawn on: the cream of the dialogs' panels.
const TColor kCream(0.965f, 0.906f, 0.812f, 1.0f);

// The findings of a fixture's dialog over the screen beneath it, drawn as the player sees them.
std::vector<layout::Finding> FindingsOf(GameDriver& game, const FixtureCase& fixture) {
    FixtureWindow dialog(fixture.dialog);
    std::optional<FixtureWindow> beneath;
    if (!fixture.beneath.empty()) beneath.emplace(fixture.beneath);
    layout::Scene scene = layout::ReadTree("fixture", &dialog.root);
    if (beneath) scene.beneath = layout::ReadTree("fixture", &beneath->root).buttons;
    // What lies under the letters: the dialog drawn with its texts away.
    std::vector<TWindow*> hidden;
    layout::HideTexts(dialog.root, hidden);
    TRenderer* renderer = TRenderer::GetExisting();
    if (renderer && renderer->BeginDraw(false)) {
        renderer->FillRect(TRect(0, 0, GameDriver::kScreenWidth, GameDriver::kScreenHeight), kCream);
        if (beneath) beneath->root.DrawTree();
        dialog.root.DrawTree();
        renderer->EndDraw(false);
    }
    layout::ShowAgain(hidden);
    layout::ReadGrounds(scene, game.ReadPicture(), GameDriver::kScreenWidth);
    return layout::Check(scene);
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
                    const std::vector<layout::Finding> found = FindingsOf(game, fixture);
                    std::string seen;
                    for (const layout::Finding& finding : found) seen += "\n  " + finding.Describe();
                    if (!fixture.window) {
                        EXPECT_TRUE(found.empty()) << seen;
                        continue;
                    }
                    EXPECT_EQ(found.size(), 1u) << seen;
                    if (found.empty()) continue;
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

// The contrast of two colours as the rules weigh it, on pairs whose figures are known.
TEST(LayoutRules, ContrastIsMeasuredOnLuminance) {
    const struct {
        uint32_t a, b;
        double contrast;
    } cases[] = {
        {0x000000, 0xFFFFFF, 21.0},
        {0xFFFFFF, 0xFFFFFF, 1.0},
        {0x3B2A40, 0xB53A6B, 2.4},  // the ink on the pressed plate
        {0x3B2A40, 0xE8789A, 4.8},  // the ink on a plate
        {0x777777, 0xFFFFFF, 4.5},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(layout::Contrast(c.a, c.b), c.contrast, 0.05) << std::hex << c.a << " on " << c.b;
        EXPECT_DOUBLE_EQ(layout::Contrast(c.a, c.b), layout::Contrast(c.b, c.a));
    }
}

// A text drawn turned is found; one level, or turned by a whole turn, is not.
TEST(LayoutRules, ATextTurnedFromLevelIsFound) {
    const struct {
        float angle;
        bool found;
    } cases[] = {{0.0f, false}, {1.5f, false}, {-360.0f, false}, {8.0f, true}, {-136.0f, true}, {270.0f, true}};
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.screen = "floor";
        const TRect rect(300, 300, 360, 330);
        layout::Scene::Text text{"floating text", rect, rect, std::nullopt, std::nullopt};
        text.angle = c.angle;
        scene.texts.push_back(text);
        const std::vector<layout::Finding> found = layout::Check(scene);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << c.angle;
        if (!found.empty()) {
            EXPECT_EQ(found[0].rule, layout::Rule::kTextOnItsSide) << c.angle;
        }
    }
}

// A text of the screen beneath that shows only in part beside a dialog reads as a broken word;
// one shown whole, one hidden whole, one losing a pixel at an edge, or any under a veil, does not.
TEST(LayoutRules, ATextCutByTheDialogOverItIsFoundUnlessAVeilDimsTheScreen) {
    const TRect word(560, 180, 640, 204);
    const struct {
        const char* what;
        std::optional<TRect> shown;
        bool veiled;
        bool found;
    } cases[] = {
        {"shown whole", word, false, false},
        {"hidden whole", std::nullopt, false, false},
        {"a pixel lost at its edge", TRect(561, 180, 640, 204), false, false},
        {"its start under the dialog", TRect(607, 180, 640, 204), false, true},
        {"its top under the dialog", TRect(560, 190, 640, 204), false, true},
        {"its start under the dialog, the screen veiled", TRect(607, 180, 640, 204), true, false},
    };
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.screen = "question";
        scene.veiled = c.veiled;
        scene.textsBeneath.push_back({"menu/endless/label", word, c.shown});
        const std::vector<layout::Finding> found = layout::Check(scene);
        EXPECT_EQ(found.size(), c.found ? 1u : 0u) << c.what;
        if (!found.empty()) {
            EXPECT_EQ(found[0].rule, layout::Rule::kCutBeneath) << c.what;
        }
    }
}

// A row of hearts off the screen, on a seated customer's catalogue or wish, or on the next
// customer's row, is found; rows and pictures a few pixels apart are not.
TEST(LayoutRules, HeartsOffTheScreenOnACatalogueAWishOrAnotherRowAreFound) {
    const TRect kRow(300, 380, 342, 392);
    const struct {
        const char* what;
        TRect row;
        std::vector<TRect> otherRows;
        std::vector<TRect> beside;
        size_t found;
    } cases[] = {
        {"alone", kRow, {}, {}, 0},
        {"below the screen's lower edge", TRect(739, 634, 781, 646), {}, {}, 1},
        {"across the screen's right edge", TRect(763, 484, 805, 496), {}, {}, 1},
        {"over the catalogue's top edge", kRow, {}, {TRect(305, 388, 345, 418)}, 1},
        {"a pixel into the wish", kRow, {}, {TRect(341, 360, 371, 400)}, 1},
        {"beside the catalogue and the wish", kRow, {}, {TRect(305, 393, 345, 423), TRect(250, 360, 296, 400)}, 0},
        {"on the next queued customer's row", kRow, {TRect(330, 380, 372, 392)}, {}, 1},
        {"the next queued customer's row 8 px along", kRow, {TRect(350, 380, 392, 392)}, {}, 0},
    };
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.screen = "floor";
        scene.heartRows.push_back({"customer 1's hearts", c.row});
        for (const TRect& other : c.otherRows) scene.heartRows.push_back({"customer 2's hearts", other});
        for (const TRect& picture : c.beside) scene.besideHearts.push_back({"a catalogue or wish", picture});
        const std::vector<layout::Finding> found = layout::Check(scene);
        EXPECT_EQ(found.size(), c.found) << c.what;
        for (const layout::Finding& finding : found) EXPECT_EQ(finding.rule, layout::Rule::kHeartsCrowded) << c.what;
    }
}

}  // namespace

// The last look's rules (LayoutRules.h, CheckLastLook), each on scenes made for its fault.
namespace last_look_rules {

std::vector<layout::Rule> RulesFound(const layout::Scene& scene) {
    std::vector<layout::Rule> rules;
    for (const layout::Finding& finding : layout::Check(scene)) rules.push_back(finding.rule);
    return rules;
}

// A name broken between two lines is found, wherever it breaks; a name on one line, a line that
// only ends with its first word, and a name in another's word are not.
TEST(LayoutRules, ANameBrokenAcrossTwoLinesIsFound) {
    const struct {
        std::vector<std::string> lines;
        bool found;
    } cases[] = {
        {{"Do you really want to quit Boutique", "Rush?"}, true},
        {{"Do you really want to quit Boutique ", " Rush?"}, true},
        {{"Welcome, MARIA", "ANTONIETTA!"}, true},
        {{"Do you really want to quit", "Boutique Rush?"}, false},
        {{"A new Boutique", "opens"}, false},
        {{"The DeBoutique", "Rush hour"}, false},
        {{"Boutique Rush"}, false},
    };
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.screen = "question";
        scene.wholeNames = {"Boutique Rush", "MARIA ANTONIETTA"};
        const TRect box(210, 218, 590, 348);
        layout::Scene::Text text{"yesno_body", box, TRect(220, 250, 580, 300), std::nullopt, std::nullopt};
        text.lineTexts = c.lines;
        text.lines = int(c.lines.size());
        scene.texts.push_back(text);
        EXPECT_EQ(RulesFound(scene), c.found ? std::vector<layout::Rule>{layout::Rule::kNameBroken}
                                             : std::vector<layout::Rule>{})
            << c.lines.front();
    }
}

// Hearts on one another, or a row that stands on two grounds, are found once for the row; a row of
// hearts apart on one ground, however its shade varies a little, is not.
TEST(LayoutRules, HeartsOnEachOtherOrAcrossAnEdgeAreFound) {
    const uint32_t kBoards = 0xF2E2C4, kBoardsShaded = 0xEAD8B8, kRug = 0xF4B6C8;
    const struct {
        const char* what;
        int spacing;
        std::vector<uint32_t> grounds;
        size_t found;
    } cases[] = {
        {"apart on the boards", 13, {kBoards, kBoards, kBoards, kBoards, kBoards}, 0},
        {"apart, the boards' shade changing", 13, {kBoards, kBoardsShaded, kBoards, kBoardsShaded, kBoards}, 0},
        {"each on the next", 6, {kBoards, kBoards, kBoards, kBoards, kBoards}, 1},
        {"across the rug's edge", 13, {kBoards, kBoards, kBoards, kRug, kRug}, 1},
        {"on the rug", 13, {kRug, kRug, kRug, kRug, kRug}, 0},
    };
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.screen = "floor";
        for (size_t i = 0; i < c.grounds.size(); ++i) {
            const int left = 580 + int(i) * c.spacing;
            scene.hearts.push_back({"customer 4's hearts", TRect(left, 470, left + 12, 482), c.grounds[i]});
        }
        // Another customer's row beside it is weighed on its own.
        scene.hearts.push_back({"customer 3's hearts", TRect(700, 470, 712, 482), kRug});
        const std::vector<layout::Rule> found = RulesFound(scene);
        EXPECT_EQ(found.size(), c.found) << c.what;
        for (layout::Rule rule : found) EXPECT_EQ(rule, layout::Rule::kHeartsApart) << c.what;
    }
}

// Letters that read on the ground under most of them but not on another that holds a good share
// (a counter half on a blue dock) are found; a speck of another ground is not.
TEST(LayoutRules, LettersMustReadOnEveryGroundUnderThem) {
    const uint32_t kFloor = 0xF6E7CF, kBlueDock = 0x3C5AE6;
    const TColor kDarkBlue(0.14f, 0.13f, 0.76f, 1.0f);
    const struct {
        const char* what;
        std::vector<uint32_t> grounds;
        bool found;
    } cases[] = {
        {"on the floor", {kFloor}, false},
        {"half on the dock", {kFloor, kBlueDock}, true},
    };
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.screen = "floor";
        const TRect rect(560, 380, 600, 410);
        layout::Scene::Text text{"dock counter", rect, rect, std::nullopt, std::nullopt};
        text.letters = {{kDarkBlue, 25}};
        text.ground = kFloor;
        text.grounds = c.grounds;
        scene.texts.push_back(text);
        EXPECT_EQ(RulesFound(scene), c.found ? std::vector<layout::Rule>{layout::Rule::kFaintOnAGround}
                                             : std::vector<layout::Rule>{})
            << c.what;
    }
    // What counts as a good share: an eighth of the letters' pixels, wherever the box lies.
    std::vector<uint32_t> textless(800 * 600, kFloor);
    for (int y = 380; y < 410; ++y)
        for (int x = 590; x < 640; ++x) textless[size_t(y) * 800 + size_t(x)] = kBlueDock;
    for (const auto& [letterRight, grounds] : {std::pair{600, size_t(2)}, std::pair{593, size_t(2)}, std::pair{592, size_t(1)}}) {
        std::vector<uint32_t> shown = textless;
        for (int y = 385; y < 405; ++y)
            for (int x = 570; x < letterRight; ++x) shown[size_t(y) * 800 + size_t(x)] = 0x2421C2;
        layout::Scene scene;
        const TRect rect(560, 380, 640, 410);
        scene.texts.push_back({"dock counter", rect, rect, std::nullopt, std::nullopt});
        layout::ReadLetterGrounds(scene, shown, textless, 800);
        EXPECT_EQ(scene.texts[0].grounds.size(), grounds) << "letters from 570 to " << letterRight << ", the dock from 590";
    }
}

// A text on the upgrade screen's plaques is held to the plaque's face as a caption to its plate:
// a few pixels of the face to either side, and centred on it.
TEST(LayoutRules, ATextOnAPlaqueKeepsItsFaceToEitherSide) {
    const TRect face(614, 62, 783, 93);
    const struct {
        const char* what;
        TRect box;
        TRect extent;
        std::vector<layout::Rule> found;
    } cases[] = {
        {"centred, with room", face, TRect(660, 66, 737, 89), {}},
        {"set right, against the face's end", TRect(520, 60, 780, 94), TRect(702, 66, 780, 89),
         {layout::Rule::kTextOutside, layout::Rule::kCaptionOffCentre}},
    };
    for (const auto& c : cases) {
        layout::Scene scene;
        scene.plaques.push_back(face);
        scene.texts.push_back({"tips", c.box, c.extent, std::nullopt, std::nullopt});
        layout::last_look::HangOnPlaques(scene);
        ASSERT_TRUE(scene.texts[0].plate.has_value()) << c.what;
        EXPECT_EQ(*scene.texts[0].plate, face) << c.what;
        EXPECT_EQ(RulesFound(scene), c.found) << c.what;
    }
}

}  // namespace last_look_rules
