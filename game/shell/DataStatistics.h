// Counters of games started, games won and application starts, and the rated flag.
#pragma once

#include <cstdint>

#include "game/shell/GameSaveData.h"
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

    // Loads (or creates) the record when the holder is created.
    void Awake() override { InitData(); }

    int playTimes() const { return mSave.playtimes; }
    int winTimes() const { return mSave.wintimes; }
    bool isRated() const { return mSave.isRated; }
    int appTimes() const { return mSave.apptimes; }

    // Loads the record; an unreadable one is logged and replaced by a new one, which is saved.
    // A record that loads is not written back.
    void InitData();
    void Save();
    bool IsFirstPlay() const { return mSave.playtimes == 0; }
    bool IsFirstWin() const { return mSave.wintimes == 1; }
    void SetRated();
    void StartBattle();
    // Counts a won game. Nothing calls it, so wintimes stays 0: a finished level is told by the
    // level and calendar records instead.
    void WinBattle();
    void OpenApp();

    const DataStatisticsSave& GetData() const { return mSave; }

private:
    DataStatisticsSave mSave;
};

void to_json(RecordJson& j, const DataStatistics::DataStatisticsSave& s);
void from_json(const RecordJson& j, DataStatistics::DataStatisticsSave& s);
