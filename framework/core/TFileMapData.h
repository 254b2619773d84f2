#pragma once

#include <cstddef>
#include <cstdint>

#include "framework/core/TString.h"

// A read-only memory mapping of a whole file. Held by shared pointer: the pack table and every
// stream reading from the pack share it, so the mapping lives as long as anyone reads from it.
class TFileMapData {
public:
    TFileMapData() = default;
    TFileMapData(const TFileMapData&) = delete;
    TFileMapData& operator=(const TFileMapData&) = delete;
    ~TFileMapData() { Close(); }

    // Maps the file; a leading "::" is dropped and the path made absolute. False on any failure.
    bool Open(TString path);
    void Close();

    const std::uint8_t* GetView() const { return view_; }
    std::size_t GetSize() const { return size_; }

private:
    int fileHandle_ = -1;
    const std::uint8_t* view_ = nullptr;
    std::size_t size_ = 0;
};
