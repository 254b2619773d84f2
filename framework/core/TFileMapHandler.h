#pragma once

#include <memory>

#include "framework/core/TFileMapData.h"

// One slot of the pack table: a pack's logical name and its shared mapping. Copies share the
// mapping. Opening and closing never unmap a mapping others share: they give this handler a
// mapping of its own (a new one, or none), and the old one lives on in the streams reading it.
class TFileMapHandler {
public:
    TFileMapHandler() : data_(std::make_shared<TFileMapData>()) {}
    virtual ~TFileMapHandler() = default;
    TFileMapHandler(const TFileMapHandler&) = default;
    TFileMapHandler& operator=(const TFileMapHandler&) = default;

    bool Open(TString path) {
        path_ = path;
        data_ = std::make_shared<TFileMapData>();
        return data_->Open(path);
    }
    void Close() { data_ = std::make_shared<TFileMapData>(); }
    const std::uint8_t* GetData() const { return data_->GetView(); }
    const std::shared_ptr<TFileMapData>& GetMapping() const { return data_; }
    const TString& GetPath() const { return path_; }

private:
    std::shared_ptr<TFileMapData> data_;
    TString path_;
};
