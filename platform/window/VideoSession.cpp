#include "platform/window/VideoSession.h"

#include <SDL.h>

namespace platform {

VideoSession::VideoSession() {
    // Closing the window is a request the game answers, not an order to quit.
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    // Termination signals are the program's own (os::QuitSignals): SDL's handlers would only queue
    // a quit event, which a main thread held by a running script never reads.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    open_ = SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) == 0;
    if (!open_) {
        error_ = SDL_GetError();
        return;
    }
    // The OpenGL driver stays loaded for the life of the process: Mesa's drivers leak when they
    // are unloaded with the last window, and the display layer reopens windows at will.
    static const bool glLoaded = SDL_GL_LoadLibrary(nullptr) == 0;
    (void)glLoaded;
}

VideoSession::~VideoSession() {
    if (open_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace platform
