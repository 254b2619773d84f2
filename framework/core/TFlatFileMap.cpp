/*
 * Opens read-only streams on entries of mounted packs. A name is parsed strictly, its slot turned
 * into the pack's shared mapping and its range checked against the mapping's size. The stream then
 * holds its own reference to the mapping and reads by pointer into it. Text mode drops carriage
 * returns, and eof_ rises only when a read runs short.
 */
#include "framework/core/TFlatFileMap.h"

#include <climits>
#include <cstring>
#include <optional>

#include "framework/core/DebugLog.h"
#include "framework/core/PackFiles.h"

namespace {

// The numbers of a virtual name are plain decimal digits: no sign, no blank, nothing that the C
// library's readers would accept and wrap. Moves past the digits; false when there are none or
// the value passes `limit`, which is found out before the next digit is taken in, so that no
// number of digits can wrap the value back under the limit.
bool ReadDecimal(const char*& text, std::uint64_t limit, std::uint64_t& value) {
    // Worked limit check with INT_MAX (2147483647): at value 214748364 the digit 7 passes, since
    // (2147483647 - 7) / 10 is 214748364, but the digit 8 fails, since (2147483647 - 8) / 10 is
    // 214748363.
    value = 0;
    const char* start = text;
    for (; *text >= '0' && *text <= '9'; ++text) {
        const std::uint64_t digit = std::uint64_t(*text - '0');
        if (value > (limit - digit) / 10) return false;
        value = value * 10 + digit;
    }
    return text != start;
}

struct EntryRange {
    int slot;
    std::uint64_t offset;
    std::uint64_t length;
};

// "@slot:offset,length", exactly.
std::optional<EntryRange> ParseVirtualName(const char* text) {
    EntryRange range{};
    std::uint64_t slot = 0;
    // Each limit fits its field: the slot must fit an int, the offset a long, and the length the
    // stream's 32-bit length_.
    if (*text++ != '@' || !ReadDecimal(text, INT_MAX, slot) || *text++ != ':') return std::nullopt;
    if (!ReadDecimal(text, LONG_MAX, range.offset) || *text++ != ',') return std::nullopt;
    // Nothing may follow the length; "@2:128,64" gives slot 2, offset 128, length 64.
    if (!ReadDecimal(text, UINT32_MAX, range.length) || *text != '\0') return std::nullopt;
    range.slot = static_cast<int>(slot);
    return range;
}

}  // namespace

bool TFlatFileMap::Open(TString name, int mode) {
    // Closing first means a failed open leaves the stream closed rather than still on its previous
    // entry.
    Close();
    const char* text = name.CStr();
    const std::optional<EntryRange> range = ParseVirtualName(text);
    if (!range) return false;
    std::shared_ptr<TFileMapData> mapping = GetPackMapping(range->slot);
    if (!mapping) return false;
    const std::uint64_t size = mapping->GetSize();
    // Comparing length with size - offset instead of adding offset and length cannot overflow:
    // with size 100 and offset 90, a length of 20 exceeds the 10 left and is refused.
    if (!mapping->GetView() || range->offset > size || range->length > size - range->offset) {
        DebugLog("error reading %s from flat file", text);
        return false;
    }
    mode_ = mode;
    // The stream's own reference keeps the mapping, and so data_, valid until Close.
    mapping_ = std::move(mapping);
    data_ = mapping_->GetView() + range->offset;
    length_ = static_cast<std::uint32_t>(range->length);
    position_ = 0;
    eof_ = false;
    return true;
}

void TFlatFileMap::Close() {
    mapping_.reset();
    data_ = nullptr;
    length_ = 0;
    position_ = 0;
    eof_ = true;
}

void TFlatFileMap::Unget() {
    Seek(-1, kSeekFromCurrent);
    eof_ = false;
}

void TFlatFileMap::Seek(long offset, int whence) {
    std::uint32_t target = position_;
    switch (whence) {
        case kSeekFromCurrent: target = static_cast<std::uint32_t>(position_ + offset); break;
        case kSeekFromStart: target = static_cast<std::uint32_t>(offset); break;
        case kSeekFromEnd: target = static_cast<std::uint32_t>(length_ + offset); break;
        default: return;
    }
    // A target beyond the length moves to the end and leaves eof_ as it was; an unknown whence
    // changes nothing.
    if (target <= length_) {
        position_ = target;
        eof_ = false;
    } else {
        position_ = length_;
    }
}

unsigned long TFlatFileMap::GetLength() { return length_; }

long TFlatFileMap::Tell() { return static_cast<long>(position_); }

unsigned TFlatFileMap::Read(void* buffer, unsigned size) {
    if (!data_) return 0;
    const std::uint32_t left = length_ - position_;
    if (size > left) {
        size = left;
        eof_ = true;
    }
    auto* out = static_cast<std::uint8_t*>(buffer);
    if (mode_ != kFileModeReadText) {
        if (size > 0) std::memcpy(out, data_ + position_, size);
        position_ += size;
        return size;
    }
    unsigned stored = 0;
    // Text mode consumes input until size bytes are stored, so each dropped '\r' costs input but
    // not output: "a\r\nb" read with size 3 stores "a\nb" from four bytes.
    while (stored < size && position_ < length_) {
        const std::uint8_t byte = data_[position_++];
        if (byte != '\r') out[stored++] = byte;
    }
    if (position_ == length_ && stored < size) eof_ = true;
    return stored;
}

unsigned TFlatFileMap::Write(const void*, unsigned) { return 0; }

bool TFlatFileMap::Eof() { return eof_; }
