// The application platform a floor scene's animations run on: its task list resumes their
// scripts. The working folder is a scratch one with empty settings, or a folder of the caller's
// whose assets/ the scene reads; user data and the log go to the scratch folder either way.
#pragma once

#include <memory>
#include <string>

#include "framework/core/FileNames.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TTaskList.h"
#include "platform/os/Process.h"
#include "tests/framework/core/FileTestSupport.h"
#include "tests/framework/core/RecordingDisplay.h"

// The folder of the running program: the build links the project's assets beside it.
inline std::string BenchProgramFolder() {
    const std::string program = os::ProgramPath();
    return program.substr(0, program.rfind('/'));
}

class BenchPlatform {
public:
    explicit BenchPlatform(const std::string& workingFolder = {}) {
        std::string folder = workingFolder;
        if (folder.empty()) {
            files_.Write("run/assets/settings.xml", "<settings/>");
            folder = files_.Path("run");
        }
        const TString line = ("-wd=\"" + folder + "\"").c_str();
        auto application = TPlatformImpl::Create(line, true, VersionBlock{"Floor Bench", "floorbench", {1, 0, 0, 0}});
        application->SetupFolders();
        platform_ = std::make_unique<TPlatform>(std::move(application));
        platform_->SetDisplayLayer(&display_);
        if (!workingFolder.empty()) BuildNameIndex();
    }
    ~BenchPlatform() {
        platform_->SetDisplayLayer(nullptr);
        platform_->Shutdown();
    }
    BenchPlatform(const BenchPlatform&) = delete;
    BenchPlatform& operator=(const BenchPlatform&) = delete;

    // Resumes the animations that are due.
    void RunTasks() { platform_->GetTaskList()->RunTasks(0); }

private:
    ScratchFileSystem files_;
    RecordingDisplay display_;
    std::unique_ptr<TPlatform> platform_;
};
