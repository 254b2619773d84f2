// The desktop clipboard, in the framework's 8-bit character set.
#pragma once
#include <optional>
#include <string>

namespace platform {

bool SetClipboardText(const std::string& windows1252Text);
// Empty when the clipboard holds no text or cannot be read.
std::optional<std::string> GetClipboardText();

}  // namespace platform
