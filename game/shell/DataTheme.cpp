// The skin ownership record holder.
#include "game/shell/DataTheme.h"

#include <string>

#include "engine/Log.h"

// Keeps one state number per skin, with the list index as skin id and state 2 marking the current
// skin. A stored list is taken as it is; otherwise a new one is made and saved at once.
void DataTheme::InitData() {
    auto loaded = GameSaveData::Instance()->LoadOrSetAside<std::vector<int32_t>>(DataThemeName);
    if (loaded) {
        mThemes = *loaded;
        return;
    }
    mThemes = NewThemes();
    Save();
}

void DataTheme::Save() {
    GameSaveData::Instance()->Save(DataThemeName, mThemes);
}

int DataTheme::GetDataThemeState(int index) const {
    if (index < 0 || index >= static_cast<int>(mThemes.size())) return 0;
    return mThemes[index];
}

void DataTheme::SetDataTheme(int index, int state) {
    if (index < 0 || index >= static_cast<int>(mThemes.size())) {
        engine::LogWarning("SetDataTheme: no skin " + std::to_string(index));
        return;
    }
    // Only one skin may hold state 2, so the previous holder drops to 1: selecting index 2 in {2,
    // 0, 1} gives {1, 0, 2}.
    if (state == 2)
        for (auto& entry : mThemes)
            if (entry == 2) entry = 1;
    mThemes[index] = state;
    Save();
}

int DataTheme::GetCurrentThemeId() const {
    for (size_t i = 0; i < mThemes.size(); ++i)
        if (mThemes[i] == 2) return static_cast<int>(i);
    return 0;
}
