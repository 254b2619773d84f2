// The texts that rise or hang over the floor for a moment: money, goals, chain bonuses, losses.
// Each is one text effect of the play screen's effect manager, drawn in the game's outlined font.
#pragma once

#include <vector>

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"

namespace Velox {
class CEffectManager;
}

// How one kind of floating text looks and lives.
struct FloatingTextStyle {
    int outlineSize;
    int fontSize;
    int alpha;
    // Where the effect's life counter starts (ten counts per update).
    int counterStart;
    // The effect manager's motion preset.
    int preset;
};

// The colours of the floating texts: deep fills that read by themselves on the shops' light floors
// and rugs, each in a light outline that keeps it apart from darker ground.
namespace floating_ink {
inline const TColor kOutline(0.98f, 0.96f, 0.93f, 1.0f);
inline const TColor kMoney(0.04f, 0.29f, 0.1f, 1.0f);
inline const TColor kLoss(0.48f, 0.0f, 0.06f, 1.0f);
inline const TColor kTips(0.35f, 0.2f, 0.0f, 1.0f);
inline const TColor kBonus(0.23f, 0.16f, 0.25f, 1.0f);
inline const TColor kGoal(0.71f, 0.23f, 0.42f, 1.0f);
inline const TColor kExpert(0.42f, 0.23f, 0.45f, 1.0f);
inline const TColor kDeepBlue(0.14f, 0.13f, 0.76f, 1.0f);
// A colour match, by the dock's colour: red, blue, green.
inline const TColor kRedMatch(0.48f, 0.0f, 0.27f, 1.0f);
inline const TColor kBlueMatch(0.0f, 0.23f, 0.47f, 1.0f);
inline const TColor kGreenMatch(0.0f, 0.31f, 0.16f, 1.0f);
}  // namespace floating_ink

// One text effect as the effect manager is asked to show it.
struct FloatingText {
    static constexpr const char* kFont = "fonts/ui_font.mvec";
    static constexpr float kScale = 0.5f;
    static constexpr float kAngle = 0.0f;
    // The effect manager's text mode; every floating text uses the same.
    static constexpr int kTextMode = 1;

    TString text;
    // The given point truncated to whole pixels.
    int x = 0;
    int y = 0;
    TColor textColor;
    // Drawn as a mark-up outline of style.outlineSize around the text.
    TColor outlineColor;
    FloatingTextStyle style{};
    // Pixels moved per update.
    TVec2 motion;
};

// Where a floating text of that size is shown so that it stays wholly on the 800 x 600 screen for
// its life, moving `motion` a step for `steps` steps: the asked middle, moved in as little as it
// takes (a text wider or taller than the screen is centred on it).
TVec2 KeptOnScreen(TVec2 middle, TVec2 size, TVec2 motion, int steps);

// A floating text's way over the screen while it can be seen: its middle now, its size at full
// scale, and its move per step for so many steps.
struct FloatingPath {
    TVec2 middle;
    TVec2 size;
    TVec2 motion;
    int steps = 0;
};

// Where a new floating text goes among those still shown, so that no two are ever drawn on each
// other: at its asked middle (kept on the screen) when its way stays clear of theirs, else stacked
// just above or below them, the nearest such place to the asked one. Texts born together at one
// checkout or one seat thus stand in a column, each whole.
TVec2 PlaceAmong(const FloatingPath& text, const std::vector<FloatingPath>& shown);

// Starts the text effect on the manager and places it among the floating texts the manager shows.
void AddFloatingText(Velox::CEffectManager& effects, const FloatingText& text);

// Where floating texts and their sounds go. The default plays sounds through the sound table and
// hands texts to the play screen's effects once the engine draws text effects; tests install a
// recorder.
class CFloatingTextOutput {
public:
    virtual ~CFloatingTextOutput() = default;
    virtual void PlaySound(const TString& name) = 0;
    virtual void AddTextEffect(const FloatingText& text) = 0;
};

// Null restores the default. Not owned.
void SetFloatingTextOutput(CFloatingTextOutput* output);

// Plays a sound of the floor through the same output as the texts.
void PlayFloorSound(const TString& name);

inline constexpr const char* kChainBonusSound = "audio/sfx/chainbonus_sfx.ogg";

// Plays the chain bonus sound, then shows the text.
void ShowBonusText(const TString& text, TVec2 position, TColor textColor, TColor outlineColor);
void ShowBigText(const TString& text, TVec2 position, TColor textColor, TColor outlineColor);
void ShowMediumText(const TString& text, TVec2 position, TColor textColor, TColor outlineColor);
// How far a loss text drifts, up or down, over its life.
float LossTextDrift();
// Fades in where it is shown and drifts up (rising) or down.
void ShowLossText(const TString& text, TVec2 position, bool rising, TColor textColor, TColor outlineColor);
// The chain bonus sound, then the text through ShowBonusText in the tier's colours (its sound
// plays again there). Tier 3 shows nothing: only the first sound plays.
void ShowChainBonusText(const TString& text, TVec2 position, int tier);
