// A message box for the user. Tests install a hook so that nothing waits for a click.
#pragma once
#include <functional>
#include <string>

namespace platform {

using MessageBoxHook = std::function<void(const std::string& title, const std::string& text)>;

void ShowMessageBox(const std::string& title, const std::string& text);
// Replaces the message box; an empty hook brings the real one back. Returns the previous hook.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace platform
