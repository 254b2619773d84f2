/*
 * Converts between the program's Windows-1252 text and the clipboard's UTF-8 through SDL.
 */
#include "platform/window/Clipboard.h"

#include <SDL.h>

#include "platform/window/Windows1252.h"

namespace platform {

bool SetClipboardText(const std::string& windows1252Text) {
    return SDL_SetClipboardText(Windows1252ToUtf8(windows1252Text).c_str()) == 0;
}

std::optional<std::string> GetClipboardText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string result = Utf8ToWindows1252(text);
    // SDL returns its own copy of the text, released here once it has been converted.
    SDL_free(text);
    return result;
}

}  // namespace platform
