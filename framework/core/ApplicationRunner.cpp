/*
 * Runs the process from start to end. It builds one command line from argv and lets the test hook
 * replace it. It then creates the platform, main window, sound and renderer in that order and
 * stores config values. Finally it calls the game's main function and shuts down. Switches are
 * found anywhere in the line, as substrings.
 */
#include "framework/core/ApplicationRunner.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "framework/core/CommandLine.h"
#include "framework/core/DebugLog.h"
#include "framework/core/InstallKey.h"
#include "framework/core/PlatformTime.h"
#include "framework/core/RendererLifetime.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TestHook.h"
#include "platform/os/Clock.h"
#include "platform/os/QuitSignals.h"

namespace {

constexpr int kCannotRun = -1;

void SeedRuntimeGenerator() {
    // Seeds rand from the monotonic clock, so runs draw different sequences.
    std::srand((os::MonotonicMilliseconds() * 8627u) % 104729u);
}

}  // namespace

int RunApplication(int argc, const char* const* argv, ApplicationMain main, bool allowMultipleInstances,
                   const VersionBlock& version) {
    const TString builtLine = BuildCommandLine(argc, argv);
    std::string lineText = builtLine.CStr();
    char* commandLine = lineText.data();
    // The hook receives the pointer's address and may point it at other text; only afterwards is
    // the line copied into a TString, so all parsing sees the hook's result.
    LoadTestHook(&commandLine);
    const TString line = commandLine;

    const bool hostWindowNamed = HasSwitch(line, "-wnd=");
    const bool cheat = HasSwitch(line, "--cheat");
    // Create is then told to allow another copy, so a -wnd= run reaches the refusal below.
    if (hostWindowNamed || HasSwitch(line, "--multiple")) allowMultipleInstances = true;

    SeedRuntimeGenerator();
    const os::QuitSignals quitSignals;
    std::unique_ptr<TPlatformImpl> application = TPlatformImpl::Create(line, allowMultipleInstances, version);
    // A null application ends the run with 0, the result the header gives for another copy being
    // brought forward.
    if (!application) return 0;

    // A portal's outer window cannot be entered from here: the run ends as it does when the named
    // window no longer exists.
    if (hostWindowNamed) {
        std::fprintf(stderr, "%s: -wnd= names a portal window, which cannot host the game here\n",
                     application->GetTitle().CStr());
        return kCannotRun;
    }
    if (HasSwitch(line, "-msn")) application->GetHostLink().SetMsnHost();
    if (HasSwitch(line, "-zylom")) application->GetHostLink().SetZylomHost();
    application->GetHostLink().SetPqHost(application->IsPqHost());
    const bool activeXTest = HasSwitch(line, "--axtest");
    application->SetActiveXTest(activeXTest);

    application->SetupFolders();
    if (!application->IsHosted() || application->IsPqHost())
        InitDebugLog(application->GetLogFolder().c_str());

    // A raw pointer is kept because ownership moves into TPlatform next; it stays valid while
    // platform lives.
    TPlatformImpl* app = application.get();
    auto platform = std::make_unique<TPlatform>(std::move(application));
    if (!platform->CreateMainWindow()) {
        // Shutdown runs on this failure path too, so whatever TPlatform set up is released.
        platform->Shutdown();
        return kCannotRun;
    }
    if (activeXTest) app->SetHosted(true);
    platform->InitSound();
    CreateRenderer();

    TPlatform::SetConfig("installkey", MakeInstallKey(app->GetProgramFolder().c_str()));
    TPlatform::SetConfig("startupdir", app->GetStartupDirectory().c_str());
    if (cheat) TPlatform::SetConfig("cheatcode", CheatText(line));
    for (const auto& [key, value] : OptionPairs(line)) TPlatform::SetCommandLineConfig(key, value);
    // Runs after SetPqHost above, so an IsPqHost run ends up with both host settings.
    if (app->IsPqHost()) app->GetHostLink().SetMsnHost();

    main(platform.get(), line.CStr());

    // The test hook is told of the quit before anything is shut down.
    NotifyTestHookQuit();
    platform->Shutdown();
    return 0;
}
