// The save store over the preference store, and the local date source of the records.
#include "game/shell/GameSaveData.h"

#include <ctime>
#include <mutex>

#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

// Reads and writes named text records in the preference store, and supplies the local date from a
// replaceable source or the system clock. StoreText saves the preferences after each write.
GameSaveData* GameSaveData::Instance() {
    static GameSaveData instance;
    return &instance;
}

std::string GameSaveData::GetData(const std::string& name) const {
    return engine::PlayerPrefs::GetString(name, "");
}

bool GameSaveData::Exist(const std::string& name) const {
    return engine::PlayerPrefs::HasKey(name);
}

void GameSaveData::StoreText(const std::string& name, const std::string& text) {
    engine::PlayerPrefs::SetString(name, text);
    engine::PlayerPrefs::Save();
}

void GameSaveData::SetAside(const std::string& name, const std::string& error) {
    engine::LogError("InitData exception = " + error);
    const std::string backup = BackupKey(name);
    // The raw text is copied before the caller starts anew, because a later save under the same
    // name would overwrite it.
    engine::PlayerPrefs::SetString(backup, GetData(name));
    engine::PlayerPrefs::Save();
    engine::LogWarning("The unreadable \"" + name + "\" record is kept as \"" + backup +
                       "\"; starting from a new record");
}

namespace {

std::mutex gDateMutex;
std::function<LocalDate()> gDateSource;

LocalDate ClockToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // The C library counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

LocalDate Today() {
    std::function<LocalDate()> source;
    {
        // Only the copy is made under the lock. A source that itself calls SetDateSource would
        // otherwise deadlock on this non-recursive mutex.
        std::lock_guard lock(gDateMutex);
        source = gDateSource;
    }
    return source ? source() : ClockToday();
}

void SetDateSource(std::function<LocalDate()> source) {
    std::lock_guard lock(gDateMutex);
    gDateSource = std::move(source);
}
