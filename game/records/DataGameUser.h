// The player's wallet (coins and hints) and the login-day counter of the daily login reward.
#pragma once

#include <cstdint>

#include "game/records/GameSaveData.h"
#include "sdk/core/Singleton.h"

struct DataGameUserSave {
    int32_t loginTime = 0;  // day of the month (1 to 31) of the last counted login day
    int32_t shareTime = 0;
    int32_t continuousLoginTimes = 0;  // 1 to 7 once counted
    int32_t Hints = 0;
    int32_t Shuffle = 0;
    int32_t coins = 0;
    bool newUser = false;  // true in every record this game creates; missing reads as false

    bool operator==(const DataGameUserSave&) const = default;
};

void to_json(RecordJson& j, const DataGameUserSave& s);
void from_json(const RecordJson& j, DataGameUserSave& s);

class DataGameUser : public Lumo::Singleton<DataGameUser> {
public:
    static constexpr const char* DataGameUserSaveName = "DataGameUserSave";

    // Loads (or creates) the record when the holder is created.
    void Awake() override { InitData(); }

    // Loads the record (or creates the new-user one for today) and saves it, in both cases.
    void InitData();
    void Save();
    DataGameUserSave& GetDataGameUser() { return mSave; }

    // Counts today as the next login day when its day of the month differs from the last one;
    // the counter runs 1 to 7 and starts again at 1. Saves when it counts.
    bool isNewDay();
    int GetContinuouseLoginTimes() const { return mSave.continuousLoginTimes; }

    // No lower bound: callers check the balance before they reduce it.
    void AddUserCoins(int num);
    void ReduceUserCoins(int num);
    void AddUserHints(int num);
    void ReduceUserHints(int num);
    int GetUserCoins() const { return mSave.coins; }
    int GetUserHints() const { return mSave.Hints; }
    bool IsNewUser() const { return mSave.newUser; }

    // The record a player starting on the given day of the month gets.
    static DataGameUserSave NewUserSave(int dayOfMonth);

private:
    DataGameUserSave mSave;
};
