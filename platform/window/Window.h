// The program's one top-level window. The display layer draws into it through Handle().
#pragma once
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

class Window {
public:
    // Needs an open VideoSession. Null (with the reason in error) when SDL cannot make a window.
    static std::unique_ptr<Window> Create(const std::string& title, int width, int height,
                                          std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* Handle() const { return window_; }

    void SetTitle(const std::string& title);
    std::string Title() const;
    // The picture the desktop shows for the window (task bar, window switcher): pixels are 32-bit
    // 0xAARRGGBB, row by row. False when the picture cannot be made.
    bool SetIcon(const std::vector<uint32_t>& pixels, int width, int height);
    // Shows the window and brings it in front of the others.
    void BringForward();
    // Takes the keyboard focus without changing the stacking order.
    void TakeFocus();
    bool HasFocus() const;
    bool IsMinimized() const;
    bool IsDesktopFullScreen() const;
    // Desktop full screen: the game keeps its size and is scaled to the screen.
    bool SetDesktopFullScreen(bool fullScreen);
    void SetClientSize(int width, int height);
    void GetClientSize(int& width, int& height) const;
    // Keeps mouse events coming while a button is held outside the window.
    void CaptureMouse(bool capture);
    bool HasCapture() const { return captured_; }

private:
    explicit Window(SDL_Window* window) : window_(window) {}
    SDL_Window* window_;
    bool captured_ = false;
};

}  // namespace platform
