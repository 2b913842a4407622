// The analytics clients' event files, durable outbox and uploads.
#include "services/AnalyticsClient.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <random>
#include <sstream>

#include "engine/Http.h"
#include "engine/Log.h"
#include "engine/SafeFile.h"
#include "services/ServiceSettings.h"

namespace services {

namespace fs = std::filesystem;

namespace {

// The indent of -1 puts the whole value on one line, and line breaks inside strings come out
// escaped. The .jsonl files depend on this, since LoadOutbox reads pending.jsonl back line by
// line.
std::string Dump(const Json& json) {
    // Invalid UTF-8 in a value is replaced rather than thrown.
    return json.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// Writes two digits per byte, so RandomHex(8) gives 16 characters and RandomHex(16) gives 32. The
// generator is seeded once per thread and then carries on from call to call.
std::string RandomHex(int bytes) {
    static thread_local std::mt19937_64 rng{std::random_device{}()};
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    for (int i = 0; i < bytes; ++i) {
        const auto b = static_cast<unsigned>(rng() & 0xff);
        // High half first: a byte of 0xa7 becomes "a7".
        out += kDigits[b >> 4];
        out += kDigits[b & 15];
    }
    return out;
}

// "2026-12-25T11:33:01.123Z"
std::string UtcNow() {
    const auto now = std::chrono::system_clock::now();
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch());
    // The whole seconds go through gmtime_r and the remainder is printed apart: 1500 ms gives
    // second 1 and ".500".
    const std::time_t seconds = static_cast<std::time_t>(ms.count() / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char text[96];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d.%03dZ", tm.tm_year + 1900,
                  tm.tm_mon + 1, tm.tm_mday, tm.tm_hour, tm.tm_min, tm.tm_sec,
                  static_cast<int>(ms.count() % 1000));
    return text;
}

// "0.5", "20": a wait for the log.
std::string Seconds(double s) {
    char text[32];
    // Rounds to one decimal, and %g then leaves out trailing zeros: 0.46 becomes "0.5" and 20.0
    // becomes "20".
    std::snprintf(text, sizeof text, "%g", std::round(s * 10) / 10);
    return text;
}

// A steady clock does not jump when the device's time is changed, so waits keep their length. Its
// values are good for differences within one run and are not stored on disk.
double SteadySeconds() {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// The outbox's own files stay far below these; anything larger is not one of them.
constexpr std::size_t kMaxBatchFileBytes = 4u << 20;
// Passed as the limit both to the append in AddToOutbox and to the read in LoadOutbox. Lowering it
// can make a file left by an earlier run too large to load.
constexpr std::size_t kMaxPendingFileBytes = 16u << 20;
constexpr std::size_t kMaxStateFileBytes = 4096;
// Set-aside batches ("bad-", "rejected-") kept for a look by hand; older ones are removed.
constexpr int kKeptSetAside = 10;

// Neither prefix matches the "batch-" that LoadOutbox looks for, so a renamed file stays out of
// the queue on later starts.
bool IsSetAside(const std::string& name) {
    return name.rfind("bad-", 0) == 0 || name.rfind("rejected-", 0) == 0;
}

}  // namespace

// Starts from the struct's own defaults and replaces those the "analytics" settings section gives.
// The consent and clock hooks and the request timeout are not read from settings; the caller sets
// them on the result.
AnalyticsClientOptions AnalyticsClientOptions::FromSettings(const std::string& service,
                                                            const std::string& folder) {
    AnalyticsClientOptions o;
    o.service = service;
    o.folder = folder;
    const nlohmann::json s = ServiceSettings::Section("analytics", folder);
    o.collectorUrl = ServiceSettings::String(s, "collector", "");
    // Zero, negative or absent settings fall back to the default, so a bad entry cannot switch a
    // limit off.
    auto positive = [&](const char* key, double fallback) {
        const double v = ServiceSettings::Number(s, key, fallback);
        return v > 0 ? v : fallback;
    };
    o.maxFileBytes = static_cast<std::size_t>(positive("maxFileBytes", double(o.maxFileBytes)));
    o.keptFiles = static_cast<int>(positive("keptFiles", o.keptFiles));
    // The cast cuts fractions: a setting of 0.5 passes the test above and becomes 0. Seal and Poll
    // therefore raise the batch size to at least 1 before using it.
    o.batchSize = static_cast<int>(positive("batchSize", o.batchSize));
    o.flushSeconds = positive("flushSeconds", o.flushSeconds);
    o.retryMinSeconds = positive("retryMinSeconds", o.retryMinSeconds);
    // Keeps the longest wait at or above the shortest. With a minimum of 30 and a maximum of 10
    // the maximum becomes 30; otherwise the second wait in Answered would be shorter than the
    // first.
    o.retryMaxSeconds = std::max(o.retryMinSeconds, positive("retryMaxSeconds", o.retryMaxSeconds));
    o.maxBatches = static_cast<int>(positive("maxBatches", o.maxBatches));
    o.maxOutboxBytes =
        static_cast<std::size_t>(positive("maxOutboxBytes", double(o.maxOutboxBytes)));
    return o;
}

// Holds all the client's data and work. An event goes from Record to its line in the events file
// and, when uploading, to pending; Seal turns pending events into a batch file, Send posts the
// oldest batch and Answered decides what becomes of it. Sequence numbers tie pending.jsonl, the
// batch files and state.json together across restarts. It is held by a shared_ptr so that a
// request's callback can keep a weak reference to it.
struct AnalyticsClient::State : std::enable_shared_from_this<AnalyticsClient::State> {
    struct Pending {
        long long seq;
        Json event;
    };
    // A sealed batch on disk; its body is read from the file when it is sent.
    struct Batch {
        fs::path path;
        // Written into the body as "batch", so every retry of the same file carries the same id.
        std::string id;
        // The highest sequence number inside the batch. It orders the queue, and on load it shows
        // which lines of pending.jsonl are already covered.
        long long lastSeq = 0;
        long long events = 0;
        std::uintmax_t bytes = 0;
    };

    AnalyticsClientOptions options;
    std::string eventsPath;
    fs::path outbox;
    std::string session = RandomHex(8);
    // Source of the "n" stamp. It restarts with each session and counts events that are not
    // uploaded too, unlike seq, which numbers queued events and continues across runs.
    long long counter = 0;
    // Running size of the current events file, kept here so that rotation can be decided without
    // asking the file system for every event.
    std::uintmax_t eventsBytes = 0;
    bool eventsWarned = false;
    std::vector<Pending> pending;
    // Ordered by lastSeq with the oldest at the front. Send takes the front batch, and Answered
    // expects to find it still there.
    std::deque<Batch> batches;
    // Sum of bytes over batches; whatever adds or removes a batch must keep it in step, because
    // Trim compares it with maxOutboxBytes.
    std::uintmax_t batchBytes = 0;
    // Has to stay above lastSealedSeq: an event numbered at or below it would be taken for a
    // sealed one on the next load and skipped.
    long long nextSeq = 1;
    long long lastSealedSeq = 0;
    // What the outbox cap dropped and the collector has not yet been told.
    long long droppedBatches = 0, droppedEvents = 0;
    // Start of the flushSeconds wait: set when an event joins an empty pending list, and again
    // after a load or a seal.
    double firstPendingAt = 0;
    double nextAttemptAt = 0;
    double backoff = 0;
    // Set while a request is running, which limits the client to one upload at a time. It is set
    // and cleared together with inFlightId.
    engine::HttpRequestPtr inFlight;
    std::string inFlightId;

    // Every wait compares two values from here, so a clock supplied in the options must serve for
    // the whole life of the client.
    double Now() const { return options.clock ? options.clock() : SteadySeconds(); }
    // Without a consent hook, consent counts as given.
    bool Consent() const { return !options.consent || options.consent(); }
    // Decides whether an event is queued at all. While this is false events still reach the local
    // events file, but they are not queued afterwards when it turns true.
    bool Uploading() const { return !options.collectorUrl.empty() && Consent(); }
    std::string Tag() const { return "Analytics(" + options.service + "): "; }
    fs::path PendingPath() const { return outbox / "pending.jsonl"; }
    // {"lastSeq": n, "droppedBatches": b, "droppedEvents": e}: the last sealed seq outlives the
    // batch files (which go once sent), so a kill between sealing and rewriting pending.jsonl
    // can never bring sealed events back.
    fs::path StatePath() const { return outbox / "state.json"; }

    // Needs options.service and options.folder in place, as both paths are built from them:
    // service "game" gives analytics/game_events.jsonl and analytics/outbox/game under the folder.
    // Two clients with the same service and folder would share these files.
    void Open() {
        fs::path dir = fs::path(options.folder) / "analytics";
        eventsPath = (dir / (options.service + "_events.jsonl")).string();
        // Takes over the size an earlier run left, so rotation counts those bytes too.
        eventsBytes = engine::RegularFileSize(eventsPath).value_or(0);
        outbox = dir / "outbox" / options.service;
        LoadOutbox();
    }

    // Moves a file the outbox cannot use out of the queue's way, under "bad-<name>".
    void SetAside(const fs::path& path, const std::string& why) {
        std::error_code ec;
        const std::string name = path.filename().string();
        engine::LogWarning(Tag() + "outbox file " + name + ": " + why + "; set aside");
        fs::rename(path, outbox / ("bad-" + name), ec);
        // If the file cannot be renamed it is deleted, so that it does not turn up again at the
        // next start.
        if (ec) fs::remove(path, ec);
    }

    // Keeps the newest kKeptSetAside set-aside files.
    void PruneSetAside() {
        std::error_code ec;
        std::vector<std::pair<fs::file_time_type, fs::path>> aside;
        // Entries that are not regular files get the earliest possible time, so they sort first
        // and are removed before real set-aside files. symlink_status looks at a link itself, not
        // at its target.
        for (const auto& entry : fs::directory_iterator(outbox, ec))
            if (IsSetAside(entry.path().filename().string()))
                aside.emplace_back(entry.symlink_status(ec).type() == fs::file_type::regular
                                       ? fs::last_write_time(entry.path(), ec)
                                       : fs::file_time_type::min(),
                                   entry.path());
        if (aside.size() <= static_cast<std::size_t>(kKeptSetAside)) return;
        std::sort(aside.begin(), aside.end());
        // After the sort the oldest come first. With 13 files and 10 kept, indexes 0, 1 and 2 are
        // removed.
        for (std::size_t i = 0; i + kKeptSetAside < aside.size(); ++i)
            fs::remove(aside[i].second, ec);
    }

    void LoadState() {
        engine::FileError error = engine::FileError::None;
        const auto text = engine::ReadRegularFile(StatePath().string(), kMaxStateFileBytes, &error);
        // With no readable state the counters stay at zero, and LoadOutbox raises lastSealedSeq
        // from the batch files instead. A missing file is normal on a first run, so it is not
        // logged.
        if (!text) {
            if (error != engine::FileError::Missing)
                SetAside(StatePath(), engine::FileErrorText(error));
            return;
        }
        const Json json = Json::parse(*text, nullptr, false);
        // Gives 0 for a key that is absent or not an integer, and also for a negative number, so
        // damaged state cannot push the counters below zero.
        auto number = [&](const char* key) -> long long {
            if (!json.is_object() || !json.contains(key) || !json[key].is_number_integer())
                return 0;
            return std::max(0LL, json[key].get<long long>());
        };
        if (!json.is_object())
            engine::LogWarning(Tag() + "damaged outbox state; the batches on disk stand for it");
        lastSealedSeq = number("lastSeq");
        droppedBatches = number("droppedBatches");
        droppedEvents = number("droppedEvents");
    }

    // Writes all three counters at once. Callers here go on when it fails: while a batch file is
    // on disk, LoadOutbox can still take the sequence number from it.
    bool SaveState() {
        Json json;
        json["lastSeq"] = lastSealedSeq;
        json["droppedBatches"] = droppedBatches;
        json["droppedEvents"] = droppedEvents;
        std::error_code ec;
        fs::create_directories(outbox, ec);
        if (engine::WriteFileAtomically(StatePath().string(), Dump(json))) return true;
        engine::LogWarning(Tag() + "cannot write the outbox state");
        return false;
    }

    // The order matters: state first, then batches, then pending events, because a pending line is
    // kept or skipped by comparing it with the lastSealedSeq that the first two steps establish.
    void LoadOutbox() {
        std::error_code ec;
        if (!fs::is_directory(outbox, ec)) return;
        LoadState();
        // Remembered so that the code can tell below whether a batch file carries a higher number
        // than the stored state.
        const long long stored = lastSealedSeq;
        for (const auto& entry : fs::directory_iterator(outbox, ec)) {
            const std::string name = entry.path().filename().string();
            if (name.rfind("batch-", 0) != 0 || entry.path().extension() != ".json") continue;
            engine::FileError error = engine::FileError::None;
            const auto body =
                engine::ReadRegularFile(entry.path().string(), kMaxBatchFileBytes, &error);
            if (!body) {
                SetAside(entry.path(), engine::FileErrorText(error));
                continue;
            }
            Json json = Json::parse(*body, nullptr, false);
            // Checks the presence and type of each field before it is read, so the conversions
            // below do not throw on a damaged file.
            const bool valid = !json.is_discarded() && json.is_object() && json.contains("batch") &&
                               json["batch"].is_string() && json.contains("events") &&
                               json["events"].is_array() && json.contains("lastSeq") &&
                               json["lastSeq"].is_number_integer();
            if (!valid) {
                SetAside(entry.path(), "damaged");
                continue;
            }
            Batch batch;
            batch.path = entry.path();
            batch.id = json["batch"].get<std::string>();
            batch.lastSeq = json["lastSeq"].get<long long>();
            batch.events = static_cast<long long>(json["events"].size());
            batch.bytes = body->size();
            lastSealedSeq = std::max(lastSealedSeq, batch.lastSeq);
            batchBytes += batch.bytes;
            batches.push_back(std::move(batch));
        }
        // Directory order is unspecified, while Send and Trim both rely on the oldest batch being
        // at the front.
        std::sort(batches.begin(), batches.end(),
                  [](const Batch& a, const Batch& b) { return a.lastSeq < b.lastSeq; });
        // A batch sealed by a run killed before it could store its seq: store it now, before
        // the batch can be sent and deleted.
        if (lastSealedSeq > stored) SaveState();
        // With lastSealedSeq at 40 new events start at 41; a pending line numbered 43 moves this
        // on to 44 below.
        nextSeq = lastSealedSeq + 1;

        engine::FileError error = engine::FileError::None;
        const auto text =
            engine::ReadRegularFile(PendingPath().string(), kMaxPendingFileBytes, &error);
        if (!text && error != engine::FileError::Missing)
            SetAside(PendingPath(), engine::FileErrorText(error));
        int damaged = 0, sealed = 0;
        std::istringstream in(text.value_or(std::string()));
        for (std::string line; std::getline(in, line);) {
            if (line.empty()) continue;
            Json json = Json::parse(line, nullptr, false);
            if (json.is_discarded() || !json.is_object() || !json.contains("seq") ||
                !json["seq"].is_number_integer() || !json.contains("event") ||
                !json["event"].is_object()) {
                ++damaged;  // typically a line torn by a crash mid-write
                continue;
            }
            const long long seq = json["seq"].get<long long>();
            if (seq <= lastSealedSeq) {
                ++sealed;  // already sealed into a batch
                continue;
            }
            pending.push_back({seq, std::move(json["event"])});
            nextSeq = std::max(nextSeq, seq + 1);
        }
        if (damaged > 0)
            engine::LogWarning(Tag() + std::to_string(damaged) + " damaged outbox line(s) skipped");
        // Rewriting also removes a torn last line. Such a line has no line end, so the next append
        // would be joined to it and the new event would be unreadable too.
        if (damaged + sealed > 0) RewritePending();
        // The steady clock does not carry over between runs, so the events loaded here begin a
        // fresh flushSeconds wait.
        firstPendingAt = Now();
        // The limits may be lower than in the run that wrote these files, so the queue is cut to
        // size before anything is sent.
        Trim();
        PruneSetAside();
    }

    void WriteEventLine(const std::string& line) {
        std::error_code ec;
        if (eventsBytes == 0) fs::create_directories(fs::path(eventsPath).parent_path(), ec);
        // The extra 1 is the line end. With a limit of 100 and 90 bytes written, a 9-character
        // line still fits and a 10-character one rotates first. An empty file is not rotated, so a
        // line longer than the limit is still written, to a file of its own.
        if (eventsBytes > 0 && eventsBytes + line.size() + 1 > options.maxFileBytes) Rotate();
        engine::FileError error = engine::FileError::None;
        if (engine::AppendToRegularFile(eventsPath, line + '\n', SIZE_MAX, &error)) {
            eventsBytes += line.size() + 1;
            eventsWarned = false;
        } else if (!eventsWarned) {
            // Once until a write works again: a file that cannot be written fails every event.
            eventsWarned = true;
            engine::LogWarning(Tag() + "cannot write " + eventsPath + " (" +
                               engine::FileErrorText(error) + ")");
        }
    }

    // events.jsonl -> .1 -> .2 ... ; the oldest beyond keptFiles is removed.
    void Rotate() {
        std::error_code ec;
        const int kept = std::max(1, options.keptFiles);
        fs::remove(eventsPath + "." + std::to_string(kept), ec);
        // Goes from the highest number down so that each rename moves into a name just freed. With
        // three kept files .3 is removed, .2 becomes .3, .1 becomes .2 and the current file
        // becomes .1. Errors are ignored because early rotations have gaps.
        for (int i = kept - 1; i >= 1; --i)
            fs::rename(eventsPath + "." + std::to_string(i),
                       eventsPath + "." + std::to_string(i + 1), ec);
        fs::rename(eventsPath, eventsPath + ".1", ec);
        eventsBytes = 0;
    }

    // Stamps the event ("time", "session", "n" first), writes its line and queues it.
    void Record(const Json& fields) {
        Json event;
        event["time"] = UtcNow();
        event["session"] = session;
        event["n"] = ++counter;
        // Applied after the stamps, so a caller's field named "time", "session" or "n" replaces
        // the stamp.
        for (const auto& [key, value] : fields.items()) event[key] = value;
        WriteEventLine(Dump(event));
        if (Uploading()) AddToOutbox(event);
    }

    void AddToOutbox(const Json& event) {
        std::error_code ec;
        fs::create_directories(outbox, ec);
        // Checked before the event is added: the flush wait runs from the first waiting event, and
        // later ones do not extend it.
        if (pending.empty()) firstPendingAt = Now();
        const long long seq = nextSeq++;
        Json line;
        line["seq"] = seq;
        line["event"] = event;
        engine::FileError error = engine::FileError::None;
        // A failed write is logged and the event is still queued in memory. It can be sealed and
        // sent in this run, but does not survive a restart before that.
        if (!engine::AppendToRegularFile(PendingPath().string(), Dump(line) + '\n',
                                         kMaxPendingFileBytes, &error))
            engine::LogWarning(Tag() + "cannot write the outbox (" + engine::FileErrorText(error) +
                               ")");
        pending.push_back({seq, event});
    }

    // Replaces the whole file with what is in memory, so pending must be up to date first. With
    // nothing pending the file becomes empty.
    void RewritePending() {
        std::string rest;
        for (const Pending& p : pending) {
            Json line;
            line["seq"] = p.seq;
            line["event"] = p.event;
            rest += Dump(line) + '\n';
        }
        // Should this fail, the sealed events are still skipped on load by their seq.
        if (!engine::WriteFileAtomically(PendingPath().string(), rest))
            engine::LogWarning(Tag() + "cannot rewrite the outbox's pending events");
    }

    // Seals up to one batch of pending events; false when nothing was sealed.
    bool Seal() {
        if (pending.empty()) return false;
        // Takes the oldest events first: with a batch size of 20 and 45 pending, three calls seal
        // 20, 20 and 5.
        const std::size_t count =
            std::min(pending.size(), static_cast<std::size_t>(std::max(1, options.batchSize)));
        Batch batch;
        batch.id = RandomHex(16);
        batch.lastSeq = pending[count - 1].seq;
        batch.events = static_cast<long long>(count);
        // This text is both the file's content and, unchanged, the request body that Send posts.
        Json body;
        body["batch"] = batch.id;
        body["service"] = options.service;
        body["lastSeq"] = batch.lastSeq;
        body["events"] = Json::array();
        for (std::size_t i = 0; i < count; ++i) body["events"].push_back(pending[i].event);
        const std::string text = Dump(body);
        batch.bytes = text.size();
        char name[64];
        // Zero padding makes a folder listing follow the sequence: lastSeq 41 gives a name
        // starting "batch-000000000041-". Loading takes the number from the body, not from the
        // name.
        std::snprintf(name, sizeof name, "batch-%012lld-", batch.lastSeq);
        batch.path = outbox / (name + batch.id + ".json");
        std::error_code ec;
        fs::create_directories(outbox, ec);
        // The batch is written before anything leaves pending, so a failure here loses no event.
        // Returning false also ends the loops in Poll and SealPending, which would otherwise
        // repeat without end.
        if (!engine::WriteFileAtomically(batch.path.string(), text)) {
            engine::LogWarning(Tag() + "cannot write an outbox batch; kept pending");
            return false;
        }
        // Batch file, then state, then pending.jsonl: a kill between any two of these steps leaves
        // the events in the batch, and their pending lines are skipped on load by their sequence
        // numbers.
        lastSealedSeq = batch.lastSeq;
        SaveState();
        pending.erase(pending.begin(), pending.begin() + static_cast<std::ptrdiff_t>(count));
        RewritePending();
        firstPendingAt = Now();
        batchBytes += batch.bytes;
        batches.push_back(std::move(batch));
        Trim();
        // True means that a batch was sealed, not that it is still queued: Trim may already have
        // dropped it if it alone exceeds maxOutboxBytes.
        return true;
    }

    // Changes only the queue in memory; the caller deals with the file. References to the batch
    // are invalid afterwards. The std::min keeps the unsigned total from wrapping below zero.
    void RemoveBatch(std::deque<Batch>::iterator it) {
        batchBytes -= std::min(batchBytes, it->bytes);
        batches.erase(it);
    }

    // Holds the queue to maxBatches and maxOutboxBytes by dropping the oldest batches (never the
    // one being sent) and counting what went.
    void Trim() {
        const auto maxBatches = static_cast<std::size_t>(std::max(1, options.maxBatches));
        long long batchesGone = 0, eventsGone = 0;
        auto it = batches.begin();
        while (it != batches.end() &&
               (batches.size() > maxBatches || batchBytes > options.maxOutboxBytes)) {
            // Answered looks for the batch being sent at the front, so it is stepped over. With a
            // limit of two and A in flight ahead of B and C, B is dropped and A and C stay.
            if (inFlight && it->id == inFlightId) {
                ++it;
                continue;
            }
            std::error_code ec;
            fs::remove(it->path, ec);
            ++batchesGone;
            eventsGone += it->events;
            // Erasing from a deque can invalidate the iterator, so the position is kept as an
            // index; after the removal the same index names the next batch.
            const auto index = it - batches.begin();
            RemoveBatch(it);
            it = batches.begin() + index;
        }
        if (batchesGone == 0) return;
        droppedBatches += batchesGone;
        droppedEvents += eventsGone;
        SaveState();
        engine::LogWarning(Tag() + "outbox full: the oldest " + std::to_string(batchesGone) +
                           " batch(es), " + std::to_string(eventsGone) + " event(s), dropped");
    }

    // Empties the queue in memory and on disk once consent is refused. state.json stays, so
    // sequence numbers continue from where they were, and the local events file is not touched.
    void Discard() {
        if (pending.empty() && batches.empty() && !inFlight) return;
        if (inFlight) inFlight->Cancel();
        inFlight.reset();
        inFlightId.clear();
        std::error_code ec;
        fs::remove(PendingPath(), ec);
        for (const Batch& b : batches) fs::remove(b.path, ec);
        // Logged before the lists are cleared, as the counts are read from them.
        engine::Log(Tag() + "consent refused: " + std::to_string(pending.size()) +
                    " pending event(s) and " + std::to_string(batches.size()) +
                    " unsent batch(es) deleted");
        pending.clear();
        batches.clear();
        batchBytes = 0;
    }

    void Poll() {
        // Idle (nothing queued) costs nothing: consent is read only when there is work.
        if (pending.empty() && batches.empty() && !inFlight) return;
        if (!Consent()) {
            Discard();
            return;
        }
        // Without a collector, batches left by an earlier run stay on disk, neither sent nor
        // deleted.
        if (options.collectorUrl.empty()) return;
        const double now = Now();
        const auto size = static_cast<std::size_t>(std::max(1, options.batchSize));
        // Seals every full batch at once without waiting for flushSeconds; a failed write ends the
        // loop, and the next Poll tries again.
        while (pending.size() >= size && Seal()) {
        }
        // A partly filled batch goes out once the wait is over, so a few events do not sit until a
        // full batch has gathered.
        if (!pending.empty() && now - firstPendingAt >= options.flushSeconds) Seal();
        // Send returns false after removing an unreadable batch, so each turn either shortens the
        // queue or starts a request, and the loop ends.
        while (!inFlight && !batches.empty() && now >= nextAttemptAt && !Send()) {
        }
    }

    // Sends the oldest batch, read from its file; false when that file could not be read (it is
    // then out of the queue).
    bool Send() {
        // Refers into the queue, so it must not be used after RemoveBatch below.
        const Batch& batch = batches.front();
        engine::FileError error = engine::FileError::None;
        auto body = engine::ReadRegularFile(batch.path.string(), kMaxBatchFileBytes, &error);
        if (!body) {
            if (error != engine::FileError::Missing)
                SetAside(batch.path, engine::FileErrorText(error));
            else
                engine::LogWarning(Tag() + "outbox batch " + batch.id + " vanished");
            RemoveBatch(batches.begin());
            return false;
        }
        engine::HttpOptions http;
        http.timeoutSeconds = options.requestTimeoutSeconds;
        // Connecting gets at most 10 seconds, and less when the whole request has less: a request
        // limit of 5 gives 5 for both.
        http.connectTimeoutSeconds = std::min(10.0, options.requestTimeoutSeconds);
        http.maxBytes = 1 << 16;
        // A weak reference, so that a running request does not keep the state alive; an answer
        // that arrives after the client is gone finds nothing to lock and does nothing.
        std::weak_ptr<State> weak = weak_from_this();
        inFlightId = batch.id;
        inFlight = engine::Http::Post(options.collectorUrl, std::move(*body), "application/json",
                                      http, [weak](engine::HttpRequest& req) {
                                          if (auto self = weak.lock()) self->Answered(req);
                                      });
        return true;
    }

    // The collector answers again: it is told what the cap dropped, in an event of its own.
    void ReportDropped() {
        if (droppedBatches == 0 && droppedEvents == 0) return;
        Json fields;
        fields["kind"] = "outbox_dropped";
        fields["batches"] = droppedBatches;
        fields["events"] = droppedEvents;
        // Goes the way of any other event, through the events file and the outbox. It is recorded
        // before the counters are cleared, so a kill in between repeats the report instead of
        // losing it.
        Record(fields);
        droppedBatches = droppedEvents = 0;
        SaveState();
    }

    void Answered(engine::HttpRequest& req) {
        // Copied before the fields are cleared, to check below that the answer still belongs to
        // the front batch.
        const std::string id = inFlightId;
        inFlight.reset();
        inFlightId.clear();
        if (batches.empty() || batches.front().id != id) return;  // discarded meanwhile
        const long status = req.Status();
        std::error_code ec;
        if (req.Ok()) {
            fs::remove(batches.front().path, ec);
            RemoveBatch(batches.begin());
            // A success ends the back-off, so the next batch can go out at the next Poll.
            backoff = 0;
            nextAttemptAt = 0;
            ReportDropped();
            return;
        }
        // A 4xx answer is taken as final, as sending the same body again would be refused again.
        // The exceptions are 408 (request timeout) and 429 (too many requests), which pass with
        // time. So 400 sets the batch aside, while 429 and 503 lead to a retry.
        if (status >= 400 && status < 500 && status != 408 && status != 429) {
            const fs::path aside =
                outbox / ("rejected-" + batches.front().path.filename().string());
            fs::rename(batches.front().path, aside, ec);
            engine::LogWarning(Tag() + "the collector refused batch " + id + " (" + req.Error() +
                               "); kept as " + aside.filename().string());
            RemoveBatch(batches.begin());
            PruneSetAside();
            return;
        }
        // Doubles the wait after each failure up to the maximum: with 5 and 60 the waits are 5,
        // 10, 20, 40, 60 and 60 seconds. The batch stays at the front, so the same one is tried
        // next.
        backoff =
            backoff <= 0 ? options.retryMinSeconds : std::min(options.retryMaxSeconds, backoff * 2);
        nextAttemptAt = Now() + backoff;
        engine::LogWarning(Tag() + "sending batch " + id + " failed (" + req.Error() +
                           "); next try in " + Seconds(backoff) + " s");
    }
};

// The service name must be settled before Open, which builds the file paths from it.
AnalyticsClient::AnalyticsClient(AnalyticsClientOptions options)
    : state_(std::make_shared<State>()) {
    state_->options = std::move(options);
    if (state_->options.service.empty()) state_->options.service = "analytics";
    state_->Open();
}

AnalyticsClient::~AnalyticsClient() {
    // Unsent batches and pending events stay on disk for the next run.
    if (state_->inFlight) state_->inFlight->Cancel();
}

void AnalyticsClient::Record(const Json& fields) {
    state_->Record(fields);
}

// To be called regularly: recording only stores events, and the flush wait, the uploads and the
// consent check on queued events advance from here.
void AnalyticsClient::Poll() {
    state_->Poll();
}

// Writes all pending events into batch files, the last one perhaps not full, without starting an
// upload. The loop ends when nothing is pending or a batch cannot be written.
void AnalyticsClient::SealPending() {
    if (!state_->Uploading()) return;
    while (state_->Seal()) {
    }
}

const std::string& AnalyticsClient::EventsPath() const {
    return state_->eventsPath;
}
// Counts events not yet sealed; those inside batches are not included.
std::size_t AnalyticsClient::PendingCount() const {
    return state_->pending.size();
}
std::size_t AnalyticsClient::BatchCount() const {
    // Includes the batch being sent, which stays in the queue until its answer arrives.
    return state_->batches.size();
}
bool AnalyticsClient::Sending() const {
    return state_->inFlight != nullptr;
}
const AnalyticsClientOptions& AnalyticsClient::options() const {
    return state_->options;
}

// --- GameAnalytics kind ---

void GameAnalyticsClient::Initialize() {
    initialized_ = true;
}

// Gate for the Add methods: an event that comes before Initialize is logged and dropped, not kept
// for later.
bool GameAnalyticsClient::Ready(const std::string& what) {
    if (initialized_) return true;
    engine::LogWarning("GameAnalytics: " + what + " before Initialize is dropped");
    return false;
}

// Takes its own copy so that it can add the dimensions set at this moment: slot 1 becomes
// "custom01". Empty slots are left out.
void GameAnalyticsClient::Send(Json fields) {
    for (int i = 0; i < 3; ++i)
        if (!dimensions_[i].empty()) fields["custom0" + std::to_string(i + 1)] = dimensions_[i];
    client_.Record(fields);
}

void GameAnalyticsClient::AddDesignEvent(const std::string& eventId, std::optional<double> value) {
    if (!Ready("design event " + eventId)) return;
    if (eventId.empty()) {
        engine::LogWarning("GameAnalytics: a design event without an id is dropped");
        return;
    }
    Json fields;
    fields["kind"] = "design";
    fields["id"] = eventId;
    // Tests whether a value was given, not what it is, so a value of 0 is still written.
    if (value) fields["value"] = *value;
    Send(std::move(fields));
}

void GameAnalyticsClient::AddProgressionEvent(const std::string& status,
                                              const std::string& progression01,
                                              const std::string& progression02,
                                              std::optional<int> score) {
    if (!Ready("progression event")) return;
    if (progression01.empty()) {
        engine::LogWarning("GameAnalytics: a progression event without progression01 is dropped");
        return;
    }
    Json fields;
    fields["kind"] = "progression";
    fields["status"] = status;
    fields["progression01"] = progression01;
    if (!progression02.empty()) fields["progression02"] = progression02;
    if (score) fields["score"] = *score;
    Send(std::move(fields));
}

void GameAnalyticsClient::AddBusinessEvent(const std::string& currency, int amountInCents,
                                           const std::string& itemType, const std::string& itemId,
                                           const std::string& cartType,
                                           const std::string& receipt) {
    if (!Ready("business event")) return;
    Json fields;
    fields["kind"] = "business";
    fields["currency"] = currency;
    fields["amount"] = amountInCents;
    fields["itemType"] = itemType;
    fields["itemId"] = itemId;
    fields["cartType"] = cartType;
    if (!receipt.empty()) fields["receipt"] = receipt;
    Send(std::move(fields));
}

// Slots run from 1 to 3 and others are ignored. The value applies to later events until it is
// replaced; an empty one takes the dimension off them. This also works before Initialize.
void GameAnalyticsClient::SetCustomDimension(int slot, const std::string& value) {
    if (slot < 1 || slot > 3) return;
    dimensions_[slot - 1] = value;
}

// --- Firebase kind ---

bool FirebaseAnalyticsClient::IsValidName(const std::string& name) {
    // Allows 1 to 40 characters, a letter first, then letters, digits and underscores: "level_up"
    // passes, "2nd_try" and "level-up" do not.
    if (name.empty() || name.size() > 40) return false;
    // The cast is needed because isalpha is undefined for negative values, which a plain char can
    // hold for bytes above 127.
    if (!std::isalpha(static_cast<unsigned char>(name[0]))) return false;
    return std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
    });
}

void FirebaseAnalyticsClient::LogEvent(const std::string& name, const Json& params) {
    if (!IsValidName(name)) {
        engine::LogWarning("FirebaseAnalytics: invalid event name \"" + name + "\" dropped");
        return;
    }
    // Starts as an object so that an event without usable parameters is written with {} and not
    // null.
    Json kept = Json::object();
    if (params.is_object()) {
        for (const auto& [key, value] : params.items()) {
            // Unfit parameters are dropped one by one and the event itself is kept. Booleans,
            // nulls, arrays and nested objects do not pass, since is_number does not cover
            // booleans.
            if (!IsValidName(key) || !(value.is_string() || value.is_number())) {
                engine::LogWarning("FirebaseAnalytics: parameter \"" + key + "\" of " + name +
                                   " dropped");
                continue;
            }
            if (value.is_string() && value.get<std::string>().size() > 100) {
                // Counts bytes, not characters, so the cut can fall inside a multi-byte character;
                // Dump then replaces the broken piece when the event is written.
                kept[key] = value.get<std::string>().substr(0, 100);
            } else {
                kept[key] = value;
            }
        }
    }
    Json fields;
    fields["kind"] = "event";
    fields["name"] = name;
    fields["params"] = std::move(kept);
    client_.Record(fields);
}

}  // namespace services
