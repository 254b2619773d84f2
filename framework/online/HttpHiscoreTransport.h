#pragma once

#include "framework/online/HiscoreTransport.h"
#include "framework/online/TSimpleHttp.h"

// Each request is an HTTP GET whose query carries the fields.
class HttpHiscoreTransport : public HiscoreTransport {
public:
    void Send(const HiscoreRequest& request) override;
    void Drop() override;
    int GetStatus() override { return http_.GetStatus(); }
    std::string_view GetReply() override;

private:
    TSimpleHttp http_;
};
