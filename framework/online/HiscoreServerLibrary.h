// The entry points of the optional local hiscore server library ("ngservlet_stub.so"), as the
// service calls them. The library answers the same requests as the HTTP server, with replies in
// the same XML form. Every text is NUL-terminated; optional ones may be null.
#pragma once

extern "C" {

// An opaque server object; null when the library could not make one.
using HiscoreServer_CreateLocalServerFn = void* (*)();
// Reads the library's own server definition file.
using HiscoreServer_LoadServerDefFileFn = void (*)(void* server);
using HiscoreServer_SetServerInfoFn = void (*)(void* server, const char* game, const char* keyText,
                                               const char* const* modeNames, int modeCount);
using HiscoreServer_RequestCategoryInformationFn = void (*)(void* server, const char* game);
using HiscoreServer_RequestScoresFn = void (*)(void* server, const char* game, const char* type,
                                               const char* table, const char* username);
using HiscoreServer_SubmitScoreFn = void (*)(void* server, const char* game, const char* type, const char* name,
                                             const char* password, const char* guid, const char* version,
                                             const char* gameData, int score, const char* keyText);
using HiscoreServer_SubmitMedalsFn = void (*)(void* server, const char* game, const char* type, const char* name,
                                              const char* password, const char* medalsXml, const char* keyText);
// 0 while the request is under way, 1 when its reply is ready; anything else is a failure.
using HiscoreServer_GetStatusFn = int (*)(void* server);
// The reply of the last request; owned by the library, valid until its next request.
using HiscoreServer_GetContentsFn = const char* (*)(void* server);
using HiscoreServer_FreeLocalServerFn = void (*)(void* server);
}
