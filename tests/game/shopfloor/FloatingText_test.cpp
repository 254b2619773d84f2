/*
 * Checks the floating-text helpers. Each Show function hands a FloatingText, with its preset
 * style, colours and motion, to whatever CFloatingTextOutput is installed. The bonus and
 * chain-bonus kinds play a sound through that output before the text. RecordingOutput installs
 * itself for its lifetime and writes down every call in order, so each case builds a fresh one.
 * KeptOnScreen and PlaceAmong are tested as plain functions of a path's middle, size, motion and
 * step count. The fixture instead feeds texts into a real effect manager and runs every effect to
 * its end, checking each visible picture on every step.
 */
#include "game/shopfloor/FloatingText.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/CEffectManager.h"
#include "framework/graphics/TTexture.h"
#include "tests/framework/graphics/TextTestSupport.h"
#include "tests/framework/graphics/TextureTestSupport.h"

namespace {

// Installed as the floating-text output from construction to destruction, so only one should live
// at a time. A second one would replace the first, and its destructor would leave no output at
// all.
class RecordingOutput : public CFloatingTextOutput {
public:
    RecordingOutput() { SetFloatingTextOutput(this); }
    ~RecordingOutput() override { SetFloatingTextOutput(nullptr); }

    // Events keep "sound <name>" and "text <text>" entries in call order, so a test can check that
    // a sound comes before the text it belongs to.
    void PlaySound(const TString& name) override { events.push_back(std::string("sound ") + name.CStr()); }
    void AddTextEffect(const FloatingText& text) override {
        events.push_back(std::string("text ") + text.text.CStr());
        texts.push_back(text);
    }

    std::vector<std::string> events;
    std::vector<FloatingText> texts;
};

const TColor kGold(1.0f, 0.92f, 0.012f, 1.0f);
const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

// One row per Show function: the style values its preset must carry, and whether it plays the
// chain-bonus sound.
struct PresetCase {
    const char* name;
    void (*show)(const TString&, TVec2, TColor, TColor);
    int outlineSize, fontSize, alpha, counterStart, preset;
    bool playsSound;
};

// The point {10.9, -3.7} must arrive as x 10, y -3, so coordinates are cut toward zero. Flooring
// would give -4 for y.
TEST(FloatingText, EachKindShowsItsPresetAtTheTruncatedPoint) {
    const PresetCase cases[] = {
        {"bonus", &ShowBonusText, 1, 32, 255, 2700, 1, true},
        {"big", &ShowBigText, 4, 50, 255, 2700, 1, false},
        {"medium", &ShowMediumText, 1, 32, 255, 2700, 1, false},
    };
    for (const PresetCase& c : cases) {
        // A new output per case keeps one case's events from being counted in the next.
        RecordingOutput output;
        c.show("+$20", {10.9f, -3.7f}, kGold, kBlack);
        ASSERT_EQ(output.texts.size(), 1u) << c.name;
        const FloatingText& text = output.texts[0];
        EXPECT_EQ(text.x, 10) << c.name;
        EXPECT_EQ(text.y, -3) << c.name;
        EXPECT_EQ(text.textColor, kGold) << c.name;
        EXPECT_EQ(text.outlineColor, kBlack) << c.name;
        EXPECT_EQ(text.style.outlineSize, c.outlineSize) << c.name;
        EXPECT_EQ(text.style.fontSize, c.fontSize) << c.name;
        EXPECT_EQ(text.style.alpha, c.alpha) << c.name;
        EXPECT_EQ(text.style.counterStart, c.counterStart) << c.name;
        EXPECT_EQ(text.style.preset, c.preset) << c.name;
        EXPECT_EQ(text.motion, TVec2()) << c.name;
        // One event for the text, plus one when the kind also plays its sound.
        EXPECT_EQ(output.events.size(), c.playsSound ? 2u : 1u) << c.name;
        if (c.playsSound) {
            EXPECT_EQ(output.events[0], "sound audio/sfx/chainbonus_sfx.ogg");
        }
    }
}

// Both loss texts share one style. Only their motion follows the flag: true rises 0.4 px a step
// and false sinks 0.4 px a step.
TEST(FloatingText, LossTextsGrowUprightAndDriftByTheirFlag) {
    RecordingOutput output;
    ShowLossText("-$5", {50.0f, 60.0f}, true, kGold, kBlack);
    ShowLossText("-$5", {50.0f, 60.0f}, false, kGold, kBlack);
    ASSERT_EQ(output.texts.size(), 2u);
    for (const FloatingText& text : output.texts) {
        EXPECT_EQ(text.style.outlineSize, 2);
        EXPECT_EQ(text.style.fontSize, 36);
        EXPECT_EQ(text.style.alpha, 255);
        EXPECT_EQ(text.style.counterStart, 2000);
        EXPECT_EQ(text.style.preset, 1) << "the preset that grows and fades without turning";
    }
    EXPECT_EQ(output.texts[0].motion, TVec2(0.0f, -0.4f));
    EXPECT_EQ(output.texts[1].motion, TVec2(0.0f, 0.4f));
    // Two events for two texts, so neither call added a sound.
    EXPECT_EQ(output.events.size(), 2u) << "loss texts play no sound";
}

// A text stays wholly on the screen for its whole life: moved in only as far as its path needs.
TEST(FloatingText, ATextIsKeptOnTheScreenAllAlongItsPath) {
    // A loss text's size, 60 by 40, so its half-extents are 30 and 20 on a screen 800 wide and 600
    // tall.
    const TVec2 loss(60.0f, 40.0f);
    const struct {
        const char* where;
        TVec2 middle, size, motion;
        int steps;
        TVec2 shown;
    } cases[] = {
        {"in the middle", {400.0f, 300.0f}, loss, {0.0f, 0.4f}, 200, {400.0f, 300.0f}},
        {"sinking at the bottom", {760.0f, 560.0f}, loss, {0.0f, 0.4f}, 200, {760.0f, 500.0f}},
        {"rising at the top", {400.0f, 30.0f}, loss, {0.0f, -0.4f}, 200, {400.0f, 100.0f}},
        {"at the left edge", {10.0f, 300.0f}, loss, {}, 270, {30.0f, 300.0f}},
        {"past the right edge", {820.0f, 300.0f}, loss, {}, 270, {770.0f, 300.0f}},
        {"wider than the screen", {100.0f, 300.0f}, {900.0f, 40.0f}, {}, 270, {400.0f, 300.0f}},
        {"a life of no steps", {790.0f, 300.0f}, loss, {0.0f, 0.4f}, 0, {770.0f, 300.0f}},
    };
    // Sinking 0.4 px over 200 steps moves 80 px. From y 560 the lower edge would reach 560+80+20 =
    // 660, so the middle is lifted to 600-80-20 = 500. A text wider than the screen is centred at
    // x 400. With no steps, motion is ignored: 790 comes in to 800-30 = 770.
    for (const auto& c : cases) {
        const TVec2 shown = KeptOnScreen(c.middle, c.size, c.motion, c.steps);
        EXPECT_NEAR(shown.x, c.shown.x, 0.01f) << c.where;
        EXPECT_NEAR(shown.y, c.shown.y, 0.01f) << c.where;
    }
}

// Tiers -1 to 2 choose the text colour, each with the common outline. Tier 3 plays the sound once
// and shows no text. Tier 7 is shown with an all-zero text colour.
TEST(FloatingText, ChainBonusTiersPickTheirColoursAndPlayTheSoundTwice) {
    struct TierCase {
        int tier;
        bool shown;
        TColor text;
        TColor outline;
    };
    const TierCase cases[] = {
        {-1, true, floating_ink::kMoney, floating_ink::kOutline},
        {0, true, floating_ink::kRedMatch, floating_ink::kOutline},
        {1, true, floating_ink::kBlueMatch, floating_ink::kOutline},
        {2, true, floating_ink::kGreenMatch, floating_ink::kOutline},
        {3, false, {}, {}},
        {7, true, TColor(0.0f, 0.0f, 0.0f, 0.0f), floating_ink::kOutline},
    };
    for (const TierCase& c : cases) {
        RecordingOutput output;
        // The same place and words for every tier, so only the tier changes the outcome.
        ShowChainBonusText("Color bonus x2", {100.0f, 86.0f}, c.tier);
        const std::string sound = "sound audio/sfx/chainbonus_sfx.ogg";
        if (!c.shown) {
            EXPECT_EQ(output.events, std::vector<std::string>{sound}) << "tier " << c.tier;
            continue;
        }
        // Two sounds, then the text: the chain-bonus sound is played twice before the effect is
        // added.
        EXPECT_EQ(output.events, (std::vector<std::string>{sound, sound, "text Color bonus x2"})) << "tier " << c.tier;
        ASSERT_EQ(output.texts.size(), 1u);
        EXPECT_EQ(output.texts[0].textColor, c.text) << "tier " << c.tier;
        EXPECT_EQ(output.texts[0].outlineColor, c.outline) << "tier " << c.tier;
        EXPECT_EQ(output.texts[0].style.fontSize, 32) << "tier " << c.tier;
    }
}

// A new text goes where its way stays clear of the ways of those shown: at the asked place, or
// stacked just above or below them, whichever is nearer, and always on the screen.
TEST(FloatingText, ANewTextIsStackedClearOfTheWaysOfThoseShown) {
    // Paths are 120 by 40. A still text kept at (400, 310) covers y 290 to 330. Above it, the new
    // middle is 290-2-20 = 268, 32 px away. Below, it would be 330+2+20 = 352, 52 px away. So the
    // nearer 268 wins, with a 2 px gap between the two ways.
    const TVec2 line(120.0f, 40.0f);
    const struct {
        const char* what;
        FloatingPath text;
        std::vector<FloatingPath> shown;
        TVec2 placed;
    } cases[] = {
        {"nothing shown", {{400.0f, 300.0f}, line, {}, 135}, {}, {400.0f, 300.0f}},
        {"one shown elsewhere",
         {{400.0f, 300.0f}, line, {}, 135},
         {{{400.0f, 100.0f}, line, {}, 135}},
         {400.0f, 300.0f}},
        {"one on the spot, a little lower",
         {{400.0f, 300.0f}, line, {}, 135},
         {{{400.0f, 310.0f}, line, {}, 135}},
         {400.0f, 268.0f}},
        {"one on the spot at the top of the screen",
         {{400.0f, 20.0f}, line, {}, 135},
         {{{400.0f, 20.0f}, line, {}, 135}},
         {400.0f, 62.0f}},
        {"one beside, not across",
         {{400.0f, 300.0f}, line, {}, 135},
         {{{530.0f, 300.0f}, line, {}, 135}},
         {400.0f, 300.0f}},
        // Rising 0.4 px a step for 100 steps, the shown one sweeps 40 px above its place.
        {"under one that rises",
         {{400.0f, 300.0f}, line, {}, 135},
         {{{400.0f, 300.0f}, line, {0.0f, -0.4f}, 100}},
         {400.0f, 342.0f}},
        // Its way runs 40 px up from its place: it starts just above the still one.
        {"a rising one on a still one",
         {{400.0f, 300.0f}, line, {0.0f, -0.4f}, 100},
         {{{400.0f, 300.0f}, line, {}, 135}},
         {400.0f, 258.0f}},
        {"between two, the nearer gap",
         {{400.0f, 300.0f}, line, {}, 135},
         {{{400.0f, 290.0f}, line, {}, 135}, {{400.0f, 200.0f}, line, {}, 135}},
         {400.0f, 332.0f}},
    };
    // PlaceAmong returns a middle; the test compares it within 0.01 px.
    for (const auto& c : cases) {
        const TVec2 placed = PlaceAmong(c.text, c.shown);
        EXPECT_NEAR(placed.x, c.placed.x, 0.01f) << c.what;
        EXPECT_NEAR(placed.y, c.placed.y, 0.01f) << c.what;
    }
}

// The floating texts as the floor shows them: on an effect manager of their own, drawn in the game's
// font, the effects run step by step through their whole life.
class FloatingTextsOnTheFloor : public FakeRendererTest, public CFloatingTextOutput {
protected:
    // The font file must be registered before texts are drawn. The fixture becomes the output
    // last, once the renderer and fonts are ready.
    void SetUp() override {
        FakeRendererTest::SetUp();
        Open();
        fonts.files["fonts/ui_font.mvec"] = MonospacedFontImage();
        SetFloatingTextOutput(this);
    }
    // The output is removed before the effects are cleared, so nothing can add a text into a
    // manager that is being torn down.
    void TearDown() override {
        SetFloatingTextOutput(nullptr);
        effects.Clear();
        FakeRendererTest::TearDown();
    }
    void PlaySound(const TString&) override {}
    // Every shown text becomes a real effect in this fixture's own manager, not in the game's.
    void AddTextEffect(const FloatingText& text) override { AddFloatingText(effects, text); }

    // Where an effect's picture is drawn now: centred on its place, at its scale.
    static TRect Drawn(const Velox::CEffect& effect) {
        // Half of the picture's scaled width and height. For a 100-wide picture at scale 0.5 and x
        // 400.3: left floor(375.3) = 375, right ceil(425.3) = 426. Rounding outward counts any
        // pixel the picture partly covers.
        const float w = float(effect.drawable->GetWidth()) * effect.scale / 2.0f,
                    h = float(effect.drawable->GetHeight()) * effect.scale / 2.0f;
        return TRect(int(std::floor(effect.x - w)), int(std::floor(effect.y - h)), int(std::ceil(effect.x + w)),
                     int(std::ceil(effect.y + h)));
    }

    FontsInMemory fonts;
    // Holds only the texts of the current case, and is cleared between cases.
    Velox::CEffectManager effects;
};

// Texts born together, at one checkout with its chain bonus, at one seat with its colour match, or
// at the goal with the expert's tips: every one of them in sight stands upright, wholly on the
// screen and off every other, at every step of its life.
TEST_F(FloatingTextsOnTheFloor, TextsBornTogetherStandApartAndUprightAllTheirLife) {
    // A checkout: the chain's label and amount over the assistant beside the customer, and the
    // payment rising from the customer, a step later.
    const auto checkoutAt = [](TVec2 customer) {
        // The assistant stands 40 px right of and 16 px below the customer. The chain label goes
        // 14 px above the assistant and the amount 14 px below, so the two start 28 px apart.
        return [customer] {
            const TVec2 assistant = customer + TVec2(40.0f, 16.0f);
            ShowBonusText("Checkout chain x1", assistant - TVec2(0.0f, 14.0f), floating_ink::kBonus,
                          floating_ink::kOutline);
            ShowMediumText("+$10", assistant + TVec2(0.0f, 14.0f), floating_ink::kMoney, floating_ink::kOutline);
            ShowLossText("$20", customer, true, floating_ink::kMoney, floating_ink::kOutline);
        };
    };
    // The checkouts near y 30 and y 590 force texts to be moved in from the screen's edges while
    // they also keep clear of each other.
    const struct {
        const char* what;
        std::function<void()> born;
        size_t texts;
    } cases[] = {
        {"a checkout at a dock", checkoutAt({535.0f, 330.0f}), 3},
        {"a checkout by the top of the screen", checkoutAt({400.0f, 30.0f}), 3},
        {"a checkout by the bottom of the screen", checkoutAt({400.0f, 590.0f}), 3},
        {"a colour match at a seat",
         [] {
             ShowChainBonusText("Colour match x1", {335.0f, 346.0f}, 0);
             ShowBonusText("+$5", {335.0f, 374.0f}, floating_ink::kMoney, floating_ink::kOutline);
         },
         2},
        {"the goal and the expert's tips",
         [] {
             ShowBigText("Goal reached!", {400.0f, 200.0f}, floating_ink::kGoal, floating_ink::kOutline);
             ShowBigText("Expert goal!", {400.0f, 200.0f}, floating_ink::kExpert, floating_ink::kOutline);
             ShowMediumText("+50 tips", {400.0f, 240.0f}, floating_ink::kTips, floating_ink::kOutline);
         },
         3},
    };
    for (const auto& c : cases) {
        // A fresh manager state per case, so the count check sees only this case's texts.
        effects.Clear();
        c.born();
        ASSERT_EQ(effects.GetEffects().size(), c.texts) << c.what;
        // Steps until every effect has ended. The cap of 1000 turns an effect that never ends into
        // a failure instead of a hang.
        for (int step = 0; !effects.GetEffects().empty(); ++step) {
            ASSERT_LT(step, 1000) << c.what << ": the texts never end";
            std::vector<TRect> shown;
            for (const std::unique_ptr<Velox::CEffect>& effect : effects.GetEffects()) {
                // Empty slots, effects without a picture and fully faded ones are not on view, so
                // they are exempt from the checks.
                if (!effect || !effect->drawable || effect->alpha <= 0.0f) continue;
                const TRect drawn = Drawn(*effect);
                EXPECT_FLOAT_EQ(effect->angle, 0.0f) << c.what << ", step " << step;
                EXPECT_TRUE(drawn.left >= 0 && drawn.top >= 0 && drawn.right <= 800 && drawn.bottom <= 600)
                    << c.what << ", step " << step << ": off the screen";
                for (const TRect& other : shown) {
                    // Only an intersection with positive width and height counts as overlap, so
                    // pictures that merely touch at an edge pass.
                    const TRect both = drawn.Intersect(other);
                    EXPECT_FALSE(both.left < both.right && both.top < both.bottom)
                        << c.what << ", step " << step << ": two texts on each other";
                }
                shown.push_back(drawn);
            }
            // The checks run before the first update, so step 0 tests the texts exactly where they
            // were born.
            effects.Update();
        }
    }
}

}  // namespace
