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

#include "ShellTestSupport.h"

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

}  // namespace
