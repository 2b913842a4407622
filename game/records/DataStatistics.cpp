// The statistics record holder.
#include "game/records/DataStatistics.h"

#include "engine/Math.h"

// Keeps the play counters and the time played as two records with different write habits. The
// counters load in InitData and are saved at each change. Play time loads on first need, gathers
// in mUnsavedSeconds, and reaches its record in whole seconds through FlushPlayTime.
void to_json(RecordJson& j, const DataStatistics::DataStatisticsSave& s) {
    j = RecordJson::object();
    j["isRated"] = s.isRated;
    j["playtimes"] = s.playtimes;
    j["wintimes"] = s.wintimes;
    j["apptimes"] = s.apptimes;
}

void from_json(const RecordJson& j, DataStatistics::DataStatisticsSave& s) {
    using record_json::ReadField;
    s = DataStatistics::DataStatisticsSave{};
    ReadField(j, "isRated", s.isRated);
    ReadField(j, "playtimes", s.playtimes);
    ReadField(j, "wintimes", s.wintimes);
    ReadField(j, "apptimes", s.apptimes);
}

void to_json(RecordJson& j, const DataStatistics::DataPlayTimeSave& s) {
    j = RecordJson::object();
    j["seconds"] = s.seconds;
}

void from_json(const RecordJson& j, DataStatistics::DataPlayTimeSave& s) {
    s = DataStatistics::DataPlayTimeSave{};
    record_json::ReadField(j, "seconds", s.seconds);
}

void DataStatistics::InitData() {
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<DataStatisticsSave>(keyData);
    if (loaded) {
        mSave = *loaded;
        return;
    }
    mSave = DataStatisticsSave{};
    Save();
}

void DataStatistics::Save() {
    GameSaveData::Instance()->Save(keyData, mSave);
}

void DataStatistics::SetRated() {
    mSave.isRated = true;
    Save();
}

void DataStatistics::StartBattle() {
    // Saturating addition holds the counter at the type's limit instead of overflowing.
    mSave.playtimes = engine::SaturatingAdd(mSave.playtimes, 1);
    Save();
}

void DataStatistics::WinBattle() {
    mSave.wintimes = engine::SaturatingAdd(mSave.wintimes, 1);
    Save();
}

void DataStatistics::OpenApp() {
    mSave.apptimes = engine::SaturatingAdd(mSave.apptimes, 1);
    Save();
}

void DataStatistics::LoadPlayTime() {
    if (mPlayTimeLoaded) return;
    // Set before the read, so the record is read once per holder even if it is missing or
    // unreadable.
    mPlayTimeLoaded = true;
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<DataPlayTimeSave>(keyPlayTime);
    mPlayTime = loaded ? *loaded : DataPlayTimeSave{};
}

double DataStatistics::playSeconds() {
    LoadPlayTime();
    return mPlayTime.seconds + mUnsavedSeconds;
}

void DataStatistics::AddPlayTime(double seconds) {
    // Written as a negation so that NaN is refused along with zero and negative times.
    if (!(seconds > 0)) return;
    mUnsavedSeconds += seconds;
    if (mUnsavedSeconds >= kPlaySecondsPerSave) FlushPlayTime();
}

void DataStatistics::FlushPlayTime() {
    // The stored total must be in memory first, or the save below would replace it with this run's
    // seconds alone.
    LoadPlayTime();
    const int whole = static_cast<int>(mUnsavedSeconds);
    if (whole <= 0) return;
    mPlayTime.seconds = engine::SaturatingAdd(mPlayTime.seconds, whole);
    // The fraction stays for the next flush: 15.4 unsaved seconds add 15 to the record and leave
    // about 0.4.
    mUnsavedSeconds -= whole;
    GameSaveData::Instance()->Save(keyPlayTime, mPlayTime);
}
