// The analytics clients: every event is one JSON line in a size-rotated file per service in the
// data folder and, when a collector address is set and consent allows, goes into a durable outbox
// whose batches are POSTed to the collector. Every file is opened without blocking, taken only when
// it is a regular file and read only up to a cap: anything else found in their place is set aside.
//
// Outbox (folder/analytics/outbox/<service>/):
//   pending.jsonl        events not yet in a batch, one per line, each with its outbox "seq";
//   batch-<seq>-<id>.json a sealed batch {"batch": id, "service": ..., "events": [...]}, written
//                        atomically, sent oldest first (read from disk when sent) and deleted
//                        only after a 2xx answer;
//   state.json           {"lastSeq": n, "droppedBatches": b, "droppedEvents": e}.
// The outbox holds at most maxBatches batches and maxOutboxBytes bytes: the oldest go first.
// A batch keeps its id across retries and restarts, so a collector that drops batch ids it has
// already taken receives every event exactly once even when an answer was lost. A crash between
// sealing a batch and rewriting pending.jsonl is harmless: events whose seq is not above the last
// sealed seq (kept in state.json, which outlives the batch files) are skipped on load. A 4xx
// answer other than 408 and 429 means the collector will never take the batch: it is renamed
// "rejected-..." and logged, and the queue moves on.
//
// Consent: the consent function is asked before an event enters the outbox and before each send.
// When it answers false nothing leaves the machine: new events stay in the local file only, and the
// outbox (pending events and unsent batches) is deleted.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

namespace services {

using Json = nlohmann::ordered_json;

struct AnalyticsClientOptions {
    std::string service;                  // "ga", "firebase": names the files and tags the batches
    std::string folder;                   // the data folder
    std::size_t maxFileBytes = 1u << 20;  // the live events file is rotated past this size
    int keptFiles = 3;                    // rotated files kept: <name>.1 (newest) ... <name>.N
    std::string collectorUrl;             // empty: the events stay on this machine
    int batchSize = 50;                   // events per batch at most
    double flushSeconds = 10;             // the longest an event waits to be sealed into a batch
    double retryMinSeconds = 5;           // the first wait after a failed send; doubles each time
    double retryMaxSeconds = 300;
    double requestTimeoutSeconds = 20;
    // The outbox's cap while the collector fails: past either bound the oldest batches are
    // dropped, and an "outbox_dropped" event with their counts follows the next accepted batch.
    int maxBatches = 100;
    std::size_t maxOutboxBytes = 1u << 20;
    std::function<bool()> consent;  // none: allowed
    std::function<double()> clock;  // seconds on a steady clock; none: the system's steady clock

    // The options of service from the "analytics" section of the service settings of folder:
    // "collector", "maxFileBytes", "keptFiles", "batchSize", "flushSeconds", "retryMinSeconds",
    // "retryMaxSeconds", "maxBatches", "maxOutboxBytes".
    static AnalyticsClientOptions FromSettings(const std::string& service,
                                               const std::string& folder);
};

class AnalyticsClient {
public:
    explicit AnalyticsClient(AnalyticsClientOptions options);
    ~AnalyticsClient();
    AnalyticsClient(const AnalyticsClient&) = delete;
    AnalyticsClient& operator=(const AnalyticsClient&) = delete;

    // Stamps the event ("time", "session", "n" first, then its own fields), writes its line and,
    // when uploading is on, adds it to the outbox.
    void Record(const Json& fields);
    // Main thread, every frame or so: seals pending events into a batch when due and sends the
    // oldest batch when no send is in flight and no retry wait is running.
    void Poll();
    // Seals whatever is pending now (the application goes to the background).
    void SealPending();

    const std::string& EventsPath() const;
    std::size_t PendingCount() const;
    std::size_t BatchCount() const;
    bool Sending() const;
    const AnalyticsClientOptions& options() const;

private:
    struct State;
    std::shared_ptr<State> state_;
};

// A client of the GameAnalytics kind: design, progression and business events, three custom
// dimensions attached to every later event. Events before Initialize are dropped with a warning.
class GameAnalyticsClient {
public:
    explicit GameAnalyticsClient(AnalyticsClientOptions options) : client_(std::move(options)) {}

    void Initialize();
    bool initialized() const { return initialized_; }

    void AddDesignEvent(const std::string& eventId, std::optional<double> value = std::nullopt);
    // status: "Start", "Fail" or "Complete"; empty parts are left out.
    void AddProgressionEvent(const std::string& status, const std::string& progression01,
                             const std::string& progression02,
                             std::optional<int> score = std::nullopt);
    void AddBusinessEvent(const std::string& currency, int amountInCents,
                          const std::string& itemType, const std::string& itemId,
                          const std::string& cartType, const std::string& receipt);
    // slot 1 to 3; an empty value clears it.
    void SetCustomDimension(int slot, const std::string& value);

    AnalyticsClient& client() { return client_; }

private:
    bool Ready(const std::string& what);
    void Send(Json fields);

    AnalyticsClient client_;
    bool initialized_ = false;
    std::string dimensions_[3];
};

// A client of the Firebase kind: named events with string, integer and float parameters. Names
// must start with a letter and hold only letters, digits and "_", at most 40 characters (parameter
// names likewise); an invalid event is logged and dropped, an invalid parameter dropped, string
// values cut to 100 characters.
class FirebaseAnalyticsClient {
public:
    explicit FirebaseAnalyticsClient(AnalyticsClientOptions options)
        : client_(std::move(options)) {}

    // params: a JSON object of string, integer or float values.
    void LogEvent(const std::string& name, const Json& params = Json::object());
    static bool IsValidName(const std::string& name);

    AnalyticsClient& client() { return client_; }

private:
    AnalyticsClient client_;
};

}  // namespace services
