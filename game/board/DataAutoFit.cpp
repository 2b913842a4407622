// The saved state of the board's auto-fit switch, through the game's save store.
#include "game/board/DataAutoFit.h"

void to_json(RecordJson& j, const DataAutoFit& record) {
    j = RecordJson::object();
    j["autoFit"] = record.autoFit;
}

void from_json(const RecordJson& j, DataAutoFit& record) {
    record = DataAutoFit{};
    record_json::ReadField(j, "autoFit", record.autoFit);
}

DataAutoFit DataAutoFit::Load() {
    if (auto loaded = GameSaveData::Instance()->LoadOrSetAside<DataAutoFit>(kKey)) return *loaded;
    DataAutoFit record;
    record.Save();
    return record;
}

void DataAutoFit::Save() const {
    GameSaveData::Instance()->Save(kKey, *this);
}
