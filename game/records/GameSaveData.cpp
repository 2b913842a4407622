// The save store over the preference store, and the local date source of the records.
#include "game/records/GameSaveData.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <mutex>

#include "engine/JsonLimits.h"
#include "engine/Log.h"
#include "engine/PlayerPrefs.h"

// Stores named text records in PlayerPrefs, keeps copies of those that cannot be read, and
// recovers what it can from damaged JSON. Writes go through StoreText, which counts a revision and
// flushes unless a OneFlush scope is open. A damaged text goes through ParseSalvaging, where
// Salvage tries a whole parse and otherwise splits the text and calls itself on the parts,
// gathering problems as it goes. The end of the code supplies the local date, from a replaceable
// source or the system clock.
GameSaveData* GameSaveData::Instance() {
    static GameSaveData instance;
    return &instance;
}

std::string GameSaveData::GetData(const std::string& name) const {
    return engine::PlayerPrefs::GetString(name, "");
}

bool GameSaveData::Exist(const std::string& name) const {
    return engine::PlayerPrefs::HasKey(name);
}

namespace {

// Open OneFlush scopes; the records are saved on the main thread only.
int gHeldFlushes = 0;
// Writes and removals by record name in this run.
std::map<std::string, int, std::less<>> gRevisions;

}  // namespace

GameSaveData::OneFlush::OneFlush() {
    ++gHeldFlushes;
}

GameSaveData::OneFlush::~OneFlush() {
    // Scopes may nest: the count falls to 0 when the outermost one closes, and that single flush
    // covers the writes held back inside.
    if (--gHeldFlushes == 0) engine::PlayerPrefs::Save();
}

int GameSaveData::Revision(const std::string& name) const {
    // Looks the name up without inserting it, so asking about an untouched record adds no entry
    // and gives 0.
    const auto it = gRevisions.find(name);
    return it != gRevisions.end() ? it->second : 0;
}

void GameSaveData::StoreText(const std::string& name, const std::string& text) {
    ++gRevisions[name];
    engine::PlayerPrefs::SetString(name, text);
    if (gHeldFlushes == 0) engine::PlayerPrefs::Save();
}

void GameSaveData::Delete(const std::string& name) {
    // An absent record costs neither a revision nor a flush.
    if (!engine::PlayerPrefs::HasKey(name)) return;
    ++gRevisions[name];
    engine::PlayerPrefs::DeleteKey(name);
    if (gHeldFlushes == 0) engine::PlayerPrefs::Save();
}

std::string GameSaveData::FreeBackupKey(const std::string& name) const {
    std::string key = BackupKey(name);
    // Tries the plain backup name, then the same name with 2, 3 and so on up to kMaxBackups. When
    // all are taken the last name is returned, and the caller's copy replaces the one there.
    for (int n = 2; n <= kMaxBackups && Exist(key); ++n) key = BackupKey(name) + std::to_string(n);
    return key;
}

std::string GameSaveData::KeepCopy(const std::string& name, const std::string& why) {
    const std::string backup = FreeBackupKey(name);
    engine::PlayerPrefs::SetString(backup, GetData(name));
    engine::PlayerPrefs::Save();
    engine::LogWarning("The \"" + name + "\" record is kept as \"" + backup + "\": " + why);
    return backup;
}

void GameSaveData::SetAside(const std::string& name, const std::string& error) {
    engine::LogError("InitData exception = " + engine::Excerpt(error, 300));
    // The copy and the removal reach the file in one flush: the text is set aside once, and a
    // holder that stores nothing until a change reads no record at the next start rather than
    // setting the same text aside again.
    const std::string backup = FreeBackupKey(name);
    // The copy must come before the removal, because GetData reads the very entry that DeleteKey
    // drops.
    engine::PlayerPrefs::SetString(backup, GetData(name));
    engine::PlayerPrefs::DeleteKey(name);
    if (gHeldFlushes == 0) engine::PlayerPrefs::Save();
    engine::LogWarning("The unreadable \"" + name + "\" record is kept as \"" + backup +
                       "\"; starting from a new record");
}

void GameSaveData::KeepSalvaged(const std::string& name, const std::vector<std::string>& problems) {
    // Needs at least one problem in the list, as front() on an empty vector is undefined.
    engine::LogError("InitData exception = " + engine::Excerpt(problems.front(), 300));
    const std::string backup = FreeBackupKey(name);
    // Unlike SetAside, this leaves the original entry in place; it is replaced when the record is
    // next saved.
    engine::PlayerPrefs::SetString(backup, GetData(name));
    engine::PlayerPrefs::Save();
    engine::LogWarning("The damaged \"" + name + "\" record is kept as \"" + backup + "\"; " +
                       std::to_string(problems.size()) +
                       (problems.size() == 1 ? " value" : " values") +
                       " could not be read and start anew, the rest is kept");
}

bool GameSaveData::StoredAsNumber(const std::string& name) {
    static const std::string kAbsent{"\x01"};
    // The key exists, yet GetString hands back the fallback: the entry is not text. A marker is
    // used instead of an empty fallback so that a stored empty text is not mistaken for a number.
    if (!Exist(name) || engine::PlayerPrefs::GetString(name, kAbsent) != kAbsent) return false;
    const std::string number = std::to_string(engine::PlayerPrefs::GetInt(name, 0));
    engine::LogError("InitData exception = \"" + name + "\" is stored as the number " + number +
                     ", not as a record");
    const std::string backup = FreeBackupKey(name);
    // The number is kept as text, so the backup can be read like the other copies.
    engine::PlayerPrefs::SetString(backup, number);
    engine::PlayerPrefs::DeleteKey(name);
    engine::PlayerPrefs::Save();
    engine::LogWarning("The \"" + name + "\" entry is kept as \"" + backup +
                       "\"; starting from a new record");
    return true;
}

namespace {

// The result is a view into the caller's text, which must outlive it. Text made of blanks alone
// gives an empty view.
std::string_view TrimJson(std::string_view s) {
    constexpr std::string_view kSpace = " \t\r\n";
    const auto first = s.find_first_not_of(kSpace);
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(kSpace) - first + 1);
}

// Splits the body of a list or object (text after its opening bracket) at the commas of its own
// level, up to its closing bracket or the end of the text.
std::vector<std::string_view> TopLevelPieces(std::string_view body, char close) {
    // The pieces are views into body, untrimmed. For a list body of 1,[2,3],"a,b"] they are 1,
    // [2,3] and "a,b": commas inside brackets or strings do not split.
    std::vector<std::string_view> pieces;
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    size_t start = 0;
    for (size_t i = 0; i < body.size(); ++i) {
        const char c = body[i];
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // A closing bracket of the wrong kind at this level is passed over as ordinary text,
            // so that one stray character does not cut off the rest.
            if (depth == 0) {
                if (c == close) {
                    pieces.push_back(body.substr(start, i - start));
                    return pieces;
                }
            } else {
                --depth;
            }
        } else if (c == ',' && depth == 0) {
            pieces.push_back(body.substr(start, i - start));
            start = i + 1;
        }
    }
    // Reached when the closing bracket is missing, as in a text cut short; the tail still counts
    // as a piece. An empty body gives one empty piece.
    pieces.push_back(body.substr(start));
    return pieces;
}

std::optional<RecordJson> ParseWhole(std::string_view text) {
    // The depth is checked before parsing, so that deeply nested text does not reach the parser.
    if (!engine::JsonDepthWithin(text)) return std::nullopt;
    // The last argument turns exceptions off; bad text comes back as a discarded value instead.
    RecordJson j = RecordJson::parse(text, nullptr, false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

std::optional<RecordJson> Salvage(std::string_view text, std::vector<std::string>& problems,
                                  int depth);

// A list of objects split at every "},{", blind to strings: what reads a list whose damage
// (a lost quote) has thrown the string-aware split out of step. Records write their lists
// compactly, and the objects of their lists hold no such text.
std::optional<RecordJson> SalvageObjectList(std::string_view text,
                                            std::vector<std::string>& problems, int depth) {
    // The last bracket is taken as the list's end; without one, everything after the opening
    // bracket is used.
    size_t end = text.rfind(']');
    std::string_view body = text.substr(
        1, end == std::string_view::npos || end == 0 ? std::string_view::npos : end - 1);
    RecordJson out = RecordJson::array();
    size_t start = 0;
    for (;;) {
        const size_t cut = body.find("},{", start);
        std::string piece(
            body.substr(start, cut == std::string_view::npos ? body.npos : cut - start));
        if (start > 0) piece.insert(piece.begin(), '{');
        if (cut != std::string_view::npos) piece.push_back('}');
        auto value = Salvage(piece, problems, depth + 1);
        out.push_back(value ? std::move(*value) : RecordJson());
        if (cut == std::string_view::npos) break;
        start = cut + 2;
    }
    return out;
}

std::optional<RecordJson> Salvage(std::string_view text, std::vector<std::string>& problems,
                                  int depth) {
    text = TrimJson(text);
    // Intact parts are taken whole at whatever level they sit, so splitting goes no deeper than
    // the damage.
    if (auto whole = ParseWhole(text)) return whole;
    // The depth limit bounds the recursion. Anything that is not a list or object has no parts to
    // save, so it is reported and given up.
    if (text.empty() || depth >= engine::kMaxJsonDepth || (text[0] != '[' && text[0] != '{')) {
        problems.push_back("unreadable value " + engine::Excerpt(text, 60));
        return std::nullopt;
    }
    // The problems vector is shared by the whole recursion; this mark tells those found in this
    // value from earlier ones.
    const size_t problemsBefore = problems.size();
    const bool list = text[0] == '[';
    const auto pieces = TopLevelPieces(text.substr(1), list ? ']' : '}');
    RecordJson out = list ? RecordJson::array() : RecordJson::object();
    for (size_t i = 0; i < pieces.size(); ++i) {
        const std::string_view piece = TrimJson(pieces[i]);
        if (piece.empty() && i + 1 == pieces.size()) break;  // "[]" or a trailing comma
        if (list) {
            auto value = Salvage(piece, problems, depth + 1);
            // An unreadable entry becomes null so that later ones keep their index: [1,tru,3]
            // gives [1,null,3] and one problem.
            out.push_back(value ? std::move(*value) : RecordJson());
            continue;
        }
        // "name": value
        size_t end = 1;
        bool escaped = false;
        for (; end < piece.size(); ++end) {
            if (escaped)
                escaped = false;
            else if (piece[end] == '\\')
                escaped = true;
            else if (piece[end] == '"')
                break;
        }
        // The name is parsed as JSON so that its escapes are decoded. It stays unset when the
        // piece does not open with a quote or that quote is not closed.
        std::optional<RecordJson> key;
        if (!piece.empty() && piece[0] == '"' && end < piece.size())
            key = ParseWhole(piece.substr(0, end + 1));
        const std::string_view rest = TrimJson(piece.substr(std::min(end + 1, piece.size())));
        if (!key || !key->is_string() || rest.empty() || rest[0] != ':') {
            problems.push_back("unreadable member " + engine::Excerpt(piece, 60));
            continue;
        }
        auto value = Salvage(rest.substr(1), problems, depth + 1);
        // A member without a readable value is dropped rather than set to null: {"a":1,"b":x}
        // gives {"a":1}. Salvage has already noted the problem.
        if (!value) continue;
        out[key->get<std::string>()] = std::move(*value);
    }
    // The second reading is tried just for a list that had problems and holds the separator
    // between objects.
    if (list && problems.size() > problemsBefore && text.find("},{") != text.npos) {
        // Its problems go into a list of their own, so they can be compared with the first
        // reading's and dropped if that one stays.
        std::vector<std::string> blind;
        auto other = SalvageObjectList(text, blind, depth);
        const size_t found = problems.size() - problemsBefore;
        // More entries win; at equal length, fewer problems win. Two entries against three takes
        // the second reading, and a full tie keeps the first.
        if (other &&
            (other->size() > out.size() || (other->size() == out.size() && blind.size() < found))) {
            // The first reading's problems are taken back before the others are added, so the same
            // damage is not reported twice.
            problems.resize(problemsBefore);
            problems.insert(problems.end(), blind.begin(), blind.end());
            out = std::move(*other);
        }
    }
    // Every entry read, yet the whole did not: the damage is between them (or after the end).
    if (problems.size() == problemsBefore)
        problems.push_back("damaged text in " + engine::Excerpt(text, 60));
    // A list or object comes back even if nothing in it was readable: a lone { gives an empty
    // object and one problem.
    return out;
}

}  // namespace

std::optional<RecordJson> GameSaveData::ParseSalvaging(std::string_view text,
                                                       std::vector<std::string>& problems) {
    // If the caller passes an empty list, it stays empty just when the whole text parsed as it
    // stood.
    return Salvage(text, problems, 0);
}

namespace {

std::mutex gDateMutex;
std::function<LocalDate()> gDateSource;

LocalDate ClockToday() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r fills the caller's own struct, so threads do not share a result buffer as they
    // may with localtime.
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0, so 100 and 0 become year 2000, month 1.
    return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace

LocalDate Today() {
    std::function<LocalDate()> source;
    {
        // The source is copied under the lock and called after its release, so a source that
        // itself calls SetDateSource does not deadlock.
        std::lock_guard lock(gDateMutex);
        source = gDateSource;
    }
    return source ? source() : ClockToday();
}

void SetDateSource(std::function<LocalDate()> source) {
    std::lock_guard lock(gDateMutex);
    // An empty function puts Today back on the system clock.
    gDateSource = std::move(source);
}
