// The player's comfort settings: small corner indices on the tiles and the board's zoom. A
// record of its own, so that saves from before it read as the defaults.
#pragma once

#include <string>

#include "game/records/GameSaveData.h"

struct DataComfort {
    bool cornerIndices = false;
    // The keyboard's cursor on the board visits every tile, not only the free ones.
    bool cursorAllTiles = false;
    // Larger text: every text up to kLargeTextScale times its size, as far as its place allows.
    bool largeText = false;
    // Reduced motion: no flight or glide longer than a short fade (the rules are unchanged).
    bool reducedMotion = false;
    // Speech: the game's announcements are spoken (the desktop's speech service).
    bool speech = false;
    static constexpr float kLargeTextScale = 1.25f;
    // The board's zoom over its fit (1: fit, up to kMaxZoom), as last left by the player; a game
    // put back at the next start opens at it, a new deal starts at fit.
    float zoom = 1;

    static constexpr float kMaxZoom = 3;
    // A zoom within [1, kMaxZoom]; anything else (not a number) is 1.
    static float ClampZoom(float zoom);

    static constexpr const char* kKey = "DataComfort";

    // The record in store, or the defaults when there is none (nothing is written until a
    // setting changes); a damaged text is set aside by the save store, never lost, and the
    // defaults are stored in its place. Without a store: the game's.
    static DataComfort Load(GameSaveData& store);
    static DataComfort Load() { return Load(*GameSaveData::Instance()); }
    // Writes the record whole under "DataComfort" in store (the game's when none is given), and
    // applies its larger text, reduced motion and speech. A screen showing the settings reloads
    // them when store.Revision(kKey) changes.
    void Save(GameSaveData& store) const;
    void Save() const { Save(*GameSaveData::Instance()); }
    // Puts the larger text, reduced motion and speech of this record into effect.
    void ApplySight() const;

    bool operator==(const DataComfort&) const = default;
};

// {"cornerIndices": true|false, "zoom": number, "cursorAllTiles": true|false, "largeText":
// true|false, "reducedMotion": true|false, "speech": true|false}; a record without "zoom" reads as
// 1, one without one of the switches as that switch off.
void to_json(RecordJson& j, const DataComfort& record);
void from_json(const RecordJson& j, DataComfort& record);

// The corner label of a face as the skin in use (skin id 0-4) draws it. The classic skins: the
// index in the tile sheets' order (characters, bamboo, circles 1-9, the winds, the dragons, the
// flowers and the seasons): "C7", "B1", "D9", "E", "Rd", "F2", "S4". The Character, Fruit and
// Nature skins: the short name of the sign or picture on the face ("Luck", "Grape", "Owl").
// Empty for a face outside the sheet. (The face table of game/rules/Faces.h.)
std::string FaceIndexLabel(int face, int skin = 0);
