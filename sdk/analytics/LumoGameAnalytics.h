// Once-per-installation milestone events: the first game, game-complete counts and login days.
// State lives in the preference store; each milestone's own name keys the flag that it was sent.
#pragma once

#include <string>

#include "sdk/core/TimerUtils.h"

namespace Lumo {

class LumoGameAnalytics {
public:
    LumoGameAnalytics();

    // True the first time only: stores the flag and the first login time, sends "First_Game_Start".
    bool LogFirstGameStart();
    // After the first game start: counts one more game and sends the milestone of counts 1, 2, 3,
    // 5, 10, 15, 20 and 30 (from 5 on also as custom dimension 01). Answers the count.
    int LogEventGameComplete();
    // The login-day milestone for the whole days since the first login, with the value days + 1.
    void LogEventDayLogin();
    int GetLastGameComplete() const { return lastGameComplete; }

    // "MainLevel_01", "DailyLevel_03": group 1 up to level 500, then levelId / 500 + 1.
    static std::string MainLevelGroupKey(int levelId);
    static std::string DailyLevelGroupKey(int levelId);
    // "L00042"
    static std::string LevelIndexKey(int levelId);
    // The login-day event for d whole days (none for d <= 0).
    static const char* DayLoginEvent(int days);

private:
    // Sends eventName (with value when given) unless its flag is already stored; stores the flag.
    static bool SendOnce(const std::string& eventName, const float* value = nullptr);

    int lastGameComplete = 0;
    bool firstGameStart = false;
    DateTime firstGameLogin;
};

}  // namespace Lumo
