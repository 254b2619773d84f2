/*
 * Answers each window manager question by looking up the TPlatform singleton on every call and
 * forwarding the question to it or to its application.
 */
#include "framework/ui/PlatformWindowHost.h"

#include "framework/core/PlatformTime.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"

// The platform is made after the window manager and ended before it: every answer allows for
// its absence.

uint32_t PlatformWindowHost::GetTime() { return GetPlatformTime(); }

bool PlatformWindowHost::IsActive() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->IsActive();
}

bool PlatformWindowHost::IsFullScreen() {
    TPlatform* platform = TPlatform::GetInstance();
    return platform && platform->IsFullScreen();
}

bool PlatformWindowHost::IsFlipDone() {
    TPlatform* platform = TPlatform::GetInstance();
    // Without a platform the flip counts as done, where the other checks answer false.
    return !platform || platform->IsFlipDone();
}

bool PlatformWindowHost::IsPqHost() {
    TPlatform* platform = TPlatform::GetInstance();
    // The application may be absent too, so it is checked before its IsPqHost is asked.
    return platform && platform->GetApplication() && platform->GetApplication()->IsPqHost();
}

void PlatformWindowHost::PostQuit(int exitCode) {
    if (TPlatform* platform = TPlatform::GetInstance()) platform->PostQuit(exitCode);
}

void PlatformWindowHost::WakeMainLoop() {
    TPlatform* platform = TPlatform::GetInstance();
    if (platform && platform->GetApplication()) platform->GetApplication()->WakeEventPump();
}

TTaskList* PlatformWindowHost::GetMainTasks() {
    TPlatform* platform = TPlatform::GetInstance();
    // Callers get nullptr while no platform exists.
    return platform ? platform->GetTaskList() : nullptr;
}
