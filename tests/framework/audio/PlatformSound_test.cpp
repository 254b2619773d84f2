/*
 * Starts a platform from a fixture working folder, using SDL's dummy audio driver and a scratch
 * data folder. InitSound must create exactly one sound manager, which is also the global instance.
 * A second call must neither replace it nor start another thread. Shutdown must clear the instance
 * and end the sound thread.
 */
#include "framework/audio/TSoundManager.h"
#include "framework/core/TPlatform.h"
#include "framework/core/TPlatformImpl.h"
#include "framework/core/TSettingsMap.h"
#include "platform/os/TemporaryFolder.h"
#include "tests/KeepWorkingFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

namespace {

// Each entry under /proc/self/task is one thread of this process, so this test runs only where
// Linux procfs exists.
std::size_t threadCount() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator("/proc/self/task")) {
        ++count;
    }
    return count;
}

TEST(PlatformSoundTest, InitSoundMakesOneManagerAndShutDownEndsIt) {
    // An overwrite flag of 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);  // never a real sound card in tests
    const KeepWorkingFolder keepWorkingFolder;
    os::TemporaryFolder scratch;
    // Points the user data location at the scratch folder.
    setenv("XDG_DATA_HOME", scratch.Path().c_str(), 1);
    // Cleared again at the end, so settings do not carry over between tests.
    TSettingsMap::Clear();
    const TString line = "-wd=\"" PROJECT_SOURCE_DIR "/tests/framework/core/platform_fixture\"";
    auto application = TPlatformImpl::Create(line, true, VersionBlock{"  Shop Test", "shoptest", {1, 2, 3, 4}});
    ASSERT_NE(application, nullptr);
    application->SetupFolders();
    TPlatform platform(std::move(application));
    EXPECT_EQ(platform.GetSoundManager(), nullptr) << "no sound before it is set up";

    platform.InitSound();
    TSoundManager* manager = platform.GetSoundManager();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(TSoundManager::Instance(), manager);
    EXPECT_TRUE(manager->IsInitialised());
    // Counted after the first InitSound, so a second sound thread would show up as a rise.
    const std::size_t running = threadCount();
    platform.InitSound();
    EXPECT_EQ(platform.GetSoundManager(), manager) << "made once";
    EXPECT_EQ(threadCount(), running) << "no second sound thread";

    platform.Shutdown();
    EXPECT_EQ(TSoundManager::Instance(), nullptr);
    EXPECT_LT(threadCount(), running) << "the sound thread has ended";
    TSettingsMap::Clear();
}

}  // namespace
