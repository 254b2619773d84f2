#include "framework/core/TFlatFileMap.h"

#include <cstdlib>
#include <cstring>

#include "framework/core/DebugLog.h"
#include "framework/core/PackFiles.h"

bool TFlatFileMap::Open(TString name, int mode) {
    Close();
    const char* text = name.CStr();
    const int slot = std::atoi(text + (text[0] ? 1 : 0));
    std::shared_ptr<TFileMapData> mapping = GetPackMapping(slot);
    if (!mapping) return false;
    if (!mapping->GetView()) {
        DebugLog("error reading %s from flat file", text);
        return false;
    }
    const char* colon = std::strchr(text, ':');
    const char* comma = std::strchr(text, ',');
    if (!colon || !comma) return false;
    const unsigned long long offset = std::strtoull(colon + 1, nullptr, 10);
    const unsigned long long length = std::strtoull(comma + 1, nullptr, 10);
    if (offset + length > mapping->GetSize() || length > UINT32_MAX) {
        DebugLog("error reading %s from flat file", text);
        return false;
    }
    mode_ = mode;
    mapping_ = std::move(mapping);
    data_ = mapping_->GetView() + offset;
    length_ = static_cast<std::uint32_t>(length);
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
    while (stored < size && position_ < length_) {
        const std::uint8_t byte = data_[position_++];
        if (byte != '\r') out[stored++] = byte;
    }
    if (position_ == length_ && stored < size) eof_ = true;
    return stored;
}

unsigned TFlatFileMap::Write(const void*, unsigned) { return 0; }

bool TFlatFileMap::Eof() { return eof_; }
