#include "game/app/GameWindowTypes.h"

#include "framework/ui/TSlider.h"
#include "framework/ui/TWindowManager.h"
#include "game/shell/CChoosePlayer.h"
#include "game/shell/CEnterName.h"
#include "game/shell/COptions.h"
#include "game/shell/CResultsState.h"
#include "game/shell/CUpgradePopupState.h"
#include "game/shell/CUpgradeState.h"
#include "game/shell/TCustomTextEdit.h"
#include "game/shopfloor/CPlayState.h"

const std::array<GameWindowType, 16>& GameWindowTypes() {
    static const std::array<GameWindowType, 16> types = {{
        {"PlayState", CPlayState::GetCreateFunction()},
        {"ResultsState", CResultsState::GetCreateFunction()},
        {"MapState", TWindow::GetCreateFunction()},
        {"ComicState", TWindow::GetCreateFunction()},
        {"UpgradeState", CUpgradeState::GetCreateFunction()},
        {"UpgradePopupState", CUpgradePopupState::GetCreateFunction()},
        {"IntroState", TWindow::GetCreateFunction()},
        {"MenuState", TWindow::GetCreateFunction()},
        {"ChoosePlayerWindow", CChoosePlayer::GetCreateFunction()},
        {"EnterNameWindow", CEnterName::GetCreateFunction()},
        {"Slider", TSlider::GetCreateFunction()},
        {"OptionsWindow", COptions::GetCreateFunction()},
        {"CreditsWindow", TWindow::GetCreateFunction()},
        {"HiscoreWindow", TWindow::GetCreateFunction()},
        {"HelpWindow", TWindow::GetCreateFunction()},
        {"TextEdit", TCustomTextEdit::GetCreateFunction()},
    }};
    return types;
}

void RegisterGameWindowTypes(TWindowManager& windows) {
    for (const GameWindowType& type : GameWindowTypes()) windows.RegisterWindowType(type.name, type.create);
}
