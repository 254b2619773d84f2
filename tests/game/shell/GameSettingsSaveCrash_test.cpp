#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "ShellTestSupport.h"
#include "tests/framework/core/FailingDiskWrites.h"

namespace {

using SaveCrash = ProfileTest;

// In a child process: makes players up to the most a profile holds, each with a career marked
// with its index, and reports each finished player through the pipe. Then it saves the last one's
// career again and again, so that a kill after the last player still lands inside a save.
[[noreturn]] void MakePlayersUntilKilled(int report) {
    alarm(30);  // never outlives a parent that failed
    CGameSettings::Create(nullptr);
    CGameSettings& settings = *CGameSettings::GetInstance();
    for (int player = 0; player < CGameSettings::kMaxPlayers; ++player) {
        settings.CreateNewUser(TString::Format("Player %d", player));
        settings.GetCareer().storyTips = player;
        settings.SaveCareer();
        if (write(report, &player, sizeof player) != sizeof player) _exit(1);
    }
    for (;;) settings.SaveCareer();
}

// The last player the child reported, after it died.
int LastReported(int report) {
    int last = -1;
    int player = 0;
    while (read(report, &player, sizeof player) == sizeof player) last = player;
    return last;
}

// The process is killed at a random moment while it saves again and again; every time, the file
// that is left loads whole and holds every player that was finished.
TEST_F(SaveCrash, AKilledSaveNeverDamagesTheProfiles) {
    std::mt19937 random(20240611);
    std::uniform_int_distribution<int> delayMs(0, 150);
    for (int round = 0; round < 10; ++round) {
        SCOPED_TRACE(round);
        Wipe();
        int pipeEnds[2];
        ASSERT_EQ(pipe(pipeEnds), 0);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            close(pipeEnds[0]);
            MakePlayersUntilKilled(pipeEnds[1]);
        }
        close(pipeEnds[1]);
        int first = -1;
        ASSERT_EQ(read(pipeEnds[0], &first, sizeof first), static_cast<ssize_t>(sizeof first));
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(random)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));
        const int last = std::max(first, LastReported(pipeEnds[0]));
        close(pipeEnds[0]);

        TPrefs prefs(true);
        EXPECT_FALSE(std::filesystem::exists(files.Path("user/prefs.dat.damaged")));
        EXPECT_EQ(Log().find("could not be read whole"), std::string::npos);
        // The player being made when the kill came may be there in part.
        const int count = prefs.GetUserCount();
        EXPECT_GE(count, last + 1);
        EXPECT_LE(count, std::min(last + 2, CGameSettings::kMaxPlayers));
        for (int player = 0; player <= last; ++player) {
            TString name;
            prefs.GetString(name, "name", "", player);
            EXPECT_EQ(name, TString::Format("Player %d", player));
            std::string career(CareerRecord::kStoredSize, '\0');
            ASSERT_EQ(prefs.GetData("CareerData", career.data(), static_cast<int>(career.size()), player), 0);
            const auto record = CareerRecord::Decode(career);
            ASSERT_TRUE(record);
            EXPECT_EQ(record->storyTips, player);
        }
    }
}

// Bob deleted while Cy, after him, is current: the shortened list and the current player are saved
// together. A program that dies at any step of the deletion's saves leaves a file the next start
// reads whole, with the player current that was, before or after. Before, the list was saved
// first with "curuser" still counting Bob, and a death between the two saves read as damage at
// the next start.
TEST_F(SaveCrash, ADeletionThatDiesAtAnyStepLeavesNoDamage) {
    auto threePlayers = [&] {
        Wipe();
        for (const char* name : {"hiscore.dat", "hiscore.dat.previous", "prefs.dat.previous"})
            std::filesystem::remove(files.Path(std::string("user/") + name));
        CGameSettings& settings = Restart();
        for (const char* name : {"Ann", "Bob", "Cy"}) settings.CreateNewUser(name);
        CGameSettings::Destroy();
    };
    std::vector<std::string> steps;
    threePlayers();
    {
        CGameSettings& settings = Restart();
        const FailingDiskWrites counting(FailingDiskWrites::Mode::kCount, 0);
        settings.DeleteUser(1);
        CGameSettings::Destroy();
        steps = counting.Steps();
    }
    ASSERT_GE(steps.size(), 8u);
    for (std::size_t step = 1; step <= steps.size(); ++step) {
        SCOPED_TRACE("dead at " + steps[step - 1]);
        threePlayers();
        {
            CGameSettings& settings = Restart();
            const FailingDiskWrites dying(FailingDiskWrites::Mode::kCrash, step);
            settings.DeleteUser(1);
            CGameSettings::Destroy();
        }
        InitDebugLog(files.Path("log").c_str());
        CGameSettings& again = Restart();
        EXPECT_EQ(Log().find("was damaged and repaired"), std::string::npos) << Log();
        std::vector<std::string> names;
        for (int user = 0; user < again.GetUserCount(); ++user) names.push_back(again.GetUserName(user).CStr());
        // Before the deletion Cy plays; after it, the player before Bob does.
        if (names == std::vector<std::string>{"Ann", "Cy"}) {
            EXPECT_EQ(again.GetCurrentUserName(), TString("Ann"));
        } else {
            EXPECT_EQ(names, (std::vector<std::string>{"Ann", "Bob", "Cy"}));
            EXPECT_EQ(again.GetCurrentUserName(), TString("Cy"));
        }
        CGameSettings::Destroy();
    }
}

}  // namespace
