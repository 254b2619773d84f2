#pragma once

#include <memory>
#include <string>
#include <vector>

#include "framework/online/HiscoreTransport.h"

// Requests answered by the local server library "ngservlet_stub.so". It is loaded only from the
// program's own folder, by its full path; its entry points are looked up by name when called, and
// one that is missing makes its request fail.
class LibraryHiscoreTransport : public HiscoreTransport {
public:
    static constexpr char kFileName[] = "ngservlet_stub.so";

    // How the library is told which game it serves.
    struct Setup {
        // Empty: the library reads its own server definition file.
        TString gameHandle;
        TString keyText;
        std::vector<TString> modeNames;
    };

    // The transport when the library exists in the folder and loads; null otherwise (a library
    // that exists but does not load is logged).
    static std::unique_ptr<LibraryHiscoreTransport> Open(const std::string& folder, const Setup& setup);
    ~LibraryHiscoreTransport() override;
    LibraryHiscoreTransport(const LibraryHiscoreTransport&) = delete;
    LibraryHiscoreTransport& operator=(const LibraryHiscoreTransport&) = delete;

    void Send(const HiscoreRequest& request) override;
    void Drop() override { failed_ = true; }
    int GetStatus() override;
    std::string_view GetReply() override;

private:
    explicit LibraryHiscoreTransport(void* library) : library_(library) {}
    template <typename Function>
    Function Find(const char* name) const;

    void* library_;
    void* server_ = nullptr;
    // Set when the current request could not be made (or was dropped).
    bool failed_ = true;
};
