// A local notifications client: scheduled notifications kept in the data folder
// ("notifications/scheduled.json"), replaced when an id is scheduled again, cancelled one by one or
// all at once, and shown when due through the desktop's notification service (freedesktop
// notifications over D-Bus) when one answers, else written to the log. Every shown notification is
// also appended to "notifications/shown.log".
//
// Due notifications are shown by Poll, on the main thread, while the program runs. Of those that
// fell due while it was not running, the latest one-time notification is shown at the next start
// and the older ones are dropped; repeating ones move on to their next time in the future (missed
// repeats are not replayed).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace services {

struct LocalNotification {
    int id = 0;
    std::string title, text;
    std::int64_t fireAt = 0;         // Unix time, seconds
    std::int64_t repeatSeconds = 0;  // 0: once
    std::map<std::string, std::string> userData;
    int badge = 1;
};

struct LocalNotificationsOptions {
    std::string folder;                   // the data folder
    std::string appName;                  // the sender's name on the desktop
    std::function<std::int64_t()> clock;  // Unix seconds; none: the system clock
    // Shows one notification and answers whether it was shown; none: the desktop service, and
    // the log when no service answers.
    std::function<bool(const LocalNotification&)> presenter;
};

class LocalNotifications {
public:
    explicit LocalNotifications(LocalNotificationsOptions options);
    ~LocalNotifications();
    LocalNotifications(const LocalNotifications&) = delete;
    LocalNotifications& operator=(const LocalNotifications&) = delete;

    // Loads the stored schedule. False when the schedule cannot be stored in the data folder.
    // firstId and incrementalIds only matter to callers that let the client number notifications;
    // this client always takes the ids it is given.
    bool Initialize(bool handleReceivedNotifications, int firstId, bool incrementalIds);
    bool initialized() const { return initialized_; }

    void ScheduleOneTime(std::int64_t delaySeconds, const std::string& title,
                         const std::string& text, int id,
                         const std::map<std::string, std::string>& userData, int badge);
    void ScheduleRepeating(std::int64_t firstTime, std::int64_t intervalSeconds,
                           const std::string& title, const std::string& text, int id,
                           const std::map<std::string, std::string>& userData, int badge);
    void Cancel(int id);
    void CancelAll();

    // Disabled: nothing is shown (schedules are kept). Stored with the schedule.
    void SetEnabled(bool enabled);
    bool IsEnabled() const { return enabled_; }
    void SetBadge(int badge);
    int Badge() const { return badge_; }
    // Exact timing is always available on the desktop.
    bool CanScheduleExactAlarms() const { return true; }

    // Shows what is due and delivers the desktop's answers (taps).
    void Poll();

    const std::vector<LocalNotification>& Scheduled() const { return scheduled_; }
    // Whether the desktop notification service answered at Initialize.
    bool desktopAvailable() const;

    // Main thread, from Poll.
    std::function<void(const LocalNotification&)> onTapped;
    std::function<void(const std::vector<LocalNotification>&)> onReceived;
    std::function<void()> onStateChanged;

private:
    std::int64_t Now() const;
    void Put(LocalNotification notification);
    void Save();
    void Load();
    bool Show(const LocalNotification& notification);

    LocalNotificationsOptions options_;
    std::vector<LocalNotification> scheduled_;
    bool enabled_ = true;
    int badge_ = 0;
    bool initialized_ = false;
    bool handleReceived_ = true;
    struct Desktop;
    std::unique_ptr<Desktop> desktop_;
};

}  // namespace services
