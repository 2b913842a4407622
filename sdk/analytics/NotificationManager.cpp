// Reminder scheduling from the remote options, and the notifications client's events.
#include "sdk/analytics/NotificationManager.h"

#include <ctime>
#include <sstream>

#include "engine/Platform.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Utils.h"

namespace Lumo {

namespace {

// Schedules local reminders from remote options and reports their life to analytics. Init takes or
// builds the client, hooks its callbacks, starts it and, if notifications are on, launches
// Schedule, a coroutine that waits for the remote config and then picks a one-time, repeating or
// test plan. SetNotificationsEnabled cancels everything and runs the same coroutine again when
// enabling. Both it and Update do nothing with the client until Init has succeeded, and a client
// of the host's own must be handed over before Init.
void Event(const std::string& name) {
    if (auto* analytics = AnalyticsManager::Instance()) analytics->OnEvent(name);
}

std::vector<std::string> Parts(const std::string& text) {
    std::vector<std::string> parts;
    std::stringstream in(text);
    for (std::string part; std::getline(in, part, ',');) parts.push_back(part);
    // getline yields nothing after a final comma, so the empty last part is added by hand: "9,"
    // gives "9" and "". RepeatHours then reads that empty part as 18.
    if (!text.empty() && text.back() == ',') parts.emplace_back();
    return parts;
}

bool ParseInt(const std::string& text, long long& out) {
    // The whole part, blanks around allowed.
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return false;
    const auto last = text.find_last_not_of(" \t");
    const std::string core = text.substr(first, last - first + 1);
    char* end = nullptr;
    // strtoll sets errno on overflow but does not clear it on success, so an old ERANGE would
    // otherwise reject a good number.
    errno = 0;
    const long long value = std::strtoll(core.c_str(), &end, 10);
    // The whole text must be a number: " 24 " gives 24, while "12h" and values beyond long long
    // fail and leave out untouched.
    if (end == core.c_str() || *end != '\0' || errno == ERANGE) return false;
    out = value;
    return true;
}

std::string FormatDateTime(DateTime dt) {
    using namespace std::chrono;
    // floor rounds towards the earlier day, so the time left over is not negative, even before
    // 1970.
    const auto day = floor<days>(dt);
    const year_month_day ymd{day};
    const hh_mm_ss hms{dt - day};
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02u-%02u %02d:%02d:%02d", int(ymd.year()),
                  unsigned(ymd.month()), unsigned(ymd.day()), int(hms.hours().count()),
                  int(hms.minutes().count()), int(hms.seconds().count()));
    return text;
}

}  // namespace

long long LocalToUnixTime(DateTime local) {
    using namespace std::chrono;
    const auto day = floor<days>(local);
    const year_month_day ymd{day};
    const hh_mm_ss hms{local - day};
    std::tm tm{};
    // tm counts years from 1900 and months from 0, so March 2024 is stored as 124 and 2.
    tm.tm_year = int(ymd.year()) - 1900;
    tm.tm_mon = int(unsigned(ymd.month())) - 1;
    tm.tm_mday = int(unsigned(ymd.day()));
    tm.tm_hour = int(hms.hours().count());
    tm.tm_min = int(hms.minutes().count());
    tm.tm_sec = int(hms.seconds().count());
    // A negative value lets mktime work out from the system's time zone whether daylight saving
    // applies on that date.
    tm.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&tm));
}

void NotificationManager::UseService(std::unique_ptr<services::LocalNotifications> service) {
    // After Init the call is ignored, and the client passed in is destroyed on return.
    if (!mInited) mService = std::move(service);
}

void NotificationManager::Init(NotificationSettingCallback checkNtfSetting) {
    if (mInited) return;
    // Set before any work, so a failed start is not tried again by a second Init.
    mInited = true;
    ntfSetting = std::move(checkNtfSetting);
    if (!mService) {
        services::LocalNotificationsOptions options;
        options.folder = engine::Platform::DataDir();
        options.appName = ProductName;
        mService = std::make_unique<services::LocalNotifications>(std::move(options));
    }
    // The callbacks are hooked before Initialize, so whatever the client reports while starting
    // already has a receiver.
    mService->onTapped = [](const services::LocalNotification& n) {
        Event("Notification:OnNotificationClicked");
        LumoLog::Debug("NotificationManager " + n.text + " clicked");
    };
    mService->onReceived = [](const std::vector<services::LocalNotification>& list) {
        LumoLog::Debug("NotificationManager OnNotificationsReceived");
        Event("Notification:OnNotificationsReceived");
        for (const auto& n : list) LumoLog::Debug(n.text + " received/triggered");
    };
    mService->onStateChanged = [] { LumoLog::Debug("OnNotificationsStateChanged"); };
    mReady = mService->Initialize(true, 0, false);
    LogNtfState();
    if (!mReady) {
        Event("Notification:InitFailed");
        LumoLog::IntegrationLog("Init...NotificationManager Failed!");
        // Leaving here keeps mReady false, which turns the later calls of Update and
        // SetNotificationsEnabled into no-ops on the client.
        return;
    }
    mService->SetBadge(0);
    if (IsNtfOn()) StartRoutine(Schedule());
}

void NotificationManager::SetNotificationsEnabled(bool enabled) {
    LumoLog::Debug(std::string("NotificationManager SetNotificationsEnabled : ") +
                   (enabled ? "True" : "False"));
    LogNtfState();
    if (!mReady) return;
    mService->SetEnabled(enabled);
    // Cancelling comes first in both cases: when enabling, the fresh schedule then does not pile
    // up on the old one.
    mService->CancelAll();
    if (enabled) StartRoutine(Schedule());
}

bool NotificationManager::IsNotificationsEnabled() const {
    return mReady && mService->IsEnabled();
}

bool NotificationManager::IsNtfOn() const {
    // Without a callback notifications count as on; with one, the setting is asked for at each
    // call.
    return !ntfSetting || ntfSetting().on;
}

void NotificationManager::LogNtfState() {
    const bool on = IsNtfOn();
    LumoLog::Debug(std::string("NotificationManager init IsNtfOn : ") + (on ? "True" : "False"));
    Event(std::string("Notification:") + (on ? "NtfOn" : "NtfOff"));
}

std::string NotificationManager::GetNofictionText() const {
    std::string text;
    if (ntfSetting) text = ntfSetting().nofictionText;
    // The callback's text takes precedence; a random built-in one is drawn only when that is
    // empty. With both empty, the text stays empty.
    if (text.empty() && !nofictionText.empty())
        text = nofictionText[static_cast<size_t>(Utils::GetRandomInt(int(nofictionText.size())))];
    LumoLog::Debug("GetNofictionText:" + text);
    return text;
}

engine::Routine NotificationManager::Schedule() {
    // Exact-alarm permission is an Android matter; the desktop client always has it.
    alarmState = mService->CanScheduleExactAlarms();
    if (!alarmState) co_return;
    for (;;) {
        // The instance is looked up again on each pass because it may not exist yet. There is no
        // time limit: the routine looks every 0.1 seconds until the config is ready.
        AdConfig* config = AdConfig::Instance();
        if (config != nullptr && config->ready()) break;
        co_await engine::Seconds{0.1f};
    }
    const AdOpts opts = AdConfig::Instance()->GetOpts("notification");
    // The plan to run: 0 ends here with nothing scheduled, 1 is one-time and also the default, 2
    // is daily, 9001 and 9002 are the test plans. Other values schedule nothing but still reach
    // the final log line.
    const int exe = AdConfig::GetOptAsInt(opts, "exe", 1);
    if (exe == 0) co_return;
    std::map<std::string, std::string> userData;
    const std::string img = AdConfig::GetOptAsString(opts, "img", "");
    if (!img.empty()) {
        LumoLog::Debug("SetLocalNotification image url: " + img);
        userData["image_url"] = img;
    }
    const std::string open = AdConfig::GetOptAsString(opts, "open", "");
    if (!open.empty()) {
        LumoLog::Debug("SetLocalNotification open url: " + open);
        userData["open_url"] = open;
    }
    const std::string timeSpan = AdConfig::GetOptAsString(opts, "timespan", "");
    switch (exe) {
        case 1:
            SetOneTimeNotification(timeSpan, userData);
            break;
        case 2:
            SetRepeatNotification(timeSpan, userData);
            break;
        case 9001:
            TestSetOneTimeNotification(userData);
            break;
        case 9002:
            TestSetRepeatNotification(userData);
            break;
        default:
            break;
    }
    // The push topic is read and passed on; nothing subscribes to it on the desktop.
    (void)AdConfig::GetOptAsString(opts, "push_topic", "");
    LumoLog::IntegrationLog("Init...NotificationManager Ready");
}

std::vector<long long> NotificationManager::OneTimeDelays(const std::string& timeSpan) {
    std::vector<long long> delays;
    for (const std::string& part : Parts(timeSpan)) {
        long long hours = 0;
        // Hours become seconds: "24,x,72" gives 86400 and 259200.
        if (ParseInt(part, hours)) delays.push_back(hours * 3600);
    }
    return delays;
}

std::vector<int> NotificationManager::RepeatHours(const std::string& timeSpan) {
    std::vector<int> hours;
    long long previous = 0;
    for (const std::string& part : Parts(timeSpan)) {
        long long hour = 0;
        if (!ParseInt(part, hour)) hour = 18;
        if (hour >= 24) hour = 0;
        // The comparison comes after the replacements above, so "18,x" and "24,0" count as
        // repeats. "9,9,x,24,0" gives 9, 18 and 0.
        const bool repeat = hour == previous;
        // Updated for skipped parts too, and only neighbours are compared: "9,10,9" keeps all
        // three, and the two 9s later share one id.
        previous = hour;
        if (repeat || hour < 0) continue;
        hours.push_back(static_cast<int>(hour));
    }
    return hours;
}

void NotificationManager::ScheduleOneTime(long long seconds,
                                          const std::map<std::string, std::string>& userData) {
    LumoLog::Debug("SetOneTimeNotification : " + std::to_string(seconds));
    // The delay doubles as the notification's id, so different delays stand side by side: 24 hours
    // is scheduled under id 86400.
    mService->ScheduleOneTime(seconds, ProductName, GetNofictionText(), static_cast<int>(seconds),
                              userData, 1);
}

void NotificationManager::SetOneTimeNotification(
    const std::string& timeSpan, const std::map<std::string, std::string>& userData) {
    LumoLog::Debug("NotificationManager SetOneTimeNotification");
    // An empty timespan falls back to the built-in list of hours.
    for (long long seconds : OneTimeDelays(timeSpan.empty() ? notificationStr : timeSpan))
        ScheduleOneTime(seconds, userData);
}

void NotificationManager::SetRepeatNotification(
    const std::string& timeSpan, const std::map<std::string, std::string>& userData) {
    using namespace std::chrono;
    LumoLog::Debug("NotificationManager SetRepeatNotification");
    const DateTime now = TimerUtils::Now();
    if (timeSpan.empty()) {
        // With no hours given there is a single daily reminder, first due at this same time
        // tomorrow.
        mService->ScheduleRepeating(LocalToUnixTime(now + days(1)), 86400, ProductName,
                                    GetNofictionText(), 1, userData, 1);
        return;
    }
    for (int hour : RepeatHours(timeSpan)) {
        // Midnight of today plus the hour, still as a local reading.
        const DateTime at = floor<days>(now) + hours(hour);
        LumoLog::Debug("SetRepeatNotification:" + FormatDateTime(at));
        // The first one is due tomorrow even if the hour is still ahead today: 18 means 18:00
        // tomorrow under id 118, then every 86400 seconds. The day is added before the conversion,
        // so the first reminder keeps its wall-clock hour across a daylight saving change.
        mService->ScheduleRepeating(LocalToUnixTime(at + days(1)), 86400, ProductName,
                                    GetNofictionText(), RepeatId(hour), userData, 1);
    }
}

void NotificationManager::TestSetOneTimeNotification(
    const std::map<std::string, std::string>& userData) {
    LumoLog::Debug("NotificationManager TestSetOneTimeNotification");
    // Short delays of 5, 10, 20 and 30 minutes, sent the same way as the real one-time reminders.
    for (long long seconds : {300LL, 600LL, 1200LL, 1800LL}) ScheduleOneTime(seconds, userData);
}

void NotificationManager::TestSetRepeatNotification(
    const std::map<std::string, std::string>& userData) {
    LumoLog::Debug("NotificationManager TestSetRepeatNotification");
    // First due in five minutes, then every 300 seconds under id 1, the id the daily reminder
    // without a timespan also uses.
    const long long first = LocalToUnixTime(TimerUtils::Now() + std::chrono::minutes(5));
    mService->ScheduleRepeating(first, 300, ProductName, GetNofictionText(), 1, userData, 1);
}

void NotificationManager::Update() {
    // The client is polled only after a successful Init; before that mService may still be null.
    if (mReady) mService->Poll();
}

}  // namespace Lumo
