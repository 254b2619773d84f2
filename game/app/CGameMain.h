// The game from its start to its end, as the application runner's main function drives it.
// Start-up prepares the game's services and opens the first screens through the main script; the
// event loop answers the events the game answers itself (a close request, a change of full
// screen) and hands every event on to the windows; the teardown saves and closes the services in
// a fixed order.
#pragma once

#include <memory>

#include "framework/core/TPlatformEvent.h"
#include "game/shell/CMetrics.h"

class TPlatform;
class TWindowManager;

namespace Velox {
class CBaseGame;
}

class CGameMain {
public:
    // The name of the modal window a splash screen shows in: closing the window over it quits at
    // once instead of asking.
    static constexpr const char* kSplashWindowName = "DisplaySplash";
    // Asks whether to quit in a yes/no dialog over the top screen; "yes" posts the quit message.
    static constexpr const char* kQuitDialogScript =
        "result = DisplayDialog {\"scripts/yesno.lua\", body =\"quitconfirm\", title = \"quittitle\"}; if "
        "(result=='yes') then PostMessage( CreateNamedMessage( kQuitNow, \"Quit\" ) ); end";

    // Play metrics read the calendar through the clock given (the system's when none is).
    explicit CGameMain(TPlatform& platform, CMetrics::CalendarClock calendar = {});
    // Ends a game that was started and not ended.
    ~CGameMain();
    CGameMain(const CGameMain&) = delete;
    CGameMain& operator=(const CGameMain&) = delete;

    // The window title, the settings and profiles with the display and volumes they hold, the
    // arrow cursor, the window types, the metrics session, the base game, then the main script.
    void Start();
    // Pumps events into HandleEvent until it ends the loop.
    void RunEventLoop();
    // One event of the loop. False, with the event not handed on, for the quit and for a close
    // request while a splash screen shows; otherwise the game's own answer, then the windows'.
    // A close request asks whether to quit, or quits when no main script waits to ask.
    bool HandleEvent(const TPlatformEvent& event);
    // Deletes the base game, closes the metrics session into the log and the player's play
    // times, saves and closes the settings and profiles, then lets the metrics go.
    void End();

private:
    void AskToQuit();

    TPlatform& platform_;
    CMetrics::CalendarClock calendar_;
    TWindowManager* windows_ = nullptr;
    std::unique_ptr<Velox::CBaseGame> game_;
    bool started_ = false;
};

// The game's main function, handed to the application runner by the process entry.
int GameMain(TPlatform* platform, const char* commandLine);
