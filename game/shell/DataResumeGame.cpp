// The unfinished game's record.
#include "game/shell/DataResumeGame.h"

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

// Turns an unfinished game into one JSON record and back, and decides whether a stored one may be
// offered. Load passes its range check to the save store and then refuses a record that was only
// partly recovered. Clear and Exists work on the key alone.
void to_json(RecordJson& j, const DataResumeGame& r) {
    j = RecordJson::object();
    j["mode"] = std::string(Define::GameModeName(r.mode));
    j["levelId"] = r.levelId;
    j["dailyId"] = r.dailyId;
    j["dailyPage"] = r.dailyPage;
    j["dailyMonth"] = r.dailyMonth;
    j["dailyDate"] = r.dailyDate;
    j["time"] = r.time;
    j["shuffles"] = r.shuffles;
    j["undos"] = r.undos;
    j["rank"] = r.rank;
    j["redealTimes"] = r.redealTimes;
    j["board"] = r.board;
}

void from_json(const RecordJson& j, DataResumeGame& r) {
    using record_json::ReadField;
    r = DataResumeGame{};
    // A record without a mode reads as a normal game; a name that matches no mode throws instead
    // of falling back.
    std::string mode = "normal";
    ReadField(j, "mode", mode);
    const auto parsed = Define::GameModeFromName(mode);
    if (!parsed) throw RecordFormatError("\"mode\" is not a game mode: " + mode);
    r.mode = *parsed;
    ReadField(j, "levelId", r.levelId);
    ReadField(j, "dailyId", r.dailyId);
    ReadField(j, "dailyPage", r.dailyPage);
    ReadField(j, "dailyMonth", r.dailyMonth);
    ReadField(j, "dailyDate", r.dailyDate);
    ReadField(j, "time", r.time);
    ReadField(j, "shuffles", r.shuffles);
    ReadField(j, "undos", r.undos);
    ReadField(j, "rank", r.rank);
    ReadField(j, "redealTimes", r.redealTimes);
    ReadField(j, "board", r.board);
}

std::optional<DataResumeGame> DataResumeGame::Load() {
    // Rejects negative counters, a rank outside 1 to 3 and an empty board; the daily fields are
    // not checked here.
    const auto valid = [](const DataResumeGame& r) {
        if (r.levelId < 0 || r.time < 0 || r.shuffles < 0 || r.undos < 0 || r.rank < 1 ||
            r.rank > 3 || r.board.empty()) {
            throw RecordFormatError("the unfinished game's values do not fit together");
        }
    };
    bool salvaged = false;
    auto record = GameSaveData::Instance()->LoadOrSetAside<DataResumeGame>(kKey, valid, &salvaged);
    if (record && salvaged) {
        // Part of a game is no game: a salvaged record is not offered.
        engine::LogWarning("DataResumeGame: the stored game was damaged and is not offered");
        // Removes the entry, so Exists() turns false and the next start does not meet the same
        // damage again.
        Clear();
        return std::nullopt;
    }
    return record;
}

void DataResumeGame::Save() const {
    GameSaveData::Instance()->Save(kKey, *this);
}

void DataResumeGame::Clear() {
    if (!engine::PlayerPrefs::HasKey(kKey)) return;
    engine::PlayerPrefs::DeleteKey(kKey);
    engine::PlayerPrefs::Save();
}

// Looks only for the key and parses nothing, so Load() can still return no game after this returns
// true.
bool DataResumeGame::Exists() {
    return engine::PlayerPrefs::HasKey(kKey);
}
