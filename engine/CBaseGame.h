// The game's single base object: the block that one screen hands to the next, the cursor manager,
// the sound table and the music that is playing. Reached through GetInstance; the static
// operations do nothing while no game exists.
#pragma once

#include <any>
#include <cstdint>
#include <memory>

#include "engine/CCursorManager.h"
#include "engine/CHandOverBlock.h"
#include "engine/CSoundTable.h"
#include "framework/core/TString.h"
#include "framework/script/LuaBinding.h"

class TModalWindow;
class TSound;

namespace Velox {

class CBaseGame {
public:
    // The sound group that music plays in.
    static constexpr int kMusicGroup = 1001;

    // Becomes the instance, with an empty hand-over block and no music, makes the cursor manager
    // and the sound table (loading every sound of the assets), and binds "SetInitParameter" in the
    // given script state (the window scripts' one; null binds nothing).
    explicit CBaseGame(lua_State* script = nullptr);
    // Stops being the instance, clears "SetInitParameter", deletes the cursor manager and the
    // sound table and releases the music.
    virtual ~CBaseGame();
    CBaseGame(const CBaseGame&) = delete;
    CBaseGame& operator=(const CBaseGame&) = delete;

    // Null before the game is made and after it is gone.
    static CBaseGame* GetInstance();

    // A script hands one integer to the next screen: the size word alone, with no record. Script
    // numbers truncate toward zero; NaN and numbers too large give 0.
    void SetInitParameter(int n);
    // What opening a screen stores for it: the size word and the record (empty for none), which
    // replace whatever was waiting.
    static void HandOver(uint32_t size, std::any value);
    // Hands the block to the screen being made and clears it, so a block goes to one screen only.
    static CHandOverBlock TakeInitParameter();

    // Opens the next screen: hands it the block (the size word and the record, or the size alone),
    // makes a modal window of 800 x 600, runs the window script at path inside it (the script makes
    // the screen, which takes the block) and pushes the window as the top modal, even when the
    // script failed. Null, with nothing handed over, without a window manager.
    static TModalWindow* OpenModalWindow(const TString& path, uint32_t size, std::any value = {});
    // Closes the modal windows down to, and with, the one of that name (or id text).
    static void CloseModalWindow(const TString& name);

    // Stops the music that is playing, then plays the named sound looping, streamed, in the music
    // group, and remembers it; callers switch or restart tracks with it.
    static void PlayMusic(const TString& name);
    // Stops the remembered music, if any, and forgets it.
    static void StopCurrentMusic();
    // Stops the named music sound when it exists, remembered or not.
    static void StopMusic(const TString& name);
    static void PauseMusic(bool pause);
    // The name of the remembered music; empty when none.
    static TString GetMusicName();

    static void SetChangedFlag();
    static bool GetChangedFlag();

    CCursorManager* GetCursorManager() const { return cursor_.get(); }
    CSoundTable* GetSoundTable() const { return sounds_.get(); }

private:
    CHandOverBlock handOver_;
    std::unique_ptr<CCursorManager> cursor_;
    std::unique_ptr<CSoundTable> sounds_;
    std::shared_ptr<TSound> music_;
    TString musicName_;
    // Last, so that scripts lose the game's functions before anything else of it goes.
    TLuaBindingSet bindings_;
};

}  // namespace Velox
