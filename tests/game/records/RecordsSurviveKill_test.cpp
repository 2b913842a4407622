// Records survive a kill: a child process saves in a burst and is killed with SIGKILL mid-way;
// every record then loads, and nothing is lost beyond the write that was in flight.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <random>
#include <string>
#include <thread>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "engine/Scene.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataSetting.h"
#include "game/records/DataStatistics.h"
#include "game/records/DataTheme.h"
#include "game/records/GameSaveData.h"
#include "sdk/core/Singleton.h"

namespace {

namespace fs = std::filesystem;

// The child: opens the store at path, then per round adds a coin, counts a game, records a win
// and flips a setting, and reports the finished round number on the pipe. It never returns.
[[noreturn]] void SaveBurst(const std::string& path, int reportFd) {
    engine::SetLogToStderr(false);
    engine::PlayerPrefs::Open(path);
    engine::Scene scene;
    Lumo::ResetSingletonsForTest();
    for (int round = 1;; ++round) {
        DataGameUser::Instance()->AddUserCoins(1);
        DataStatistics::Instance()->StartBattle();
        DataGameProgress::Instance()->FinishLevel((round - 1) % 1200, 1 + round % 3, round);
        DataSetting::Instance()->SetGameMusic(round % 2 == 1);
        DataTheme::Instance()->SetDataTheme(round % 5, 2);
        if (write(reportFd, &round, sizeof round) != sizeof round) _exit(3);
    }
}

class RecordsSurviveKillTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("jl-kill-" + std::to_string(getpid()) + "-" + std::to_string(counter_++));
        fs::create_directories(dir_);
        engine::SetLogToStderr(false);
    }
    void TearDown() override {
        engine::PlayerPrefs::OpenInMemory();
        engine::SetLogToStderr(true);
        fs::remove_all(dir_);
    }

    // Starts the child, lets it finish `rounds` rounds, kills it after a further pause of
    // `extraMicros`, and returns the last round it reported.
    int RunAndKill(int rounds, int extraMicros) {
        int fds[2];
        EXPECT_EQ(pipe(fds), 0);
        const std::string path = (dir_ / "prefs.db").string();
        const pid_t child = fork();
        if (child == 0) {
            close(fds[0]);
            SaveBurst(path, fds[1]);
        }
        close(fds[1]);
        int last = 0;
        int round = 0;
        while (last < rounds && read(fds[0], &round, sizeof round) == sizeof round) last = round;
        std::this_thread::sleep_for(std::chrono::microseconds(extraMicros));
        kill(child, SIGKILL);
        // Rounds the child finished before the kill landed still count as done.
        while (read(fds[0], &round, sizeof round) == sizeof round) last = round;
        close(fds[0]);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        return last;
    }

    fs::path dir_;
    static inline int counter_ = 0;
};

TEST_F(RecordsSurviveKillTest, EveryRecordLoadsAndOnlyTheWriteInFlightIsLost) {
    std::mt19937 random(20240515);
    for (int attempt = 0; attempt < 6; ++attempt) {
        SCOPED_TRACE("attempt " + std::to_string(attempt));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        const int done = RunAndKill(5 + attempt * 7, static_cast<int>(random() % 4000));
        ASSERT_GT(done, 0);

        ASSERT_TRUE(engine::PlayerPrefs::Open((dir_ / "prefs.db").string()));
        for (const auto& entry : fs::directory_iterator(dir_)) {
            EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos)
                << entry.path();
        }
        GameSaveData& store = *GameSaveData::Instance();
        const auto user = store.Load<DataGameUserSave>(DataGameUser::DataGameUserSaveName);
        const auto stats = store.Load<DataStatistics::DataStatisticsSave>(DataStatistics::keyData);
        const auto levels = store.Load<std::vector<DataGameLevelSave>>(
            DataGameProgress::NormalDataGameLevelSaveName);
        const auto setting = store.Load<DataSetting::DataSettingSave>(DataSetting::SaveName);
        const auto themes = store.Load<std::vector<int32_t>>(DataTheme::DataThemeName);
        ASSERT_TRUE(user && stats && levels && setting && themes);

        // Each round's saves happen in order, and a round is reported once all of them are on
        // disk, so the store holds round `done` and at most part of round done + 1.
        EXPECT_GE(user->coins, done);
        EXPECT_LE(user->coins, done + 1);
        EXPECT_GE(stats->playtimes, done);
        EXPECT_LE(stats->playtimes, user->coins);
        ASSERT_EQ(levels->size(), 1200u);
        const int finishedRounds = std::min(done, 1200);
        for (int id = 0; id < finishedRounds; ++id) {
            EXPECT_EQ((*levels)[id].levelState, Define::LevelState::isFinish) << id;
        }
        if (done + 1 < 1200) {
            EXPECT_NE((*levels)[done + 1].levelState, Define::LevelState::isFinish);
        }
        EXPECT_EQ(themes->size(), 5u);
        EXPECT_EQ(std::count(themes->begin(), themes->end(), 2), 1);
        engine::PlayerPrefs::OpenInMemory();
    }
}

}  // namespace
