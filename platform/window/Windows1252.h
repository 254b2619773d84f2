// The 8-bit character set the framework's character events and clipboard text use.
#pragma once
#include <string>
#include <string_view>

namespace platform {

// Characters outside Windows-1252 become '?', as Windows does when it narrows text.
std::string Utf8ToWindows1252(std::string_view utf8);
std::string Windows1252ToUtf8(std::string_view text);

}  // namespace platform
