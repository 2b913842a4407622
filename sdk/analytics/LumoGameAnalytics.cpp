// The milestone tracker's events and its stored counters.
#include "sdk/analytics/LumoGameAnalytics.h"

#include <cstdio>

#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/analytics/EventDefine.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/LumoPrefs.h"
#include "sdk/core/Utils.h"

namespace Lumo {

namespace {
// Tracks a player's first game, completed games and login days in the preference store, and sends
// each milestone at most once. The constructor restores the state, LogFirstGameStart opens the
// counting and fixes the day that login days are measured from, and the later calls build on both.
// SendOnce uses the event's own name as the key of its flag, so renaming an event lets it go out
// again. The key builders at the end only format text.
constexpr const char* kLastGameComplete = "LastGameComplete";
constexpr const char* kFirstGameLogin = "FirstGameLogin";

// Integer division sets the groups: 500 and below give 1, 501 to 999 give 2, and 1000 starts 3.
// Two digits are a minimum width, so group 100 prints in full.
std::string GroupKey(const char* prefix, int levelId) {
    const int group = levelId <= 500 ? 1 : levelId / 500 + 1;
    char text[48];
    std::snprintf(text, sizeof text, "%s_%02d", prefix, group);
    return text;
}
}  // namespace

LumoGameAnalytics::LumoGameAnalytics() {
    lastGameComplete = LumoPrefs::GetInt(kLastGameComplete, 0);
    firstGameStart = LumoPrefs::GetBool(EventDefine::First_Game_Start, false);
    const std::string stored = LumoPrefs::GetString(kFirstGameLogin, "");
    const long long sentinel = -1;
    long long seconds = sentinel;
    if (!stored.empty()) {
        char* end = nullptr;
        seconds = std::strtoll(stored.c_str(), &end, 10);
        // The whole text must be a number: "12x" stops at the x and counts as unreadable.
        if (end == nullptr || *end != '\0') seconds = sentinel;
    }
    // Without a readable stored time the first login is taken as now, which makes the day
    // difference 0 and sends no login milestone. This fallback is not saved.
    firstGameLogin =
        seconds == sentinel ? TimerUtils::Now() : TimerUtils::UnixTimeStampToDateTime(seconds);
}

// The flag is stored before the event goes out, so a repeat is impossible even if the run ends in
// between. True means the flag was newly set, also when there is no manager to send through.
bool LumoGameAnalytics::SendOnce(const std::string& eventName, const float* value) {
    if (LumoPrefs::GetBool(eventName, false)) return false;
    LumoPrefs::SaveBool(eventName, true);
    if (auto* manager = AnalyticsManager::Instance()) {
        if (value) {
            manager->OnEvent(eventName, *value);
        } else {
            manager->OnEvent(eventName);
        }
    }
    return true;
}

bool LumoGameAnalytics::LogFirstGameStart() {
    if (firstGameStart) return false;
    firstGameStart = true;
    LumoPrefs::SaveBool(EventDefine::First_Game_Start, true);
    // The milestone's flag shares the key "First_Game_Start" just saved, so it is sent directly.
    if (auto* manager = AnalyticsManager::Instance())
        manager->OnEvent(EventDefine::First_Game_Start);
    // Restarts the day count at the first game, replacing the time the constructor chose. The
    // saved seconds let the next run restore it.
    firstGameLogin = TimerUtils::Now();
    LumoPrefs::SaveString(kFirstGameLogin, std::to_string(TimerUtils::GetTimeStamp()));
    return true;
}

int LumoGameAnalytics::LogEventGameComplete() {
    // Games finished before the first start is logged are not counted.
    if (!firstGameStart) return lastGameComplete;
    ++lastGameComplete;
    LumoPrefs::SaveInt(kLastGameComplete, lastGameComplete);
    LumoLog::Debug("SaveGameCompleteTimes : " + std::to_string(lastGameComplete));
    const char* name = nullptr;
    switch (lastGameComplete) {
        case 1:
            name = EventDefine::First_Game_Complete;
            break;
        case 2:
            name = EventDefine::Game_Complete_2;
            break;
        case 3:
            name = EventDefine::Game_Complete_3;
            break;
        case 5:
            name = EventDefine::Game_Complete_5;
            break;
        case 10:
            name = EventDefine::Game_Complete_10;
            break;
        case 15:
            name = EventDefine::Game_Complete_15;
            break;
        case 20:
            name = EventDefine::Game_Complete_20;
            break;
        case 30:
            name = EventDefine::Game_Complete_30;
            break;
        default:
            break;
    }
    // The order of the tests matters: SendOnce runs for every milestone, but the dimension is set
    // only when the event is new and the count is at least 5. Count 3 sends its event alone; count
    // 4 has no name and does nothing.
    if (name != nullptr && SendOnce(name) && lastGameComplete >= 5)
        if (auto* manager = AnalyticsManager::Instance()) manager->SetCustomDimension01(name, true);
    return lastGameComplete;
}

// d counts days passed while the names count from day 1, so d = 1 is "day2_login". From 6 on, each
// name covers a range that starts at its own day: 6 to 12 give day 7, 13 to 28 day 14, and 89 or
// more day 90. d = 20 therefore gives "day14_login".
const char* LumoGameAnalytics::DayLoginEvent(int d) {
    if (d <= 0) return nullptr;
    switch (d) {
        case 1:
            return EventDefine::Game_Day_2;
        case 2:
            return EventDefine::Game_Day_3;
        case 3:
            return EventDefine::Game_Day_4;
        case 4:
            return EventDefine::Game_Day_5;
        case 5:
            return EventDefine::Game_Day_6;
        default:
            break;
    }
    if (d <= 12) return EventDefine::Game_Day_7;
    if (d <= 28) return EventDefine::Game_Day_14;
    if (d <= 58) return EventDefine::Game_Day_30;
    if (d <= 88) return EventDefine::Game_Day_60;
    return EventDefine::Game_Day_90;
}

// Each range reports only its first login, and the value tells the actual day. With d = 8,
// "day7_login" goes out with 9; a login at d = 10 finds the flag set and sends nothing.
void LumoGameAnalytics::LogEventDayLogin() {
    const int d = TimerUtils::CompareIntervalDays(firstGameLogin, TimerUtils::Now());
    const char* name = DayLoginEvent(d);
    if (name == nullptr) return;
    const float value = static_cast<float>(d + 1);
    SendOnce(name, &value);
}

std::string LumoGameAnalytics::MainLevelGroupKey(int levelId) {
    return GroupKey("MainLevel", levelId);
}

std::string LumoGameAnalytics::DailyLevelGroupKey(int levelId) {
    return GroupKey("DailyLevel", levelId);
}

// Zero padding keeps the keys in numeric order when sorted as text, up to level 99999.
std::string LumoGameAnalytics::LevelIndexKey(int levelId) {
    char text[32];
    std::snprintf(text, sizeof text, "L%05d", levelId);
    return text;
}

}  // namespace Lumo
