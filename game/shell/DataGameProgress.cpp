// The level progress record holder.
#include "game/shell/DataGameProgress.h"

#include <array>
#include <utility>

#include "engine/Log.h"

using Define::LevelState;

void to_json(RecordJson& j, const DataGameLevelSave& s) {
    j = RecordJson::object();
    j["id"] = s.id;
    j["levelState"] = static_cast<int32_t>(s.levelState);
    j["rank"] = s.rank;
    j["timeRecord"] = s.timeRecord;
}

void from_json(const RecordJson& j, DataGameLevelSave& s) {
    using record_json::ReadField;
    s = DataGameLevelSave{};
    ReadField(j, "id", s.id);
    int32_t state = 0;
    ReadField(j, "levelState", state);
    if (state < 0 || state > 2) {
        record_json::Problem("\"levelState\" is not a level state: " + std::to_string(state));
        state = static_cast<int32_t>(LevelState::isLock);
    }
    s.levelState = static_cast<LevelState>(state);
    ReadField(j, "rank", s.rank);
    ReadField(j, "timeRecord", s.timeRecord);
}

void to_json(RecordJson& j, const DataGameModeSave& s) {
    j = RecordJson::object();
    j["id"] = s.id;
    j["gameModeName"] = s.gameModeName;
    j["gameToUnLock"] = s.gameToUnLock;
    j["isLock"] = s.isLock;
    j["levels"] = s.levels;
    j["levelNum"] = s.levelNum;
}

void from_json(const RecordJson& j, DataGameModeSave& s) {
    using record_json::ReadField;
    s = DataGameModeSave{};
    ReadField(j, "id", s.id);
    ReadField(j, "gameModeName", s.gameModeName);
    ReadField(j, "gameToUnLock", s.gameToUnLock);
    ReadField(j, "isLock", s.isLock);
    ReadField(j, "levels", s.levels);
    ReadField(j, "levelNum", s.levelNum);
}

DataGameModeSave::DataGameModeSave(int32_t packId, std::string modename, int32_t tounlock,
                                   bool islock, int32_t levelnum)
    : id(packId),
      gameModeName(std::move(modename)),
      gameToUnLock(tounlock),
      isLock(islock),
      levelNum(levelnum) {
    levels.reserve(levelnum > 0 ? levelnum : 0);
    for (int32_t i = 0; i < levelnum; ++i)
        levels.emplace_back((packId - 1) * DataGameProgress::kLevelsPerPack + i);
}

namespace {

template <class T>
bool Inside(const std::vector<T>& list, int index) {
    return index >= 0 && index < static_cast<int>(list.size());
}

// Level and pack lists read back empty cannot hold progress; they count as damaged.
template <class T>
void RequireEntries(const std::vector<T>& list) {
    if (list.empty()) throw RecordFormatError("the stored list is empty");
}

}  // namespace

std::vector<DataGameModeSave> DataGameProgress::NewPacks() {
    static constexpr std::array<const char*, kPackCount> kNames{
        "Adorable",      "Beautiful", "Cute",       "Delightful", "Elegant",
        "Fashionable",   "Gorgeous",  "Harmonic",   "Immaculate", "Joyful",
        "Knowledgeable", "Lovely",    "Mysterious", "Nimble",     "Oceanic",
        "Pretty",        "Queenly",   "Romantic",   "Splendent",  "Titanic"};
    std::vector<DataGameModeSave> packs;
    packs.reserve(kPackCount);
    for (int i = 0; i < kPackCount; ++i) {
        // Packs 1 to 3 are open; from pack 4 on, 50 more games per pack.
        const int toUnlock = i < 3 ? 0 : (i - 2) * 50;
        packs.emplace_back(i + 1, kNames[i], toUnlock, i >= 3, kLevelsPerPack);
    }
    return packs;
}

std::vector<DataGameLevelSave> DataGameProgress::LevelsOfPacks(
    const std::vector<DataGameModeSave>& packs) {
    std::vector<DataGameLevelSave> levels;
    for (const auto& pack : packs)
        levels.insert(levels.end(), pack.levels.begin(), pack.levels.end());
    return levels;
}

void DataGameProgress::CarryOverProgress(std::vector<DataGameLevelSave>& levels) {
    const int last = static_cast<int>(levels.size()) - 1;
    bool finishedSeen = false;
    for (int i = last; i >= 0; --i) {
        DataGameLevelSave& level = levels[i];
        level.id = i;
        if (level.levelState == LevelState::isFinish) {
            if (!finishedSeen && i != last) levels[i + 1].levelState = LevelState::unLock;
            level.rank = 3;
            finishedSeen = true;
        } else if (finishedSeen) {
            level.levelState = LevelState::isFinish;
            level.rank = 3;
        } else {
            level.levelState = LevelState::isLock;
            level.rank = 0;
        }
        level.timeRecord = 0;
    }
    if (!levels.empty() && levels[0].levelState == LevelState::isLock) {
        levels[0].levelState = LevelState::unLock;
        levels[0].rank = 0;
        levels[0].timeRecord = 0;
    }
}

void DataGameProgress::InitData() {
    GameSaveData* store = GameSaveData::Instance();
    // The pack list, the level list and the id mark written here reach the store together: a
    // first start killed between them would leave a pack list without its level list.
    GameSaveData::OneFlush together;
    auto packs = store->LoadOrSetAside<std::vector<DataGameModeSave>>(
        NormalDataGameModeSaveName, RequireEntries<DataGameModeSave>);
    bool levelsSalvaged = false;
    auto levels = store->LoadOrSetAside<std::vector<DataGameLevelSave>>(
        NormalDataGameLevelSaveName, RequireEntries<DataGameLevelSave>, &levelsSalvaged);

    if (!packs) {
        // The pack list and the level list reach the file together: a game killed between two
        // separate saves would leave a pack list without its level list, which reads as a lost
        // level list at the next start.
        GameSaveData::OneFlush together;
        normalDataGameModeSave = NewPacks();
        normalDataGameModeSave[0].levels[0].levelState = LevelState::unLock;
        Save();
        normalDataGameLevelSave =
            levels ? std::move(*levels) : LevelsOfPacks(normalDataGameModeSave);
        if (normalDataGameLevelSave[0].levelState == LevelState::isLock)
            normalDataGameLevelSave[0].levelState = LevelState::unLock;
        SaveLevels();
        StoreFixId();
    } else {
        normalDataGameModeSave = std::move(*packs);
        // Packs or pack levels a damaged list lost come back new, so the list always has the
        // game's twenty packs of sixty levels.
        if (CompletePacks(normalDataGameModeSave)) {
            engine::LogWarning(std::string("The pack list \"") + NormalDataGameModeSaveName +
                               "\" was short; the missing packs and levels start anew");
            Save();
        }
        if (levels) {
            normalDataGameLevelSave = std::move(*levels);
            if (levelsSalvaged || normalDataGameLevelSave.size() < LevelsOfPacks(normalDataGameModeSave).size())
                MendFromPacks();
        } else {
            // The pack list of an older save carries the progress over; the level list's own
            // stars and times (if it was lost rather than never written) are gone, so say so
            // and keep the pack list as it was.
            store->KeepCopy(NormalDataGameModeSaveName,
                            std::string("the level list \"") + NormalDataGameLevelSaveName +
                                "\" is missing; rebuilding it from the pack list");
            normalDataGameLevelSave = LevelsOfPacks(normalDataGameModeSave);
            CarryOverProgress(normalDataGameLevelSave);
            SaveLevels();
            StoreFixId();
        }
    }

    // A level list cut short gets the missing levels, locked.
    const std::vector<DataGameLevelSave> full = LevelsOfPacks(NewPacks());
    if (normalDataGameLevelSave.size() < full.size()) {
        engine::LogWarning(std::string("The level list \"") + NormalDataGameLevelSaveName +
                           "\" holds " + std::to_string(normalDataGameLevelSave.size()) +
                           " levels; the missing ones start locked");
        for (size_t i = normalDataGameLevelSave.size(); i < full.size(); ++i)
            normalDataGameLevelSave.push_back(full[i]);
        if (normalDataGameLevelSave[0].levelState == LevelState::isLock)
            normalDataGameLevelSave[0].levelState = LevelState::unLock;
        SaveLevels();
    }

    // Entries a damaged list lost were read as new, locked levels. A level opens only when the
    // one before it is won, so a level before an open or won one was won: it is marked so (with
    // the stars it still has, or one), and a salvaged list never blocks the way on.
    bool repaired = false;
    for (size_t i = normalDataGameLevelSave.size(); levelsSalvaged && i-- > 1;) {
        DataGameLevelSave& before = normalDataGameLevelSave[i - 1];
        if (normalDataGameLevelSave[i].levelState != LevelState::isLock &&
            before.levelState != LevelState::isFinish) {
            before.levelState = LevelState::isFinish;
            if (before.rank < 1 || before.rank > 3) before.rank = 1;
            repaired = true;
        }
    }
    if (repaired) SaveLevels();

    const bool fixed = store->LoadOrSetAside<bool>(FixIdName).value_or(false);
    if (!fixed) {
        for (size_t i = 0; i < normalDataGameLevelSave.size(); ++i)
            normalDataGameLevelSave[i].id = static_cast<int32_t>(i);
        SaveLevels();
        StoreFixId();
    }
}

bool DataGameProgress::CompletePacks(std::vector<DataGameModeSave>& packs) {
    const std::vector<DataGameModeSave> fresh = NewPacks();
    bool changed = false;
    for (size_t p = 0; p < fresh.size(); ++p) {
        if (p >= packs.size()) {
            packs.push_back(fresh[p]);
            changed = true;
            continue;
        }
        auto& levels = packs[p].levels;
        for (size_t i = levels.size(); i < fresh[p].levels.size(); ++i) {
            levels.push_back(fresh[p].levels[i]);
            changed = true;
        }
    }
    return changed;
}

void DataGameProgress::MendFromPacks() {
    std::vector<DataGameLevelSave> fromPacks = LevelsOfPacks(normalDataGameModeSave);
    CarryOverProgress(fromPacks);
    auto& levels = normalDataGameLevelSave;
    // A level read as locked that the packs (an older copy) have open or won takes the packs'
    // state (and their stars when it has none of its own).
    for (size_t i = 0; i < levels.size() && i < fromPacks.size(); ++i) {
        if (levels[i].levelState != LevelState::isLock ||
            fromPacks[i].levelState == LevelState::isLock)
            continue;
        levels[i].levelState = fromPacks[i].levelState;
        if (levels[i].rank == 0) levels[i].rank = fromPacks[i].rank;
    }
    for (size_t i = levels.size(); i < fromPacks.size(); ++i) levels.push_back(fromPacks[i]);
    SaveLevels();
}

void DataGameProgress::StoreFixId() {
    GameSaveData::Instance()->Save(FixIdName, true);
}

DataGameLevelSave* DataGameProgress::GetLevel(int id) {
    return Inside(normalDataGameLevelSave, id) ? &normalDataGameLevelSave[id] : nullptr;
}

int DataGameProgress::GetLevelTimeRecord(int id) const {
    return Inside(normalDataGameLevelSave, id) ? normalDataGameLevelSave[id].timeRecord : 0;
}

void DataGameProgress::FinishLevel(int id, int rank, int secondTime) {
    if (Inside(normalDataGameLevelSave, id)) {
        DataGameLevelSave& level = normalDataGameLevelSave[id];
        level.levelState = LevelState::isFinish;
        level.rank = rank;
        if (level.timeRecord == 0 || level.timeRecord > secondTime) level.timeRecord = secondTime;
        if (Inside(normalDataGameLevelSave, id + 1) &&
            normalDataGameLevelSave[id + 1].levelState == LevelState::isLock)
            normalDataGameLevelSave[id + 1].levelState = LevelState::unLock;
    }
    SaveLevels();
}

void DataGameProgress::SaveLevels() {
    GameSaveData::Instance()->Save(NormalDataGameLevelSaveName, normalDataGameLevelSave);
}

void DataGameProgress::Save() {
    GameSaveData::Instance()->Save(NormalDataGameModeSaveName, normalDataGameModeSave);
}

std::vector<DataGameModeSave*> DataGameProgress::GetAllDataGameModeList() {
    std::vector<DataGameModeSave*> list;
    for (auto& pack : normalDataGameModeSave) list.push_back(&pack);
    return list;
}

DataGameModeSave* DataGameProgress::GetGameModeData(const std::string& modename) {
    for (auto& pack : normalDataGameModeSave)
        if (pack.gameModeName == modename) return &pack;
    return nullptr;
}

DataGameLevelSave* DataGameProgress::GetGameLevelData(const std::string& modename, int levelid) {
    DataGameModeSave* pack = GetGameModeData(modename);
    if (!pack || !Inside(pack->levels, levelid - 1)) return nullptr;
    return &pack->levels[levelid - 1];
}

void DataGameProgress::OpenGameMode(const std::string& modename) {
    if (DataGameModeSave* pack = GetGameModeData(modename)) pack->isLock = false;
    Save();
}

void DataGameProgress::SetGameModeLevelState(const std::string& modename, int levelid,
                                             LevelState state) {
    DataGameLevelSave* level = GetGameLevelData(modename, levelid);
    if (!level) return;
    level->levelState = state;
    Save();
}

void DataGameProgress::OpenNextLevel(const std::string& modename, int levelid) {
    DataGameModeSave* pack = GetGameModeData(modename);
    if (!pack || !Inside(pack->levels, levelid)) return;
    if (pack->levels[levelid].levelState == LevelState::isLock)
        pack->levels[levelid].levelState = LevelState::unLock;
    Save();
}
