#include "framework/online/UrlEncoding.h"

#include <cstring>

namespace {

bool NeedsEscape(unsigned char byte) {
    // A raw line feed or high byte would reach the server as part of the request line.
    if (byte < 32 || byte >= 127) return true;
    return std::strchr(" \"#$%&+,/:;<=>?@[\\]^`{|}", byte) != nullptr;
}

}  // namespace

void AppendUrlEncoded(std::string& out, const char* value) {
    static const char kHex[] = "0123456789ABCDEF";
    for (const char* p = value; *p; ++p) {
        const auto byte = static_cast<unsigned char>(*p);
        if (NeedsEscape(byte)) {
            out += '%';
            out += kHex[byte >> 4];
            out += kHex[byte & 15];
        } else {
            out += static_cast<char>(byte);
        }
    }
}
