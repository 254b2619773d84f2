#include "game/shopfloor/FloatingText.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

#include "engine/CEffectManager.h"
#include "engine/CSoundTable.h"
#include "engine/FloatToInt.h"
#include "framework/graphics/TTexture.h"
#include "game/shopfloor/CPlayState.h"

namespace {

constexpr FloatingTextStyle kBonusStyle{1, 32, 255, 2700, 1};
constexpr FloatingTextStyle kBigStyle{4, 50, 255, 2700, 1};
constexpr FloatingTextStyle kMediumStyle{1, 32, 255, 2700, 1};
// Money paid and lost rises or sinks as it grows and fades, upright as every floating text: a text
// that turns as it comes cannot be read until it stops.
constexpr FloatingTextStyle kLossStyle{2, 36, 255, 2000, 1};
constexpr float kLossDrift = 0.4f;

constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;
// An effect's life counter goes down by this much a step.
constexpr int kCountPerStep = 10;
// Floating texts grow to their full size, their last growing step passing it by under a percent
// before it settles there: room is kept for that.
constexpr float kFullScale = 1.01f;
// A floating text grows for about 30 steps and then fades for 100: after that it is gone from
// sight, though its effect may live on.
constexpr int kStepsInSight = 135;
// Between two texts of a stack.
constexpr float kStackGap = 2.0f;

// The middle along one axis that keeps [middle - half, middle + half], moved `travel`, inside
// [0, length].
float KeptInside(float middle, float half, float travel, float length) {
    const float low = std::min(0.0f, travel) - half, high = std::max(0.0f, travel) + half;
    if (high - low > length) return (length - travel) / 2.0f;
    return std::clamp(middle, -low, length - high);
}

struct Box {
    float left, top, right, bottom;
    bool Meets(const Box& other) const {
        return left < other.right && other.left < right && top < other.bottom && other.top < bottom;
    }
};

// What the path covers from its first step to its last.
Box Swept(const FloatingPath& path) {
    const TVec2 end = path.middle + path.motion * float(std::max(path.steps, 0));
    const TVec2 half = path.size * 0.5f;
    return {std::min(path.middle.x, end.x) - half.x, std::min(path.middle.y, end.y) - half.y,
            std::max(path.middle.x, end.x) + half.x, std::max(path.middle.y, end.y) + half.y};
}

// The path of a floating text the manager shows, for as long as it is still in sight.
std::optional<FloatingPath> PathOf(const Velox::CEffect& effect) {
    if (!effect.drawable || effect.textSize <= 0 || effect.hidden || effect.alpha <= 0.0f) return std::nullopt;
    const TVec2 size(float(effect.drawable->GetWidth()) * kFullScale, float(effect.drawable->GetHeight()) * kFullScale);
    return FloatingPath{
        {effect.x, effect.y}, size, {effect.dx, effect.dy}, std::min(effect.counter / kCountPerStep, kStepsInSight)};
}

class DefaultOutput : public CFloatingTextOutput {
public:
    void PlaySound(const TString& name) override { CSoundTable::PlaySound(name, 0); }
    // Shown by the play screen's effects; without a play screen there is nowhere to show it.
    void AddTextEffect(const FloatingText& text) override {
        if (CPlayState* play = CPlayState::GetInstance()) AddFloatingText(*play->effects, text);
    }
};

CFloatingTextOutput*& InstalledOutput() {
    static CFloatingTextOutput* output = nullptr;
    return output;
}

CFloatingTextOutput& Output() {
    static DefaultOutput fallback;
    CFloatingTextOutput* installed = InstalledOutput();
    return installed ? *installed : fallback;
}

void Show(const TString& text, TVec2 position, TColor textColor, TColor outlineColor, const FloatingTextStyle& style,
          TVec2 motion) {
    FloatingText effect;
    effect.text = text;
    effect.x = Velox::TruncateToInt32(position.x);
    effect.y = Velox::TruncateToInt32(position.y);
    effect.textColor = textColor;
    effect.outlineColor = outlineColor;
    effect.style = style;
    effect.motion = motion;
    Output().AddTextEffect(effect);
}

}  // namespace

TVec2 KeptOnScreen(TVec2 middle, TVec2 size, TVec2 motion, int steps) {
    const float count = float(std::max(steps, 0));
    return {KeptInside(middle.x, size.x / 2.0f, motion.x * count, kScreenWidth),
            KeptInside(middle.y, size.y / 2.0f, motion.y * count, kScreenHeight)};
}

TVec2 PlaceAmong(const FloatingPath& text, const std::vector<FloatingPath>& shown) {
    const auto kept = [&](float y) { return KeptOnScreen({text.middle.x, y}, text.size, text.motion, text.steps); };
    const auto clear = [&](TVec2 middle) {
        FloatingPath moved = text;
        moved.middle = middle;
        const Box box = Swept(moved);
        return std::none_of(shown.begin(), shown.end(),
                            [&](const FloatingPath& other) { return box.Meets(Swept(other)); });
    };
    const TVec2 asked = kept(text.middle.y);
    if (clear(asked)) return asked;
    // The places just clear of each shown text's way, above and below it.
    const Box own = Swept(text);
    const float above = text.middle.y - own.top, below = own.bottom - text.middle.y;
    std::vector<TVec2> places;
    for (const FloatingPath& other : shown) {
        const Box theirs = Swept(other);
        for (const float y : {theirs.top - kStackGap - below, theirs.bottom + kStackGap + above}) {
            const TVec2 place = kept(y);
            if (clear(place)) places.push_back(place);
        }
    }
    if (places.empty()) return asked;
    return *std::min_element(places.begin(), places.end(), [&](const TVec2& a, const TVec2& b) {
        return std::abs(a.y - text.middle.y) < std::abs(b.y - text.middle.y);
    });
}

void AddFloatingText(Velox::CEffectManager& effects, const FloatingText& text) {
    std::vector<FloatingPath> shown;
    for (const std::unique_ptr<Velox::CEffect>& effect : effects.GetEffects())
        if (effect)
            if (const std::optional<FloatingPath> path = PathOf(*effect)) shown.push_back(*path);
    Velox::CEffectDesc desc;
    desc.x = text.x;
    desc.y = text.y;
    desc.alpha = text.style.alpha;
    desc.angle = FloatingText::kAngle;
    desc.scale = FloatingText::kScale;
    desc.counter = text.style.counterStart;
    desc.preset = text.style.preset;
    desc.data = {Velox::CEffectDesc::Word(text.motion.x), Velox::CEffectDesc::Word(text.motion.y)};
    Velox::CEffect* effect =
        effects.AddTextEffect(text.text, FloatingText::kFont, text.textColor, text.outlineColor, text.style.outlineSize,
                              text.style.fontSize, FloatingText::kTextMode, desc);
    if (!effect || !effect->drawable) return;
    const TVec2 size(float(effect->drawable->GetWidth()) * kFullScale,
                     float(effect->drawable->GetHeight()) * kFullScale);
    const int steps = std::min(text.style.counterStart / kCountPerStep, kStepsInSight);
    const TVec2 middle = PlaceAmong({{effect->x, effect->y}, size, text.motion, steps}, shown);
    effect->x = middle.x;
    effect->y = middle.y;
}

void SetFloatingTextOutput(CFloatingTextOutput* output) { InstalledOutput() = output; }

void PlayFloorSound(const TString& name) { Output().PlaySound(name); }

void ShowBonusText(const TString& text, TVec2 position, TColor textColor, TColor outlineColor) {
    Output().PlaySound(kChainBonusSound);
    Show(text, position, textColor, outlineColor, kBonusStyle, {});
}

void ShowBigText(const TString& text, TVec2 position, TColor textColor, TColor outlineColor) {
    Show(text, position, textColor, outlineColor, kBigStyle, {});
}

void ShowMediumText(const TString& text, TVec2 position, TColor textColor, TColor outlineColor) {
    Show(text, position, textColor, outlineColor, kMediumStyle, {});
}

float LossTextDrift() { return kLossDrift * float(kLossStyle.counterStart / kCountPerStep); }

void ShowLossText(const TString& text, TVec2 position, bool rising, TColor textColor, TColor outlineColor) {
    Show(text, position, textColor, outlineColor, kLossStyle, {0.0f, rising ? -kLossDrift : kLossDrift});
}

void ShowChainBonusText(const TString& text, TVec2 position, int tier) {
    Output().PlaySound(kChainBonusSound);
    using namespace floating_ink;
    switch (tier) {
        case -1: ShowBonusText(text, position, kMoney, kOutline); break;
        case 0: ShowBonusText(text, position, kRedMatch, kOutline); break;
        case 1: ShowBonusText(text, position, kBlueMatch, kOutline); break;
        case 2: ShowBonusText(text, position, kGreenMatch, kOutline); break;
        case 3: break;
        default: ShowBonusText(text, position, TColor(0.0f, 0.0f, 0.0f, 0.0f), kOutline); break;
    }
}
