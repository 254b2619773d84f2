// string.pack and string.unpack: binary records with a selectable byte order.
#include <cstdio>
#include <cstring>
#include <string>

#include "framework/script/lua/lib_common.h"
#include "framework/script/lua/lib_string.h"

namespace {

// Cursor over the format text [p, end), used by both str_pack and str_unpack; each method moves p
// past exactly the characters it reads, so calls must follow the order in which the format is laid
// out.
struct FormatCursor {
    const char* p;
    const char* end;

    bool atEnd() const { return p >= end; }

    // A decimal count after a code; absent or 0 means 1. Saturates instead of overflowing.
    int readCount() {
        // Examples: "b" gives 1, "b0" gives 1, "b12" gives 12.
        long count = 0;
        bool any = false;
        while (p < end && *p >= '0' && *p <= '9') {
            any = true;
            count = count * 10 + (*p++ - '0');
            // Clamping after every digit keeps the value bounded however many digits follow, so
            // "A99999999999" yields 2147483647.
            if (count > 0x7FFFFFFF) count = 0x7FFFFFFF;
        }
        return (!any || count == 0) ? 1 : static_cast<int>(count);
    }

    // Blanks, commas and byte-order marks, applied here; true when `code` was one of them.
    static bool applyLayout(char code, bool* bigEndian) {
        // Both '<' and '=' select little-endian, so '=' does not follow the host's order; both
        // callers start in little-endian mode.
        switch (code) {
            case ' ':
            case ',':
                return true;
            case '<':
            case '=':
                *bigEndian = false;
                return true;
            case '>':
                *bigEndian = true;
                return true;
            default:
                return false;
        }
    }

    // The code itself after an optional "w", which asks for the wide form of a string code.
    char takeWidePrefix(char code, bool* wide) {
        *wide = (code == 'w');
        // The character after "w" becomes the code. A "w" that ends the format yields '\0', which
        // neither caller accepts, so it reaches bad_code. A "w" before a non-string code is
        // accepted, but only the string codes read the flag.
        if (*wide) code = atEnd() ? '\0' : *p++;
        return code;
    }

    // Unlike readCount, no digits or "0" gives 0 here. Used for "@" sizes and fill bytes, which
    // may legitimately be zero.
    long readNumber() {
        long value = 0;
        while (p < end && *p >= '0' && *p <= '9') {
            value = value * 10 + (*p++ - '0');
            if (value > 0x7FFFFFFF) value = 0x7FFFFFFF;
        }
        return value;
    }
};

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Raises the argument error for a code that is not in the table (the format names it).
void bad_code(lua_State* L, char code) {
    // Sixteen bytes hold "bad code `x'" plus its terminator. luaL_argerror raises a Lua error and
    // does not return, so callers never run past it.
    char message[16];
    std::snprintf(message, sizeof message, "bad code `%c'", code);
    luaL_argerror(L, 1, message);
}

// Writes the low `bytes` bytes of value and drops any higher bits. Example: 0x1234 as 2 bytes
// gives 12 34 big-endian and 34 12 little-endian.
void put_uint(std::string& out, uint64_t value, int bytes, bool bigEndian) {
    for (int i = 0; i < bytes; ++i) {
        int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        out += static_cast<char>((value >> shift) & 0xFF);
    }
}

// Inverse of put_uint. The caller must ensure `bytes` bytes are readable at p; Unpacker does this
// through fits before each call.
uint64_t get_uint(const unsigned char* p, int bytes, bool bigEndian) {
    uint64_t value = 0;
    for (int i = 0; i < bytes; ++i) {
        int shift = bigEndian ? 8 * (bytes - 1 - i) : 8 * i;
        value |= static_cast<uint64_t>(p[i]) << shift;
    }
    return value;
}

// Each 16-bit unit becomes two bytes in the selected order, so wide text follows the same
// byte-order marks as numbers.
void put_units(std::string& out, const uint16_t* units, size_t count, bool bigEndian) {
    for (size_t i = 0; i < count; ++i) put_uint(out, units[i], 2, bigEndian);
}

// Writes one string code's field; lengthBytes is the size of its length prefix (0 for none).
void pack_string(lua_State* L, std::string& out, int arg, char code, bool wide, bool bigEndian) {
    // 'p', 'P' and 'a' carry a 1-, 2- or 4-byte length prefix. 'A' and 'z' carry none: 'z' is
    // closed by a terminator, and 'A' is raw text whose length the reader must know.
    int lengthBytes = code == 'p' ? 1 : code == 'P' ? 2 : code == 'a' ? 4 : 0;
    size_t count = 0;
    const uint16_t* units = nullptr;
    const char* bytes = nullptr;
    if (wide)
        units = reinterpret_cast<const uint16_t*>(luaL_checkwstring(L, arg, &count));
    else
        bytes = luaL_checklstring(L, arg, &count);
    // A length that does not fit its prefix would make the record unreadable.
    if (lengthBytes > 0 && lengthBytes < 4 && count >= (size_t{1} << (8 * lengthBytes)))
        luaL_argerror(L, arg, "string too long for its length field");
    // The prefix holds count, which is passed to put_units as the number of units in wide mode and
    // is a byte count otherwise. A 4-byte prefix is not range-checked. Example: a 300-byte string
    // under 'p' fails the check above, since 300 >= 256.
    if (lengthBytes > 0) put_uint(out, count, lengthBytes, bigEndian);
    if (wide)
        put_units(out, units, count, bigEndian);
    else
        out.append(bytes, count);
    // The terminator is one zero byte, or in wide mode one zero unit (two bytes), matching what
    // Unpacker::pushTerminated scans for.
    if (code == 'z') {
        if (wide)
            put_uint(out, 0, 2, bigEndian);
        else
            out += '\0';
    }
}

// An open "@N[:F]" field: the bytes written since `start` are padded to `size` with `fill`.
struct PaddedField {
    // True between an opening "@N" and the "@" that closes it.
    bool open = false;
    // Length of the output when the field was opened; padding is measured from here.
    size_t start = 0;
    size_t size = 0;
    char fill = 0;

    // An "@" just read: with a size after it, it opens a field; alone, it closes the open one.
    void mark(FormatCursor& cursor, std::string& out) {
        // "@" followed by digits opens a field, as in "@8:32" (size 8, fill byte 32). A ':' not
        // followed by a digit is left in the format and read as the next code, which str_pack
        // rejects. Opening a field while one is open replaces the earlier one.
        if (!cursor.atEnd() && is_digit(*cursor.p)) {
            open = true;
            start = out.size();
            size = static_cast<size_t>(cursor.readNumber());
            fill = 0;
            // Only the low byte of the fill number is kept: ":300" gives fill 44.
            if (!cursor.atEnd() && *cursor.p == ':' && cursor.p + 1 < cursor.end && is_digit(cursor.p[1])) {
                ++cursor.p;
                fill = static_cast<char>(cursor.readNumber() & 0xFF);
            }
        } else if (open) {
            // Example: a field opened at output size 3 with size 8 that has 5 bytes written gets 3
            // fill bytes. Output longer than size is left as it is, never cut. Only a closing "@"
            // pads, so a field still open when the format ends gets no padding.
            if (out.size() - start < size) out.append(size - (out.size() - start), fill);
            open = false;
        }
    }
};

}  // namespace

// Values are taken from argument 2 on, one per repetition of a code; arg starts at 1 and is
// increased before each use.
int str_pack(lua_State* L) {
    size_t formatLength = 0;
    const char* format = luaL_checklstring(L, 1, &formatLength);
    FormatCursor cursor{format, format + formatLength};
    std::string out;
    bool bigEndian = false;
    PaddedField padded;
    int arg = 1;
    while (!cursor.atEnd()) {
        char code = *cursor.p++;
        // Layout characters and "@" consume no argument.
        if (FormatCursor::applyLayout(code, &bigEndian)) continue;
        if (code == '@') {
            padded.mark(cursor, out);
            continue;
        }
        bool wide = false;
        code = cursor.takeWidePrefix(code, &wide);
        // For every code, including the string codes, the count means repetitions: "A3" packs
        // three whole strings, each taking its own argument.
        int count = cursor.readCount();
        for (int i = 0; i < count; ++i) {
            ++arg;
            switch (code) {
                case 'b':
                case 'c':
                    // put_uint keeps only the low byte of the converted number, so a value too
                    // large for its field wraps instead of raising an error.
                    put_uint(out, static_cast<uint64_t>(lib_truncate64(luaL_checknumber(L, arg))), 1, bigEndian);
                    break;
                case 'h':
                case 'H':
                    put_uint(out, static_cast<uint64_t>(lib_truncate64(luaL_checknumber(L, arg))), 2, bigEndian);
                    break;
                case 'i':
                case 'l':
                case 'I':
                case 'L':
                    // Signed and unsigned codes of one size produce the same bytes here; only
                    // str_unpack treats them differently.
                    put_uint(out, static_cast<uint64_t>(lib_truncate64(luaL_checknumber(L, arg))), 4, bigEndian);
                    break;
                case 'f': {
                    // The number is narrowed to float before its bits are taken, so precision
                    // beyond single precision is lost. The bits then pass through put_uint, so
                    // floats follow the byte order too.
                    float f = static_cast<float>(luaL_checknumber(L, arg));
                    uint32_t bits;
                    std::memcpy(&bits, &f, sizeof bits);
                    put_uint(out, bits, 4, bigEndian);
                    break;
                }
                case 'd':
                case 'n': {
                    // 'n' is handled the same way as 'd': eight bytes of the number's double bit
                    // pattern.
                    double d = static_cast<double>(luaL_checknumber(L, arg));
                    uint64_t bits;
                    std::memcpy(&bits, &d, sizeof bits);
                    put_uint(out, bits, 8, bigEndian);
                    break;
                }
                case 'B':
                    // Only a real boolean is accepted, not any truthy value; it is stored as one
                    // byte, 1 or 0.
                    if (lua_type(L, arg) != LUA_TBOOLEAN) luaL_argerror(L, arg, "expected a boolean");
                    out += static_cast<char>(lua_toboolean(L, arg) ? 1 : 0);
                    break;
                case 'A':
                case 'z':
                case 'p':
                case 'P':
                case 'a':
                    pack_string(L, out, arg, code, wide, bigEndian);
                    break;
                default:
                    // bad_code raises, so packing stops at the first unknown code.
                    bad_code(L, code);
            }
        }
    }
    lua_pushlstring(L, out.data(), out.size());
    return 1;
}

namespace {

// Reads fields from s[pos..length); every read is checked against what is left.
class Unpacker {
public:
    // pos must not exceed length. str_unpack clamps its start position to guarantee this, and
    // every later advance is first checked by fits, so length_ - pos_ never wraps.
    Unpacker(lua_State* L, const char* s, size_t length, size_t pos)
        : L_(L), s_(reinterpret_cast<const unsigned char*>(s)), length_(length), pos_(pos) {}

    size_t position() const { return pos_; }
    // Number of results pushed so far; str_unpack returns this plus one for the position.
    int values() const { return values_; }

    // The check compares against the bytes remaining instead of computing pos_ + bytes, so a huge
    // request cannot overflow the sum.
    bool fits(size_t bytes) const { return bytes <= length_ - pos_; }

    // On failure nothing is read and the position is unchanged.
    bool readUint(int bytes, bool bigEndian, uint64_t* value) {
        if (!fits(static_cast<size_t>(bytes))) return false;
        *value = get_uint(s_ + pos_, bytes, bigEndian);
        pos_ += static_cast<size_t>(bytes);
        return true;
    }

    void pushNumber(lua_Number n) {
        // luaL_checkstack raises the given message when the stack cannot grow, rather than
        // returning.
        luaL_checkstack(L_, 1, "too many results");
        lua_pushnumber(L_, n);
        ++values_;
    }

    void pushBoolean(bool b) {
        luaL_checkstack(L_, 1, "too many results");
        lua_pushboolean(L_, b);
        ++values_;
    }

    // Pushes `count` bytes or, when wide, `count` units starting at the current position.
    bool pushText(size_t count, bool wide, bool bigEndian) {
        size_t bytes = wide ? count * 2 : count;
        // For wide text the unit count is checked against half the remainder before count * 2 can
        // matter, so a huge count cannot wrap past the check. Example: 5 bytes left and 3 wide
        // units requested fails, since 3 > 2.
        if ((wide && count > (length_ - pos_) / 2) || !fits(bytes)) return false;
        luaL_checkstack(L_, 1, "too many results");
        if (wide) {
            // Units are decoded from the selected byte order into a temporary buffer before being
            // handed to lib_push_wide.
            std::u16string units(count, u'\0');
            for (size_t i = 0; i < count; ++i)
                units[i] = static_cast<char16_t>(get_uint(s_ + pos_ + 2 * i, 2, bigEndian));
            lib_push_wide(L_, reinterpret_cast<const uint16_t*>(units.data()), count);
        } else {
            lua_pushlstring(L_, reinterpret_cast<const char*>(s_ + pos_), count);
        }
        // The position moves only after the value is pushed, so a failed read leaves it at the
        // field's start.
        pos_ += bytes;
        ++values_;
        return true;
    }

    // A zero-terminated string; false when no terminator lies within the input.
    bool pushTerminated(bool wide, bool bigEndian) {
        // Scans for the first zero unit (one byte, or two bytes when wide), counting the units
        // before it. Example: "ab\0" gives count 2, pushes "ab" and advances 3 bytes.
        size_t unit = wide ? 2 : 1;
        size_t count = 0;
        for (;;) {
            // (count + 1) * unit bytes must remain so that the unit at index count can be read.
            if (!fits((count + 1) * unit)) return false;
            if (get_uint(s_ + pos_ + count * unit, static_cast<int>(unit), bigEndian) == 0) break;
            ++count;
        }
        if (!pushText(count, wide, bigEndian)) return false;
        pos_ += unit;
        return true;
    }

    bool pushPrefixed(int lengthBytes, bool wide, bool bigEndian) {
        // If the body does not fit, the position is restored to before the prefix, so the reported
        // next position points at this field.
        size_t saved = pos_;
        uint64_t count = 0;
        if (!readUint(lengthBytes, bigEndian, &count)) return false;
        // Testing count against the whole input length before the cast rejects an impossible
        // prefix, such as 0xFFFFFFFF in a 10-byte input, even where size_t is narrower than 64
        // bits.
        if (count > length_ || !pushText(static_cast<size_t>(count), wide, bigEndian)) {
            pos_ = saved;
            return false;
        }
        return true;
    }

private:
    lua_State* L_;
    // Unsigned so bytes feed get_uint without sign extension.
    const unsigned char* s_;
    size_t length_;
    size_t pos_;
    int values_ = 0;
};

// One field of code; false when it does not fit in what is left.
bool unpack_field(lua_State* L, Unpacker& in, char code, bool wide, bool bigEndian, int count) {
    // count is used only by 'A', where it is the text length. Every other code reads one field per
    // call.
    uint64_t v = 0;
    switch (code) {
        case 'b':
            if (!in.readUint(1, bigEndian, &v)) return false;
            in.pushNumber(static_cast<lua_Number>(v));
            return true;
        case 'c':
            if (!in.readUint(1, bigEndian, &v)) return false;
            // The byte is reinterpreted as signed: 0xFF gives -1. 'b' would give 255.
            in.pushNumber(static_cast<int8_t>(v));
            return true;
        case 'h':
            if (!in.readUint(2, bigEndian, &v)) return false;
            // Signed 16-bit: 0xFFFF gives -1, while 'H' gives 65535.
            in.pushNumber(static_cast<int16_t>(v));
            return true;
        case 'H':
            if (!in.readUint(2, bigEndian, &v)) return false;
            in.pushNumber(static_cast<lua_Number>(v));
            return true;
        case 'i':
        case 'l':
            if (!in.readUint(4, bigEndian, &v)) return false;
            // Signed 32-bit: 0xFFFFFFFF gives -1, while 'I' and 'L' give 4294967295.
            in.pushNumber(static_cast<int32_t>(v));
            return true;
        case 'I':
        case 'L':
            if (!in.readUint(4, bigEndian, &v)) return false;
            in.pushNumber(static_cast<lua_Number>(v));
            return true;
        case 'f': {
            if (!in.readUint(4, bigEndian, &v)) return false;
            uint32_t bits = static_cast<uint32_t>(v);
            float f;
            std::memcpy(&f, &bits, sizeof f);
            // The float is widened to lua_Number exactly.
            in.pushNumber(f);
            return true;
        }
        case 'd':
        case 'n': {
            if (!in.readUint(8, bigEndian, &v)) return false;
            double d;
            std::memcpy(&d, &v, sizeof d);
            in.pushNumber(d);
            return true;
        }
        case 'B':
            if (!in.readUint(1, bigEndian, &v)) return false;
            // Any nonzero byte reads as true, not just the 1 that str_pack writes.
            in.pushBoolean(v != 0);
            return true;
        case 'A':
            return in.pushText(static_cast<size_t>(count), wide, bigEndian);
        case 'z':
            return in.pushTerminated(wide, bigEndian);
        case 'p':
            return in.pushPrefixed(1, wide, bigEndian);
        case 'P':
            return in.pushPrefixed(2, wide, bigEndian);
        case 'a':
            return in.pushPrefixed(4, wide, bigEndian);
        default:
            // bad_code raises, so the return below is never reached.
            bad_code(L, code);
            return false;
    }
}

}  // namespace

int str_unpack(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    size_t formatLength = 0;
    const char* format = luaL_checklstring(L, 2, &formatLength);
    long init = lib_optint(L, 3, 1);
    // The one-based init becomes a zero-based start clamped to [0, length]. Example: init 3 gives
    // start 2. Zero and negative values give 0 and are not counted from the end.
    size_t start = init < 1 ? 0 : (static_cast<size_t>(init - 1) > length ? length : static_cast<size_t>(init - 1));
    // The settop fixes the stack at three slots, so the reserved slot is always slot 4 and every
    // field is pushed above it. The returned values therefore begin with the next position,
    // followed by the fields.
    lua_settop(L, 3);
    lua_pushnil(L);  // replaced by the next position once the fields are read
    int positionSlot = lua_gettop(L);
    Unpacker in(L, s, length, start);
    FormatCursor cursor{format, format + formatLength};
    bool bigEndian = false;
    bool stopped = false;
    while (!stopped && !cursor.atEnd()) {
        char code = *cursor.p++;
        if (FormatCursor::applyLayout(code, &bigEndian)) continue;
        bool wide = false;
        code = cursor.takeWidePrefix(code, &wide);
        int count = cursor.readCount();
        // For 'A' the count is the text length, so it is one field rather than a repetition.
        if (code == 'A') {
            stopped = !unpack_field(L, in, code, wide, bigEndian, count);
            continue;
        }
        // The first field that does not fit ends all reading without an error. Values already
        // pushed are still returned.
        for (int i = 0; i < count && !stopped; ++i) stopped = !unpack_field(L, in, code, wide, bigEndian, 1);
    }
    // One-based position of the first unread byte. Example: reading a whole 6-byte string from the
    // start gives 7.
    lua_pushnumber(L, static_cast<lua_Number>(in.position() + 1));
    lua_replace(L, positionSlot);
    return in.values() + 1;
}
