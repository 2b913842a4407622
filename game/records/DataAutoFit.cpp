// The saved state of the board's auto-fit switch, through the game's save store.
#include "game/records/DataAutoFit.h"

void to_json(RecordJson& j, const DataAutoFit& record) {
    j = RecordJson::object();
    j["autoFit"] = record.autoFit;
}

void from_json(const RecordJson& j, DataAutoFit& record) {
    record = DataAutoFit{};
    record_json::ReadField(j, "autoFit", record.autoFit);
}

DataAutoFit DataAutoFit::Load(GameSaveData& store) {
    if (auto loaded = store.LoadOrSetAside<DataAutoFit>(kKey)) return *loaded;
    DataAutoFit record;
    record.Save(store);
    return record;
}

void DataAutoFit::Save(GameSaveData& store) const {
    store.Save(kKey, *this);
}
