// Normal-mode progress: the state, stars and best time of each of the 1,200 levels.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/records/GameSaveData.h"
#include "game/rules/Define.h"
#include "game/rules/Levels.h"
#include "sdk/core/Singleton.h"

struct DataGameLevelSave {
    int32_t id = 0;  // global level id, equal to the entry's position in the level list
    Define::LevelState levelState = Define::LevelState::isLock;
    int32_t rank = 0;        // stars of the latest win, 1 to 3; 0 before the first win
    int32_t timeRecord = 0;  // best winning time in whole seconds; 0 = none

    DataGameLevelSave() = default;
    explicit DataGameLevelSave(int32_t levelId) : id(levelId) {}
    bool operator==(const DataGameLevelSave&) const = default;
};

struct DataGameModeSave {
    int32_t id = 0;  // pack number 1 to 20
    std::string gameModeName;
    int32_t gameToUnLock = 0;
    bool isLock = false;
    std::vector<DataGameLevelSave> levels;
    int32_t levelNum = 0;

    DataGameModeSave() = default;
    // Fills levels with levelnum locked levels whose ids are (id - 1) * 60 + i.
    DataGameModeSave(int32_t packId, std::string modename, int32_t tounlock, bool islock,
                     int32_t levelnum);
    bool operator==(const DataGameModeSave&) const = default;
};

void to_json(RecordJson& j, const DataGameLevelSave& s);
void from_json(const RecordJson& j, DataGameLevelSave& s);
void to_json(RecordJson& j, const DataGameModeSave& s);
void from_json(const RecordJson& j, DataGameModeSave& s);

class DataGameProgress : public Lumo::Singleton<DataGameProgress> {
public:
    static constexpr const char* NormalDataGameModeSaveName = "NormalDataGameModeSaveName";
    static constexpr const char* NormalDataGameLevelSaveName = "NormalDataGameLevelSaveName";
    static constexpr const char* FixIdName = "FixId";
    static constexpr int kPackCount = rules::kPackCount;
    static constexpr int kLevelsPerPack = rules::kLevelsPerPack;

    // Loads (or creates) the record when the holder is created.
    void Awake() override { InitData(); }

    // Loads both lists: builds them on a first start, carries the progress of a pack-only save
    // over into a level list, and makes ids equal to positions once ("FixId").
    void InitData();

    // --- The level list (what the game uses) ---
    std::vector<DataGameLevelSave>& GetAllLevels() { return normalDataGameLevelSave; }
    // Null when id is outside the list.
    DataGameLevelSave* GetLevel(int id);
    int GetLevelTimeRecord(int id) const;
    // Records a win: finished, the latest stars, the smallest non-zero time; opens the next
    // level when it is locked; saves the level list (also for an id outside the list).
    void FinishLevel(int id, int rank, int secondTime);
    void SaveLevels();

    // --- The pack list (kept with the progress; no screen uses it) ---
    void Save();
    std::vector<DataGameModeSave*> GetAllDataGameModeList();
    DataGameModeSave* GetGameModeData(const std::string& modename);
    // levelid is 1-based.
    DataGameLevelSave* GetGameLevelData(const std::string& modename, int levelid);
    void OpenGameMode(const std::string& modename);
    void SetGameModeLevelState(const std::string& modename, int levelid, Define::LevelState state);
    void OpenNextLevel(const std::string& modename, int levelid);

    // --- Plain rules behind InitData ---
    // The twenty packs of a first start, each with its sixty locked levels.
    static std::vector<DataGameModeSave> NewPacks();
    // The packs' levels in pack order.
    static std::vector<DataGameLevelSave> LevelsOfPacks(const std::vector<DataGameModeSave>& packs);
    // Up to the highest finished level everything counts as finished with three stars, the next
    // level is open, the rest locked; ids become positions and best times are cleared.
    static void CarryOverProgress(std::vector<DataGameLevelSave>& levels);

    // A stored level list read as far as it can be: slot i holds level i when its entry could be
    // read whole and fits (state 0 to 2, stars 0 to 3, a time not below 0), none where it could
    // not. A list that does not parse is read object by object from its text (an entry's id
    // places it when its neighbours agree), so damage costs only the entries it touches; ids
    // are made positions. problems names what was lost or mended; empty for a sound list.
    struct LevelListRead {
        std::vector<std::optional<DataGameLevelSave>> slots;
        std::vector<std::string> problems;
    };
    static LevelListRead ReadLevelList(std::string_view text, size_t levelCount);
    // The level list from what could be read and the packs' copy (their progress carried over):
    // a lost level before one that is open or won was won (stars from the packs' copy, else 1);
    // the first lost level after the last won one is open; the packs' copy never takes progress
    // back. The result always has an open level unless every level is won.
    static std::vector<DataGameLevelSave> RebuildLevels(
        const std::vector<std::optional<DataGameLevelSave>>& slots,
        const std::vector<DataGameLevelSave>& fromPacks);

private:
    void StoreFixId();
    // Adds the packs, and the levels of packs, that a short pack list lacks; true when any.
    static bool CompletePacks(std::vector<DataGameModeSave>& packs);

    std::vector<DataGameModeSave> normalDataGameModeSave;
    std::vector<DataGameLevelSave> normalDataGameLevelSave;
};
