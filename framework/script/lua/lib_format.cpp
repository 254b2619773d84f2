// string.format: the C conversions plus boolean ("%B"), extended quoting ("%Q") and the raw-byte
// options ("%bF", "%bd", "%bf", "%bw", "%bb").
#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/script/lua/lib_common.h"
#include "framework/script/lua/lib_string.h"

namespace {

constexpr char kFlags[] = "-+ #0";
// Twelve bytes: the longest conversion read is '%', five flags, two width digits, '.', two
// precision digits and the terminator.
constexpr size_t kMaxConversion = sizeof(kFlags) + 2 + 2 + 2;  // '%', flags, width, '.', precision

// Reads flags, width and precision after the '%' into `conversion` (with the '%'), returning the
// conversion letter's position.
const char* read_conversion(lua_State* L, const char* p, char* conversion) {
    const char* start = p;
    while (*p != '\0' && std::strchr(kFlags, *p) != nullptr) ++p;
    // Six or more flag characters are refused, which keeps the copied text within the conversion
    // buffer.
    if (static_cast<size_t>(p - start) >= sizeof(kFlags)) luaL_error(L, "invalid format (repeated flags)");
    // Width and precision take at most two digits each; a third digit is an error.
    if (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    if (*p == '.') {
        ++p;
        if (std::isdigit(static_cast<unsigned char>(*p))) ++p;
        if (std::isdigit(static_cast<unsigned char>(*p))) ++p;
    }
    if (std::isdigit(static_cast<unsigned char>(*p))) luaL_error(L, "invalid format (width or precision too long)");
    conversion[0] = '%';
    std::memcpy(conversion + 1, start, static_cast<size_t>(p - start));
    // E.g. "-5.2f" is stored as "%-5.2", and p is left on the 'f'.
    conversion[p - start + 1] = '\0';
    return p;
}

// The C format for one conversion: its flags, width and precision, then the letter c.
std::string with_letter(const char* conversion, char c) { return std::string(conversion) + c; }

// The item ends at its first zero byte, as a C string does: "%c" of 0 adds nothing.
template <typename... Args>
void append_formatted(std::string& out, const std::string& format, Args... args) {
    char buffer[512];
    // Output that fits the 512-byte buffer is taken from it; longer output is formatted again into
    // a buffer of the exact size snprintf reported.
    int n = std::snprintf(buffer, sizeof buffer, format.c_str(), args...);
    if (n < 0) return;
    if (static_cast<size_t>(n) < sizeof buffer) {
        out.append(buffer, std::strlen(buffer));
        return;
    }
    std::string big(static_cast<size_t>(n) + 1, '\0');
    std::snprintf(big.data(), big.size(), format.c_str(), args...);
    out.append(big.c_str());
}

void append_quoted(lua_State* L, std::string& out, int arg) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, arg, &length);
    out += '"';
    // A newline is written as a backslash followed by the newline itself, and a zero byte as \000.
    for (size_t i = 0; i < length; ++i) {
        switch (s[i]) {
            case '"':
            case '\\':
            case '\n':
                out += '\\';
                out += s[i];
                break;
            case '\0':
                out += "\\000";
                break;
            default:
                out += s[i];
                break;
        }
    }
    out += '"';
}

const char* escape_letter(unsigned unit) {
    switch (unit) {
        case 7: return "\\a";
        case 8: return "\\b";
        case 9: return "\\t";
        case 10: return "\\n";
        case 11: return "\\v";
        case 12: return "\\f";
        case 13: return "\\r";
        case '"': return "\\\"";
        case '\\': return "\\\\";
        default: return nullptr;
    }
}

void append_extended_quoted(lua_State* L, std::string& out, int arg) {
    char hex[8];
    // Wide strings get an L prefix and four-digit hex escapes, e.g. unit 0x263A as \x263a; narrow
    // bytes outside 32 to 126 get two digits, e.g. 0xE9 as \xe9.
    if (lua_type(L, arg) == LUA_TWSTRING) {
        size_t count = 0;
        const uint16_t* units = lib_wide_units(L, arg, &count);
        out += "L\"";
        for (size_t i = 0; i < count; ++i) {
            if (const char* e = escape_letter(units[i])) {
                out += e;
            } else if (units[i] >= 32 && units[i] <= 126) {
                out += static_cast<char>(units[i]);
            } else {
                std::snprintf(hex, sizeof hex, "\\x%04x", static_cast<unsigned>(units[i]));
                out += hex;
            }
        }
        out += '"';
        return;
    }
    size_t length = 0;
    const char* s = luaL_checklstring(L, arg, &length);
    out += '"';
    for (size_t i = 0; i < length; ++i) {
        unsigned byte = static_cast<unsigned char>(s[i]);
        if (const char* e = escape_letter(byte)) {
            out += e;
        } else if (byte >= 32 && byte <= 126) {
            out += static_cast<char>(byte);
        } else {
            std::snprintf(hex, sizeof hex, "\\x%02x", byte);
            out += hex;
        }
    }
    out += '"';
}

void append_le(std::string& out, uint64_t bits, int bytes) {
    // Emits the low bytes, least significant first: 0x01020304 with 4 bytes gives 04 03 02 01.
    for (int i = 0; i < bytes; ++i) out += static_cast<char>((bits >> (8 * i)) & 0xFF);
}

// "%b" followed by a letter: the argument's bytes, little-endian. An unknown letter only moves on
// to the next argument.
void append_raw(lua_State* L, std::string& out, int arg, char letter) {
    switch (letter) {
        case 'F': {
            // The double's bit pattern is written as 8 bytes; 'f' narrows the value to float first
            // and writes 4.
            double d = static_cast<double>(luaL_checknumber(L, arg));
            uint64_t bits;
            std::memcpy(&bits, &d, sizeof bits);
            append_le(out, bits, 8);
            break;
        }
        case 'f': {
            float f = static_cast<float>(luaL_checknumber(L, arg));
            uint32_t bits;
            std::memcpy(&bits, &f, sizeof bits);
            append_le(out, bits, 4);
            break;
        }
        // Integers are truncated, then cut to their low bytes, so "%bw" of 258 gives 02 01.
        case 'd': append_le(out, static_cast<uint64_t>(lib_truncate64(luaL_checknumber(L, arg))), 4); break;
        case 'w': append_le(out, static_cast<uint64_t>(lib_truncate64(luaL_checknumber(L, arg))), 2); break;
        case 'b': append_le(out, static_cast<uint64_t>(lib_truncate64(luaL_checknumber(L, arg))), 1); break;
        default: break;
    }
}

}  // namespace

int str_format(lua_State* L) {
    int arg = 1;
    size_t formatLength = 0;
    const char* p = luaL_checklstring(L, arg, &formatLength);
    const char* end = p + formatLength;
    std::string out;
    while (p < end) {
        if (*p != '%') {
            out += *p++;
            continue;
        }
        // "%%" adds one percent sign and uses no argument.
        if (*++p == '%') {
            out += *p++;
            continue;
        }
        if (std::isdigit(static_cast<unsigned char>(*p)) && p[1] == '$')
            luaL_error(L, "obsolete option (d$) to `format'");
        // Each conversion takes the next argument in order, starting with argument 2.
        ++arg;
        char conversion[kMaxConversion + 1];
        p = read_conversion(L, p, conversion);
        char c = *p;
        if (p < end) ++p;
        switch (c) {
            case 'c':
                append_formatted(out, with_letter(conversion, 'c'),
                                 static_cast<int>(static_cast<unsigned char>(lib_truncate64(luaL_checknumber(L, arg)))));
                break;
            case 'd':
            case 'i':
                append_formatted(out, with_letter(conversion, c),
                                 static_cast<int>(static_cast<int32_t>(lib_truncate64(luaL_checknumber(L, arg)))));
                break;
            case 'o':
            case 'u':
            case 'x':
            case 'X':
                // The low 32 bits are read as unsigned, so -1 with "%x" prints ffffffff.
                append_formatted(out, with_letter(conversion, c), static_cast<unsigned>(lib_low32(luaL_checknumber(L, arg))));
                break;
            case 'e':
            case 'E':
            case 'f':
            case 'g':
            case 'G':
                append_formatted(out, with_letter(conversion, c), static_cast<double>(luaL_checknumber(L, arg)));
                break;
            case 'q':
                append_quoted(L, out, arg);
                break;
            case 'Q':
                append_extended_quoted(L, out, arg);
                break;
            case 'B': {
                int t = lua_type(L, arg);
                // nil is accepted and prints as false.
                if (t != LUA_TBOOLEAN && t != LUA_TNIL) luaL_typerror(L, arg, "boolean");
                out += lua_toboolean(L, arg) ? "true" : "false";
                break;
            }
            case 'b': {
                // The letter after 'b' is consumed even when append_raw does not know it.
                char letter = (p < end) ? *p : '\0';
                if (p < end) ++p;
                append_raw(L, out, arg, letter);
                break;
            }
            case 's': {
                size_t length = 0;
                const char* s = luaL_checklstring(L, arg, &length);
                // A string of 100 or more bytes with no precision is appended whole, embedded
                // zeros included, and any width is ignored; otherwise it is formatted from a copy.
                if (std::strchr(conversion, '.') == nullptr && length >= 100) {
                    out.append(s, length);
                } else {
                    std::string copy(s, length);
                    append_formatted(out, with_letter(conversion, 's'), copy.c_str());
                }
                break;
            }
            default:
                // Any other letter raises an error.
                luaL_error(L, "invalid option to `format'");
        }
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}
