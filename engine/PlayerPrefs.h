// The engine's key-value preference store: strings and ints kept in one JSON file, flushed
// atomically.
#pragma once

#include <functional>
#include <string>

namespace engine {

// A static facade over one store. Until Open() is called (or after Close()) the store lives in
// memory only, so code and tests that never open a file never touch the user's data folder.
//
// File format: one JSON object, each key mapped to a typed entry, {"name": {"i": 123}} for an
// int or {"name": {"s": "text"}} for a string.
//
// Flush contract: under an exclusive flock on "<file>.lock", the file is re-read and this
// process's changes since its last flush (sets, deletes, DeleteAll) are applied on top of it, so
// two processes sharing a store lose only keys both of them changed (last flush wins per key).
// The result is written to a temporary file in the same folder, fsynced, renamed over the file
// and the folder is fsynced: a crash at any point leaves either the old or the new contents.
// After a flush this process sees the merged contents.
//
// A file that cannot be read as such an object is renamed to "<file>.damaged-<yyyyMMdd-HHmmss>",
// logged as an error, and the store starts empty. Entries of an unknown form are dropped with a
// warning; the original file is then copied aside under the same kind of name first.
class PlayerPrefs {
public:
    // Opens (creating folders as needed) the store file at path, replacing any open store after
    // flushing it. Returns false when the file could not be read or its folder not created; the
    // store is then open but empty, and later flushes retry the file.
    static bool Open(const std::string& path);
    // Opens the default store file, "prefs.json" in Platform::DataDir().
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

    // Writes pending changes to disk now. Returns false (after logging) when the write failed;
    // the changes are kept and the next Save() retries them. A no-op returning true in memory
    // mode or when nothing changed.
    static bool Save();

    // Fault injection for tests: called at each stage of a flush; returning false makes that stage
    // fail as an I/O error would. A hook may also end the process to simulate a crash. It runs
    // under the store's lock and must not call PlayerPrefs.
    enum class FlushStage { TempWritten, Renamed };
    using FlushHook = std::function<bool(FlushStage)>;
    static void SetFlushHookForTest(FlushHook hook);
};

}  // namespace engine
