// The player's comfort settings: small corner indices on the tiles and the board's zoom. A
// record of its own, so that saves from before it read as the defaults.
#pragma once

#include <string>

#include "game/shell/GameSaveData.h"

struct DataComfort {
    bool cornerIndices = false;
    // The board's zoom over its fit (1: fit, up to kMaxZoom), as last left by the player; a game
    // put back at the next start opens at it, a new deal starts at fit.
    float zoom = 1;

    static constexpr float kMaxZoom = 3;
    // A zoom within [1, kMaxZoom]; anything else (not a number) is 1.
    static float ClampZoom(float zoom);

    static constexpr const char* kKey = "DataComfort";

    // The stored record, or the defaults when there is none (nothing is written until a setting
    // changes); a damaged text is set aside by the save store, never lost.
    static DataComfort Load();
    // Writes the record whole under "DataComfort".
    void Save() const;
    // Counts saves in this run: a screen showing the settings reloads them when it changes.
    static int Revision();

    bool operator==(const DataComfort&) const = default;
};

// {"cornerIndices": true|false, "zoom": number}; a record without "zoom" reads as 1.
void to_json(RecordJson& j, const DataComfort& record);
void from_json(const RecordJson& j, DataComfort& record);

// The corner label of a face as the skin in use (skin id 0-4) draws it. The classic skins: the
// index in the tile sheets' order (characters, bamboo, circles 1-9, the winds, the dragons, the
// flowers and the seasons): "C7", "B1", "D9", "E", "Rd", "F2", "S4". The Character, Fruit and
// Nature skins: the short name of the sign or picture on the face ("Luck", "Grape", "Owl").
// Empty for a face outside the sheet.
std::string FaceIndexLabel(int face, int skin = 0);
