/*
 * Reports a window's client size as the window system holds it: on X11 it asks the X server
 * directly, elsewhere it takes SDL's own figure.
 */
#include "platform/window/ShownWindowSize.h"

#include <SDL_syswm.h>

namespace platform {

bool ShownWindowSize(SDL_Window* window, int* width, int* height) {
    if (!window || !width || !height) return false;
#ifdef SDL_VIDEO_DRIVER_X11
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    // Only a window SDL confirms as X11 is asked; a build with the X11 driver running another
    // backend falls through to SDL.
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        XWindowAttributes attributes;
        if (!XGetWindowAttributes(info.info.x11.display, info.info.x11.window, &attributes)) return false;
        *width = attributes.width;
        *height = attributes.height;
        return true;
    }
#endif
    // Other window systems resize as asked.
    SDL_GetWindowSize(window, width, height);
    return true;
}

}  // namespace platform
