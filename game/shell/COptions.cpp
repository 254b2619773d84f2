#include "game/shell/COptions.h"

#include "framework/audio/TSoundManager.h"
#include "framework/script/TMessage.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TSlider.h"
#include "framework/ui/TWindowManager.h"
#include "framework/ui/TWindowScript.h"
#include "game/shell/CGameSettings.h"

namespace {

constexpr uint32_t kSliderMovedMessage = 9;
constexpr int kEffectsGroup = 1000;
constexpr int kMusicGroup = 1001;
constexpr int kDefaultGroup = 0;
constexpr int kDefaultLevel = 750;
constexpr double kLevelScale = 1000.0;
constexpr int kSharedMap = -1;
constexpr int kNoUser = -1;

TPrefs* Prefs() {
    CGameSettings* settings = CGameSettings::GetInstance();
    return settings ? settings->GetPrefs() : nullptr;
}

int CurrentUser(const TPrefs& prefs) { return prefs.GetInt("curuser", kNoUser, kSharedMap); }

}  // namespace

COptions::COptions() {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (TWindowScript* script = manager ? manager->GetScript() : nullptr)
        bindings_.Bind(script->GetState(), "SaveVolumes", this, &COptions::SaveVolumes);
}

void COptions::PostCreate(TWindowStyle& style) {
    TWindow::PostCreate(style);
    CGameSettings* settings = CGameSettings::GetInstance();
    if (TButton* fullScreen = TButton::Cast(FindChild("fullscreen")))
        fullScreen->SetToggleState(settings && settings->IsFullScreen());
    TPrefs* prefs = Prefs();
    if (!prefs) return;
    const int user = CurrentUser(*prefs);
    if (TButton* mute = TButton::Cast(FindChild("mutebox"))) mute->SetToggleState(prefs->GetInt("soundoff", 0, user) == 1);
    // Not silent: the volumes apply through the sliders' messages.
    if (TSlider* effects = TSlider::Cast(FindChild("sfxlevelslider")))
        effects->SetValue(float(prefs->GetInt("soundlevel", kDefaultLevel, user) / kLevelScale), false);
    if (TSlider* music = TSlider::Cast(FindChild("musiclevelslider")))
        music->SetValue(float(prefs->GetInt("musiclevel", kDefaultLevel, user) / kLevelScale), false);
}

bool COptions::OnMessage(TMessage* msg) {
    if (msg->type != kSliderMovedMessage) return false;
    const bool effects = msg->name == "sfxlevelslider";
    if (!effects && msg->name != "musiclevelslider") return false;
    const TSlider* slider = TSlider::Cast(FindChild(msg->name));
    TSoundManager* sound = TSoundManager::Instance();
    if (slider && sound) {
        const float volume = slider->GetValue();
        if (effects) {
            sound->SetGroupVolume(kEffectsGroup, volume);
            sound->SetGroupVolume(kDefaultGroup, volume);
        } else {
            sound->SetGroupVolume(kMusicGroup, volume);
        }
    }
    return true;
}

void COptions::SaveVolumes() {
    TPrefs* prefs = Prefs();
    if (!prefs) return;
    const int user = CurrentUser(*prefs);
    if (const TSlider* effects = TSlider::Cast(FindChild("sfxlevelslider")))
        prefs->SetInt("soundlevel", int(effects->GetValue() * kLevelScale), user, true);
    if (const TSlider* music = TSlider::Cast(FindChild("musiclevelslider")))
        prefs->SetInt("musiclevel", int(music->GetValue() * kLevelScale), user, true);
}
