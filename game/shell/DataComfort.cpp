// The player's comfort settings, through the game's save store.
#include "game/shell/DataComfort.h"

#include <algorithm>
#include <cmath>

#include "engine/Announcer.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/ScreenActivity.h"
#include "engine/ui/Text.h"

// Converts the comfort settings to and from JSON, stores them as one record, and pushes them into
// the engine. Save writes the record, raises the revision and then applies text scale, reduced
// motion and speech; Load only reads, so loaded settings take effect once ApplySight is called.
// The corner labels of tile faces are also made here.
void to_json(RecordJson& j, const DataComfort& record) {
    j = RecordJson::object();
    j["cornerIndices"] = record.cornerIndices;
    j["cursorAllTiles"] = record.cursorAllTiles;
    j["largeText"] = record.largeText;
    j["reducedMotion"] = record.reducedMotion;
    j["speech"] = record.speech;
    j["zoom"] = record.zoom;
}

void from_json(const RecordJson& j, DataComfort& record) {
    // Resetting first keeps old values of a reused record from surviving where the JSON has no
    // such field.
    record = DataComfort{};
    record_json::ReadField(j, "cornerIndices", record.cornerIndices);
    record_json::ReadField(j, "cursorAllTiles", record.cursorAllTiles);
    record_json::ReadField(j, "largeText", record.largeText);
    record_json::ReadField(j, "reducedMotion", record.reducedMotion);
    record_json::ReadField(j, "speech", record.speech);
    // One bad zoom costs only the zoom: the board opens at fit.
    if (auto it = j.find("zoom"); it != j.end() && !it->is_null()) {
        if (it->is_number()) {
            record.zoom = DataComfort::ClampZoom(it->get<float>());
        } else {
            engine::LogWarning("DataComfort: \"zoom\" is not a number: " + record_json::Shown(*it) +
                               "; the board opens at fit");
        }
    }
}

float DataComfort::ClampZoom(float zoom) {
    // This test must come before the clamp, which would pass NaN through and turn infinity into
    // kMaxZoom. Finite values are limited: 0.5 gives 1 and 5 gives 3.
    if (!std::isfinite(zoom)) return 1;
    return std::clamp(zoom, 1.0f, kMaxZoom);
}

DataComfort DataComfort::Load() {
    if (auto loaded = GameSaveData::Instance()->LoadOrSetAside<DataComfort>(kKey)) return *loaded;
    return DataComfort{};
}

namespace {
int gRevision = 0;
}  // namespace

void DataComfort::Save() const {
    GameSaveData::Instance()->Save(kKey, *this);
    ++gRevision;
    ApplySight();
}

void DataComfort::ApplySight() const {
    const float scale = largeText ? kLargeTextScale : 1.0f;
    // The comparison has to precede the setters, since afterwards old and new values would be
    // equal and no change would be noticed.
    if (engine::ui::Text::Scale() != scale || engine::ReducedMotion() != reducedMotion)
        engine::NoteScreenActivity();
    engine::ui::Text::SetScale(scale);
    engine::SetReducedMotion(reducedMotion);
    engine::Announcer::SetSpeechOn(speech);
}

int DataComfort::Revision() {
    return gRevision;
}

std::string FaceIndexLabel(int face) {
    if (face < 0) return "";
    if (face < 27) {
        static const char kSuits[] = {'C', 'B', 'D'};
        // Suited faces come in runs of nine: face 12 gives suit 12 / 9 = 1 and number 12 % 9 + 1 =
        // 4, so "B4".
        return std::string(1, kSuits[face / 9]) + std::to_string(face % 9 + 1);
    }
    static const char* const kHonours[] = {"E", "S", "W", "N", "Rd", "Gn", "Wh"};
    if (face < 34) return kHonours[face - 27];
    // Flowers are faces 34 to 37 and seasons 38 to 41, each numbered from 1: 35 is "F2", 38 is
    // "S1". A bare "S" is face 28, a wind.
    if (face < 38) return "F" + std::to_string(face - 33);
    if (face < 42) return "S" + std::to_string(face - 37);
    return "";
}
