#include "game/shopfloor/FloatingText.h"

#include <algorithm>

#include "engine/CEffectManager.h"
#include "engine/CSoundTable.h"
#include "engine/FloatToInt.h"
#include "framework/graphics/TTexture.h"
#include "game/shopfloor/CPlayState.h"

namespace {

constexpr FloatingTextStyle kBonusStyle{1, 32, 255, 2700, 1};
constexpr FloatingTextStyle kBigStyle{4, 50, 255, 2700, 1};
constexpr FloatingTextStyle kMediumStyle{1, 32, 255, 2700, 1};
constexpr FloatingTextStyle kLossStyle{2, 36, 0, 2000, 0};
constexpr float kLossDrift = 0.4f;

const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

constexpr float kScreenWidth = 800.0f;
constexpr float kScreenHeight = 600.0f;
// An effect's life counter goes down by this much a step.
constexpr int kCountPerStep = 10;
// Floating texts grow to their full size and no further.
constexpr float kFullScale = 1.0f;

// The middle along one axis that keeps [middle - half, middle + half], moved `travel`, inside
// [0, length].
float KeptInside(float middle, float half, float travel, float length) {
    const float low = std::min(0.0f, travel) - half, high = std::max(0.0f, travel) + half;
    if (high - low > length) return (length - travel) / 2.0f;
    return std::clamp(middle, -low, length - high);
}

class DefaultOutput : public CFloatingTextOutput {
public:
    void PlaySound(const TString& name) override { CSoundTable::PlaySound(name, 0); }
    // Shown by the play screen's effects; without a play screen there is nowhere to show it.
    void AddTextEffect(const FloatingText& text) override {
        CPlayState* play = CPlayState::GetInstance();
        if (play == nullptr) return;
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
            play->effects->AddTextEffect(text.text, FloatingText::kFont, text.textColor, text.outlineColor,
                                         text.style.outlineSize, text.style.fontSize, FloatingText::kTextMode, desc);
        if (!effect || !effect->drawable) return;
        const TVec2 size(float(effect->drawable->GetWidth()) * kFullScale,
                         float(effect->drawable->GetHeight()) * kFullScale);
        const TVec2 middle =
            KeptOnScreen({effect->x, effect->y}, size, text.motion, text.style.counterStart / kCountPerStep);
        effect->x = middle.x;
        effect->y = middle.y;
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
    // Colours in 255ths.
    switch (tier) {
        case -1: ShowBonusText(text, position, TColor(27, 225, 80, 255), TColor(40, 40, 40, 255)); break;
        case 0: ShowBonusText(text, position, TColor(225, 0, 128, 255), kBlack); break;
        case 1: ShowBonusText(text, position, TColor(0, 128, 225, 255), kBlack); break;
        case 2: ShowBonusText(text, position, TColor(0, 225, 128, 255), kBlack); break;
        case 3: break;
        default: ShowBonusText(text, position, TColor(0.0f, 0.0f, 0.0f, 0.0f), kBlack); break;
    }
}
