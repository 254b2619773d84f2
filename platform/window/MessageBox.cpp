/*
 * Shows an SDL error box, which waits for the user, unless a hook is set; a set hook receives the
 * title and text instead.
 */
#include "platform/window/MessageBox.h"

#include <SDL.h>

#include <utility>

namespace platform {
namespace {
MessageBoxHook& Hook() {
    static MessageBoxHook hook;
    return hook;
}
}  // namespace

void ShowMessageBox(const std::string& title, const std::string& text) {
    if (Hook()) {
        Hook()(title, text);
        return;
    }
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) { return std::exchange(Hook(), std::move(hook)); }

}  // namespace platform
