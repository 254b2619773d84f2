/*
 * Wraps one SDL window: Create makes it, starts text input and hands ownership to the caller, and
 * the destructor lets go of any mouse capture before destroying the window. The other methods pass
 * straight to SDL, reading state from the window's flags.
 */
#include "platform/window/Window.h"

namespace platform {

std::unique_ptr<Window> Window::Create(const std::string& title, int width, int height,
                                       std::string& error) {
    // The display layer draws with OpenGL; without it the window still serves events.
    SDL_Window* window = SDL_CreateWindow(title.c_str(), 0, 0, width, height, SDL_WINDOW_OPENGL);
    // The second attempt leaves out the OpenGL flag, so a window still appears where an OpenGL
    // window cannot be made.
    if (!window) window = SDL_CreateWindow(title.c_str(), 0, 0, width, height, 0);
    if (!window) {
        error = SDL_GetError();
        return nullptr;
    }
    // Turned on here so that typed characters arrive as text events from the start.
    SDL_StartTextInput();
    return std::unique_ptr<Window>(new Window(window));
}

Window::~Window() {
    // Mouse capture is SDL-wide, so it is released before the window it was taken for goes.
    if (captured_) SDL_CaptureMouse(SDL_FALSE);
    SDL_DestroyWindow(window_);
}

void Window::SetTitle(const std::string& title) { SDL_SetWindowTitle(window_, title.c_str()); }

std::string Window::Title() const { return SDL_GetWindowTitle(window_); }

bool Window::SetIcon(const std::vector<uint32_t>& pixels, int width, int height) {
    // The vector must hold at least width times height values: a 16 x 16 icon needs 256, and any
    // extra values are ignored.
    if (width <= 0 || height <= 0 || pixels.size() < size_t(width) * size_t(height)) return false;
    // SDL copies the pixels into the window's property; the surface only lends them.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(pixels.data()), width, height, 32,
                                                           width * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!icon) return false;
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
    return true;
}

void Window::BringForward() {
    SDL_ShowWindow(window_);
    SDL_RestoreWindow(window_);
    SDL_RaiseWindow(window_);
}

void Window::TakeFocus() { SDL_SetWindowInputFocus(window_); }

bool Window::HasFocus() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_INPUT_FOCUS) != 0; }

bool Window::IsMinimized() const { return (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) != 0; }

bool Window::IsDesktopFullScreen() const {
    // Both bits of the desktop full-screen flag must be set, since plain full screen shares one of
    // them.
    return (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

bool Window::SetDesktopFullScreen(bool fullScreen) {
    return SDL_SetWindowFullscreen(window_, fullScreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0;
}

void Window::SetClientSize(int width, int height) { SDL_SetWindowSize(window_, width, height); }

void Window::GetClientSize(int& width, int& height) const { SDL_GetWindowSize(window_, &width, &height); }

void Window::CaptureMouse(bool capture) {
    // Repeated calls with the same state do nothing, so SDL sees one capture and one release.
    if (capture == captured_) return;
    captured_ = capture;
    SDL_CaptureMouse(capture ? SDL_TRUE : SDL_FALSE);
}

}  // namespace platform
