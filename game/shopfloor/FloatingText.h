// The texts that rise or hang over the floor for a moment: money, goals, chain bonuses, losses.
// Each is one text effect of the play screen's effect manager, drawn in the game's outlined font.
#pragma once

#include "framework/core/TColor.h"
#include "framework/core/TString.h"
#include "framework/core/TVec2.h"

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
