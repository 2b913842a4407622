// Test fixture for the game's records: an in-memory preference store, a pinned date, log capture.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"
#include "game/records/GameSaveData.h"
#include "sdk/core/Singleton.h"

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        engine::PlayerPrefs::OpenInMemory();
        PinDate({2024, 5, 15});
        engine::SetLogToStderr(false);
        sink_ = engine::AddLogSink([this](engine::LogLevel level, const std::string& line) {
            logs_.emplace_back(level, line);
        });
    }
    void TearDown() override {
        engine::RemoveLogSink(sink_);
        engine::SetLogToStderr(true);
        SetDateSource(nullptr);
        engine::PlayerPrefs::OpenInMemory();
        // Holders made directly by a case mark their type as quitting when they go.
        Lumo::ResetSingletonsForTest();
    }

    void PinDate(LocalDate date) {
        date_ = date;
        SetDateSource([this] { return date_; });
    }
    static std::string Stored(const std::string& key) {
        return engine::PlayerPrefs::GetString(key, "");
    }
    static void Store(const std::string& key, const std::string& text) {
        engine::PlayerPrefs::SetString(key, text);
    }
    // The newest copy a damaged record left aside: key.bad, then key.bad2, key.bad3, ...
    static std::string LatestBackup(const std::string& key) {
        std::string latest = Stored(key + ".bad");
        for (int n = 2; n <= GameSaveData::kMaxBackups; ++n)
            if (engine::PlayerPrefs::HasKey(key + ".bad" + std::to_string(n)))
                latest = Stored(key + ".bad" + std::to_string(n));
        return latest;
    }
    bool Logged(const std::string& part) const {
        for (const auto& [level, line] : logs_)
            if (line.find(part) != std::string::npos) return true;
        return false;
    }

    LocalDate date_;
    std::vector<std::pair<engine::LogLevel, std::string>> logs_;

private:
    int sink_ = 0;
};
