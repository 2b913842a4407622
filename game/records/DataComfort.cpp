// The player's comfort settings, through the game's save store.
#include "game/records/DataComfort.h"

#include <algorithm>
#include <cmath>

#include "engine/Announcer.h"
#include "engine/Log.h"
#include "engine/Motion.h"
#include "engine/ScreenActivity.h"
#include "engine/ui/Text.h"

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
    if (!std::isfinite(zoom)) return 1;
    return std::clamp(zoom, 1.0f, kMaxZoom);
}

DataComfort DataComfort::Load() {
    GameSaveData* store = GameSaveData::Instance();
    const bool stored = store->Exist(kKey);
    if (auto loaded = store->LoadOrSetAside<DataComfort>(kKey)) return *loaded;
    DataComfort record;
    // A damaged record, once set aside, is replaced by the defaults, so the next board start
    // meets a readable record rather than the damage again.
    if (stored) record.Save();
    return record;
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
    if (engine::ui::Text::Scale() != scale || engine::ReducedMotion() != reducedMotion)
        engine::NoteScreenActivity();
    engine::ui::Text::SetScale(scale);
    engine::SetReducedMotion(reducedMotion);
    engine::Announcer::SetSpeechOn(speech);
}

int DataComfort::Revision() {
    return gRevision;
}

namespace {

// In the sheets' order of each skin (tools/art draws the faces in the same order).
constexpr const char* kCharacterNames[42] = {
    "Luck",   "Rank",   "Life",   "Joy",     "Money",  "Lucky",  "Omen",   "Like", "Mind",
    "Unity",  "Calm",   "Safe",   "Spring",  "Summer", "Autumn", "Winter", "Plum", "Orchid",
    "Bamboo", "Mum",    "Dragon", "Phoenix", "Tiger",  "Turtle", "Sun",    "Moon", "Star",
    "Cloud",  "Peak",   "Water",  "Fire",    "Wood",   "Gold",   "Earth",  "Wind", "Rain",
    "Snow",   "Flower", "Bird",   "Fish",    "Sky",    "Heart"};
constexpr const char* kFruitNames[42] = {
    "Grape",  "WMelon", "Orange", "Lemon", "Banana", "Pineap", "Mango",  "Apple",  "Pear",
    "Peach",  "Cherry", "Strawb", "Blueb", "Kiwi",   "Coco",   "Avo",    "Aubrg",  "Carrot",
    "Corn",   "Chili",  "Brocc",  "Cuke",  "Garlic", "Melon",  "Peanut", "Pepper", "Bread",
    "Cheese", "Cake",   "Muffin", "Donut", "Cookie", "Choc",   "Candy",  "Lolly",  "Honey",
    "Cone",   "Pie",    "Dango",  "Rice",  "Pancke", "Pretzl"};
constexpr const char* kNatureNames[42] = {
    "Blossm", "Rose",   "Sunflw", "Tulip", "Hibisc", "Lotus", "Clover", "Maple",  "Cactus",
    "Palm",   "Fir",    "Shroom", "Grain", "Sun",    "Moon",  "Star",   "Rainbw", "Snow",
    "Bolt",   "Fire",   "Drop",   "Wave",  "Btrfly", "Bee",   "Ladybg", "Snail",  "Turtle",
    "Fish",   "Dolphn", "Octop",  "Swan",  "Frog",   "Bird",  "Owl",    "Pengn",  "Panda",
    "Fox",    "Rabbit", "Hedgeh", "Shell", "Volcno", "Parrot"};

}  // namespace

std::string FaceIndexLabel(int face, int skin) {
    if (face < 0) return "";
    const char* const* names = skin == 2   ? kCharacterNames
                               : skin == 3 ? kFruitNames
                               : skin == 4 ? kNatureNames
                                           : nullptr;
    if (names != nullptr) return face < 42 ? names[face] : "";
    if (face < 27) {
        static const char kSuits[] = {'C', 'B', 'D'};
        return std::string(1, kSuits[face / 9]) + std::to_string(face % 9 + 1);
    }
    static const char* const kHonours[] = {"E", "S", "W", "N", "Rd", "Gn", "Wh"};
    if (face < 34) return kHonours[face - 27];
    if (face < 38) return "F" + std::to_string(face - 33);
    if (face < 42) return "S" + std::to_string(face - 37);
    return "";
}
