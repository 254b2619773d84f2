// The size a window really has on the screen.
#pragma once
#include <SDL.h>

namespace platform {

// The window's client size as the window system shows it; false when the window cannot be asked.
// SDL reports the size it last asked for: an X server without a window manager never grants a
// full-screen request, and the window keeps its old size while SDL reports the desktop's.
bool ShownWindowSize(SDL_Window* window, int* width, int* height);

}  // namespace platform
