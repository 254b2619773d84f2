// Plays a movie (an intro or a cut scene) over the game through the system's movie player
// control: loads it from the assets, hands it the localised texts it asks for as variables and,
// while an interactive movie plays, stops the window manager drawing over it. On close the game
// is repainted at once and the cursor comes back as it was.
//
// Linux has no movie player: Start fails at making the control, leaving nothing behind, and the
// callers fall back (a splash shows its picture).
#pragma once

#include <memory>

#include "framework/core/TString.h"

namespace platform {
class MovieControl;
}

class TFlashHost {
public:
    // Movie names longer than this are refused.
    static constexpr unsigned kMaxMovieName = 260;

    // Remembers whether the platform's cursor is shown.
    explicit TFlashHost(const TString& movieName);
    // Closes.
    ~TFlashHost();
    TFlashHost(const TFlashHost&) = delete;
    TFlashHost& operator=(const TFlashHost&) = delete;

    // With version6 the control must be of version 6 or later and the movie gets its text
    // variables and an explicit start; otherwise version 4 will do. Interactive movies take the
    // mouse, so the window manager stops drawing meanwhile. False, with the cursor restored and
    // no control kept, when the control cannot be made, is too old or cannot load the movie.
    bool Start(bool loop, bool version6, bool interactive);
    bool IsPlaying() const;
    // Lets go of the control, repaints the game and restores the cursor and the window manager's
    // drawing. Safe after a failed start and more than once.
    void Close();

private:
    bool LoadMovie(bool loop, bool version6);
    void PassTextVariables();
    void RestoreCursor();

    TString movieName_;
    std::unique_ptr<platform::MovieControl> control_;
    bool savedCursorShown_ = true;
    // The window manager was told a movie takes the screen.
    bool drawingSuspended_ = false;
};
