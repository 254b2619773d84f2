#pragma once

#include <memory>

#include "framework/core/TFileMapData.h"

// One slot of the pack table: a pack's logical name and its shared mapping. Copies share the
// mapping.
class TFileMapHandler {
public:
    TFileMapHandler() : data_(std::make_shared<TFileMapData>()) {}
    virtual ~TFileMapHandler() = default;
    TFileMapHandler(const TFileMapHandler&) = default;
    TFileMapHandler& operator=(const TFileMapHandler&) = default;

    bool Open(TString path) {
        path_ = path;
        return data_->Open(path);
    }
    void Close() { data_->Close(); }
    const std::uint8_t* GetData() const { return data_->GetView(); }
    const std::shared_ptr<TFileMapData>& GetMapping() const { return data_; }
    const TString& GetPath() const { return path_; }

private:
    std::shared_ptr<TFileMapData> data_;
    TString path_;
};
