// Which tile skins the player owns and which one is in use: 0 not owned, 1 owned, 2 in use.
#pragma once

#include <cstdint>
#include <vector>

#include "game/records/GameSaveData.h"
#include "sdk/core/Singleton.h"

class DataTheme : public Lumo::Singleton<DataTheme> {
public:
    static constexpr const char* DataThemeName = "DataThemeName";

    // Loads (or creates) the record when the holder is created.
    void Awake() override { InitData(); }

    // Loads the list; when none is stored (or the text is not a list), creates [2,0,0,0,0] and
    // saves it. A stored list is read entry by entry (see ReadThemes).
    void InitData();
    void Save();
    // 0 for an index outside the list.
    int GetDataThemeState(int index) const;
    std::vector<int32_t>& GetDataThemes() { return mThemes; }
    // A state of 2 first demotes every other entry that is 2 to 1, so one skin stays in use.
    void SetDataTheme(int index, int state);
    // The lowest index in use; 0 when none is.
    int GetCurrentThemeId() const;

    static std::vector<int32_t> NewThemes() { return {2, 0, 0, 0, 0}; }
    // One state per skin from a stored list: missing entries read as 0, entries past the last
    // skin are dropped, a value other than 0, 1 or 2 reads as 0, skin 0 (owned from the start)
    // reads as at least 1, and exactly one skin ends up in use: the lowest one marked 2, or skin
    // 0 when none is.
    static std::vector<int32_t> ReadThemes(const RecordJson& stored);
    static constexpr int kSkinCount = 5;

private:
    std::vector<int32_t> mThemes = NewThemes();
};
