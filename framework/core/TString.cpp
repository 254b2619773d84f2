/*
 * A reference-counted, copy-on-write string. Copies share one TStringData block, a header and its
 * char buffer allocated together, and only bump its count. Every writer first goes through growFor
 * or makePrivate, so a shared block is never changed in place. The length is always the position
 * of the first NUL, and the searches read the flags kIgnoreCase and kBackwards; Replace also reads
 * kReplaceAll.
 */
#include "framework/core/TString.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

constexpr int kMinimumCapacity = 16;
constexpr int kFormatBufferSize = 4096;

char upper(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool sameChar(char a, char b, int flags) {
    return (flags & TString::kIgnoreCase) ? upper(a) == upper(b) : a == b;
}

}  // namespace

// Every buffer starts zero-filled and every write leaves room for a NUL after it, so the last byte
// of a buffer stays 0 and strlen never runs past it.
TStringData* TStringData::Create(int capacity) {
    // One allocation holds the header and the chars; placement new builds the header in front, and
    // Destroy undoes both in reverse.
    void* block = ::operator new(sizeof(TStringData) + static_cast<std::size_t>(capacity));
    char* storage = static_cast<char*>(block) + sizeof(TStringData);
    std::memset(storage, 0, static_cast<std::size_t>(capacity));
    return new (block) TStringData(storage, capacity);
}

TStringData* TStringData::Create(const char* text) {
    // A null text gives an empty block of the minimum capacity; any other text gets exactly length
    // + 1 bytes, with no minimum applied.
    if (!text) return Create(kMinimumCapacity);
    const std::size_t length = std::strlen(text);
    TStringData* data = Create(static_cast<int>(length) + 1);
    std::memcpy(data->chars, text, length);
    data->length = static_cast<unsigned>(length);
    return data;
}

void TStringData::Destroy(TStringData* data) {
    data->~TStringData();
    ::operator delete(data);
}

TString::TString(const char* text) : data_(TStringData::Create(text)) {}

// All `length` bytes are copied, but the length stops at the first NUL: ("ab\0cd", 5) has length
// 2, with "cd" kept in the buffer.
TString::TString(const char* text, unsigned length) : data_(sized(length + 1)) {
    if (!text || !length) return;
    std::memcpy(data_->chars, text, length);
    const void* nul = std::memchr(text, 0, length);
    data_->length = nul ? static_cast<unsigned>(static_cast<const char*>(nul) - text) : length;
}

TString::TString(const TString& other) : data_(other.data_) {
    // Copying shares the block; the bytes are duplicated only when one side writes.
    if (data_) data_->refCount.fetch_add(1, std::memory_order_relaxed);
}

TString& TString::operator=(const TString& other) {
    if (data_ == other.data_) return *this;
    if (other.data_) other.data_->refCount.fetch_add(1, std::memory_order_relaxed);
    release();
    data_ = other.data_;
    return *this;
}

TString& TString::operator=(TString&& other) noexcept {
    if (this != &other) {
        release();
        data_ = other.data_;
        other.data_ = nullptr;
    }
    return *this;
}

TString& TString::operator=(const char* text) {
    return *this = TString(text);
}

TString::~TString() { release(); }

TStringData* TString::sized(unsigned needed) {
    return TStringData::Create(std::max(static_cast<int>(needed), kMinimumCapacity));
}

void TString::release() {
    // Only the owner that takes the count from 1 to 0 frees the block; data_ always ends null, so
    // a second release does nothing.
    if (data_ && data_->refCount.fetch_sub(1, std::memory_order_acq_rel) == 1) TStringData::Destroy(data_);
    data_ = nullptr;
}

void TString::makePrivate() {
    // A block with other owners is duplicated at the same capacity, including bytes past the NUL,
    // and this string moves to the copy. Writes then never show through other copies.
    if (!data_ || data_->refCount.load(std::memory_order_acquire) == 1) return;
    auto* copy = TStringData::Create(data_->capacity);
    std::memcpy(copy->chars, data_->chars, data_->capacity);
    copy->length = data_->length;
    release();
    data_ = copy;
}

void TString::growFor(unsigned needed) {
    if (!data_) {
        data_ = sized(needed);
        return;
    }
    int capacity = data_->capacity;
    while (static_cast<unsigned>(capacity) < needed) capacity *= 2;
    if (capacity == data_->capacity) {
        makePrivate();
        return;
    }
    auto* bigger = TStringData::Create(capacity);
    std::memcpy(bigger->chars, data_->chars, data_->capacity);
    bigger->length = data_->length;
    release();
    data_ = bigger;
}

// An index at or past the end yields '\0' instead of reading the buffer.
char TString::GetAt(unsigned index) const { return index < Length() ? data_->chars[index] : '\0'; }

// As atoi reads it (blanks, a sign, digits), but a value beyond an int saturates instead of being
// undefined: numbers come from files that may hold anything.
int TString::ToInt() const {
    const long long value = std::strtoll(CStr(), nullptr, 10);
    // strtoll itself saturates at the long long range, and the clamp narrows that: "3000000000"
    // gives 2147483647.
    return static_cast<int>(std::clamp<long long>(value, INT_MIN, INT_MAX));
}

float TString::ToFloat() const { return static_cast<float>(std::atof(CStr())); }

int TString::Compare(const TString& other) const {
    // Sharing one block means the text is equal, so strcmp is skipped; the result is narrowed to
    // -1, 0 or 1.
    if (data_ == other.data_) return 0;
    int result = std::strcmp(CStr(), other.CStr());
    return (result > 0) - (result < 0);
}

void TString::Reserve(int capacity) {
    // Never smaller than the text it must keep.
    int size = std::max({capacity, kMinimumCapacity, static_cast<int>(Length()) + 1});
    auto* block = TStringData::Create(size);
    std::memcpy(block->chars, CStr(), Length());
    block->length = Length();
    release();
    data_ = block;
}

unsigned TString::WriteAt(unsigned pos, const char* data, unsigned length, bool terminate) {
    // std::less gives a total order even for pointers into unrelated objects, where plain < is
    // unspecified.
    if (data_ && length && std::less_equal<const char*>()(data_->chars, data) &&
        std::less<const char*>()(data, data_->chars + data_->capacity)) {
        // The bytes come from this very block, which growing may free: copy them out first.
        TString bytes(data, length);
        return WriteAt(pos, bytes.CStr(), length, terminate);
    }
    const unsigned oldLength = Length();
    // kNone writes at the current end, which is how Append adds text.
    if (pos == kNone) pos = oldLength;
    // growFor also unshares the block, so the memcpy never reaches other copies.
    growFor(pos + length + 1);
    char* chars = data_->chars;
    if (length) std::memcpy(chars + pos, data, length);
    if (terminate) chars[pos + length] = '\0';
    // The text still ends at its first NUL: written past the end the gap keeps the old one; a NUL
    // in the bytes ends it there; unterminated bytes reaching the old end run on to the next NUL.
    const void* nul = length ? std::memchr(data, 0, length) : nullptr;
    if (pos > oldLength) {
        data_->length = oldLength;
    } else if (nul) {
        data_->length = pos + static_cast<unsigned>(static_cast<const char*>(nul) - data);
    } else if (terminate) {
        data_->length = pos + length;
    } else if (pos + length < oldLength) {
        data_->length = oldLength;
    } else {
        data_->length = pos + length + static_cast<unsigned>(std::strlen(chars + pos + length));
    }
    return pos + length;
}

void TString::Append(const char* data, unsigned length) { WriteAt(kNone, data, length, true); }

TString& TString::operator+=(const TString& other) {
    Append(other.CStr(), other.Length());
    return *this;
}

TString TString::operator+(const TString& other) const {
    unsigned left = Length();
    unsigned right = other.Length();
    // The result is built at its exact size (at least 16) in one allocation, not by appending.
    TString result(sized(left + right + 1));
    std::memcpy(result.data_->chars, CStr(), left);
    std::memcpy(result.data_->chars + left, other.CStr(), right);
    result.data_->length = left + right;
    return result;
}

TString TString::operator+(char c) const {
    unsigned length = Length();
    TString result(sized(length + 2));
    std::memcpy(result.data_->chars, CStr(), length);
    result.data_->chars[length] = c;
    // Appending '\0' stores the byte but leaves the length unchanged, since the text ends at its
    // first NUL.
    result.data_->length = c ? length + 1 : length;
    return result;
}

TString TString::FormatV(const char* format, va_list args) {
    char buffer[kFormatBufferSize];
    // Output beyond 4095 characters is cut off by vsnprintf; a formatting error yields an empty
    // string. Format and Printf both come through here.
    if (std::vsnprintf(buffer, sizeof buffer, format, args) < 0) buffer[0] = '\0';
    return TString(buffer);
}

TString TString::Format(const char* format, ...) {
    va_list args;
    va_start(args, format);
    TString result = FormatV(format, args);
    va_end(args);
    return result;
}

void TString::Printf(const char* format, ...) {
    va_list args;
    va_start(args, format);
    *this = FormatV(format, args);
    va_end(args);
}

int TString::FindChar(char c, int flags, unsigned start) const {
    unsigned length = Length();
    if (start >= length) return -1;
    const char* text = CStr();
    if (flags & kBackwards) {
        // Backwards, `start` counts from the end: in "abca", FindChar('a') from start 0 returns 3,
        // and from start 1 it tries index 2 first and returns 0.
        for (int i = static_cast<int>(length - start) - 1; i >= 0; --i)
            if (sameChar(text[i], c, flags)) return i;
    } else {
        for (unsigned i = start; i < length; ++i)
            if (sameChar(text[i], c, flags)) return static_cast<int>(i);
    }
    return -1;
}

int TString::Find(const TString& needle, int flags, unsigned start) const {
    unsigned length = Length();
    unsigned needleLength = needle.Length();
    if (needleLength > length) return -1;
    unsigned lastCandidate = length - needleLength;
    if (start > lastCandidate) return -1;
    const char* text = CStr();
    const char* wanted = needle.CStr();
    auto matchesAt = [&](unsigned at) {
        for (unsigned k = 0; k < needleLength; ++k)
            if (!sameChar(text[at + k], wanted[k], flags)) return false;
        return true;
    };
    if (flags & kBackwards) {
        // The first candidate tried is lastCandidate - start: for "abc" in "abcabc", start 0
        // returns 3 and start 1 returns 0.
        for (int i = static_cast<int>(lastCandidate - start); i >= 0; --i)
            if (matchesAt(static_cast<unsigned>(i))) return i;
    } else {
        for (unsigned i = start; i <= lastCandidate; ++i)
            if (matchesAt(i)) return static_cast<int>(i);
    }
    return -1;
}

void TString::Replace(const TString& find, const TString& with, int flags, unsigned start) {
    // An empty search text would match again right after every insertion and never stop.
    if (find.IsEmpty()) return;
    // Own references, so that find or with being this very string survive the edits.
    const TString needle(find);
    const TString replacement(with);
    const unsigned needleLength = needle.Length();
    const unsigned replacementLength = replacement.Length();
    const int searchFlags = flags & (kIgnoreCase | kBackwards);

    unsigned from = start;
    for (;;) {
        int found = Find(needle, searchFlags, from);
        if (found < 0) return;
        unsigned at = static_cast<unsigned>(found);
        unsigned oldLength = Length();
        unsigned newLength = oldLength - needleLength + replacementLength;
        // Besides growing, growFor unshares the block before the bytes below are moved.
        growFor(newLength + 1);
        char* text = data_->chars;
        // Moves the tail and its NUL (the +1) to their new place; memmove, because the ranges
        // overlap. In "aXb", replacing "X" with "YY" moves "b\0" from index 2 to 3, then writes
        // "YY" at 1.
        std::memmove(text + at + replacementLength, text + at + needleLength, oldLength - at - needleLength + 1);
        std::memcpy(text + at, replacement.CStr(), replacementLength);
        data_->length = newLength;
        if (!(flags & kReplaceAll)) return;
        // The inserted text is never searched again: forwards go on after it, backwards before it.
        from = (flags & kBackwards) ? newLength - at : at + replacementLength;
    }
}

TString TString::Substring(unsigned start, unsigned count) const {
    unsigned length = Length();
    if (start >= length) return TString();
    // A start at or past the end gives an empty string, and count is clamped: Substring(2,
    // UINT_MAX) on "hello" is "llo".
    return TString(CStr() + start, std::min(count, length - start));
}

void TString::Erase(unsigned pos, unsigned count) {
    unsigned length = Length();
    if (pos >= length) return;
    makePrivate();
    // A count that reaches the end just cuts the text at pos; otherwise the tail moves down with
    // its NUL.
    if (count >= length - pos) {
        data_->chars[pos] = '\0';
        data_->length = pos;
        return;
    }
    std::memmove(data_->chars + pos, data_->chars + pos + count, length - pos - count + 1);
    data_->length = length - count;
}

void TString::ToLower() {
    if (!data_) return;
    makePrivate();
    // Lowercases up to the first NUL, which is the whole text, after unsharing the block.
    for (char* c = data_->chars; *c; ++c) *c = static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
}

size_t std::hash<TString>::operator()(const TString& s) const noexcept {
    // Reads the text up to its first NUL, one byte at a time: xor the byte in, then multiply by a
    // fixed constant. Equal texts therefore hash alike whatever their buffers, as Compare expects.
    size_t hash = 14695981039346656037ull;
    for (const char* c = s.CStr(); *c; ++c) hash = (hash ^ static_cast<unsigned char>(*c)) * 1099511628211ull;
    return hash;
}
