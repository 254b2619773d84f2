// The framework's string: one pointer to a shared, reference-counted block of 8-bit characters.
// Copies share the block; every change first makes the block private (copy on write). A string
// without a block is the empty string and behaves exactly like one holding "".
#pragma once

#include <atomic>
#include <cstdarg>
#include <cstddef>
#include <functional>

// The shared block: this header and its characters in one allocation. The count is atomic because
// request threads copy strings too. `length` is always strlen(chars), kept so that asking costs
// nothing.
struct TStringData {
    // A block holding a duplicate of the text (capacity strlen + 1); null gives 16 bytes holding "".
    static TStringData* Create(const char* text);
    // A zero-filled block of the given capacity.
    static TStringData* Create(int capacity);
    static void Destroy(TStringData* data);
    TStringData(const TStringData&) = delete;
    TStringData& operator=(const TStringData&) = delete;

    char* chars;
    std::atomic<int> refCount{1};
    int capacity;
    unsigned length = 0;

private:
    TStringData(char* storage, int size) : chars(storage), capacity(size) {}
    ~TStringData() = default;
};

class TString {
public:
    // Flags of FindChar, Find and Replace.
    static constexpr int kIgnoreCase = 1;
    static constexpr int kReplaceAll = 2;
    static constexpr int kBackwards = 4;
    // "To the end" for counts, "at the end" for positions.
    static constexpr unsigned kNone = static_cast<unsigned>(-1);

    TString() = default;
    TString(const char* text);  // NOLINT: implicit by design, texts are passed everywhere
    TString(const char* text, unsigned length);
    TString(const TString& other);
    TString(TString&& other) noexcept : data_(other.data_) { other.data_ = nullptr; }
    TString& operator=(const TString& other);
    TString& operator=(TString&& other) noexcept;
    TString& operator=(const char* text);
    ~TString();

    unsigned Length() const { return data_ ? data_->length : 0; }
    bool IsEmpty() const { return Length() == 0; }
    const char* CStr() const { return data_ ? data_->chars : ""; }
    char GetAt(unsigned index) const;
    // Read as atoi reads; values beyond an int saturate.
    int ToInt() const;
    float ToFloat() const;

    // Byte order as unsigned chars (strcmp order); negative, zero or positive.
    int Compare(const TString& other) const;

    void Reserve(int capacity);
    // Copies length bytes at pos (kNone = at the end), growing the block as needed; returns pos + length.
    unsigned WriteAt(unsigned pos, const char* data, unsigned length, bool terminate);
    void Append(const char* data, unsigned length);
    TString& operator+=(const TString& other);
    TString operator+(const TString& other) const;
    TString operator+(char c) const;

    static TString FormatV(const char* format, va_list args);
    static TString Format(const char* format, ...) __attribute__((format(printf, 1, 2)));
    void Printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

    int FindChar(char c, int flags = 0, unsigned start = 0) const;
    int Find(const TString& needle, int flags = 0, unsigned start = 0) const;
    void Replace(const TString& find, const TString& with, int flags = 0, unsigned start = 0);
    TString Substring(unsigned start, unsigned count = kNone) const;
    void Erase(unsigned pos, unsigned count = kNone);
    void ToLower();

    friend bool operator==(const TString& a, const TString& b) { return a.Compare(b) == 0; }
    friend bool operator<(const TString& a, const TString& b) { return a.Compare(b) < 0; }

    // How many strings share this one's block, and the block's size in bytes (0 without a block).
    int ShareCount() const { return data_ ? data_->refCount.load() : 0; }
    int Capacity() const { return data_ ? data_->capacity : 0; }

private:
    explicit TString(TStringData* data) : data_(data) {}
    static TStringData* sized(unsigned needed);
    void release();
    void makePrivate();
    // Makes the block private and at least `needed` bytes, doubling as WriteAt does.
    void growFor(unsigned needed);

    TStringData* data_ = nullptr;
};

template <>
struct std::hash<TString> {
    size_t operator()(const TString& s) const noexcept;
};
