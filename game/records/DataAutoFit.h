// The saved state of the board's auto-fit switch.
#pragma once

#include "game/records/GameSaveData.h"

struct DataAutoFit {
    bool autoFit = false;

    static constexpr const char* kKey = "DataAutoFit";

    // The stored record, or a new default one (stored at once) when there is none or the
    // stored text cannot be read; such a text is set aside by the save store, never lost.
    static DataAutoFit Load(GameSaveData& store);
    // Writes the record whole under "DataAutoFit" and flushes the store.
    void Save(GameSaveData& store) const;

    bool operator==(const DataAutoFit&) const = default;
};

// {"autoFit": true|false}
void to_json(RecordJson& j, const DataAutoFit& record);
void from_json(const RecordJson& j, DataAutoFit& record);
