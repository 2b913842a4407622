// The player's comfort settings, through the game's save store.
#include "game/records/DataComfort.h"

#include <algorithm>
#include <cmath>

#include "engine/Announcer.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/ScreenActivity.h"
#include "engine/ui/Text.h"
#include "game/rules/Faces.h"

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
    // Reset first, so a field the JSON lacks ends at its default and not at whatever the caller's
    // record held before.
    record = DataComfort{};
    record_json::ReadField(j, "cornerIndices", record.cornerIndices);
    record_json::ReadField(j, "cursorAllTiles", record.cursorAllTiles);
    record_json::ReadField(j, "largeText", record.largeText);
    record_json::ReadField(j, "reducedMotion", record.reducedMotion);
    record_json::ReadField(j, "speech", record.speech);
    // One bad zoom costs only the zoom: the board opens at fit.
    if (auto it = j.find("zoom"); it != j.end() && !it->is_null()) {
        if (it->is_number()) {
            // Clamped on reading as well, so a stored 7 opens the board at 3 and a stored 0.5 at
            // 1.
            record.zoom = DataComfort::ClampZoom(it->get<float>());
        } else {
            engine::LogWarning("DataComfort: \"zoom\" is not a number: " + record_json::Shown(*it) +
                               "; the board opens at fit");
        }
    }
}

float DataComfort::ClampZoom(float zoom) {
    // NaN has to be caught here: each comparison with it is false, so std::clamp would hand it
    // back unchanged. Infinity also gives 1, not kMaxZoom.
    if (!std::isfinite(zoom)) return 1;
    return std::clamp(zoom, 1.0f, kMaxZoom);
}

DataComfort DataComfort::Load(GameSaveData& store) {
    // Tells a damaged record from a missing one, since the load below returns nothing for both.
    // Only the damaged one is written over.
    const bool stored = store.Exist(kKey);
    if (auto loaded = store.LoadOrSetAside<DataComfort>(kKey)) return *loaded;
    DataComfort record;
    // A damaged record, once set aside, is replaced by the defaults, so the next board start
    // meets a readable record rather than the damage again.
    if (stored) record.Save(store);
    return record;
}

void DataComfort::Save(GameSaveData& store) const {
    store.Save(kKey, *this);
    ApplySight();
}

void DataComfort::ApplySight() const {
    const float scale = largeText ? kLargeTextScale : 1.0f;
    // Compared before the setters run, as the old values are gone afterwards. A change of speech
    // alone notes no activity.
    if (engine::ui::Text::Scale() != scale || engine::ReducedMotion() != reducedMotion)
        engine::NoteScreenActivity();
    engine::ui::Text::SetScale(scale);
    engine::SetReducedMotion(reducedMotion);
    engine::Announcer::SetSpeechOn(speech);
}

std::string FaceIndexLabel(int face, int skin) {
    // SkinFace takes the skin first and the face second, the reverse of this function's order;
    // both are ints, so the compiler would not notice a swap.
    const rules::Face* entry = rules::SkinFace(skin, face);
    return entry != nullptr ? entry->label : "";
}
