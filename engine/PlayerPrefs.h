// The engine's key-value preference store: strings and ints kept in one SQLite database, one row
// per key, each flush committed atomically.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <variant>

namespace engine {

// A static facade over one store. Until Open() is called (or after Close()) the store lives in
// memory only, so code and tests that never open a file never touch the user's data folder.
//
// File format: an SQLite database in WAL mode with one table, prefs(key TEXT PRIMARY KEY, value),
// the value an INTEGER for an int and TEXT for a string. A flush writes only the rows that
// changed since the last one, in one transaction: a crash or kill of the program at any point
// leaves either the old or the new rows. The log is synced to disk at checkpoints and on Close,
// not at every commit, so a power loss keeps the file whole but may take back the last few
// saves. Several processes may share a store; each
// flush applies this process's changes on top of the file, so they lose only keys both of them
// changed (last flush wins per key). Other processes' changes are seen at the next Open().
//
// Migration: when the database is new and "prefs.json" (the store's earlier form: one JSON
// object, {"name": {"i": 123}} for an int, {"name": {"s": "text"}} for a string) lies beside it,
// its entries are copied in, and the JSON file is renamed to "prefs.json.migrated".
//
// Damage never costs more than it must:
// - A store path that is not a regular file (a FIFO, a device, a link to one) is not opened: it
//   is renamed aside and a new store is started. Files above a size cap are treated the same.
// - A database that fails its integrity check, or cannot be read, is renamed to
//   "<file>.damaged-<yyyyMMdd-HHmmss>[-n]" (never over an earlier copy), every row that can
//   still be read from its pages is kept, and the error is logged.
// - A damaged "prefs.json" keeps every entry that still parses on its own, and of a string entry
//   whose text is damaged, what can still be read of it (the record's reader salvages the rest).
// - Rows of an unknown form, or larger than the value cap, are dropped with a warning.
//
// When the store cannot be written (a read-only data folder, a full disk), play goes on with the
// values in memory; the first failure is logged once as an error and raises the save-failure
// notice (TakeSaveFailureNotice), later failures only retry quietly.
class PlayerPrefs {
public:
    using Value = std::variant<int, std::string>;
    using Entries = std::map<std::string, Value>;

    // Opens (creating folders as needed) the store at path, replacing any open store after
    // flushing it. Returns false when the file could not be opened or was damaged; the store is
    // then open with whatever could be recovered, and later flushes retry the file.
    static bool Open(const std::string& path);
    // Opens the default store, "prefs.db" in Platform::DataDir().
    static bool OpenDefault();
    // Discards the current store and keeps an empty one in memory only (Save() writes nothing).
    static void OpenInMemory();
    // Flushes pending changes, then falls back to an empty in-memory store.
    static void Close();
    // The open file, or "" in memory mode.
    static std::string Path();

    static void SetInt(const std::string& key, int value);
    // def when the key is missing or holds a string.
    static int GetInt(const std::string& key, int def = 0);
    static void SetString(const std::string& key, const std::string& value);
    // def when the key is missing or holds an int.
    static std::string GetString(const std::string& key, const std::string& def = "");
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();

    // Writes pending changes to disk now. Returns false when the write failed (logged the first
    // time); the changes are kept and the next Save() retries them. A no-op returning true in
    // memory mode or when nothing changed.
    static bool Save();

    // True once after the store first failed to save since it was opened: the caller tells the
    // player, once, that progress cannot be saved. Cleared by reading it.
    static bool TakeSaveFailureNotice();

    // Reads the store file at path on its own, read-only, without touching the open store:
    // the committed rows, or nothing when the file cannot be read. For tools and tests.
    static std::optional<Entries> ReadFile(const std::string& path);

    // Called after each save has reached the store file (a flush that wrote something). It runs
    // under the store's lock and must not call PlayerPrefs. The browser build uses it to copy the
    // data folder to the page's lasting storage.
    static void SetSavedObserver(std::function<void()> observer);

    // Fault injection for tests: called at each stage of an open or a flush. Returning false at
    // Opening makes opening the file for writing fail as on a full disk ("disk I/O error"), at
    // ReadingOnly makes reading it without writing fail too, and at Written makes the flush fail
    // as an I/O error would (the transaction is rolled back); the return at Committed is ignored.
    // A hook may also end the process to simulate a crash. It runs under the store's lock and
    // must not call PlayerPrefs, save ReadFile (a connection of its own).
    enum class FlushStage { Opening, ReadingOnly, Written, Committed };
    using FlushHook = std::function<bool(FlushStage)>;
    static void SetFlushHookForTest(FlushHook hook);

    // Size caps: a store file above kMaxFileBytes is treated as damaged, a row above
    // kMaxValueBytes is dropped.
    static constexpr long long kMaxFileBytes = 256ll << 20;
    static constexpr long long kMaxValueBytes = 16ll << 20;
};

}  // namespace engine
