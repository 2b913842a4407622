// Every stored record: one byte picks the record, the rest is its stored text. The holder loads
// it as at start-up (salvaging, setting aside, rewriting) and the result must load again.
#include "engine/PlayerPrefs.h"
#include "fuzz/FuzzSupport.h"
#include "game/records/DataAutoFit.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataSetting.h"
#include "game/records/DataStatistics.h"
#include "game/records/DataTheme.h"
#include "game/records/RateController.h"
#include "sdk/core/Singleton.h"

namespace {

void LoadAll() {
    {
        DataGameUser user;
        user.InitData();
    }
    {
        DataStatistics stats;
        stats.InitData();
    }
    {
        DataSetting setting;
        setting.InitData();
    }
    {
        DataTheme theme;
        theme.InitData();
    }
    {
        DataGameProgress progress;
        progress.InitData();
    }
    {
        DataCalendarChallenge calendar;
        calendar.Init();
    }
    {
        RateController rate;
        rate.Awake();
    }
    (void)DataAutoFit::Load(*GameSaveData::Instance());
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    static const char* const kKeys[] = {
        DataGameUser::DataGameUserSaveName,
        DataStatistics::keyData,
        DataSetting::SaveName,
        DataTheme::DataThemeName,
        DataGameProgress::NormalDataGameModeSaveName,
        DataGameProgress::NormalDataGameLevelSaveName,
        DataGameProgress::FixIdName,
        DataCalendarChallenge::DataCalendarName,
        RateController::kSaveName,
        DataAutoFit::kKey,
    };
    constexpr size_t kKeyCount = sizeof kKeys / sizeof kKeys[0];
    if (size < 1) return 0;
    engine::PlayerPrefs::OpenInMemory();
    // The first byte picks one record, or (at or above the key count) every record gets the text.
    const size_t pick = data[0];
    const std::string text(fuzz::AsText(data + 1, size - 1));
    for (size_t k = 0; k < kKeyCount; ++k)
        if (pick >= kKeyCount || pick == k) engine::PlayerPrefs::SetString(kKeys[k], text);
    LoadAll();
    // Whatever the first load wrote back is readable as it stands: no error the second time.
    static int errors = 0;
    static const int sink = engine::AddLogSink([](engine::LogLevel level, const std::string&) {
        if (level == engine::LogLevel::Error) ++errors;
    });
    (void)sink;
    errors = 0;
    LoadAll();
    if (errors != 0) __builtin_trap();
    Lumo::ResetSingletonsForTest();
    return 0;
}
