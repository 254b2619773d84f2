#include "game/shopfloor/FloatingText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class RecordingOutput : public CFloatingTextOutput {
public:
    RecordingOutput() { SetFloatingTextOutput(this); }
    ~RecordingOutput() override { SetFloatingTextOutput(nullptr); }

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

struct PresetCase {
    const char* name;
    void (*show)(const TString&, TVec2, TColor, TColor);
    int outlineSize, fontSize, alpha, counterStart, preset;
    bool playsSound;
};

TEST(FloatingText, EachKindShowsItsPresetAtTheTruncatedPoint) {
    const PresetCase cases[] = {
        {"bonus", &ShowBonusText, 1, 32, 255, 2700, 1, true},
        {"big", &ShowBigText, 4, 50, 255, 2700, 1, false},
        {"medium", &ShowMediumText, 1, 32, 255, 2700, 1, false},
    };
    for (const PresetCase& c : cases) {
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
        EXPECT_EQ(output.events.size(), c.playsSound ? 2u : 1u) << c.name;
        if (c.playsSound) {
            EXPECT_EQ(output.events[0], "sound audio/sfx/chainbonus_sfx.ogg");
        }
    }
}

TEST(FloatingText, LossTextsFadeInAndDriftByTheirFlag) {
    RecordingOutput output;
    ShowLossText("-$5", {50.0f, 60.0f}, true, kGold, kBlack);
    ShowLossText("-$5", {50.0f, 60.0f}, false, kGold, kBlack);
    ASSERT_EQ(output.texts.size(), 2u);
    for (const FloatingText& text : output.texts) {
        EXPECT_EQ(text.style.outlineSize, 2);
        EXPECT_EQ(text.style.fontSize, 36);
        EXPECT_EQ(text.style.alpha, 0);
        EXPECT_EQ(text.style.counterStart, 2000);
        EXPECT_EQ(text.style.preset, 0);
    }
    EXPECT_EQ(output.texts[0].motion, TVec2(0.0f, -0.4f));
    EXPECT_EQ(output.texts[1].motion, TVec2(0.0f, 0.4f));
    EXPECT_EQ(output.events.size(), 2u) << "loss texts play no sound";
}

// A text stays wholly on the screen for its whole life: moved in only as far as its path needs.
TEST(FloatingText, ATextIsKeptOnTheScreenAllAlongItsPath) {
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
    for (const auto& c : cases) {
        const TVec2 shown = KeptOnScreen(c.middle, c.size, c.motion, c.steps);
        EXPECT_NEAR(shown.x, c.shown.x, 0.01f) << c.where;
        EXPECT_NEAR(shown.y, c.shown.y, 0.01f) << c.where;
    }
}

TEST(FloatingText, ChainBonusTiersPickTheirColoursAndPlayTheSoundTwice) {
    struct TierCase {
        int tier;
        bool shown;
        TColor text;
        TColor outline;
    };
    const TierCase cases[] = {
        {-1, true, TColor(27, 225, 80, 255), TColor(40, 40, 40, 255)},
        {0, true, TColor(225, 0, 128, 255), kBlack},
        {1, true, TColor(0, 128, 225, 255), kBlack},
        {2, true, TColor(0, 225, 128, 255), kBlack},
        {3, false, {}, {}},
        {7, true, TColor(0.0f, 0.0f, 0.0f, 0.0f), kBlack},
    };
    for (const TierCase& c : cases) {
        RecordingOutput output;
        ShowChainBonusText("Color bonus x2", {100.0f, 86.0f}, c.tier);
        const std::string sound = "sound audio/sfx/chainbonus_sfx.ogg";
        if (!c.shown) {
            EXPECT_EQ(output.events, std::vector<std::string>{sound}) << "tier " << c.tier;
            continue;
        }
        EXPECT_EQ(output.events, (std::vector<std::string>{sound, sound, "text Color bonus x2"})) << "tier " << c.tier;
        ASSERT_EQ(output.texts.size(), 1u);
        EXPECT_EQ(output.texts[0].textColor, c.text) << "tier " << c.tier;
        EXPECT_EQ(output.texts[0].outlineColor, c.outline) << "tier " << c.tier;
        EXPECT_EQ(output.texts[0].style.fontSize, 32) << "tier " << c.tier;
    }
}

}  // namespace
