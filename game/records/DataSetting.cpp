// The sound settings record holder.
#include "game/records/DataSetting.h"

// Keeps the two sound switches in memory and writes the record at each change through a setter.
// InitData takes the stored record, or saves the defaults when none can be read.
void to_json(RecordJson& j, const DataSetting::DataSettingSave& s) {
    j = RecordJson::object();
    j["sound"] = s.sound;
    j["music"] = s.music;
}

void from_json(const RecordJson& j, DataSetting::DataSettingSave& s) {
    // Resetting first lets an absent key read as its default.
    s = DataSetting::DataSettingSave{};
    record_json::ReadField(j, "sound", s.sound);
    record_json::ReadField(j, "music", s.music);
}

void DataSetting::InitData() {
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<DataSettingSave>(SaveName);
    if (loaded) {
        mSave = *loaded;
        return;
    }
    mSave = DataSettingSave{};
    Save();
}

void DataSetting::Save() {
    GameSaveData::Instance()->Save(SaveName, mSave);
}

void DataSetting::SetGameSound(bool soun) {
    mSave.sound = soun;
    Save();
}

void DataSetting::SetGameMusic(bool mus) {
    mSave.music = mus;
    Save();
}
