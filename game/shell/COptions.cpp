/*
 * Puts the options dialog's controls in line with the current player's stored levels.
 * SetStoredLevels moves both sliders to those levels, and OnMessage turns each slider's moved
 * message into sound group volumes. SaveVolumes writes the sliders back as whole numbers, and
 * Escape restores the stored levels before asking the parent modal to close.
 */
#include "game/shell/COptions.h"

#include "framework/audio/TSoundManager.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TSlider.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"

namespace {

constexpr uint32_t kSliderMovedMessage = 9;
constexpr uint32_t kCloseMessage = 1;
constexpr uint8_t kEscape = 27;
constexpr int kEffectsGroup = 1000;
constexpr int kMusicGroup = 1001;
constexpr int kDefaultGroup = 0;
// A player with no stored level gets 750, which puts a slider at 0.75.
constexpr int kDefaultLevel = 750;
constexpr double kLevelScale = 1000.0;

}  // namespace

COptions::COptions() {
    TWindowManager* manager = TWindowManager::GetInstance();
    // Without a window manager or script SaveVolumes is never bound, and the script cannot call
    // it.
    if (TWindowScript* script = manager ? manager->GetScript() : nullptr)
        bindings_.Bind(script->GetState(), "SaveVolumes", this, &COptions::SaveVolumes);
}

void COptions::PostCreate(TWindowStyle& style) {
    TWindow::PostCreate(style);
    CGameSettings* settings = CGameSettings::GetInstance();
    if (TButton* fullScreen = TButton::Cast(FindChild("fullscreen")))
        fullScreen->SetToggleState(settings && settings->IsFullScreen());
    // Keys come here first, from wherever in the dialog the last press was: Escape is answered
    // however the sliders were used.
    SetWindowFlags(GetWindowFlags() | kWindowTakesFocus);
    if (TModalWindow* dialog = GetParentModal()) dialog->SetFocusChild(this);
    // Without settings the full-screen box is off, and the mute box and sliders keep what the
    // script gave them.
    if (!settings) return;
    if (TButton* mute = TButton::Cast(FindChild("mutebox")))
        mute->SetToggleState(settings->GetPlayerInt("soundoff", 0) != 0);
    SetStoredLevels();
}

void COptions::SetStoredLevels() {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings) return;
    // Not silent: the volumes apply through the sliders' messages.
    if (TSlider* effects = TSlider::Cast(FindChild("sfxlevelslider")))
        effects->SetValue(float(settings->GetPlayerInt("soundlevel", kDefaultLevel) / kLevelScale), false);
    if (TSlider* music = TSlider::Cast(FindChild("musiclevelslider")))
        music->SetValue(float(settings->GetPlayerInt("musiclevel", kDefaultLevel) / kLevelScale), false);
}

bool COptions::OnKeyDown(uint8_t key, uint32_t) {
    if (key != kEscape) return false;
    // Volumes moved while the dialog was open go back to the stored levels before it closes.
    SetStoredLevels();
    if (const TModalWindow* dialog = GetParentModal())
        SendMessage(new TMessage(kCloseMessage, dialog->GetIdString(), nullptr));
    return true;
}

bool COptions::OnMessage(TMessage* msg) {
    if (msg->type != kSliderMovedMessage) return false;
    const bool effects = msg->name == "sfxlevelslider";
    // Other messages, and moves of any other slider, are passed on with false.
    if (!effects && msg->name != "musiclevelslider") return false;
    const TSlider* slider = TSlider::Cast(FindChild(msg->name));
    TSoundManager* sound = TSoundManager::Instance();
    if (slider && sound) {
        const float volume = slider->GetValue();
        if (effects) {
            sound->SetGroupVolume(kEffectsGroup, volume);
            // The effects slider also sets group 0, so sounds in the default group follow the
            // effects level.
            sound->SetGroupVolume(kDefaultGroup, volume);
        } else {
            sound->SetGroupVolume(kMusicGroup, volume);
        }
    }
    // Taken even when the slider or the sound manager is missing.
    return true;
}

void COptions::SaveVolumes() {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings) return;
    if (const TSlider* effects = TSlider::Cast(FindChild("sfxlevelslider")))
        settings->SetPlayerInt("soundlevel", int(effects->GetValue() * kLevelScale));
    if (const TSlider* music = TSlider::Cast(FindChild("musiclevelslider")))
        settings->SetPlayerInt("musiclevel", int(music->GetValue() * kLevelScale));
}
