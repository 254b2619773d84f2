/*
 * The constructor copies the upgrade record handed over with the window and binds
 * "BuyButtonClicked" for the script. PostCreate fills the header, body and cost texts, and adds a
 * preview object to the screen's objects only when a record arrived. BuyButtonClicked checks the
 * settings, the record and its active flag, and then the mode's money. Only then does it take the
 * price, mark the upgrade as bought and write a metrics record.
 */
#include "game/shell/CUpgradePopupState.h"

#include "engine/CObject.h"
#include "engine/CSoundTable.h"
#include "framework/core/DebugLog.h"
#include "framework/graphics/TSprite.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMetrics.h"
#include "game/shell/ShellScreenSupport.h"

namespace {

constexpr float kPreviewX = 172.0f;
constexpr float kPreviewY = 157.0f;
constexpr const char* kPurchaseSound = "audio/sfx/upgradepurchased_sfx.ogg";
constexpr const char* kRefusedSound = "audio/sfx/errorsound_sfx.ogg";

}  // namespace

CUpgradePopupState::CUpgradePopupState() {
    // Only a handed-over record puts the upgrade on sale; without one, record_ keeps its defaults
    // and hasRecord_ stays false.
    if (const UpgradeRecord* record = GetInitParameter().Get<UpgradeRecord>()) {
        record_ = *record;
        hasRecord_ = true;
    } else {
        DebugLog("UpgradePopup: no upgrade was handed over; nothing is for sale");
    }
    // Without a script state the buy function is never bound, so the script cannot buy.
    if (lua_State* state = ShellScriptState())
        bindings_.Bind(state, "BuyButtonClicked", this, &CUpgradePopupState::BuyButtonClicked);
}

void CUpgradePopupState::PostCreate(TWindowStyle& style) {
    Velox::CBaseState::PostCreate(style);
    SetWindowText(FindScreenWindow(this, "upgrade_popup_header"), ShellString(record_.title));
    SetWindowText(FindScreenWindow(this, "upgrade_popup_body"), ShellString(record_.body));
    // One line: the price and its currency in the words of the string table.
    SetWindowText(FindScreenWindow(this, "upgrade_popup_cost"),
                  ShellString("upgrade_cost", TString::Format("%d", record_.value)));
    // The texts above are set even without a record, from the default record; the preview is made
    // only for a real one.
    if (!hasRecord_) return;
    CGameSettings* settings = CGameSettings::GetInstance();
    // With no settings the preview is made for the first shop (0).
    const UpgradePreview made = MakeUpgradePreview(record_.texture, settings ? settings->GetCareer().currentShop : 0);
    auto* object = new Velox::CObject;
    object->flags |= Velox::CObject::kVisible;
    // The picture's yOffset moves it down from the fixed spot; an offset of 20 puts it at (172,
    // 177).
    object->position = TVec2(kPreviewX, kPreviewY + made.yOffset);
    object->sprite = made.sprite;
    objects->AddObject(object);
    preview_ = object;
}

std::shared_ptr<TSprite> CUpgradePopupState::GetPreviewSprite() const {
    return preview_ ? preview_->sprite : nullptr;
}

bool CUpgradePopupState::BuyButtonClicked() {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings || !hasRecord_ || !record_.active) {
        DebugLog("UpgradePopup: \"%s\" is not for sale", record_.key.CStr());
        CSoundTable::PlaySound(kRefusedSound, 0);
        return false;
    }
    const int money = settings->GetModeMoney();
    // A price equal to the money is allowed and leaves 0.
    if (record_.value > money) {
        CSoundTable::PlaySound(kRefusedSound, 0);
        return false;
    }
    CSoundTable::PlaySound(kPurchaseSound, 0);
    settings->SetModeMoney(money - record_.value);
    settings->BuyUpgrade(record_.key);
    if (const auto metrics = CMetrics::GetInstance()) {
        const CareerRecord& career = settings->GetCareer();
        const bool story = settings->GetCurrentGameMode() == CGameSettings::kStoryMode;
        // Each record holds the mode, the shown title and a level number. The second shop's fourth
        // level (1, 3) gives 1*10+3+1 = 14, and the first level of the first shop gives 1.
        metrics->BeginRecord(story ? "UpgradeChosenStory" : "UpgradeChosenEndless");
        metrics->AppendString(ShellString(record_.title));
        // Ten levels a shop: every level of every shop has its own number.
        metrics->AppendInt(career.currentShop * 10 + career.currentLevel + 1);
        metrics->EndRecord();
    }
    return true;
}
