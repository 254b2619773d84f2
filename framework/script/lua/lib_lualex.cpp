// string.lualex: escape processing at run time, as the lexer does it for string literals.
#include <string>

#include "framework/script/lua/lib_common.h"
#include "framework/script/lua/lib_string.h"

namespace {

int hex_value(char c) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

int control_code(char c) {
    switch (c) {
        case 'a': return 7;
        case 'b': return 8;
        case 'f': return 12;
        case 'n': return 10;
        case 'r': return 13;
        case 't': return 9;
        case 'v': return 11;
        default: return -1;
    }
}

// Output that is either bytes or, in wide mode, one 16-bit little-endian unit per character.
class EscapeOutput {
public:
    explicit EscapeOutput(bool wide) : wide_(wide) {}
    void put(unsigned value) {
        text_ += static_cast<char>(value & 0xFF);
        if (wide_) text_ += static_cast<char>((value >> 8) & 0xFF);
    }
    const std::string& text() const { return text_; }

private:
    bool wide_;
    std::string text_;
};

}  // namespace

// In wide mode every character and every escape yields exactly one unit; a "\x" escape there takes
// up to four digits so that it can name any unit.
int str_lualex(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    bool wide = lib_truncate64(luaL_optnumber(L, 2, 0)) != 0;
    EscapeOutput out(wide);
    size_t i = 0;
    while (i < length) {
        char c = s[i++];
        if (c != '\\') {
            out.put(static_cast<unsigned char>(c));
            continue;
        }
        if (i >= length) break;
        char e = s[i++];
        if (int code = control_code(e); code >= 0) {
            out.put(static_cast<unsigned>(code));
        } else if (e == 'x') {
            int maxDigits = wide ? 4 : 2;
            unsigned value = 0;
            int digits = 0;
            while (digits < maxDigits && i < length && hex_value(s[i]) >= 0) {
                value = value * 16 + static_cast<unsigned>(hex_value(s[i++]));
                ++digits;
            }
            out.put(digits == 0 ? 'x' : value);
        } else if (e >= '0' && e <= '9') {
            unsigned value = static_cast<unsigned>(e - '0');
            for (int digits = 1; digits < 3 && i < length && s[i] >= '0' && s[i] <= '9'; ++digits)
                value = value * 10 + static_cast<unsigned>(s[i++] - '0');
            out.put(value & 0xFF);
        } else {
            out.put(static_cast<unsigned char>(e));
        }
    }
    lua_pushlstring(L, out.text().data(), out.text().size());
    return 1;
}
