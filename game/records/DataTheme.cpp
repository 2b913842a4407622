// The skin ownership record holder.
#include "game/records/DataTheme.h"

#include <string>

#include "engine/JsonLimits.h"
#include "engine/Log.h"

std::vector<int32_t> DataTheme::ReadThemes(const RecordJson& stored) {
    std::vector<int32_t> themes(kSkinCount, 0);
    for (size_t i = 0; i < themes.size() && i < stored.size(); ++i) {
        const RecordJson& entry = stored[i];
        if (entry.is_number_integer()) {
            const auto value = entry.get<int64_t>();
            if (value >= 0 && value <= 2) themes[i] = static_cast<int32_t>(value);
        }
    }
    if (themes[0] == 0) themes[0] = 1;
    bool inUse = false;
    for (auto& entry : themes) {
        if (entry != 2) continue;
        if (inUse) entry = 1;
        inUse = true;
    }
    if (!inUse) themes[0] = 2;
    return themes;
}

void DataTheme::InitData() {
    GameSaveData* store = GameSaveData::Instance();
    const std::string text = store->GetData(DataThemeName);
    // A text nested past the limit is never parsed here (reading it, and dumping it below,
    // would recurse once per level): the save store sets it aside like any unreadable text.
    RecordJson stored;
    if (engine::JsonDepthWithin(text)) stored = RecordJson::parse(text, nullptr, false);
    if (stored.is_array()) {
        mThemes = ReadThemes(stored);
        const std::string read = RecordJson(mThemes).dump();
        // Kept as stored until the player next changes a skin, so nothing is rewritten at start.
        if (read != stored.dump())
            engine::LogWarning("DataThemeName: the stored skin states " + text + " read as " +
                               read);
        return;
    }
    // Nothing stored, or a text that is not a list: the save store keeps such a text aside
    // (and logs it) before the new list replaces it.
    if (!text.empty()) store->LoadOrSetAside<std::vector<int32_t>>(DataThemeName);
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
