/*
 * Keeps one game object in a file-level pointer so that static operations can reach it: the
 * hand-over block passed from one screen to the next, the remembered music, and a changed flag.
 * The constructor registers the instance and the destructor unregisters it. OpenModalWindow stores
 * the block before running the window script, so a screen the script makes can take it with
 * TakeInitParameter.
 */
#include "engine/CBaseGame.h"

#include <utility>

#include "framework/audio/TSound.h"
#include "framework/core/DebugLog.h"
#include "framework/ui/TModalWindow.h"
#include "framework/ui/TWindowManager.h"

namespace Velox {

namespace {

// Cleared by the destructor only while it still points at that object, so destroying an older game
// does not unregister a newer one.
CBaseGame* instance = nullptr;
// Kept outside the instance, so it outlives any game; nothing shown here clears it once set.
bool changedFlag = false;

}  // namespace

CBaseGame::CBaseGame(lua_State* script)
    : cursor_(std::make_unique<CCursorManager>()), sounds_(std::make_unique<CSoundTable>()) {
    instance = this;
    cursor_->Init();
    sounds_->LoadSounds();
    if (script) bindings_.Bind(script, "SetInitParameter", this, &CBaseGame::SetInitParameter);
}

CBaseGame::~CBaseGame() {
    if (instance == this) instance = nullptr;
}

CBaseGame* CBaseGame::GetInstance() { return instance; }

void CBaseGame::SetInitParameter(int n) {
    handOver_.size = static_cast<uint32_t>(n);
    // Dropping the record means the next screen receives the size word alone.
    handOver_.value.reset();
}

void CBaseGame::HandOver(uint32_t size, std::any value) {
    if (!instance) return;
    instance->handOver_.size = size;
    instance->handOver_.value = std::move(value);
}

CHandOverBlock CBaseGame::TakeInitParameter() {
    if (!instance) return {};
    // Returns the waiting block and leaves an empty one, so a second call before the next
    // hand-over gets an empty block.
    return std::exchange(instance->handOver_, CHandOverBlock{});
}

TModalWindow* CBaseGame::OpenModalWindow(const TString& path, uint32_t size, std::any value) {
    TWindowManager* manager = TWindowManager::GetInstance();
    if (!manager) {
        DebugLog("OpenModalWindow: no window manager to open %s in", path.CStr());
        return nullptr;
    }
    // Stored before the script runs because the screen it builds takes the block when constructed.
    HandOver(size, std::move(value));
    auto* modal = new TModalWindow;
    modal->SetSize(800, 600);
    if (!manager->RunScript(modal, path.CStr())) DebugLog("OpenModalWindow: the script %s did not run", path.CStr());
    manager->PushModal(modal);
    return modal;
}

void CBaseGame::CloseModalWindow(const TString& name) {
    if (TWindowManager* manager = TWindowManager::GetInstance()) manager->DoPopModal(name);
}

void CBaseGame::PlayMusic(const TString& name) {
    if (!instance) return;
    // The old track is stopped first, while music_ still holds it.
    StopCurrentMusic();
    instance->music_ = TSound::Get(name, false, kMusicGroup);
    if (instance->music_) instance->music_->Play(true);
    // The name is kept even when the sound failed to load, so GetMusicName reports it and
    // StopCurrentMusic can forget it.
    instance->musicName_ = name;
}

void CBaseGame::StopCurrentMusic() {
    if (!instance || instance->musicName_.IsEmpty()) return;
    // A name whose sound could not be loaded is remembered without a sound.
    if (instance->music_) instance->music_->Stop();
    instance->musicName_ = TString();
}

void CBaseGame::StopMusic(const TString& name) {
    // This leaves musicName_ as it is, even when it names this sound.
    if (std::shared_ptr<TSound> sound = TSound::Get(name, false, kMusicGroup)) sound->Stop();
}

void CBaseGame::PauseMusic(bool pause) {
    if (!instance || instance->musicName_.IsEmpty() || !instance->music_) return;
    instance->music_->Pause(pause);
}

TString CBaseGame::GetMusicName() { return instance ? instance->musicName_ : TString(); }

void CBaseGame::SetChangedFlag() { changedFlag = true; }

bool CBaseGame::GetChangedFlag() { return changedFlag; }

}  // namespace Velox
