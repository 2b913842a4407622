// The local reminder notifications: what to schedule comes from the remote option group
// "notification" (one-time reminders at given hours, daily repeating ones at given hours of the
// day, test schedules or none); texts are drawn from the built-in ones; the player's reactions are
// reported to analytics.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Routine.h"
#include "sdk/core/Singleton.h"
#include "sdk/core/TimerUtils.h"
#include "services/LocalNotifications.h"

namespace Lumo {

struct LumoNotificationSetting {
    bool on = true;
    std::string nofictionText;  // a text to use instead of the built-in ones, or empty
};

using NotificationSettingCallback = std::function<LumoNotificationSetting()>;

class NotificationManager : public Singleton<NotificationManager> {
public:
    std::vector<std::string> nofictionText{
        "There is new game mode unlocked, come to play!",
        "I miss you so much. Please come back.",
        "Time to restart your daily challenge, good luck!",
        "Daily spin is ready! Good luck!",
        "Got tired? Now is the time to relax!",
    };
    std::string notificationStr = "24,72,120,360,480,600";
    NotificationSettingCallback ntfSetting;
    bool alarmState = true;

    // Once per run, by the SDK bootstrap: starts the notifications client of the data folder (or
    // the one given with UseService) and, when it is ready and notifications are on, schedules.
    void Init(NotificationSettingCallback checkNtfSetting);
    bool ready() const { return mReady; }

    // An options switch for the host: cancels everything and schedules again when enabled.
    void SetNotificationsEnabled(bool enabled);
    bool IsNotificationsEnabled() const;

    // The client Init uses instead of the data folder's (tests, other hosts). Before Init only.
    void UseService(std::unique_ptr<services::LocalNotifications> service);
    services::LocalNotifications* service() const { return mService.get(); }

    // The title of every notification.
    static constexpr const char* ProductName = "Jadeloom";

    // The hours of a repeating timespan, as scheduled: unparsable parts read 18, 24 or more read 0,
    // a part equal to the one before it (the first compared with 0) or negative is skipped.
    static std::vector<int> RepeatHours(const std::string& timeSpan);
    // The id of the daily reminder at hour (0 to 23) of a timespan: each hour has its own, so
    // the client, which replaces a notification scheduled again under the same id, keeps them all.
    static int RepeatId(int hour) { return kRepeatIdBase + hour; }
    static constexpr int kRepeatIdBase = 100;
    // The delays in seconds of a one-time timespan; parts that are not integers are skipped.
    static std::vector<long long> OneTimeDelays(const std::string& timeSpan);

    void Update() override;
    const char* TypeName() const override { return "NotificationManager"; }

private:
    engine::Routine Schedule();
    bool IsNtfOn() const;
    void LogNtfState();
    std::string GetNofictionText() const;
    void SetOneTimeNotification(const std::string& timeSpan,
                                const std::map<std::string, std::string>& userData);
    void SetRepeatNotification(const std::string& timeSpan,
                               const std::map<std::string, std::string>& userData);
    void TestSetOneTimeNotification(const std::map<std::string, std::string>& userData);
    void TestSetRepeatNotification(const std::map<std::string, std::string>& userData);
    void ScheduleOneTime(long long seconds, const std::map<std::string, std::string>& userData);

    bool mReady = false;
    bool mInited = false;
    std::unique_ptr<services::LocalNotifications> mService;
};

// The Unix time of a local wall-clock reading.
long long LocalToUnixTime(DateTime local);

}  // namespace Lumo
