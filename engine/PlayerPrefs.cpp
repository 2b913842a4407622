// The preference store: an in-memory map mirrored to an SQLite database, one row per key.
#include "engine/PlayerPrefs.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Platform.h"

namespace engine {
namespace {

namespace fs = std::filesystem;
using Value = PlayerPrefs::Value;
using Entries = PlayerPrefs::Entries;

constexpr const char* kLegacyName = "prefs.json";
constexpr int kSchemaVersion = 1;
// How long a save made during play waits for another program's write lock: well under a frame.
// A store still locked then keeps the save in memory and retries it off the main thread.
constexpr int kFrameBusyMs = 4;
// Closing waits longer, so that a save held back by a lock still reaches the file.
constexpr int kCloseBusyMs = 10000;
constexpr auto kRetryEvery = std::chrono::milliseconds(50);

std::string ErrnoText() {
    return std::strerror(errno);
}

std::string FolderOf(const std::string& path) {
    const fs::path parent = fs::path(path).parent_path();
    return parent.empty() ? std::string(".") : parent.string();
}

bool Exists(const std::string& path) {
    struct stat st {};
    return ::lstat(path.c_str(), &st) == 0;
}

// A name beside path that does not exist yet: "<path>.damaged-<yyyyMMdd-HHmmss>[-n]", so a
// second damage never overwrites the copy of the first.
std::string DamagedName(const std::string& path) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = path + ".damaged-" + stamp;
    std::string name = base;
    for (int n = 1; Exists(name) || Exists(name + "-wal"); ++n)
        name = base + "-" + std::to_string(n);
    return name;
}

// Renames path (and a database's "-wal" and "-shm" files with it) to a fresh damaged name.
// Returns the new name, or "" when the rename failed.
std::string SetAside(const std::string& path, bool withJournal) {
    const std::string aside = DamagedName(path);
    if (std::rename(path.c_str(), aside.c_str()) != 0) return "";
    if (withJournal) {
        for (const char* suffix : {"-wal", "-shm"}) {
            const std::string from = path + suffix;
            if (Exists(from)) std::rename(from.c_str(), (aside + suffix).c_str());
        }
    }
    return aside;
}

enum class FileKind { Missing, Regular, NotRegular, TooBig };

// What lies at path, following links (a link to a FIFO or a device is not regular).
FileKind KindOf(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) return FileKind::Missing;
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return FileKind::NotRegular;
    return st.st_size > PlayerPrefs::kMaxFileBytes ? FileKind::TooBig : FileKind::Regular;
}

// Reads a whole regular file of at most cap bytes. Opened non-blocking and checked after
// opening, so a FIFO swapped in meanwhile cannot stall the caller.
std::optional<std::string> ReadCapped(const std::string& path, long long cap) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_size > cap) {
        ::close(fd);
        return std::nullopt;
    }
    std::string data;
    data.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<size_t>(n);
    }
    ::close(fd);
    data.resize(done);
    return data;
}

// The first 100 bytes of the file at path (fewer for a shorter file), or none when the file
// cannot be read at all.
std::optional<std::string> ReadHeader(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    std::string header(100, '\0');
    ssize_t n;
    do {
        n = ::pread(fd, header.data(), header.size(), 0);
    } while (n < 0 && errno == EINTR);
    ::close(fd);
    if (n < 0) return std::nullopt;
    header.resize(static_cast<size_t>(n));
    return header;
}

uint32_t Be16(const uint8_t* p);
uint32_t Be32(const uint8_t* p);

// Whether a database header holds values SQLite reads and writes: its magic, a page size, file
// format versions 1 or 2 (a higher write version makes SQLite open the file read-only, a higher
// read version refuses it), the fixed payload fractions, a schema format 0 to 4 and a known text
// encoding. A file too short to hold a header is left to SQLite to judge.
bool HeaderSound(const std::string& header) {
    if (header.size() < 100) return true;
    const auto* h = reinterpret_cast<const uint8_t*>(header.data());
    if (header.compare(0, 16, std::string("SQLite format 3\0", 16)) != 0) return false;
    uint32_t page = Be16(h + 16);
    if (page == 1) page = 65536;
    if (page < 512 || page > 65536 || (page & (page - 1)) != 0) return false;
    if (h[18] < 1 || h[18] > 2 || h[19] < 1 || h[19] > 2) return false;
    if (page - h[20] < 480) return false;
    if (h[21] != 64 || h[22] != 32 || h[23] != 32) return false;
    return Be32(h + 44) <= 4 && Be32(h + 56) <= 3;
}

// ---- the earlier JSON form ----------------------------------------------------------------

// One {"i": n} or {"s": "text"} entry; false for any other form.
bool EntryValue(const nlohmann::json& entry, Value& out) {
    if (!entry.is_object() || entry.size() != 1) return false;
    if (entry.contains("i") && entry["i"].is_number_integer()) {
        const auto wide = entry["i"].get<long long>();
        if (wide < INT32_MIN || wide > INT32_MAX) return false;
        out = static_cast<int>(wide);
        return true;
    }
    if (entry.contains("s") && entry["s"].is_string()) {
        out = entry["s"].get<std::string>();
        return true;
    }
    return false;
}

// The text of a JSON string body whose damage keeps it from parsing, read as far as it goes:
// escapes that still read are decoded, anything else is kept as it stands.
std::string LenientString(std::string_view body) {
    std::string out;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (c != '\\' || i + 1 >= body.size()) {
            out += c;
            continue;
        }
        const char e = body[++i];
        switch (e) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'u': {
                const std::string quoted = "\"\\u" + std::string(body.substr(i + 1, 4)) + "\"";
                const nlohmann::json one = nlohmann::json::parse(quoted, nullptr, false);
                if (one.is_string()) {
                    out += one.get<std::string>();
                    i += 4;
                } else {
                    out += "\\u";
                }
                break;
            }
            default:
                out += e;
                break;  // \" \\ \/ and a damaged escape alike
        }
    }
    return out;
}

// A string entry ("key": {"s": "...") whose text is damaged: its key and what can be read of
// its value, so that the record's own reader can salvage the rest. False for anything else.
bool DamagedStringEntry(const std::string& group, std::string& key, std::string& value) {
    if (group.empty() || group[0] != '"') return false;
    const size_t keyEnd = group.find("\":", 1);
    if (keyEnd == std::string::npos) return false;
    const nlohmann::json name = nlohmann::json::parse(group.substr(0, keyEnd + 1), nullptr, false);
    if (!name.is_string()) return false;
    const size_t tag = group.find("\"s\":", keyEnd);
    if (tag == std::string::npos) return false;
    const size_t open = group.find('"', tag + 4);
    const size_t close = group.rfind('"');
    if (open == std::string::npos || close <= open) return false;
    key = name.get<std::string>();
    value = LenientString(std::string_view(group).substr(open + 1, close - open - 1));
    return true;
}

struct LegacyRead {
    Entries entries;
    bool damaged = false;  // the text did not parse whole, or held entries of an unknown form
};

// Parses the JSON store. A text that does not parse whole is salvaged entry by entry: the file
// was written one top-level entry per line group ("\n\t\"key\": {...}"), so each group is
// parsed on its own and a damaged byte costs only the entries it touches.
LegacyRead ParseLegacy(const std::string& text) {
    LegacyRead read;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    if (!doc.is_discarded() && doc.is_object()) {
        for (auto& [key, entry] : doc.items()) {
            Value value;
            if (EntryValue(entry, value)) {
                read.entries[key] = std::move(value);
            } else {
                read.damaged = true;
                LogWarning("PlayerPrefs: dropped entry \"" + key + "\" of an unknown form");
            }
        }
        return read;
    }
    read.damaged = true;
    const std::string marker = "\n\t\"";
    std::vector<size_t> starts;
    for (size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + 1)) {
        starts.push_back(at + 2);
    }
    for (size_t i = 0; i < starts.size(); ++i) {
        const size_t end = i + 1 < starts.size() ? starts[i + 1] : text.size();
        std::string group = text.substr(starts[i], end - starts[i]);
        // Strip the separator or the closing brace of the whole object after the entry.
        while (!group.empty() &&
               (std::isspace(static_cast<unsigned char>(group.back())) || group.back() == ',')) {
            group.pop_back();
        }
        nlohmann::json one = nlohmann::json::parse("{" + group + "}", nullptr, false);
        if (one.is_discarded() && !group.empty() && group.back() == '}') {
            group.pop_back();  // the last entry carries the object's own closing brace
            one = nlohmann::json::parse("{" + group + "}", nullptr, false);
        }
        if (one.is_discarded() || !one.is_object() || one.size() != 1) {
            // A damaged record text (a level list, say) is kept as far as it reads: its own
            // reader keeps every part of it that still does.
            std::string key, text;
            if (DamagedStringEntry(group, key, text)) read.entries[key] = std::move(text);
            continue;
        }
        Value value;
        if (EntryValue(one.begin().value(), value)) read.entries[one.begin().key()] = value;
    }
    return read;
}

// ---- salvage from the database's pages ----------------------------------------------------

uint32_t Be16(const uint8_t* p) {
    return (uint32_t{p[0]} << 8) | p[1];
}
uint32_t Be32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | p[3];
}

// Reads an SQLite varint at p (at most 9 bytes, not past end); false when it runs off the end.
bool Varint(const uint8_t*& p, const uint8_t* end, uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (p >= end) return false;
        const uint8_t byte = *p++;
        if (i == 8) {
            out = (out << 8) | byte;
            return true;
        }
        out = (out << 7) | (byte & 0x7f);
        if (!(byte & 0x80)) return true;
    }
    return true;
}

// The pages of a database file with the committed frames of its write-ahead log laid over them.
class PageImage {
public:
    PageImage(const std::string& db, const std::string& wal) {
        pageSize_ = 4096;
        if (db.size() >= 100) {
            uint32_t size = Be16(reinterpret_cast<const uint8_t*>(db.data()) + 16);
            if (size == 1) size = 65536;
            if (size >= 512 && size <= 65536 && (size & (size - 1)) == 0) pageSize_ = size;
        }
        for (size_t at = 0; at + pageSize_ <= db.size(); at += pageSize_) {
            pages_.push_back(db.substr(at, pageSize_));
        }
        LayWal(wal);
    }
    size_t Count() const { return pages_.size(); }
    uint32_t Size() const { return pageSize_; }
    // Page n (1-based), or nullptr.
    const uint8_t* Page(uint64_t n) const {
        if (n == 0 || n > pages_.size() || pages_[n - 1].size() != pageSize_) return nullptr;
        return reinterpret_cast<const uint8_t*>(pages_[n - 1].data());
    }

private:
    void LayWal(const std::string& wal) {
        if (wal.size() < 32) return;
        const auto* w = reinterpret_cast<const uint8_t*>(wal.data());
        const uint32_t magic = Be32(w);
        if ((magic & 0xfffffffe) != 0x377f0682 || Be32(w + 8) != pageSize_) return;
        const uint32_t salt1 = Be32(w + 16), salt2 = Be32(w + 20);
        std::vector<std::pair<uint32_t, std::string>> pending;
        for (size_t at = 32; at + 24 + pageSize_ <= wal.size(); at += 24 + pageSize_) {
            const uint8_t* frame = w + at;
            if (Be32(frame + 8) != salt1 || Be32(frame + 12) != salt2) break;
            pending.emplace_back(Be32(frame), wal.substr(at + 24, pageSize_));
            if (Be32(frame + 4) == 0) continue;  // not the last frame of a transaction
            for (auto& [number, page] : pending) {
                if (number == 0 || number > (1u << 20)) continue;
                if (pages_.size() < number) pages_.resize(number);
                pages_[number - 1] = std::move(page);
            }
            pending.clear();
        }
    }

    uint32_t pageSize_;
    std::vector<std::string> pages_;
};

// Reads the payload of the cell at p (of P bytes, `local` of them on the page) and its overflow
// chain; false when the chain leaves the file or loops.
bool CellPayload(const PageImage& image, const uint8_t* p, const uint8_t* pageEnd, uint64_t total,
                 std::string& out) {
    const uint64_t usable = image.Size();
    const uint64_t maxLocal = usable - 35;
    uint64_t local = total;
    if (total > maxLocal) {
        const uint64_t minLocal = (usable - 12) * 32 / 255 - 23;
        local = minLocal + (total - minLocal) % (usable - 4);
        if (local > maxLocal) local = minLocal;
    }
    if (p + local > pageEnd || total > static_cast<uint64_t>(PlayerPrefs::kMaxValueBytes) * 2) {
        return false;
    }
    out.assign(reinterpret_cast<const char*>(p), local);
    if (local == total) return true;
    if (p + local + 4 > pageEnd) return false;
    uint64_t next = Be32(p + local);
    std::set<uint64_t> seen;
    while (out.size() < total) {
        const uint8_t* page = image.Page(next);
        if (!page || !seen.insert(next).second) return false;
        const uint64_t take = std::min<uint64_t>(usable - 4, total - out.size());
        out.append(reinterpret_cast<const char*>(page + 4), take);
        next = Be32(page);
    }
    return true;
}

// Decodes a prefs row (key TEXT, value INTEGER or TEXT); false for any other record.
bool DecodeRow(const std::string& payload, std::string& key, Value& value) {
    const auto* begin = reinterpret_cast<const uint8_t*>(payload.data());
    const uint8_t* end = begin + payload.size();
    const uint8_t* p = begin;
    uint64_t headerSize = 0, keyType = 0, valueType = 0;
    if (!Varint(p, end, headerSize) || headerSize > payload.size()) return false;
    const uint8_t* headerEnd = begin + headerSize;
    if (!Varint(p, headerEnd, keyType) || !Varint(p, headerEnd, valueType) || p != headerEnd) {
        return false;
    }
    if (keyType < 13 || keyType % 2 == 0) return false;
    const uint64_t keyLength = (keyType - 13) / 2;
    if (keyLength == 0 || headerSize + keyLength > payload.size()) return false;
    key.assign(reinterpret_cast<const char*>(headerEnd), keyLength);
    const uint8_t* v = headerEnd + keyLength;
    const uint64_t left = static_cast<uint64_t>(end - v);
    static constexpr int kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
    if (valueType >= 1 && valueType <= 6) {
        const int bytes = kIntBytes[valueType];
        if (left != static_cast<uint64_t>(bytes)) return false;
        int64_t wide = (v[0] & 0x80) ? -1 : 0;
        for (int i = 0; i < bytes; ++i) wide = (wide << 8) | v[i];
        if (wide < INT32_MIN || wide > INT32_MAX) return false;
        value = static_cast<int>(wide);
        return true;
    }
    if (valueType == 8 || valueType == 9) {
        if (left != 0) return false;
        value = valueType == 8 ? 0 : 1;
        return true;
    }
    if (valueType >= 13 && valueType % 2 == 1 && left == (valueType - 13) / 2) {
        value = std::string(reinterpret_cast<const char*>(v), left);
        return true;
    }
    return false;
}

// Every prefs row found on the table-leaf pages of a damaged database. Pages are read on their
// own, so damage to the file header, the schema or an interior page costs nothing, and damage
// to a leaf costs only the cells it touches. Freed pages hold no stale rows because the store
// runs with secure_delete.
Entries SalvagePages(const std::string& db, const std::string& wal) {
    const PageImage image(db, wal);
    Entries found;
    for (size_t n = 1; n <= image.Count(); ++n) {
        const uint8_t* page = image.Page(n);
        if (!page) continue;
        const uint32_t h = n == 1 ? 100 : 0;
        const uint8_t type = page[h];
        // Other valid kinds are interior or index pages; any other byte may be a damaged leaf.
        if (type == 0x02 || type == 0x05 || type == 0x0a) continue;
        const uint8_t* pageEnd = page + image.Size();
        // The cell count may itself be the damaged byte: read pointers up to the first cell.
        uint32_t lowestCell = image.Size();
        const uint32_t declared = Be16(page + h + 3);
        for (uint32_t i = 0;; ++i) {
            const uint32_t slot = h + 8 + 2 * i;
            if (slot + 2 > image.Size() || slot + 2 > lowestCell) break;
            const uint32_t at = Be16(page + slot);
            if (at < slot + 2 || at >= image.Size()) {
                if (i >= declared) break;
                continue;
            }
            const uint8_t* p = page + at;
            uint64_t total = 0, rowid = 0;
            std::string payload, key;
            Value value;
            if (!Varint(p, pageEnd, total) || !Varint(p, pageEnd, rowid) ||
                !CellPayload(image, p, pageEnd, total, payload) ||
                !DecodeRow(payload, key, value)) {
                if (i >= declared) break;
                continue;
            }
            lowestCell = std::min(lowestCell, at);
            found[key] = std::move(value);
        }
    }
    return found;
}

// ---- the database -------------------------------------------------------------------------

class Statement {
public:
    Statement(sqlite3* db, const char* sql) { sqlite3_prepare_v2(db, sql, -1, &stmt_, nullptr); }
    ~Statement() { sqlite3_finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return stmt_; }
    explicit operator bool() const { return stmt_ != nullptr; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

std::string DbError(sqlite3* db) {
    return db ? sqlite3_errmsg(db) : "out of memory";
}

bool Exec(sqlite3* db, const char* sql) {
    return sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct RowsRead {
    bool ok = false;
    Entries entries;
    bool droppedAny = false;
};

// Reads every row; rows of an unknown form or above the value cap are dropped with a warning.
RowsRead ReadRows(sqlite3* db) {
    RowsRead read;
    Statement select(db, "SELECT key, value, length(value) FROM prefs");
    if (!select) return read;
    int rc;
    while ((rc = sqlite3_step(select.get())) == SQLITE_ROW) {
        const auto* keyText = sqlite3_column_text(select.get(), 0);
        const std::string key =
            keyText ? std::string(reinterpret_cast<const char*>(keyText),
                                  static_cast<size_t>(sqlite3_column_bytes(select.get(), 0)))
                    : std::string();
        const int type = sqlite3_column_type(select.get(), 1);
        if (sqlite3_column_int64(select.get(), 2) > PlayerPrefs::kMaxValueBytes) {
            LogWarning("PlayerPrefs: dropped entry \"" + key + "\" larger than the size cap");
            read.droppedAny = true;
        } else if (type == SQLITE_INTEGER) {
            const sqlite3_int64 wide = sqlite3_column_int64(select.get(), 1);
            if (wide >= INT32_MIN && wide <= INT32_MAX) {
                read.entries[key] = static_cast<int>(wide);
                continue;
            }
            LogWarning("PlayerPrefs: dropped entry \"" + key + "\" of an unknown form");
            read.droppedAny = true;
        } else if (type == SQLITE_TEXT) {
            const auto* text = sqlite3_column_text(select.get(), 1);
            read.entries[key] =
                std::string(reinterpret_cast<const char*>(text),
                            static_cast<size_t>(sqlite3_column_bytes(select.get(), 1)));
        } else {
            LogWarning("PlayerPrefs: dropped entry \"" + key + "\" of an unknown form");
            read.droppedAny = true;
        }
    }
    read.ok = rc == SQLITE_DONE;
    return read;
}

bool IntegrityOk(sqlite3* db) {
    Statement check(db, "PRAGMA integrity_check(1)");
    if (!check || sqlite3_step(check.get()) != SQLITE_ROW) return false;
    const auto* text = sqlite3_column_text(check.get(), 0);
    return text && std::strcmp(reinterpret_cast<const char*>(text), "ok") == 0;
}

int UserVersion(sqlite3* db) {
    Statement version(db, "PRAGMA user_version");
    if (!version || sqlite3_step(version.get()) != SQLITE_ROW) return -1;
    return sqlite3_column_int(version.get(), 0);
}

bool BindValue(sqlite3_stmt* stmt, int index, const Value& value) {
    if (const int* i = std::get_if<int>(&value))
        return sqlite3_bind_int(stmt, index, *i) == SQLITE_OK;
    const auto& text = std::get<std::string>(value);
    return sqlite3_bind_text(stmt, index, text.data(), static_cast<int>(text.size()),
                             SQLITE_TRANSIENT) == SQLITE_OK;
}

// Writes rows inside the caller's transaction.
bool WriteRows(sqlite3* db, const Entries& set, const std::set<std::string>& deleted,
               bool clearAll) {
    if (clearAll && !Exec(db, "DELETE FROM prefs")) return false;
    if (!deleted.empty()) {
        Statement del(db, "DELETE FROM prefs WHERE key = ?1");
        if (!del) return false;
        for (const auto& key : deleted) {
            sqlite3_reset(del.get());
            sqlite3_bind_text(del.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            if (sqlite3_step(del.get()) != SQLITE_DONE) return false;
        }
    }
    if (!set.empty()) {
        // An upsert keeps a key's row where it is, so rows do not wander through the file.
        Statement put(db,
                      "INSERT INTO prefs(key, value) VALUES(?1, ?2) "
                      "ON CONFLICT(key) DO UPDATE SET value = excluded.value");
        if (!put) return false;
        for (const auto& [key, value] : set) {
            sqlite3_reset(put.get());
            sqlite3_bind_text(put.get(), 1, key.data(), static_cast<int>(key.size()),
                              SQLITE_TRANSIENT);
            if (!BindValue(put.get(), 2, value) || sqlite3_step(put.get()) != SQLITE_DONE) {
                return false;
            }
        }
    }
    return true;
}

void CloseDb(sqlite3*& db) {
    if (db) sqlite3_close_v2(db);
    db = nullptr;
}

struct OpenResult {
    sqlite3* db = nullptr;
    std::string error;
    bool damaged = false;  // the file is there but fails its check or cannot be read
    bool fresh = false;    // the schema was just created
    RowsRead rows;
};

bool IsDamageCode(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_NOTADB || code == SQLITE_CORRUPT;
}

// A failure of the machine rather than of the file: no space, no permission, an I/O error, a
// lock held elsewhere, no memory. Any other failure to open a file is the file's own damage.
bool IsEnvironmentCode(sqlite3* db) {
    if (db == nullptr) return true;
    switch (sqlite3_errcode(db) & 0xff) {
        case SQLITE_IOERR:
        case SQLITE_FULL:
        case SQLITE_CANTOPEN:
        case SQLITE_READONLY:
        case SQLITE_PERM:
        case SQLITE_AUTH:
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

bool IsBusyCode(sqlite3* db) {
    const int code = sqlite3_errcode(db) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// Opens (or creates) the database at path, checks it and reads its rows. failAsFull makes the
// open fail as on a full disk (a test's fault).
OpenResult OpenDatabase(const std::string& path, bool failAsFull = false) {
    OpenResult r;
    if (failAsFull) {
        r.error = "disk I/O error";
        return r;
    }
    const auto fail = [&r](std::string error) {
        r.damaged = r.damaged || IsDamageCode(r.db) || !IsEnvironmentCode(r.db);
        r.error = error.empty() ? DbError(r.db) : std::move(error);
        CloseDb(r.db);
        return std::move(r);
    };
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
    if (sqlite3_open_v2(path.c_str(), &r.db, flags, nullptr) != SQLITE_OK) return fail("");
    sqlite3_extended_result_codes(r.db, 1);
    sqlite3_busy_timeout(r.db, kFrameBusyMs);
    // Opening is lazy: the first statement reads the header.
    const int version = UserVersion(r.db);
    if (version < 0) return fail("");
    r.fresh = version == 0;
    if (!Exec(r.db, "PRAGMA journal_mode=WAL") || !Exec(r.db, "PRAGMA synchronous=NORMAL") ||
        !Exec(r.db, "PRAGMA secure_delete=ON") ||
        !Exec(r.db, "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, value)")) {
        return fail("");
    }
    if (!IntegrityOk(r.db)) {
        r.damaged = true;
        return fail("integrity check failed");
    }
    r.rows = ReadRows(r.db);
    if (!r.rows.ok) {
        r.damaged = true;
        return fail("");
    }
    return r;
}

// The rows of the database at path, read without writing anything beside it: through a
// read-only connection, or, when SQLite cannot read the file that way (a WAL store in a folder it
// cannot write), from the pages of the file and its log. None when the file cannot be read.
std::optional<Entries> ReadReadOnly(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) ==
        SQLITE_OK) {
        sqlite3_busy_timeout(db, kFrameBusyMs);
        RowsRead rows = ReadRows(db);
        CloseDb(db);
        if (rows.ok) return std::move(rows.entries);
    } else {
        CloseDb(db);
    }
    const std::optional<std::string> bytes = ReadCapped(path, PlayerPrefs::kMaxFileBytes);
    if (!bytes) return std::nullopt;
    return SalvagePages(*bytes, ReadCapped(path + "-wal", PlayerPrefs::kMaxFileBytes).value_or(""));
}

// ---- the store ----------------------------------------------------------------------------

struct Store {
    std::mutex mutex;
    std::string path;  // "" in memory mode
    sqlite3* db = nullptr;
    pid_t owner = 0;  // the process that opened db; a forked child must not use it
    Entries entries;
    struct Changes {
        Entries set;
        std::set<std::string> deleted;  // a key is in at most one of set and deleted
        bool empty() const { return set.empty() && deleted.empty(); }
        void clear() {
            set.clear();
            deleted.clear();
        }
    } changes;
    bool clearAll = false;
    // The file could not be opened: the first successful flush writes every entry.
    bool writeAll = false;
    // The file is there but could not be read at all (an I/O error, a full disk that also keeps
    // it from being read): play goes on in memory and nothing is ever written to it while this
    // store is open, so what it holds is not overwritten by a new player's records.
    bool unread = false;
    // The file was read without being opened for writing (a read-only folder, a full disk):
    // memory holds its rows, and once it opens, only this run's changes are written over them.
    bool readOnly = false;
    // A flush found the file locked by another program: the changes wait in memory and the
    // retrier writes them as soon as the lock is free.
    bool busy = false;
    bool busyLogged = false;
    std::thread retrier;
    pid_t retrierOwner = 0;
    bool retrierRunning = false;
    bool stopRetry = false;
    std::condition_variable retryWake;

    Store() = default;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;
    // At exit without a Close: a retrier still waiting for a lock is stopped, not abandoned.
    ~Store() {
        std::unique_lock lock(mutex);
        if (!retrier.joinable()) return;
        if (retrierOwner != ::getpid()) {
            new std::thread(std::move(retrier));  // inherited across fork; never ours
            return;
        }
        stopRetry = true;
        retryWake.notify_all();
        std::thread ending = std::move(retrier);
        lock.unlock();
        ending.join();
    }
    bool failing = false;   // the last flush failed (logged once per run of failures)
    bool reported = false;  // the save-failure notice was raised for this store
    bool notice = false;    // raised and not yet taken
    PlayerPrefs::FlushHook hook;
    std::function<void()> saved;
};

Store& TheStore() {
    static Store store;
    return store;
}

void DropDb(Store& s) {
    if (s.owner == ::getpid()) {
        CloseDb(s.db);
    } else {
        s.db = nullptr;  // inherited across fork: the parent still owns it
    }
}

// Stops the retrier (called with lock held on s.mutex; the lock is let go while it ends).
void StopRetrier(Store& s, std::unique_lock<std::mutex>& lock) {
    if (!s.retrier.joinable()) return;
    if (s.retrierOwner != ::getpid()) {
        // Inherited across fork: no such thread runs here, and the parent's handle is not ours.
        new std::thread(std::move(s.retrier));  // never joined or destroyed, on purpose
        s.retrierRunning = false;
        return;
    }
    s.stopRetry = true;
    s.retryWake.notify_all();
    std::thread ending = std::move(s.retrier);
    lock.unlock();
    ending.join();
    lock.lock();
    s.stopRetry = false;
    s.retrierRunning = false;
}

void ResetState(Store& s) {
    DropDb(s);
    s.path.clear();
    s.entries.clear();
    s.changes.clear();
    s.clearAll = false;
    s.writeAll = false;
    s.unread = false;
    s.readOnly = false;
    s.busy = false;
    s.busyLogged = false;
    s.failing = false;
    s.reported = false;
    s.notice = false;
}

void ReportFailure(Store& s, const std::string& reason) {
    if (!s.failing) {
        LogError("PlayerPrefs: cannot save to " + s.path + ": " + reason +
                 "; play goes on, but progress is not being saved");
    }
    s.failing = true;
    if (!s.reported) {
        s.reported = true;
        s.notice = true;
    }
}

// Sets aside whatever blocks path from being a regular file; false when it could not.
bool ClearNonRegular(const std::string& path, const char* what) {
    const FileKind kind = KindOf(path);
    if (kind != FileKind::NotRegular && kind != FileKind::TooBig) return true;
    const std::string aside = SetAside(path, false);
    const std::string problem =
        kind == FileKind::TooBig ? "is larger than the size cap" : "is not a regular file";
    if (aside.empty()) {
        LogError(std::string("PlayerPrefs: ") + what + " " + path + " " + problem +
                 " and could not be moved aside: " + ErrnoText());
        return false;
    }
    LogError(std::string("PlayerPrefs: ") + what + " " + path + " " + problem +
             "; moved aside to " + aside);
    return true;
}

// Copies the JSON store beside path into a fresh database, in one transaction with the schema
// version, then renames the JSON file so it is not migrated again.
void MigrateLegacy(Store& s) {
    const std::string legacy = (fs::path(FolderOf(s.path)) / kLegacyName).string();
    if (legacy == s.path || !Exists(legacy)) return;
    LegacyRead read;
    bool readable = false;
    if (KindOf(legacy) == FileKind::Regular) {
        if (auto text = ReadCapped(legacy, PlayerPrefs::kMaxFileBytes)) {
            read = ParseLegacy(*text);
            readable = true;
        }
    }
    if (!readable) {
        LogError("PlayerPrefs: cannot read the earlier store " + legacy + "; not migrated");
        ClearNonRegular(legacy, "earlier store");
        return;
    }
    for (const auto& [key, value] : read.entries) s.entries.emplace(key, value);
    const bool ok = Exec(s.db, "BEGIN IMMEDIATE") && WriteRows(s.db, read.entries, {}, false) &&
                    Exec(s.db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str()) &&
                    Exec(s.db, "COMMIT");
    if (!ok) {
        LogError("PlayerPrefs: cannot migrate " + legacy + ": " + DbError(s.db));
        Exec(s.db, "ROLLBACK");
        s.writeAll = true;
        return;
    }
    const std::string done = read.damaged ? DamagedName(legacy) : legacy + ".migrated";
    std::rename(legacy.c_str(), done.c_str());
    if (read.damaged) {
        LogError("PlayerPrefs: the earlier store " + legacy + " was damaged; " +
                 std::to_string(read.entries.size()) + " entries recovered, original kept as " +
                 done);
    } else {
        Log("PlayerPrefs: migrated " + std::to_string(read.entries.size()) + " entries from " +
            legacy);
    }
}

// Logs an error unless a run of failures is already being reported.
void StoreError(const Store& s, const std::string& text) {
    if (!s.failing) LogError(text);
}

bool FlushLocked(Store& s);

bool CallHook(Store& s, PlayerPrefs::FlushStage stage) {
    return !s.hook || s.hook(stage);
}

// Opens the database for s.path and loads it into s.entries. Returns false when the file could
// not be opened or was damaged (what could be recovered is loaded).
bool OpenFile(Store& s) {
    std::error_code ec;
    const std::string folder = FolderOf(s.path);
    s.owner = ::getpid();
    s.writeAll = true;  // until the file is known to hold what memory holds
    if (!fs::create_directories(folder, ec) && ec) {
        StoreError(s, "PlayerPrefs: cannot create folder " + folder + ": " + ec.message());
        return false;
    }
    for (const char* suffix : {"-wal", "-shm"}) {
        if (!ClearNonRegular(s.path + suffix, "store journal")) return false;
    }
    if (!ClearNonRegular(s.path, "store")) return false;

    const bool present = KindOf(s.path) == FileKind::Regular;
    OpenResult opened;
    if (present) {
        const std::optional<std::string> header = ReadHeader(s.path);
        if (!header) {
            s.unread = true;
            ReportFailure(s, "the file cannot be read (" + ErrnoText() +
                                 "); it is left as it is until the game starts again and can "
                                 "read it");
            return false;
        }
        if (!HeaderSound(*header)) {
            opened.damaged = true;
            opened.error = "the file header is damaged";
        }
    }
    if (!opened.damaged)
        opened = OpenDatabase(s.path, !CallHook(s, PlayerPrefs::FlushStage::Opening));
    bool clean = true;
    if (opened.damaged) {
        // Keep every row the pages still hold, set the file aside and start a new one with them.
        const std::string db = ReadCapped(s.path, PlayerPrefs::kMaxFileBytes).value_or("");
        const std::string wal =
            ReadCapped(s.path + "-wal", PlayerPrefs::kMaxFileBytes).value_or("");
        s.entries = SalvagePages(db, wal);
        const std::string aside = SetAside(s.path, true);
        LogError("PlayerPrefs: damaged store " + s.path + " (" + opened.error + ") " +
                 (aside.empty() ? "could not be moved aside (" + ErrnoText() + ")"
                                : "moved aside to " + aside) +
                 "; " + std::to_string(s.entries.size()) + " entries recovered");
        clean = false;
        if (aside.empty()) return false;
        opened = OpenDatabase(s.path);
    } else if (opened.db) {
        s.entries = std::move(opened.rows.entries);
        if (opened.rows.droppedAny) {
            const std::string copy = DamagedName(s.path);
            sqlite3_wal_checkpoint_v2(opened.db, nullptr, SQLITE_CHECKPOINT_FULL, nullptr, nullptr);
            fs::copy_file(s.path, copy, ec);
            LogWarning("PlayerPrefs: store " + s.path + " holds entries of an unknown form; " +
                       (ec ? "could not copy it aside" : "original copied to " + copy));
        }
    }
    if (!opened.db && present && clean) {
        // The file is sound but cannot be opened for writing: read what it holds without
        // writing, so that play goes on with the player's own records.
        std::optional<Entries> rows;
        if (CallHook(s, PlayerPrefs::FlushStage::ReadingOnly)) rows = ReadReadOnly(s.path);
        if (!rows) {
            s.unread = true;
            ReportFailure(s, "the file cannot be opened or read (" + opened.error +
                                 "); it is left as it is until the game starts again and can "
                                 "read it");
            return false;
        }
        s.entries = std::move(*rows);
        s.readOnly = true;
        s.writeAll = false;
        ReportFailure(s, "the file cannot be opened for writing (" + opened.error + "); its " +
                             std::to_string(s.entries.size()) + " entries were read");
        return false;
    }
    if (!opened.db) {
        StoreError(s, "PlayerPrefs: cannot open " + s.path + ": " + opened.error);
        return false;
    }
    s.db = opened.db;
    s.readOnly = false;
    if (clean && opened.fresh && s.entries.empty()) MigrateLegacy(s);
    // Recovered or migrated entries reach the new file at once; a clean file already holds them.
    s.writeAll = !clean || opened.fresh;
    return clean;
}

void StartRetrier(Store& s);

bool FlushLocked(Store& s) {
    if (s.path.empty()) {
        s.changes.clear();
        s.clearAll = false;
        return true;
    }
    if (s.owner != ::getpid()) {
        // A forked child: it opens its own connection and writes only its own changes.
        s.db = nullptr;
    }
    if (s.changes.empty() && !s.clearAll && !s.writeAll) return true;
    if (s.unread) {
        ReportFailure(s, "the store file could not be read");
        return false;
    }
    if (!s.db) {
        // Retry the file, keeping this run's view of the entries; the first failure was logged.
        const bool wasAll = s.writeAll;
        const bool wasRead = s.readOnly;
        const bool wasFailing = s.failing;
        Entries keep = std::move(s.entries);
        s.failing = true;
        OpenFile(s);
        s.failing = wasFailing;
        s.entries = std::move(keep);
        if (s.db && wasAll && !wasRead && !s.writeAll) {
            // Missing when this run began, the file now holds records this run never read:
            // they are not written over.
            CloseDb(s.db);
            s.unread = true;
            LogError("PlayerPrefs: " + s.path +
                     " appeared with records this run did not read; "
                     "it is left as it is");
        }
        s.writeAll = (wasAll && !wasRead) || s.writeAll;
        if (!s.db) {
            ReportFailure(s, "the store file cannot be opened");
            return false;
        }
    }

    bool ok = Exec(s.db, "BEGIN IMMEDIATE");
    if (!ok && IsBusyCode(s.db)) {
        // Another program holds the write lock: the changes wait and are retried off the frame.
        if (!s.busyLogged)
            LogWarning("PlayerPrefs: " + s.path +
                       " is locked by another program; saves wait in "
                       "memory and are written as soon as it is free");
        s.busyLogged = true;
        s.busy = true;
        StartRetrier(s);
        return false;
    }
    if (ok) {
        ok = s.writeAll ? WriteRows(s.db, s.entries, {}, true)
                        : WriteRows(s.db, s.changes.set, s.changes.deleted, s.clearAll);
        if (ok && s.writeAll) {
            ok = Exec(s.db, ("PRAGMA user_version=" + std::to_string(kSchemaVersion)).c_str());
        }
        if (ok && !CallHook(s, PlayerPrefs::FlushStage::Written)) ok = false;
        const std::string error = ok ? "" : DbError(s.db);
        ok = ok && Exec(s.db, "COMMIT");
        if (!ok) {
            const std::string reason = error.empty() ? DbError(s.db) : error;
            Exec(s.db, "ROLLBACK");
            ReportFailure(s, reason == "not an error" ? "injected fault" : reason);
            return false;
        }
    } else {
        ReportFailure(s, DbError(s.db));
        return false;
    }
    CallHook(s, PlayerPrefs::FlushStage::Committed);
    if (s.saved) s.saved();
    if (s.failing) Log("PlayerPrefs: saving to " + s.path + " works again");
    if (s.busy) Log("PlayerPrefs: the saves that waited for the lock reached " + s.path);
    s.failing = false;
    s.busy = false;
    s.busyLogged = false;
    s.changes.clear();
    s.clearAll = false;
    s.writeAll = false;
    return true;
}

// Retries a flush held back by another program's lock every kRetryEvery until it goes through
// or the store is closed. The store's lock is held only for each attempt, which waits at most
// kFrameBusyMs for the file's lock, so the main thread is never held up longer than that.
void RetryLoop(Store& s) {
    std::unique_lock lock(s.mutex);
    while (!s.stopRetry && s.busy) {
        s.retryWake.wait_for(lock, kRetryEvery);
        if (s.stopRetry || !s.busy) break;
        if (s.db) {
            FlushLocked(s);
        } else {
            s.busy = false;  // the store was reopened meanwhile: its own flushes take over
        }
    }
    s.retrierRunning = false;
}

void StartRetrier(Store& s) {
#ifndef __EMSCRIPTEN__
    if (s.retrierRunning && s.retrierOwner == ::getpid()) return;
    if (s.retrier.joinable()) {
        if (s.retrierOwner == ::getpid()) {
            s.retrier.join();  // it has ended: it clears retrierRunning as its last step
        } else {
            new std::thread(std::move(s.retrier));  // inherited across fork; never ours
        }
    }
    s.retrierOwner = ::getpid();
    s.retrierRunning = true;
    s.retrier = std::thread([&s] { RetryLoop(s); });
#else
    (void)s;
#endif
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
    std::unique_lock guard(s.mutex);
    StopRetrier(s, guard);
    if (s.db) sqlite3_busy_timeout(s.db, kCloseBusyMs);
    FlushLocked(s);
    ResetState(s);
    s.path = path;
    const bool clean = OpenFile(s);
    if (s.db && s.writeAll) FlushLocked(s);
    return clean;
}

bool PlayerPrefs::OpenDefault() {
    return Open(Platform::DataDir() + "/prefs.db");
}

void PlayerPrefs::OpenInMemory() {
    auto& s = TheStore();
    std::unique_lock guard(s.mutex);
    StopRetrier(s, guard);
    ResetState(s);
}

void PlayerPrefs::Close() {
    auto& s = TheStore();
    std::unique_lock guard(s.mutex);
    StopRetrier(s, guard);
    // The last flush may wait for another program's lock: nothing is drawn any more.
    if (s.db && s.owner == ::getpid()) sqlite3_busy_timeout(s.db, kCloseBusyMs);
    FlushLocked(s);
    ResetState(s);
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

bool PlayerPrefs::TakeSaveFailureNotice() {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    const bool raised = s.notice;
    s.notice = false;
    return raised;
}

std::optional<PlayerPrefs::Entries> PlayerPrefs::ReadFile(const std::string& path) {
    if (KindOf(path) != FileKind::Regular) return std::nullopt;
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) !=
        SQLITE_OK) {
        CloseDb(db);
        return std::nullopt;
    }
    sqlite3_busy_timeout(db, 5000);
    RowsRead rows = ReadRows(db);
    CloseDb(db);
    if (!rows.ok) return std::nullopt;
    return std::move(rows.entries);
}

void PlayerPrefs::SetSavedObserver(std::function<void()> observer) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    s.saved = std::move(observer);
}

void PlayerPrefs::SetFlushHookForTest(FlushHook hook) {
    auto& s = TheStore();
    std::lock_guard guard(s.mutex);
    s.hook = std::move(hook);
}

}  // namespace engine
