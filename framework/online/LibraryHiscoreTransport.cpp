/*
 * Answers hiscore requests through the local server library, loaded with dlopen. Its C entry
 * points are looked up with dlsym at every call. Open loads the library, creates its server object
 * and tells it which game it serves. Send starts a request on that object, and GetStatus and
 * GetReply poll it and fetch the reply. The failed_ flag is checked before every call, so a
 * request that could not be made, or was dropped, reports failure without asking the library.
 */
#include "framework/online/LibraryHiscoreTransport.h"

#include <dlfcn.h>
#include <unistd.h>

#include "framework/core/DebugLog.h"
#include "framework/online/HiscoreServerLibrary.h"

namespace {

// Any status other than running (0) or done (1) is read as a failure.
constexpr int kFailed = 2;

// Empty optional text is passed as null, which is how the library leaves a value out.
const char* OrNull(const TString& text) { return text.IsEmpty() ? nullptr : text.CStr(); }

}  // namespace

template <typename Function>
Function LibraryHiscoreTransport::Find(const char* name) const {
    // Returns null when the library has no such symbol; every caller checks for that before
    // calling.
    return reinterpret_cast<Function>(dlsym(library_, name));
}

std::unique_ptr<LibraryHiscoreTransport> LibraryHiscoreTransport::Open(const std::string& folder, const Setup& setup) {
    // Only a full path: a bare name would be searched for on the library path.
    if (folder.empty() || folder[0] != '/') return nullptr;
    const std::string path = folder + "/" + kFileName;
    // A missing library is the usual case and returns null without a log line. Only a library that
    // exists but will not load is logged.
    if (access(path.c_str(), F_OK) != 0) return nullptr;
    // RTLD_NOW resolves all of the library's references at load time, so an unresolvable one fails
    // here rather than at a later call. RTLD_LOCAL keeps its symbols out of later symbol lookups.
    void* library = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        const char* error = dlerror();
        DebugLog("HiScores: the server library could not be loaded (%s); using HTTP", error ? error : "unknown");
        return nullptr;
    }
    std::unique_ptr<LibraryHiscoreTransport> transport(new LibraryHiscoreTransport(library));
    // Without the create entry point, server_ stays null and is passed as null to every later
    // call.
    if (auto create = transport->Find<HiscoreServer_CreateLocalServerFn>("HiscoreServer_CreateLocalServer"))
        transport->server_ = create();
    if (setup.gameHandle.IsEmpty()) {
        if (auto load = transport->Find<HiscoreServer_LoadServerDefFileFn>("HiscoreServer_LoadServerDefFile"))
            load(transport->server_);
    } else if (auto info = transport->Find<HiscoreServer_SetServerInfoFn>("HiscoreServer_SetServerInfo")) {
        // These pointers point into setup.modeNames, and the vector itself lives only for the
        // call.
        std::vector<const char*> names;
        for (const TString& name : setup.modeNames) names.push_back(name.CStr());
        info(transport->server_, setup.gameHandle.CStr(), setup.keyText.CStr(), names.data(),
             static_cast<int>(names.size()));
    }
    return transport;
}

LibraryHiscoreTransport::~LibraryHiscoreTransport() {
    // The release runs before dlclose because the function lives inside the library. It is called
    // even when server_ is null.
    if (auto release = Find<HiscoreServer_FreeLocalServerFn>("HiscoreServer_FreeLocalServer")) release(server_);
    dlclose(library_);
}

void LibraryHiscoreTransport::Send(const HiscoreRequest& request) {
    // This is set first, so a missing entry point leaves this request failed, and GetStatus never
    // reports the previous request's state.
    failed_ = true;
    switch (request.kind) {
        case HiscoreRequest::Kind::kCategories:
            if (auto call = Find<HiscoreServer_RequestCategoryInformationFn>("HiscoreServer_RequestCategoryInformation")) {
                call(server_, request.game.CStr());
                failed_ = false;
            }
            break;
        case HiscoreRequest::Kind::kScores:
            if (auto call = Find<HiscoreServer_RequestScoresFn>("HiscoreServer_RequestScores")) {
                // The table key is passed only when hasTable is set, and the account name only
                // when it is not empty, matching the HTTP request.
                call(server_, request.game.CStr(), request.type.CStr(), request.hasTable ? request.table.CStr() : nullptr,
                     OrNull(request.username));
                failed_ = false;
            }
            break;
        case HiscoreRequest::Kind::kScore:
            if (auto call = Find<HiscoreServer_SubmitScoreFn>("HiscoreServer_SubmitScore")) {
                // The submission goes as separate fields plus keyText; the enciphered document is
                // not used on this path.
                call(server_, request.game.CStr(), request.type.CStr(), request.name.CStr(), request.password.CStr(),
                     request.guid.CStr(), request.version.CStr(), request.gameData.CStr(), request.score,
                     request.keyText.CStr());
                failed_ = false;
            }
            break;
        case HiscoreRequest::Kind::kMedals:
            if (auto call = Find<HiscoreServer_SubmitMedalsFn>("HiscoreServer_SubmitMedals")) {
                call(server_, request.game.CStr(), request.type.CStr(), request.name.CStr(), request.password.CStr(),
                     request.medalsXml.CStr(), request.keyText.CStr());
                failed_ = false;
            }
            break;
    }
}

int LibraryHiscoreTransport::GetStatus() {
    if (failed_) return kFailed;
    auto status = Find<HiscoreServer_GetStatusFn>("HiscoreServer_GetStatus");
    // A library without the status entry point makes every request fail.
    return status ? status(server_) : kFailed;
}

// The library hands over a terminated text and no length: the reply ends at its first NUL.
std::string_view LibraryHiscoreTransport::GetReply() {
    if (failed_) return {};
    auto contents = Find<HiscoreServer_GetContentsFn>("HiscoreServer_GetContents");
    const char* text = contents ? contents(server_) : nullptr;
    // The view points into library memory and is valid only until the next request.
    return text ? std::string_view(text) : std::string_view();
}
