// The wallet and login-day record holder.
#include "game/records/DataGameUser.h"

#include "engine/Math.h"

#include <string>

#include "sdk/core/LumoLog.h"

// Keeps one player record in memory and mirrors it to the save store. InitData fills mSave from
// the stored record or from NewUserSave, and the JSON functions give the stored form. Every method
// here that changes mSave ends in Save, so each change is written at once.
void to_json(RecordJson& j, const DataGameUserSave& s) {
    j = RecordJson::object();
    j["loginTime"] = s.loginTime;
    j["shareTime"] = s.shareTime;
    j["continuousLoginTimes"] = s.continuousLoginTimes;
    j["Hints"] = s.Hints;
    j["Shuffle"] = s.Shuffle;
    j["coins"] = s.coins;
    j["newUser"] = s.newUser;
}

void from_json(const RecordJson& j, DataGameUserSave& s) {
    using record_json::ReadField;
    // Starting from a fresh record keeps old values in s from surviving where a key is missing.
    s = DataGameUserSave{};
    ReadField(j, "loginTime", s.loginTime);
    ReadField(j, "shareTime", s.shareTime);
    ReadField(j, "continuousLoginTimes", s.continuousLoginTimes);
    ReadField(j, "Hints", s.Hints);
    ReadField(j, "Shuffle", s.Shuffle);
    ReadField(j, "coins", s.coins);
    ReadField(j, "newUser", s.newUser);
}

DataGameUserSave DataGameUser::NewUserSave(int dayOfMonth) {
    DataGameUserSave s;
    // One day back, so the first isNewDay call already counts: a start on day 1 stores 0, which
    // equals no day of the month.
    s.loginTime = dayOfMonth - 1;
    s.shareTime = s.loginTime;
    s.continuousLoginTimes = 0;
    s.Hints = 5;
    s.Shuffle = 0;
    s.coins = 0;
    s.newUser = true;
    return s;
}

void DataGameUser::InitData() {
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<DataGameUserSave>(DataGameUserSaveName);
    Lumo::LumoLog::Debug(std::string("dataGameUserSave == null ? ") + (loaded ? "False" : "True"));
    mSave = loaded ? *loaded : NewUserSave(Today().day);
    Save();
}

void DataGameUser::Save() {
    GameSaveData::Instance()->Save(DataGameUserSaveName, mSave);
}

bool DataGameUser::isNewDay() {
    const int today = Today().day;
    if (mSave.loginTime == today) return false;
    mSave.loginTime = today;
    mSave.continuousLoginTimes += 1;
    // The seventh counted day leaves 7; the next one makes 8, which wraps to 1.
    if (mSave.continuousLoginTimes > 7) mSave.continuousLoginTimes = 1;
    Save();
    return true;
}

void DataGameUser::AddUserCoins(int num) {
    mSave.coins = engine::SaturatingAdd(mSave.coins, num);
    Save();
}

void DataGameUser::ReduceUserCoins(int num) {
    // Widened before the minus sign, because negating the smallest int would overflow in 32 bits.
    mSave.coins = engine::SaturatingAdd(mSave.coins, -int64_t{num});
    Save();
}

void DataGameUser::AddUserHints(int num) {
    mSave.Hints = engine::SaturatingAdd(mSave.Hints, num);
    Save();
}

void DataGameUser::ReduceUserHints(int num) {
    mSave.Hints = engine::SaturatingAdd(mSave.Hints, -int64_t{num});
    Save();
}
