// The preference store: an in-memory map mirrored to one JSON file with locked, atomic flushes.
#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = std::variant<int, std::string>;
using Entries = std::map<std::string, Value>;

struct Store {
    std::mutex mutex;
    std::string path;  // "" in memory mode
    Entries entries;
    // Changes since the last successful flush; a key is in at most one of the two.
    struct Changes {
        std::map<std::string, Value> set;
        std::set<std::string> deleted;
        bool empty() const { return set.empty() && deleted.empty(); }
        void clear() {
            set.clear();
            deleted.clear();
        }
    } changes;
    bool clearAll = false;
    PlayerPrefs::FlushHook hook;
};

Store& TheStore() {
    static Store store;
    return store;
}

std::string ErrnoText() {
    return std::strerror(errno);
}

// A name beside path that does not exist yet: "<path>.damaged-<yyyyMMdd-HHmmss>[-n]".
std::string DamagedName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    std::error_code ec;
    for (int n = 1; fs::exists(name, ec); ++n) name = base + "-" + std::to_string(n);
    return name;
}

enum class ReadResult { Ok, Missing, Damaged, Failed };

struct Loaded {
    ReadResult result = ReadResult::Missing;
    Entries entries;
};

// Reads and parses the store file; a damaged file is set aside here (caller holds the lock).
Loaded ReadFile(const std::string& path) {
    Loaded loaded;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::error_code ec;
        if (!fs::exists(path, ec)) return loaded;
        LogError("PlayerPrefs: cannot read " + path + ": " + ErrnoText());
        loaded.result = ReadResult::Failed;
        return loaded;
    }
    std::stringstream text;
    text << in.rdbuf();
    in.close();

    nlohmann::json doc = nlohmann::json::parse(text.str(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) {
        const std::string aside = DamagedName(path);
        if (std::rename(path.c_str(), aside.c_str()) == 0) {
            LogError("PlayerPrefs: damaged store " + path + " moved aside to " + aside +
                     "; starting empty");
        } else {
            LogError("PlayerPrefs: damaged store " + path + " could not be moved aside (" +
                     ErrnoText() + "); starting empty");
        }
        loaded.result = ReadResult::Damaged;
        return loaded;
    }

    bool droppedAny = false;
    for (auto& [key, entry] : doc.items()) {
        if (entry.is_object() && entry.size() == 1 && entry.contains("i") &&
            entry["i"].is_number_integer()) {
            const auto wide = entry["i"].get<long long>();
            if (wide >= INT32_MIN && wide <= INT32_MAX) {
                loaded.entries[key] = static_cast<int>(wide);
                continue;
            }
        } else if (entry.is_object() && entry.size() == 1 && entry.contains("s") &&
                   entry["s"].is_string()) {
            loaded.entries[key] = entry["s"].get<std::string>();
            continue;
        }
        if (!droppedAny) {
            const std::string aside = DamagedName(path);
            std::error_code ec;
            fs::copy_file(path, aside, ec);
            LogWarning("PlayerPrefs: store " + path + " holds entries of an unknown form; " +
                       (ec ? "could not copy it aside" : "original copied to " + aside));
            droppedAny = true;
        }
        LogWarning("PlayerPrefs: dropped entry \"" + key + "\" of an unknown form");
    }
    loaded.result = ReadResult::Ok;
    return loaded;
}

std::string Serialize(const Entries& entries) {
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : entries) {
        if (const int* i = std::get_if<int>(&value)) {
            doc[key] = {{"i", *i}};
        } else {
            doc[key] = {{"s", std::get<std::string>(value)}};
        }
    }
    // Invalid UTF-8 in a stored string is written with replacement characters, never thrown.
    return doc.dump(1, '\t', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool WriteAll(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        done += static_cast<size_t>(n);
    }
    return true;
}

bool FsyncFolder(const std::string& folder) {
    int dirFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dirFd < 0) return false;
    bool ok = ::fsync(dirFd) == 0;
    ::close(dirFd);
    return ok;
}

bool CallHook(Store& s, PlayerPrefs::FlushStage stage) {
    return !s.hook || s.hook(stage);
}

// Writes entries atomically over path: temp file, fsync, rename, fsync of the folder.
bool WriteAtomically(Store& s, const std::string& path, const Entries& entries) {
    const fs::path target(path);
    const std::string folder =
        target.parent_path().empty() ? std::string(".") : target.parent_path().string();
    const std::string temp = path + ".tmp-" + std::to_string(::getpid());

    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) {
        LogError("PlayerPrefs: cannot create " + temp + ": " + ErrnoText());
        return false;
    }
    const bool written = WriteAll(fd, Serialize(entries)) && ::fsync(fd) == 0;
    const std::string writeError = written ? "injected fault" : ErrnoText();
    ::close(fd);
    if (!written || !CallHook(s, PlayerPrefs::FlushStage::TempWritten)) {
        LogError("PlayerPrefs: cannot write " + temp + ": " + writeError);
        ::unlink(temp.c_str());
        return false;
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0 ||
        !CallHook(s, PlayerPrefs::FlushStage::Renamed)) {
        LogError("PlayerPrefs: cannot replace " + path + ": " + ErrnoText());
        ::unlink(temp.c_str());
        return false;
    }
    if (!FsyncFolder(folder)) {
        // The new contents are in place; only their durability across a power loss is unsure.
        LogWarning("PlayerPrefs: cannot sync folder " + folder + ": " + ErrnoText());
    }
    return true;
}

// Holds an exclusive flock on "<path>.lock" for its lifetime; unlocked when the fd closes.
class FileLock {
public:
    explicit FileLock(const std::string& path) {
        const std::string lockPath = path + ".lock";
        fd_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
        if (fd_ < 0) {
            LogWarning("PlayerPrefs: cannot open lock " + lockPath + ": " + ErrnoText());
            return;
        }
        while (::flock(fd_, LOCK_EX) != 0) {
            if (errno != EINTR) {
                LogWarning("PlayerPrefs: cannot lock " + lockPath + ": " + ErrnoText());
                break;
            }
        }
    }
    ~FileLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

private:
    int fd_ = -1;
};

// Temporary files exist only while their writer holds the lock, so under the lock every one
// left is from a process that died mid-flush.
void RemoveStaleTemps(const std::string& path) {
    const fs::path target(path);
    const fs::path folder = target.parent_path().empty() ? fs::path(".") : target.parent_path();
    const std::string prefix = target.filename().string() + ".tmp-";
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->path().filename().string().starts_with(prefix)) {
            std::error_code removeError;
            fs::remove(it->path(), removeError);
        }
    }
}

bool FlushLocked(Store& s) {
    if (s.path.empty()) {
        s.changes.clear();
        s.clearAll = false;
        return true;
    }
    if (s.changes.empty() && !s.clearAll) return true;

    std::error_code ec;
    const fs::path folder = fs::path(s.path).parent_path();
    if (!folder.empty()) fs::create_directories(folder, ec);

    FileLock lock(s.path);
    Loaded disk = ReadFile(s.path);
    if (disk.result == ReadResult::Failed) return false;

    Entries merged;
    if (disk.result == ReadResult::Ok) {
        // Other processes' keys survive; ours are applied on top.
        if (!s.clearAll) merged = std::move(disk.entries);
        for (const auto& key : s.changes.deleted) merged.erase(key);
        for (const auto& [key, value] : s.changes.set) merged[key] = value;
    } else {
        // Missing or damaged on disk: our own view is the best copy there is.
        merged = s.entries;
    }
    if (!WriteAtomically(s, s.path, merged)) return false;
    s.entries = std::move(merged);
    s.changes.clear();
    s.clearAll = false;
    return true;
}

void RecordSet(Store& s, const std::string& key, const Value& value) {
    s.entries[key] = value;
    s.changes.set[key] = value;
    s.changes.deleted.erase(key);
}

void RecordDelete(Store& s, const std::string& key) {
    s.entries.erase(key);
    s.changes.set.erase(key);
    s.changes.deleted.insert(key);
}

}  // namespace

bool PlayerPrefs::Open(const std::string& path) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    FlushLocked(s);
    s.path = path;
    s.entries.clear();
    s.changes.clear();
    s.clearAll = false;

    std::error_code ec;
    const fs::path folder = fs::path(path).parent_path();
    if (!folder.empty() && !fs::create_directories(folder, ec) && ec) {
        LogError("PlayerPrefs: cannot create folder " + folder.string() + ": " + ec.message());
        return false;
    }
    FileLock lock(path);
    RemoveStaleTemps(path);
    Loaded loaded = ReadFile(path);
    s.entries = std::move(loaded.entries);
    return loaded.result == ReadResult::Ok || loaded.result == ReadResult::Missing;
}

bool PlayerPrefs::OpenDefault() {
    return Open(Platform::DataDir() + "/prefs.json");
}

void PlayerPrefs::OpenInMemory() {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    s.path.clear();
    s.entries.clear();
    s.changes.clear();
    s.clearAll = false;
}

void PlayerPrefs::Close() {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    FlushLocked(s);
    s.path.clear();
    s.entries.clear();
    s.changes.clear();
    s.clearAll = false;
}

std::string PlayerPrefs::Path() {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    return s.path;
}

void PlayerPrefs::SetInt(const std::string& key, int value) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    RecordSet(s, key, Value(value));
}

int PlayerPrefs::GetInt(const std::string& key, int def) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return def;
    const int* value = std::get_if<int>(&it->second);
    return value ? *value : def;
}

void PlayerPrefs::SetString(const std::string& key, const std::string& value) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    RecordSet(s, key, Value(value));
}

std::string PlayerPrefs::GetString(const std::string& key, const std::string& def) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    auto it = s.entries.find(key);
    if (it == s.entries.end()) return def;
    const std::string* value = std::get_if<std::string>(&it->second);
    return value ? *value : def;
}

bool PlayerPrefs::HasKey(const std::string& key) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    return s.entries.count(key) != 0;
}

void PlayerPrefs::DeleteKey(const std::string& key) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    RecordDelete(s, key);
}

void PlayerPrefs::DeleteAll() {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    s.entries.clear();
    s.changes.clear();
    s.clearAll = true;
}

bool PlayerPrefs::Save() {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    return FlushLocked(s);
}

void PlayerPrefs::SetFlushHookForTest(FlushHook hook) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    s.hook = std::move(hook);
}

}  // namespace engine
