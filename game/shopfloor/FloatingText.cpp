#include "game/shopfloor/FloatingText.h"

#include "engine/FloatToInt.h"
#include "engine/CSoundTable.h"

namespace {

constexpr FloatingTextStyle kBonusStyle{1, 32, 255, 2700, 1};
constexpr FloatingTextStyle kBigStyle{4, 50, 255, 2700, 1};
constexpr FloatingTextStyle kMediumStyle{1, 32, 255, 2700, 1};
constexpr FloatingTextStyle kLossStyle{2, 36, 0, 2000, 0};
constexpr float kLossDrift = 0.4f;

const TColor kBlack(0.0f, 0.0f, 0.0f, 1.0f);

class DefaultOutput : public CFloatingTextOutput {
public:
    void PlaySound(const TString& name) override { CSoundTable::PlaySound(name, 0); }
    // Text effects are drawn by the play screen's effect manager; until the engine has them the
    // text is not shown.
    void AddTextEffect(const FloatingText&) override {}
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

void SetFloatingTextOutput(CFloatingTextOutput* output) { InstalledOutput() = output; }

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
