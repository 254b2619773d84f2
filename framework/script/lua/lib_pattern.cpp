// Pattern matching for string.find, string.gfind and string.gsub.
#include <cctype>
#include <cstring>
#include <string>

#include "framework/script/lua/lib_common.h"
#include "framework/script/lua/lib_string.h"

namespace {

// Size of captures_; startCapture refuses more.
constexpr int kMaxCaptures = 32;
// Length sentinel for a capture whose ')' has not been reached.
constexpr long kCaptureUnfinished = -1;
// Length sentinel for a "()" capture, which records a position and has no text. Both sentinels are
// negative, so a test for length < 0 finds either.
constexpr long kCapturePosition = -2;
// Each nested match call consumes pattern text, so depth is bounded by the pattern's length; this
// cap keeps a huge pattern from exhausting the C stack.
constexpr int kMaxMatchDepth = 1000;
// str_find does a plain search when the pattern contains none of these characters.
constexpr char kSpecials[] = "^$*+?.([%-";

// init points into the subject; length is a byte count or one of the sentinels above.
struct Capture {
    const char* init;
    long length;
};

// One matcher per subject and pattern. run tries a single start position and leaves the captures
// of a successful attempt in captures_, which the push methods then read, so they must be called
// before the next run. The pattern ends at its first zero byte, found by strlen.
class Matcher {
public:
    Matcher(lua_State* L, const char* subject, size_t subjectLength, const char* pattern)
        : L_(L), srcInit_(subject), srcEnd_(subject + subjectLength), patEnd_(pattern + std::strlen(pattern)) {}

    const char* subjectEnd() const { return srcEnd_; }

    // Resetting the capture level and depth makes every start position begin clean, including
    // after an error raised mid-match that skipped DepthGuard's destructor.
    const char* run(const char* s, const char* p) {
        level_ = 0;
        depth_ = 0;
        return match(s, p);
    }

    // Pushes capture i (or the whole match s..e when the pattern has no captures and i is 0).
    void pushCapture(int i, const char* s, const char* e) {
        // Index 0 with no captures stands for the whole match s..e. Any other index past the
        // captures is an error.
        if (i >= level_) {
            if (i != 0) luaL_error(L_, "invalid capture index");
            lua_pushlstring(L_, s, static_cast<size_t>(e - s));
            return;
        }
        long length = captures_[i].length;
        if (length == kCaptureUnfinished) luaL_error(L_, "unfinished capture");
        // A position capture pushes a one-based offset: "()" matched at the start of the subject
        // gives 1.
        if (length == kCapturePosition)
            lua_pushnumber(L_, static_cast<lua_Number>(captures_[i].init - srcInit_ + 1));
        else
            lua_pushlstring(L_, captures_[i].init, static_cast<size_t>(length));
    }

    // The capture named by a digit in a pattern or a replacement string: it must exist and be closed.
    int checkedCaptureIndex(char digit) {
        // '1' maps to index 0, so '0' gives -1 and is rejected.
        int i = digit - '1';
        if (i < 0 || i >= level_ || captures_[i].length == kCaptureUnfinished)
            luaL_error(L_, "invalid capture index");
        return i;
    }

    // Pushes every capture; with none, the whole match when s is given. Returns the count pushed.
    int pushCaptures(const char* s, const char* e) {
        // With s null (as from str_find) and no captures, nothing is pushed, since the caller has
        // already pushed the match positions.
        int count = (level_ == 0 && s != nullptr) ? 1 : level_;
        luaL_checkstack(L_, count, "too many captures");
        for (int i = 0; i < count; ++i) pushCapture(i, s, e);
        return count;
    }

private:
    // Counts nested match calls and raises once the limit is passed. Returning normally undoes the
    // count.
    struct DepthGuard {
        explicit DepthGuard(Matcher& m) : m_(m) {
            if (++m_.depth_ > kMaxMatchDepth) luaL_error(m_.L_, "pattern too complex");
        }
        ~DepthGuard() { --m_.depth_; }
        Matcher& m_;
    };

    // A letter class tests the character with the C library. An uppercase class letter negates the
    // test: "%D" is a non-digit. Any other character after '%' matches itself, so "%." matches '.'
    // and "%Q" matches 'Q'.
    static bool classMatches(int c, int cl) {
        bool result;
        switch (std::tolower(cl)) {
            case 'a': result = std::isalpha(c); break;
            case 'c': result = std::iscntrl(c); break;
            case 'd': result = std::isdigit(c); break;
            case 'l': result = std::islower(c); break;
            case 'p': result = std::ispunct(c); break;
            case 's': result = std::isspace(c); break;
            case 'u': result = std::isupper(c); break;
            case 'w': result = std::isalnum(c); break;
            case 'x': result = std::isxdigit(c); break;
            case 'z': result = (c == 0); break;
            default: return cl == c;
        }
        return std::isupper(cl) ? !result : result;
    }

    // p is the opening bracket, close the closing one.
    static bool bracketMatches(int c, const char* p, const char* close) {
        // Items are "%x" classes, "a-z" ranges or single characters, and the first item that
        // matches decides. Example: "[a-f%d]" matches 'c' and '5'; "[^a-f]" matches neither.
        bool negate = false;
        ++p;
        if (*p == '^') {
            negate = true;
            ++p;
        }
        while (p < close) {
            if (*p == '%' && p + 1 < close) {
                if (classMatches(c, static_cast<unsigned char>(p[1]))) return !negate;
                p += 2;
            } else if (p + 2 < close && p[1] == '-') {
                if (static_cast<unsigned char>(p[0]) <= c && c <= static_cast<unsigned char>(p[2])) return !negate;
                p += 3;
            } else {
                if (static_cast<unsigned char>(*p) == c) return !negate;
                ++p;
            }
        }
        return negate;
    }

    // classEnd is the end returned by Matcher::classEnd; for a set, classEnd - 1 is its closing
    // bracket.
    static bool singleMatches(int c, const char* p, const char* classEnd) {
        switch (*p) {
            case '.': return true;
            case '%': return classMatches(c, static_cast<unsigned char>(p[1]));
            case '[': return bracketMatches(c, p, classEnd - 1);
            default: return static_cast<unsigned char>(*p) == c;
        }
    }

    // Returns the end of one single-character item: "%a" ends 2 past p, a set ends after its ']',
    // and anything else ends 1 past p.
    const char* classEnd(const char* p) {
        if (*p == '%') {
            if (p + 1 >= patEnd_) luaL_error(L_, "malformed pattern (ends with `%%')");
            return p + 2;
        }
        if (*p == '[') {
            const char* q = p + 1;
            if (q < patEnd_ && *q == '^') ++q;
            // The first character of a set (after an optional '^') is consumed before ']' is
            // tested, so "[]]" is a set containing ']'. A '%' inside a set also skips the
            // character after it.
            do {
                if (q >= patEnd_) luaL_error(L_, "malformed pattern (missing `]')");
                if (*q++ == '%') {
                    if (q >= patEnd_) luaL_error(L_, "malformed pattern (missing `]')");
                    ++q;
                }
                if (q >= patEnd_) luaL_error(L_, "malformed pattern (missing `]')");
            } while (*q != ']');
            return q + 1;
        }
        return p + 1;
    }

    // "%bxy" matches from an x to the y that balances it, counting nesting. Example: "%b()" on
    // "(a(b))c" ends just before 'c'. When x and y are the same character, the next occurrence
    // closes the match.
    const char* matchBalance(const char* s, const char* p) {
        if (p + 1 >= patEnd_) luaL_error(L_, "unbalanced pattern");
        if (s >= srcEnd_ || *s != p[0]) return nullptr;
        int open = 1;
        while (++s < srcEnd_) {
            if (*s == p[1]) {
                if (--open == 0) return s + 1;
            } else if (*s == p[0]) {
                ++open;
            }
        }
        return nullptr;
    }

    // Greedy repetition: counts the longest run of matching characters, then backs off one
    // character at a time until the rest of the pattern (after ep) matches, down to zero
    // repetitions.
    const char* maxExpand(const char* s, const char* p, const char* ep) {
        long i = 0;
        while (s + i < srcEnd_ && singleMatches(static_cast<unsigned char>(s[i]), p, ep)) ++i;
        for (; i >= 0; --i) {
            if (const char* r = match(s + i, ep + 1)) return r;
        }
        return nullptr;
    }

    // Lazy repetition: tries the rest of the pattern first and consumes one more matching
    // character only when that fails.
    const char* minExpand(const char* s, const char* p, const char* ep) {
        for (;;) {
            if (const char* r = match(s, ep + 1)) return r;
            if (s < srcEnd_ && singleMatches(static_cast<unsigned char>(*s), p, ep))
                ++s;
            else
                return nullptr;
        }
    }

    // The capture is pushed before the rest is matched and popped on failure, so level_ counts
    // only captures on the path that succeeded.
    const char* startCapture(const char* s, const char* p, long what) {
        if (level_ >= kMaxCaptures) luaL_error(L_, "too many captures");
        captures_[level_] = {s, what};
        ++level_;
        const char* r = match(s, p);
        if (r == nullptr) --level_;
        return r;
    }

    // Closes the innermost capture still open, which is the highest such index. On failure it is
    // reopened so that backtracking sees the earlier state.
    const char* endCapture(const char* s, const char* p) {
        int open = -1;
        for (int i = level_ - 1; i >= 0; --i) {
            if (captures_[i].length == kCaptureUnfinished) {
                open = i;
                break;
            }
        }
        if (open < 0) luaL_error(L_, "invalid pattern capture");
        captures_[open].length = static_cast<long>(s - captures_[open].init);
        const char* r = match(s, p);
        if (r == nullptr) captures_[open].length = kCaptureUnfinished;
        return r;
    }

    // A back reference to a position capture has no text to compare, so it never matches.
    const char* matchBackReference(const char* s, char digit) {
        int i = checkedCaptureIndex(digit);
        // checkedCaptureIndex already refuses open captures, so only a position capture is stopped
        // here.
        if (captures_[i].length < 0) return nullptr;
        size_t length = static_cast<size_t>(captures_[i].length);
        if (static_cast<size_t>(srcEnd_ - s) >= length && std::memcmp(captures_[i].init, s, length) == 0)
            return s + length;
        return nullptr;
    }

    // The plain item is consumed by looping instead of recursing. Recursion happens only for
    // captures, '?', repetitions and the end of a capture, and each nested call is counted by
    // DepthGuard.
    const char* match(const char* s, const char* p) {
        DepthGuard guard(*this);
        for (;;) {
            // Reaching the end of the pattern is success; s is then the end of the match.
            if (p >= patEnd_) return s;
            switch (*p) {
                case '(':
                    if (p + 1 < patEnd_ && p[1] == ')') return startCapture(s, p + 2, kCapturePosition);
                    return startCapture(s, p + 1, kCaptureUnfinished);
                case ')':
                    return endCapture(s, p + 1);
                case '%':
                    if (p + 1 < patEnd_ && p[1] == 'b') {
                        s = matchBalance(s, p + 2);
                        if (s == nullptr) return nullptr;
                        // Skips the four characters of "%bxy".
                        p += 4;
                        continue;
                    }
                    // A digit after '%' is a back reference; "%0" fails in checkedCaptureIndex.
                    if (p + 1 < patEnd_ && std::isdigit(static_cast<unsigned char>(p[1]))) {
                        s = matchBackReference(s, p[1]);
                        if (s == nullptr) return nullptr;
                        p += 2;
                        continue;
                    }
                    // Other '%' escapes are character classes, handled below.
                    break;
                case '$':
                    // '$' anchors only as the last pattern character; anywhere else it matches a
                    // literal '$'.
                    if (p + 1 == patEnd_) return s == srcEnd_ ? s : nullptr;
                    break;
                default:
                    break;
            }
            const char* ep = classEnd(p);
            // At the end of the subject no item matches, though the quantifiers below may still
            // allow zero repetitions.
            bool matched = s < srcEnd_ && singleMatches(static_cast<unsigned char>(*s), p, ep);
            if (ep < patEnd_) {
                switch (*ep) {
                    case '?':
                        // '?' first tries the item consumed once, then skips it.
                        if (matched) {
                            if (const char* r = match(s + 1, ep + 1)) return r;
                        }
                        p = ep + 1;
                        continue;
                    case '*':
                        return maxExpand(s, p, ep);
                    case '+':
                        // '+' requires one match, then proceeds as '*' from the next character.
                        return matched ? maxExpand(s + 1, p, ep) : nullptr;
                    case '-':
                        return minExpand(s, p, ep);
                    default:
                        break;
                }
            }
            if (!matched) return nullptr;
            ++s;
            p = ep;
        }
    }

    lua_State* L_;
    const char* srcInit_;
    const char* srcEnd_;
    const char* patEnd_;
    // Number of captures on the current path, open or closed.
    int level_ = 0;
    int depth_ = 0;
    Capture captures_[kMaxCaptures] = {};
};

// The zero-based start of a search; a negative position counts from the end. The result may lie
// outside the subject: the caller refuses that.
long start_offset(lua_State* L, int arg, size_t length) {
    // Example: length 10 with position -3 gives -3 + 11 = 8, offset 7. Position 0 gives -1, and
    // the default 1 gives 0.
    long pos = lib_optint(L, arg, 1);
    if (pos < 0) pos += static_cast<long>(length) + 1;
    return pos - 1;
}

// An empty needle matches at the start of the searched range.
const char* find_plain(const char* s, size_t length, const char* needle, size_t needleLength) {
    if (needleLength == 0) return s;
    if (needleLength > length) return nullptr;
    for (size_t i = 0; i + needleLength <= length; ++i)
        if (std::memcmp(s + i, needle, needleLength) == 0) return s + i;
    return nullptr;
}

// Upvalues are the subject, the pattern and the zero-based offset where the next search begins.
int gfind_step(lua_State* L) {
    const char* s = lua_tostring(L, lua_upvalueindex(1));
    size_t length = lua_strlen(L, lua_upvalueindex(1));
    const char* p = lua_tostring(L, lua_upvalueindex(2));
    lua_Number position = lua_tonumber(L, lua_upvalueindex(3));
    Matcher m(L, s, length, p);
    // The loop runs up to and including the subject's end, so an empty match there is found.
    for (const char* src = s + static_cast<size_t>(position); src <= m.subjectEnd(); ++src) {
        if (const char* e = m.run(src, p)) {
            lua_Number next = static_cast<lua_Number>(e - s);
            // After an empty match the offset moves one past it, so the same spot is not matched
            // forever. Example: "a*" on "b" matches empty at 0 and the next search starts at 1.
            if (e == src) next += 1;
            lua_pushnumber(L, next);
            lua_replace(L, lua_upvalueindex(3));
            return m.pushCaptures(src, e);
        }
    }
    // With no match left, the offset is set past the end, so every later call finds nothing and
    // returns no values.
    lua_pushnumber(L, static_cast<lua_Number>(length) + 1);
    lua_replace(L, lua_upvalueindex(3));
    return 0;
}

void append_replacement(lua_State* L, Matcher& m, std::string& out, const char* s, const char* e) {
    // A function replacement receives the captures, or the whole match when there are none. Only a
    // string or number result is appended; any other result, including nil, adds nothing, so the
    // matched text is dropped.
    if (lua_isfunction(L, 3)) {
        lua_pushvalue(L, 3);
        int n = m.pushCaptures(s, e);
        lua_call(L, n, 1);
        if (lua_isstring(L, -1)) out.append(lua_tostring(L, -1), lua_strlen(L, -1));
        lua_pop(L, 1);
        return;
    }
    size_t length = 0;
    const char* repl = lua_tostring(L, 3);
    length = lua_strlen(L, 3);
    for (size_t i = 0; i < length; ++i) {
        if (repl[i] != '%') {
            out += repl[i];
            continue;
        }
        // A '%' that ends the replacement takes the string's terminating zero byte as its character.
        char c = (++i < length) ? repl[i] : '\0';
        // "%%" gives '%', and any other non-digit after '%' is copied as itself.
        if (!std::isdigit(static_cast<unsigned char>(c))) {
            out += c;
            continue;
        }
        // Only explicit captures are numbered here: "%1" without captures is no name for the match.
        m.pushCapture(m.checkedCaptureIndex(c), s, e);
        out.append(lua_tostring(L, -1), lua_strlen(L, -1));
        lua_pop(L, 1);
    }
}

}  // namespace

// Arguments: subject, pattern, optional one-based init, and a plain flag.
int str_find(lua_State* L) {
    size_t length = 0;
    size_t patternLength = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checklstring(L, 2, &patternLength);
    long init = start_offset(L, 3, length);
    // init may equal the length, so an empty pattern can match at the very end.
    luaL_argcheck(L, 0 <= init && static_cast<size_t>(init) <= length, 3, "out of range");
    if (lua_toboolean(L, 4) || std::strpbrk(p, kSpecials) == nullptr) {
        if (const char* found = find_plain(s + init, length - static_cast<size_t>(init), p, patternLength)) {
            lua_pushnumber(L, static_cast<lua_Number>(found - s + 1));
            // The end is inclusive: "ll" in "hello" gives 3 and 4.
            lua_pushnumber(L, static_cast<lua_Number>(found - s + static_cast<long>(patternLength)));
            return 2;
        }
        lua_pushnil(L);
        return 1;
    }
    // '^' anchors only as the first pattern character and is removed before matching, so the
    // matcher never sees it.
    bool anchored = (*p == '^');
    if (anchored) ++p;
    Matcher m(L, s, length, p);
    const char* src = s + init;
    // Start positions run up to and including the subject's end. An anchored pattern gets exactly
    // one attempt, at init.
    do {
        if (const char* e = m.run(src, p)) {
            lua_pushnumber(L, static_cast<lua_Number>(src - s + 1));
            lua_pushnumber(L, static_cast<lua_Number>(e - s));
            // Returns start, end, then captures only; a pattern without captures adds nothing.
            return m.pushCaptures(nullptr, nullptr) + 2;
        }
    } while (src++ < m.subjectEnd() && !anchored);
    lua_pushnil(L);
    return 1;
}

int str_gfind(lua_State* L) {
    luaL_checkstring(L, 1);
    luaL_checkstring(L, 2);
    // Dropping extra arguments leaves exactly the subject and pattern below the starting offset,
    // so the three become the closure's upvalues in the order gfind_step reads them.
    lua_settop(L, 2);
    lua_pushnumber(L, 0);
    lua_pushcclosure(L, gfind_step, 3);
    return 1;
}

int str_gsub(lua_State* L) {
    size_t length = 0;
    const char* s = luaL_checklstring(L, 1, &length);
    const char* p = luaL_checkstring(L, 2);
    luaL_argcheck(L, lua_gettop(L) >= 3 && (lua_isstring(L, 3) || lua_isfunction(L, 3)), 3,
                  "string or function expected");
    // By default there is room for an empty match at every position, including the end: "" on
    // "abc" gives 4 replacements.
    int maxReplacements = lib_optint(L, 4, static_cast<int>(length < 0x7FFFFFFE ? length + 1 : 0x7FFFFFFE));
    bool anchored = (*p == '^');
    if (anchored) ++p;
    Matcher m(L, s, length, p);
    std::string out;
    const char* src = s;
    int replacements = 0;
    while (replacements < maxReplacements) {
        const char* e = m.run(src, p);
        if (e != nullptr) {
            ++replacements;
            append_replacement(L, m, out, src, e);
        }
        // A non-empty match jumps past its text. An empty match or no match copies one subject
        // character and moves on, which also prevents endless empty matches.
        if (e != nullptr && e > src)
            src = e;
        else if (src < m.subjectEnd())
            out += *src++;
        else
            break;
        // An anchored pattern is tried only at the subject's start.
        if (anchored) break;
    }
    // Whatever the loop did not reach, such as the rest after the replacement limit, is copied
    // unchanged.
    out.append(src, static_cast<size_t>(m.subjectEnd() - src));
    lua_pushlstring(L, out.data(), out.size());
    lua_pushnumber(L, replacements);
    return 2;
}
