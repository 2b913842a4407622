// The sound-effects and music switches.
#pragma once

#include "game/records/GameSaveData.h"
#include "sdk/core/Singleton.h"

class DataSetting : public Lumo::Singleton<DataSetting> {
public:
    static constexpr const char* SaveName = "DataSettingSave";

    struct DataSettingSave {
        bool sound = true;   // also what a stored record without the key reads as
        bool music = false;  // off for a new player

        bool operator==(const DataSettingSave&) const = default;
    };

    // Loads (or creates) the record when the holder is created.
    void Awake() override { InitData(); }

    void InitData();
    void Save();
    bool GetGameSound() const { return mSave.sound; }
    bool GetGameMusic() const { return mSave.music; }
    void SetGameSound(bool soun);
    void SetGameMusic(bool mus);

private:
    DataSettingSave mSave;
};

void to_json(RecordJson& j, const DataSetting::DataSettingSave& s);
void from_json(const RecordJson& j, DataSetting::DataSettingSave& s);
