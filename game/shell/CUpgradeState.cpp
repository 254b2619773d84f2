/*
 * The constructor binds the script functions and starts a metrics timer. It may also switch the
 * career's current shop to the one handed over, keeping the old one in savedShop_, and then loads
 * that shop's locks and the upgrade catalogue. PostCreate records where the script placed each
 * upgrade button and calls Populate. Populate reads the shop file again each time, sets the
 * pictures, the money text and which buttons show, then has CloseUpTheBoard pack the visible
 * buttons into the recorded places. Update keeps a caption over the hovered button, UpgradeClicked
 * opens the purchase pop-up, and DoneClicked restores the saved shop and opens the map or the
 * comic.
 */
#include "game/shell/CUpgradeState.h"

#include <algorithm>
#include <functional>

#include "engine/CBaseGame.h"
#include "framework/core/DebugLog.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TXmlNode.h"
#include "framework/graphics/TDrawSpec.h"
#include "framework/graphics/TRenderer.h"
#include "framework/graphics/TSprite.h"
#include "framework/graphics/TTexture.h"
#include "framework/ui/TButton.h"
#include "framework/ui/TImage.h"
#include "framework/ui/TWindowManager.h"
#include "game/shell/CGameSettings.h"
#include "game/shell/CMapState.h"
#include "game/shell/CMetrics.h"
#include "game/shell/ShellScreenSupport.h"

namespace {

// The metrics timer for time spent on this screen: started by the constructor, stopped by the
// destructor.
constexpr int kUpgradeScreenTimer = 6;
// The metrics counter DoneClicked sets to the number of the level about to be played.
constexpr int kLevelCounter = 0;
// Shop numbers handed over run from 1 to this count.
constexpr int kShopCount = 5;
// Levels run 0 to 9 in each shop; "Done" after level 9 leads to the map instead of the comic.
constexpr int kLastLevel = 9;
// Story progress below which the first shop's accessories are not offered yet.
constexpr int kStationLevel = 8;
constexpr int kCheatMoney = 100;
// The debug key: the byte of 't', read as a virtual-key code (F5).
constexpr uint8_t kCheatMoneyKey = 0x74;
// The shop's pictures are drawn centred on this point.
constexpr float kCentreX = 400.0f;
constexpr float kCentreY = 300.0f;
constexpr const char* kMusic = "audio/music/upgrade.ogg";
constexpr const char* kPopupScript = "scripts/upgradepopupstate.lua";
// The modal window that holds the screen; DoneClicked closes it before the next screen opens.
constexpr const char* kModalName = "UpgradeStateModalWindow";

// A shop file without a picture leaves the sprite empty rather than asking for a nameless texture.
std::shared_ptr<TTexture> PictureOrNone(const TString& name) { return name.IsEmpty() ? nullptr : TTexture::Get(name, 0); }

}  // namespace

CUpgradeState::CUpgradeState() {
    // Without a script state none of the four functions is bound, so the script's buttons do
    // nothing here.
    if (lua_State* state = ShellScriptState()) {
        bindings_.Bind(state, "DoneClicked", this, &CUpgradeState::DoneClicked);
        bindings_.Bind(state, "HidePopupWindow", this, &CUpgradeState::HidePopupWindow);
        bindings_.Bind(state, "UpgradeClicked", this, &CUpgradeState::UpgradeClicked);
        bindings_.Bind(state, "ReInitState", this, &CUpgradeState::Populate);
    }
    if (const auto metrics = CMetrics::GetInstance()) metrics->StartTimer(kUpgradeScreenTimer);
    CGameSettings* settings = CGameSettings::GetInstance();
    // The shop to show comes first, so that its own locks are the ones read.
    const int shown = static_cast<int>(GetInitParameter().size);
    // The hand-over's size carries the shop number n. A value of 0 keeps the current shop, and
    // values above 5 are logged and ignored.
    if (shown > kShopCount) DebugLog("UpgradeState: there is no shop %d to show; the current shop is shown", shown);
    // For example, n = 3 saves the current shop and shows shop 2 until DoneClicked puts the saved
    // one back.
    if (settings && shown >= 1 && shown <= kShopCount) {
        savedShop_ = settings->GetCareer().currentShop;
        settings->GetCareer().currentShop = shown - 1;
    }
    if (settings) {
        // The endless flag and the shop choose the file, and its locked keys are hidden later by
        // Populate. A file with no "shop" node leaves no locks.
        const TString shopFile =
            UpgradeShopFileName(settings->GetCurrentGameMode() != CGameSettings::kStoryMode, settings->GetCareer().currentShop);
        TXmlNode root;
        root.Load(shopFile.CStr());
        if (TXmlNode* shop = root.FindChild("shop")) locks_ = ReadUpgradeLocks(*shop);
    }
    catalogue_.LoadFile("data/upgrades.xml", locks_);
    Velox::CBaseGame::StopCurrentMusic();
    Velox::CBaseGame::PlayMusic(kMusic);
    background_ = TSprite::Create(0, nullptr);
    // Below the shop's picture, as on the floor itself: the picture leaves the floor area open.
    floor_ = TSprite::Create(-1, nullptr);
}

CUpgradeState::~CUpgradeState() {
    if (const auto metrics = CMetrics::GetInstance()) metrics->StopTimer(kUpgradeScreenTimer);
    Velox::CBaseGame::StopMusic(kMusic);
}

void CUpgradeState::PostCreate(TWindowStyle& style) {
    Velox::CBaseState::PostCreate(style);
    CGameSettings* settings = CGameSettings::GetInstance();
    // With no settings the screen counts as story mode.
    const bool story = !settings || settings->GetCurrentGameMode() == CGameSettings::kStoryMode;
    // The other mode's button is hidden: story hides "endless_doneButton" and endless hides
    // "doneButton".
    ShowChild(story ? "endless_doneButton" : "doneButton", false);
    const int shop = settings ? settings->GetCareer().currentShop : 0;
    // The header joins the shop's name (string "shop1" to "shop5" for shops 0 to 4) with the
    // title.
    SetChildText("upgrade_header",
                 TString::Format("<outline size=\"2\" color=\"553D0B\">%s - %s</outline>",
                                 ShellString(TString::Format("shop%d", shop + 1)).CStr(),
                                 ShellString("upgradetitle").CStr()));
    // Only keys that name a button get a place, so places_ can be shorter than the key list.
    for (const char* name : kUpgradeButtonKeys)
        if (const TWindow* button = TButton::Cast(FindScreenChild(name)))
            places_.push_back(TPoint{button->GetRect().left, button->GetRect().top});
    Populate();
}

void CUpgradeState::Populate() {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings) {
        DebugLog("UpgradeState: no settings; the screen stays empty");
        return;
    }
    const bool story = settings->GetCurrentGameMode() == CGameSettings::kStoryMode;
    const int shop = settings->GetCareer().currentShop;

    TXmlNode root;
    // The shop file is read afresh on every fill, so a later call (ReInitState or a cheat key)
    // shows the pictures for the upgrades owned by then.
    root.Load(UpgradeShopFileName(!story, shop).CStr());
    TXmlNode* shopNode = root.FindChild("shop");
    ShopPictures pictures;
    if (shopNode)
        pictures = ReadShopPictures(*shopNode, [settings](const TString& key) { return settings->HasUpgrade(key); });
    background_->SetTexture(PictureOrNone(pictures.background));
    floor_->SetTexture(PictureOrNone(pictures.floor));
    // The children are rebuilt each time, so the floor is attached once and an old plants sprite
    // does not linger.
    background_->RemoveAllChildren();
    background_->AddChild(floor_);
    plants_.reset();
    if (!pictures.plants.IsEmpty()) {
        plants_ = TSprite::Create(0, PictureOrNone(pictures.plants));
        background_->AddChild(plants_);
    }

    SetChildText("tips", TString::Format("<outline size=\"2\" color=\"553D0B\">%s%d</outline>",
                                         ShellString("upgrade_tips").CStr(), settings->GetModeMoney()));

    for (const auto& [group, records] : catalogue_.GetGroups()) {
        for (const UpgradeRecord& record : records) {
            TWindow* button = FindScreenChild(record.key.CStr());
            if (button == nullptr) continue;
            const bool owned = settings->HasUpgrade(record.key);
            // An inactive entry is kept for its key only: it is not for sale.
            ShowWindow(button, record.active && !owned);
            // While not yet owned, key "9.2" shows the current shop's own treat picture.
            if (!owned && record.key == TString("9.2")) {
                if (TImage* image = TImage::Cast(button)) image->SetImage(UpgradeTreatsPicture(shop), 1.0f);
            }
        }
    }
    // Locks are hidden after the catalogue pass, so a locked key stays hidden even when it is for
    // sale.
    for (const TString& key : locks_) ShowChild(key.CStr(), false);

    // A story player with "Hi_Store" 0 and "Hi_Level" below 8 sees neither the accessories 5.0,
    // 6.0 and 7.0 nor their stand.
    if (story && settings->GetPlayerInt("Hi_Store", 0) == 0 && settings->GetPlayerInt("Hi_Level", 0) < kStationLevel) {
        for (const char* name : {"5.0", "6.0", "7.0", "accessory_stand"}) ShowChild(name, false);
    }
    // An upgrade of a station is sold only where the station stands by the time the upgrade counts.
    const std::function<bool(const TString&)> stands = StationsThatCount(shopNode, story);
    // This hiding comes last, so a station upgrade whose station does not stand is hidden whatever
    // the passes above decided.
    for (const auto& [group, records] : catalogue_.GetGroups()) {
        for (const UpgradeRecord& record : records)
            if (!record.station.IsEmpty() && !stands(record.station)) ShowChild(record.key.CStr(), false);
    }

    // The board is packed after every show and hide, because packing moves only visible buttons.
    CloseUpTheBoard();
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->SetFocusWindow(this);
}

void CUpgradeState::CloseUpTheBoard() {
    size_t place = 0;
    for (const char* name : kUpgradeButtonKeys) {
        TButton* button = TButton::Cast(FindScreenChild(name));
        // Hidden or missing buttons use no place, and once every place is taken the rest stay put.
        // With keys A, B and C and B hidden, A takes the first place and C the second, which was
        // B's.
        if (!button || !(button->GetWindowFlags() & kWindowVisible) || place == places_.size()) continue;
        button->SetPosition(places_[place].x, places_[place].y);
        ++place;
    }
}

std::function<bool(const TString&)> CUpgradeState::StationsThatCount(TXmlNode* shop, bool story) const {
    if (!story) {
        // Over an endless day, what stands on its floor now; browsed from the map, what its first
        // day brings.
        if (Velox::CBaseState* play = FindPlayScreen())
            return [play](const TString& station) { return play->objects->FindObject(station) != nullptr; };
    }
    // Story reads the stations of the level that counts, and endless with no play screen reads
    // level 0's. A missing shop node gives an empty list, which hides every station upgrade.
    std::vector<TString> stations;
    if (shop) stations = ReadLevelStations(*shop, story ? StoryLevelThatCounts() : 0);
    // The list is moved into the lambda, so it lives as long as the returned function.
    return [stations = std::move(stations)](const TString& station) {
        return std::find(stations.begin(), stations.end(), station) != stations.end();
    };
}

int CUpgradeState::StoryLevelThatCounts() const {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings) return 0;
    const CareerRecord& career = settings->GetCareer();
    // On the shop in play (savedShop_ -1), the day after the current one counts, capped at 9:
    // level 4 gives 5, and level 9 stays 9.
    if (savedShop_ == -1) return std::min(career.currentLevel + 1, kLastLevel);
    // Browsed from the map: the shop's furthest day the player can play.
    int furthest = 0;
    // The highest unlocked level wins even if a lower one is locked; with none unlocked the result
    // is 0.
    for (int level = 0; level <= kLastLevel; ++level)
        if (career.IsLevelUnlocked(career.currentShop, level)) furthest = level;
    return furthest;
}

void CUpgradeState::Draw() {
    // With drawEnabled off only the pictures are skipped; the base Draw still runs.
    if (background_ && drawEnabled) {
        TRenderer2dScope scope;
        background_->Draw(TDrawSpec(TVec2(kCentreX, kCentreY), 1.0f, 1.0f, 0), -1);
    }
    Velox::CBaseState::Draw();
}

bool CUpgradeState::OnKeyDown(uint8_t key, uint32_t) {
    // Returning true in every case keeps any key from going further, with cheat mode on or off.
    if (!TPlatform::IsEnabled("cheatmode")) return true;
    CGameSettings* settings = CGameSettings::GetInstance();
    if (key == kCheatMoneyKey && settings) settings->SetModeMoney(settings->GetModeMoney() + kCheatMoney);
    // In cheat mode any key refills the screen, not only F5.
    Populate();
    return true;
}

void CUpgradeState::Update() {
    Velox::CBaseState::Update();
    // A screen opened from code is filled before its modal window is pushed, which takes the
    // focus, and the one-time note and the pop-up give it back to the modal window as they close.
    KeepKeyboard();
    UpdateCaption();
}

void CUpgradeState::UpdateCaption() {
    TWindow* caption = FindScreenChild("rollover_text");
    TButton* hovered = nullptr;
    TString key;
    // The first button in key order that is in the rollover state wins.
    for (const char* name : kUpgradeButtonKeys) {
        TButton* button = TButton::Cast(FindScreenChild(name));
        if (button && button->GetState() == TButton::kRollover) {
            hovered = button;
            key = name;
            break;
        }
    }
    // A hovered button with no catalogue record clears the caption, as when nothing is hovered.
    const UpgradeRecord* record = hovered ? catalogue_.Find(key) : nullptr;
    if (record == nullptr) {
        SetWindowText(caption, "");
        return;
    }
    SetWindowText(caption, TString::Format("<outline size='2' color='000000'>%s\n%d</outline>",
                                           ShellString(record->title).CStr(), record->value));
    if (caption && caption->GetParent()) {
        TRect button;
        hovered->GetScreenRect(&button);
        // The button's screen centre is turned into the coordinates of the caption's parent, and
        // the caption is centred there. A button from (100, 200) to (160, 240) gives the centre
        // (130, 220).
        const TPoint centre =
            caption->GetParent()->ScreenToLocal(TPoint{(button.left + button.right) / 2, (button.top + button.bottom) / 2});
        caption->SetPosition(centre.x - caption->GetWidth() / 2, centre.y - caption->GetHeight() / 2);
    }
}

void CUpgradeState::UpgradeClicked(TString key) {
    const UpgradeRecord* record = catalogue_.Find(key);
    if (record == nullptr) return;
    if (!record->active) {
        DebugLog("UpgradeState: upgrade \"%s\" is not for sale", key.CStr());
        return;
    }
    // The record goes to the pop-up as its hand-over, with UpgradeRecord::kHandOverSize as the
    // size.
    Velox::CBaseGame::OpenModalWindow(kPopupScript, UpgradeRecord::kHandOverSize, *record);
}

// This only hides the "upgrade_dialog" window; nothing is refilled.
void CUpgradeState::HidePopupWindow() { ShowChild("upgrade_dialog", false); }

void CUpgradeState::DoneClicked() {
    CGameSettings* settings = CGameSettings::GetInstance();
    if (!settings) return;
    CareerRecord& career = settings->GetCareer();
    // A browsing visit ends here: the shop is restored and savedShop_ is cleared, so GetSavedShop
    // reports -1 again.
    if (savedShop_ != -1) {
        career.currentShop = savedShop_;
        savedShop_ = -1;
        Velox::CBaseGame::CloseModalWindow(kModalName);
        // Back to the map that opened the shop, as the player left it. A new map over it would
        // keep the old one beneath, with its step and its pictures, one more for every trip.
        if (!CMapState::GetInstance()) Velox::CBaseGame::OpenModalWindow("scripts/mapstate.lua", 0);
        return;
    }
    // After the shop's last level there is no next level to enter, so the map follows.
    if (career.currentLevel == kLastLevel) {
        Velox::CBaseGame::CloseModalWindow(kModalName);
        Velox::CBaseGame::OpenModalWindow("scripts/mapstate.lua", 0);
        return;
    }
    // The level is raised before the counter is set, so the counter names the next level: shop 0
    // at level 2 moves to level 3 with a counter of 4.
    career.currentLevel += 1;
    if (const auto metrics = CMetrics::GetInstance())
        metrics->SetCounter(kLevelCounter, career.currentShop * 10 + career.currentLevel + 1);
    Velox::CBaseGame::CloseModalWindow(kModalName);
    // The comic opens with a hand-over of 1.
    Velox::CBaseGame::OpenModalWindow("scripts/comicstate.lua", 1);
}

// Every child lookup of the screen goes through FindScreenWindow.
TWindow* CUpgradeState::FindScreenChild(const char* name) { return FindScreenWindow(this, name); }

void CUpgradeState::ShowChild(const char* name, bool show) { ShowWindow(FindScreenChild(name), show); }

void CUpgradeState::SetChildText(const char* name, const TString& text) { SetWindowText(FindScreenChild(name), text); }
