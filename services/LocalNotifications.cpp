// The local notifications client: the stored schedule, due notifications, the desktop service.
#include "services/LocalNotifications.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "engine/Log.h"
#include "engine/SafeFile.h"

#ifdef JL_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

namespace services {

namespace fs = std::filesystem;

namespace {

// Holds a schedule of notifications in memory, mirrors it to scheduled.json and shows entries when
// their time comes. Initialize must succeed first: it loads the file and settles what fell due in
// between, and until then scheduling and Poll do nothing. Poll drives the rest: it delivers taps,
// takes due one-time entries out, moves repeating ones to their next time, saves, and then passes
// the due ones to Show. Show uses the presenter when there is one, otherwise the desktop service,
// and writes to the log in both cases.
constexpr std::uintmax_t kMaxScheduleBytes = 1 << 20;
// shown.log moves to shown.log.1 past this size.
constexpr std::size_t kMaxShownLogBytes = 256u << 10;

fs::path Folder(const LocalNotificationsOptions& o) {
    return fs::path(o.folder) / "notifications";
}

std::string OneLine(std::string text) {
    for (char& c : text)
        if (c == '\n' || c == '\r') c = ' ';
    return text;
}

}  // namespace

// The freedesktop notification service through libnotify. Taps arrive as action callbacks while
// the default GLib context is iterated (Pump).
struct LocalNotifications::Desktop {
    // Stays false when libnotify cannot start, when no service answers and in builds without
    // libnotify; notifications then go to the log.
    bool available = false;
#ifdef JL_HAVE_LIBNOTIFY
    bool actions = false;
    // Filled by OnAction inside Pump and emptied by Poll, so that onTapped runs after the GLib
    // loop has returned.
    std::vector<LocalNotification> tapped;
    // Owns one reference to each notification on screen. The copy beside it is what a tap hands
    // back, since the schedule may have dropped the entry by then.
    std::map<NotifyNotification*, LocalNotification> open;

    explicit Desktop(const std::string& appName) {
        if (!notify_is_initted() && !notify_init(appName.c_str())) return;
        GList* caps = notify_get_server_caps();  // none when no service answers on the bus
        available = caps != nullptr;
        for (GList* c = caps; c != nullptr; c = c->next)
            if (std::string(static_cast<const char*>(c->data)) == "actions") actions = true;
        g_list_free_full(caps, g_free);
    }
    ~Desktop() {
        // The handlers carry a pointer to this object, and a notification may outlive it if
        // something else holds a reference, so they are disconnected before the reference is given
        // up.
        for (auto& [n, info] : open) {
            g_signal_handlers_disconnect_by_data(n, this);
            g_object_unref(n);
        }
    }
    static void OnAction(NotifyNotification* n, char* action, gpointer self) {
        (void)action;
        auto* d = static_cast<Desktop*>(self);
        // Looked up and copied before closing, because the closing signal leads to OnClosed, which
        // erases the entry.
        if (auto it = d->open.find(n); it != d->open.end()) d->tapped.push_back(it->second);
        notify_notification_close(n, nullptr);
    }
    static void OnClosed(NotifyNotification* n, gpointer self) {
        auto* d = static_cast<Desktop*>(self);
        if (d->open.erase(n) > 0) {
            g_signal_handlers_disconnect_by_data(n, self);
            g_object_unref(n);
        }
    }
    bool Show(const LocalNotification& info) {
        NotifyNotification* n =
            notify_notification_new(info.title.c_str(), info.text.c_str(), "dialog-information");
        if (actions)
            notify_notification_add_action(n, "default", "Open", &Desktop::OnAction, this, nullptr);
        g_signal_connect(n, "closed", G_CALLBACK(&Desktop::OnClosed), this);
        GError* error = nullptr;
        if (!notify_notification_show(n, &error)) {
            engine::LogWarning(std::string("Notifications: the desktop service refused: ") +
                               (error ? error->message : "unknown error"));
            if (error) g_error_free(error);
            g_signal_handlers_disconnect_by_data(n, this);
            g_object_unref(n);
            return false;
        }
        // From here the map owns the reference made by notify_notification_new; OnClosed or the
        // destructor releases it.
        open[n] = info;
        return true;
    }
    void Pump() {
        // FALSE means do not block: the loop runs the events already waiting, OnAction and
        // OnClosed among them, and ends when none is left.
        while (g_main_context_iteration(nullptr, FALSE)) {
        }
    }
#else
    explicit Desktop(const std::string&) {}
    std::vector<LocalNotification> tapped;
    bool Show(const LocalNotification&) {
        return false;
    }
    void Pump() {}
#endif
};

LocalNotifications::LocalNotifications(LocalNotificationsOptions options)
    : options_(std::move(options)) {
    if (options_.appName.empty()) options_.appName = "Jadeloom";
}

// Defined here because unique_ptr needs the complete Desktop type to delete it.
LocalNotifications::~LocalNotifications() = default;

// Desktop is made by the first Show that has no presenter, so the answer is false before that and
// for as long as a presenter is used.
bool LocalNotifications::desktopAvailable() const {
    return desktop_ && desktop_->available;
}

std::int64_t LocalNotifications::Now() const {
    if (options_.clock) return options_.clock();
    return std::chrono::duration_cast<std::chrono::seconds>(
               std::chrono::system_clock::now().time_since_epoch())
        .count();
}

bool LocalNotifications::Initialize(bool handleReceivedNotifications, int firstId,
                                    bool incrementalIds) {
    (void)firstId;
    (void)incrementalIds;
    handleReceived_ = handleReceivedNotifications;
    // The folder is made on the first write; here it must be makeable: its nearest existing
    // ancestor is a writable folder.
    std::error_code ec;
    // Walks up until something exists: with only /data present, /data/game/notifications leads to
    // /data/game and then /data. The root is its own parent, which ends the loop.
    fs::path probe = Folder(options_);
    while (!probe.empty() && !fs::exists(probe, ec) && probe != probe.parent_path())
        probe = probe.parent_path();
    if (!fs::is_directory(probe, ec) || ::access(probe.c_str(), W_OK) != 0) {
        engine::LogWarning("Notifications: cannot store notifications in " +
                           Folder(options_).string());
        return false;
    }
    Load();
    initialized_ = true;
    return true;
}

void LocalNotifications::Load() {
    const fs::path path = Folder(options_) / "scheduled.json";
    std::error_code ec;
    engine::FileError error = engine::FileError::None;
    const auto text = engine::ReadRegularFile(path.string(), kMaxScheduleBytes, &error);
    if (error == engine::FileError::Missing) return;
    // Starts as discarded so that a file that cannot be read, such as one over the size cap, is
    // set aside like one that does not parse.
    nlohmann::json json = nlohmann::json::value_t::discarded;
    if (text) json = nlohmann::json::parse(*text, nullptr, false);
    if (json.is_discarded() || !json.is_object()) {
        engine::LogWarning("Notifications: damaged schedule set aside as scheduled.json.damaged");
        fs::rename(path, path.string() + ".damaged", ec);
        return;
    }
    enabled_ = json.value("enabled", true);
    badge_ = json.value("badge", 0);
    for (const auto& item : json.value("items", nlohmann::json::array())) {
        try {
            LocalNotification n;
            n.id = item.at("id").get<int>();
            n.title = item.at("title").get<std::string>();
            n.text = item.at("text").get<std::string>();
            n.fireAt = item.at("fireAt").get<std::int64_t>();
            n.repeatSeconds = item.value("repeatSeconds", std::int64_t{0});
            n.badge = item.value("badge", 1);
            n.userData = item.value("userData", std::map<std::string, std::string>{});
            // Zero means one-time, so a negative interval becomes a one-time notification and the
            // divisions further on see positive intervals.
            if (n.repeatSeconds < 0) n.repeatSeconds = 0;
            Put(std::move(n));
        } catch (const nlohmann::json::exception&) {
            engine::LogWarning("Notifications: a damaged scheduled notification is skipped");
        }
    }
    // What fell due while the program was not running: the latest one-time notification is
    // still shown (at the first poll), the older ones are dropped rather than shown all at once,
    // and repeating ones move on to their next time.
    const std::int64_t now = Now();
    const LocalNotification* latest = nullptr;
    for (const auto& n : scheduled_)
        if (n.repeatSeconds == 0 && n.fireAt <= now && (!latest || n.fireAt > latest->fireAt))
            latest = &n;
    // Reduced to an id because erasing moves the elements that latest points to.
    const int keep = latest != nullptr ? latest->id : 0;
    const auto before = scheduled_.size();
    std::erase_if(scheduled_, [&](const LocalNotification& n) {
        return n.repeatSeconds == 0 && n.fireAt <= now && n.id != keep;
    });
    // Moves to the first time after now: fireAt 100, interval 60 and now 250 give (150 / 60 + 1) *
    // 60 = 180, so 280. An entry due exactly now moves on as well.
    for (auto& n : scheduled_)
        if (n.repeatSeconds > 0 && n.fireAt <= now)
            n.fireAt += ((now - n.fireAt) / n.repeatSeconds + 1) * n.repeatSeconds;
    if (scheduled_.size() != before)
        engine::Log("Notifications: " + std::to_string(before - scheduled_.size()) +
                    " notification(s) missed while the game was closed are dropped");
}

// Rewrites the whole schedule. repeatSeconds and userData are left out when zero or empty, which
// matches the defaults Load gives to missing fields.
void LocalNotifications::Save() {
    nlohmann::ordered_json json;
    json["enabled"] = enabled_;
    json["badge"] = badge_;
    json["items"] = nlohmann::ordered_json::array();
    for (const auto& n : scheduled_) {
        nlohmann::ordered_json item;
        item["id"] = n.id;
        item["title"] = n.title;
        item["text"] = n.text;
        item["fireAt"] = n.fireAt;
        if (n.repeatSeconds > 0) item["repeatSeconds"] = n.repeatSeconds;
        item["badge"] = n.badge;
        if (!n.userData.empty()) item["userData"] = n.userData;
        json["items"].push_back(std::move(item));
    }
    std::error_code ec;
    fs::create_directories(Folder(options_), ec);
    // The replace handler swaps invalid UTF-8 for a replacement character; with the default
    // handler dump would throw on such a title.
    if (!engine::WriteFileAtomically(
            (Folder(options_) / "scheduled.json").string(),
            json.dump(1, ' ', false, nlohmann::json::error_handler_t::replace)))
        engine::LogWarning("Notifications: cannot store the schedule");
}

// Replaces in place, so an entry scheduled again keeps its position in the list. Saving is left to
// the caller, since Load uses this too.
void LocalNotifications::Put(LocalNotification notification) {
    auto it = std::find_if(scheduled_.begin(), scheduled_.end(),
                           [&](const LocalNotification& n) { return n.id == notification.id; });
    if (it != scheduled_.end()) {
        *it = std::move(notification);
    } else {
        scheduled_.push_back(std::move(notification));
    }
}

void LocalNotifications::ScheduleOneTime(std::int64_t delaySeconds, const std::string& title,
                                         const std::string& text, int id,
                                         const std::map<std::string, std::string>& userData,
                                         int badge) {
    if (!initialized_) return;
    // Positional initialisation: the values must follow the field order of LocalNotification. A
    // negative delay counts as 0, so the notification is due at the next Poll.
    Put({id, title, text, Now() + std::max<std::int64_t>(0, delaySeconds), 0, userData, badge});
    Save();
}

// firstTime is an absolute Unix time, not a delay. One in the past is shown once by Poll and then
// moves to its next future time.
void LocalNotifications::ScheduleRepeating(std::int64_t firstTime, std::int64_t intervalSeconds,
                                           const std::string& title, const std::string& text,
                                           int id,
                                           const std::map<std::string, std::string>& userData,
                                           int badge) {
    if (!initialized_) return;
    if (intervalSeconds <= 0) {
        engine::LogWarning("Notifications: a repeating notification needs a positive interval");
        return;
    }
    Put({id, title, text, firstTime, intervalSeconds, userData, badge});
    Save();
}

void LocalNotifications::Cancel(int id) {
    const auto before = scheduled_.size();
    std::erase_if(scheduled_, [id](const LocalNotification& n) { return n.id == id; });
    if (scheduled_.size() != before) Save();
}

void LocalNotifications::CancelAll() {
    scheduled_.clear();
    // Before Initialize a save would write an empty list over a stored schedule that has not been
    // loaded.
    if (initialized_) Save();
}

void LocalNotifications::SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (initialized_) Save();
    if (onStateChanged) onStateChanged();
}

void LocalNotifications::SetBadge(int badge) {
    if (std::max(0, badge) == badge_) return;
    badge_ = std::max(0, badge);
    if (initialized_) Save();
}

bool LocalNotifications::Show(const LocalNotification& n) {
    bool shown = false;
    if (options_.presenter) {
        shown = options_.presenter(n);
    } else {
        // The session's notification service is looked up when first needed.
        if (!desktop_) {
            desktop_ = std::make_unique<Desktop>(options_.appName);
            engine::Log(
                std::string("Notifications: desktop notification service ") +
                (desktop_->available ? "available" : "not available; notifications are logged"));
        }
        if (desktop_->available) shown = desktop_->Show(n);
    }
    const std::string line =
        "notification " + std::to_string(n.id) + ": " + OneLine(n.title) + ": " + OneLine(n.text);
    engine::Log("Notifications: " + std::string(shown ? "shown " : "(no desktop service) ") + line);
    std::error_code ec;
    fs::create_directories(Folder(options_), ec);
    const std::string log = (Folder(options_) / "shown.log").string();
    const std::string entry = std::to_string(Now()) + " " + line + '\n';
    engine::FileError error = engine::FileError::None;
    if (!engine::AppendToRegularFile(log, entry, kMaxShownLogBytes, &error) &&
        error == engine::FileError::TooLarge) {
        fs::rename(log, log + ".1", ec);
        engine::AppendToRegularFile(log, entry, kMaxShownLogBytes);
    }
    return shown;
}

void LocalNotifications::Poll() {
    if (!initialized_) return;
    if (desktop_) {
        desktop_->Pump();
        // Taken into a local list first, so a handler that leads to more taps cannot disturb this
        // loop; a moved-from vector has no promised content, hence the clear.
        auto tapped = std::move(desktop_->tapped);
        desktop_->tapped.clear();
        for (const auto& n : tapped)
            if (onTapped) onTapped(n);
    }
    // Taps above are delivered even when disabled. Due entries stay in the schedule meanwhile and
    // come up at the first Poll after enabling.
    if (!enabled_) return;
    const std::int64_t now = Now();
    std::vector<LocalNotification> due;
    bool changed = false;
    for (auto it = scheduled_.begin(); it != scheduled_.end();) {
        if (it->fireAt > now) {
            ++it;
            continue;
        }
        due.push_back(*it);
        changed = true;
        if (it->repeatSeconds > 0) {
            // Missed repeats collapse into one showing: fireAt 1000, interval 300 and now 1650
            // give 650 / 300 + 1 = 3, so the next time is 1900.
            const std::int64_t missed = (now - it->fireAt) / it->repeatSeconds + 1;
            it->fireAt += missed * it->repeatSeconds;
            ++it;
        } else {
            it = scheduled_.erase(it);
        }
    }
    if (!changed) return;
    // The icon shows the badge number the notification carries.
    for (const auto& n : due) badge_ = std::max(badge_, n.badge);
    // Saved before showing, so a stop during Show does not bring the same notifications back at
    // the next start.
    Save();
    for (const auto& n : due) Show(n);
    if (handleReceived_ && onReceived) onReceived(due);
}

}  // namespace services
