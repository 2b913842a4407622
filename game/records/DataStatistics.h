// Counters of games started, games won and application starts, the rated flag, and the time played
// (a record of its own, "DataPlayTime", so that the counters' record is not rewritten as time
// passes).
#pragma once

#include <cstdint>

#include "game/records/GameSaveData.h"
#include "sdk/core/Singleton.h"

class DataStatistics : public Lumo::Singleton<DataStatistics> {
public:
    static constexpr const char* keyData = "DataStatistics";

    struct DataStatisticsSave {
        bool isRated = false;
        int32_t playtimes = 0;  // games started, normal and daily
        int32_t wintimes = 0;
        int32_t apptimes = 0;

        bool operator==(const DataStatisticsSave&) const = default;
    };
    static constexpr const char* keyPlayTime = "DataPlayTime";
    struct DataPlayTimeSave {
        int32_t seconds = 0;  // time the game has run with its screens up, in all runs
    };

    // Loads (or creates) the record when the holder is created.
    void Awake() override { InitData(); }

    int playTimes() const { return mSave.playtimes; }
    int winTimes() const { return mSave.wintimes; }
    bool isRated() const { return mSave.isRated; }
    int appTimes() const { return mSave.apptimes; }
    // Seconds played in all, the part not written yet included.
    double playSeconds();

    // Loads the record; an unreadable one is logged and replaced by a new one, which is saved.
    // A record that loads is not written back.
    void InitData();
    void Save();
    bool IsFirstPlay() const { return mSave.playtimes == 0; }
    bool IsFirstWin() const { return mSave.wintimes == 1; }
    void SetRated();
    void StartBattle();
    // Counts a won game, normal or daily (stored with the win itself).
    void WinBattle();
    void OpenApp();
    // Adds a frame's time to the time played; its record is written once every whole
    // kPlaySecondsPerSave seconds and by FlushPlayTime, not every frame.
    void AddPlayTime(double seconds);
    void FlushPlayTime();
    static constexpr int kPlaySecondsPerSave = 15;

    const DataStatisticsSave& GetData() const { return mSave; }

private:
    void LoadPlayTime();

    DataStatisticsSave mSave;
    DataPlayTimeSave mPlayTime;
    bool mPlayTimeLoaded = false;
    double mUnsavedSeconds = 0;
};

void to_json(RecordJson& j, const DataStatistics::DataStatisticsSave& s);
void from_json(const RecordJson& j, DataStatistics::DataStatisticsSave& s);
void to_json(RecordJson& j, const DataStatistics::DataPlayTimeSave& s);
void from_json(const RecordJson& j, DataStatistics::DataPlayTimeSave& s);
