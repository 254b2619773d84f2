/*
 * Builds the game's table of window type names, each paired with a create function, and feeds it
 * to the window manager so that scripts can make each screen by name. The table is built once, on
 * the first call, and lives for the rest of the program. RegisterGameWindowTypes walks it in
 * order, and that order decides which class wins when a name is registered twice.
 */
#include "game/app/GameWindowTypes.h"

#include "framework/ui/TSlider.h"
#include "framework/ui/TWindowManager.h"
#include "game/shell/CChoosePlayer.h"
#include "game/shell/CComicState.h"
#include "game/shell/CCredits.h"
#include "game/shell/CEnterName.h"
#include "game/shell/CHelpState.h"
#include "game/shell/CHiscore.h"
#include "game/shell/CIntroState.h"
#include "game/shell/CMapState.h"
#include "game/shell/CMenuState.h"
#include "game/shell/COptions.h"
#include "game/shell/CResultsState.h"
#include "game/shell/CUpgradePopupState.h"
#include "game/shell/CUpgradeState.h"
#include "game/shell/TCustomTextEdit.h"
#include "game/shopfloor/CPlayState.h"

const std::array<GameWindowType, 16>& GameWindowTypes() {
    // This is a function-local static, so every caller gets the same array. The 16 in the type
    // must match the entries listed: with fewer initialisers, the trailing entries would be
    // value-initialised, with a null name and a null create function.
    static const std::array<GameWindowType, 16> types = {{
        {"PlayState", CPlayState::GetCreateFunction()},
        {"ResultsState", CResultsState::GetCreateFunction()},
        {"MapState", CMapState::GetCreateFunction()},
        {"ComicState", CComicState::GetCreateFunction()},
        {"UpgradeState", CUpgradeState::GetCreateFunction()},
        {"UpgradePopupState", CUpgradePopupState::GetCreateFunction()},
        {"IntroState", CIntroState::GetCreateFunction()},
        {"MenuState", CMenuState::GetCreateFunction()},
        {"ChoosePlayerWindow", CChoosePlayer::GetCreateFunction()},
        {"EnterNameWindow", CEnterName::GetCreateFunction()},
        {"Slider", TSlider::GetCreateFunction()},
        {"OptionsWindow", COptions::GetCreateFunction()},
        {"CreditsWindow", CCredits::GetCreateFunction()},
        {"HiscoreWindow", CHiscore::GetCreateFunction()},
        {"HelpWindow", CHelpState::GetCreateFunction()},
        {"TextEdit", TCustomTextEdit::GetCreateFunction()},
    }};
    return types;
}

void RegisterGameWindowTypes(TWindowManager& windows) {
    // The table is registered again on each call; nothing here checks whether it was registered
    // before.
    for (const GameWindowType& type : GameWindowTypes()) windows.RegisterWindowType(type.name, type.create);
}
