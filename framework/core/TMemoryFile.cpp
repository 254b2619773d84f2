/*
 * Serves memory blocks as read-only streams. RegisterBlock stores a pointer and length in a
 * process-wide map under a fresh key. Open parses a "&key,length" name, looks the key up once and
 * then reads straight from the block, so unregistering later does not stop an open stream.
 */
#include "framework/core/TMemoryFile.h"

#include <cstdlib>
#include <cstring>
#include <map>

namespace {

struct Block {
    const std::uint8_t* data;
    unsigned length;
};

struct Registry {
    std::map<unsigned long, Block> blocks;
    unsigned long nextKey = 1;
};

Registry& GetRegistry() {
    static Registry registry;
    return registry;
}

}  // namespace

unsigned long TMemoryFile::RegisterBlock(const void* data, unsigned length) {
    Registry& registry = GetRegistry();
    // Keys start at 1 and rise with each call, which keeps 0 free to mean a bad name.
    const unsigned long key = registry.nextKey++;
    registry.blocks[key] = Block{static_cast<const std::uint8_t*>(data), length};
    return key;
}

void TMemoryFile::UnregisterBlock(unsigned long key) { GetRegistry().blocks.erase(key); }

TString TMemoryFile::MakeName(unsigned long key, unsigned length) {
    return TString::Format("&%lu,%lu", key, static_cast<unsigned long>(length));
}

bool TMemoryFile::Open(TString name, int mode) {
    Close();
    mode_ = mode;
    if (mode != kFileModeReadBinary && mode != kFileModeReadText) return false;
    const char* text = name.CStr();
    if (text[0] == '\0') return false;
    // The first character is skipped unread; a key that parses as 0, including no digits at all,
    // is refused.
    const unsigned long key = std::strtoul(text + 1, nullptr, 10);
    if (key == 0) return false;
    const char* comma = std::strchr(text, ',');
    if (!comma) return false;
    const unsigned long length = std::strtoul(comma + 1, nullptr, 10);
    const auto& blocks = GetRegistry().blocks;
    const auto found = blocks.find(key);
    // A length beyond the published block would read memory that is not the file's.
    if (found == blocks.end() || length > found->second.length) return false;
    data_ = found->second.data;
    // The name may ask for less than the block: with a 100-byte block under key 3, "&3,40" opens
    // its first 40 bytes and "&3,200" is refused.
    length_ = static_cast<std::uint32_t>(length);
    position_ = 0;
    return true;
}

void TMemoryFile::Close() {
    data_ = nullptr;
    position_ = 0;
    length_ = 0;
}

void TMemoryFile::Unget() { Seek(-1, kSeekFromCurrent); }

void TMemoryFile::Seek(long offset, int whence) {
    switch (whence) {
        case kSeekFromCurrent: position_ = static_cast<std::uint32_t>(position_ + offset); break;
        case kSeekFromStart: position_ = static_cast<std::uint32_t>(offset); break;
        case kSeekFromEnd: position_ = static_cast<std::uint32_t>(length_ + offset); break;
        default: break;
    }
    // Any target past the length, from any whence, is clamped to the end.
    if (position_ > length_) position_ = length_;
}

unsigned long TMemoryFile::GetLength() { return length_; }

long TMemoryFile::Tell() { return static_cast<long>(position_); }

unsigned TMemoryFile::Read(void* buffer, unsigned size) {
    if (!data_) return 0;
    auto* out = static_cast<std::uint8_t*>(buffer);
    const std::uint32_t left = length_ - position_;
    if (mode_ != kFileModeReadText) {
        const unsigned count = size < left ? size : left;
        if (count > 0) std::memcpy(out, data_ + position_, count);
        position_ += count;
        return count;
    }
    unsigned stored = 0;
    while (stored < size && position_ < length_) {
        const std::uint8_t byte = data_[position_++];
        if (byte != '\r') out[stored++] = byte;
    }
    return stored;
}

unsigned TMemoryFile::Write(const void*, unsigned) { return 0; }

// Position alone decides the end, so an empty block is at its end as soon as it opens.
bool TMemoryFile::Eof() { return position_ == length_; }
