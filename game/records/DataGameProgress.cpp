// The level progress record holder.
#include "game/records/DataGameProgress.h"

#include <algorithm>
#include <array>
#include <utility>

#include "engine/JsonLimits.h"
#include "engine/Log.h"

using Define::LevelState;

void to_json(RecordJson& j, const DataGameLevelSave& s) {
    j = RecordJson::object();
    j["id"] = s.id;
    // Stored as its number, so the enum's values are part of the save format: renumbering them
    // would change the meaning of records already stored.
    j["levelState"] = static_cast<int32_t>(s.levelState);
    j["rank"] = s.rank;
    j["timeRecord"] = s.timeRecord;
}

void from_json(const RecordJson& j, DataGameLevelSave& s) {
    using record_json::ReadField;
    s = DataGameLevelSave{};
    ReadField(j, "id", s.id);
    int32_t state = 0;
    ReadField(j, "levelState", state);
    // Checked before the cast below, so no number outside the enum gets into a record. In
    // ReadLevelList the noted problem also rejects the whole entry, so that level is rebuilt
    // instead of staying locked.
    if (state < 0 || state > 2) {
        record_json::Problem("\"levelState\" is not a level state: " + std::to_string(state));
        state = static_cast<int32_t>(LevelState::isLock);
    }
    s.levelState = static_cast<LevelState>(state);
    ReadField(j, "rank", s.rank);
    ReadField(j, "timeRecord", s.timeRecord);
}

void to_json(RecordJson& j, const DataGameModeSave& s) {
    j = RecordJson::object();
    j["id"] = s.id;
    j["gameModeName"] = s.gameModeName;
    j["gameToUnLock"] = s.gameToUnLock;
    j["isLock"] = s.isLock;
    j["levels"] = s.levels;
    j["levelNum"] = s.levelNum;
}

void from_json(const RecordJson& j, DataGameModeSave& s) {
    using record_json::ReadField;
    s = DataGameModeSave{};
    ReadField(j, "id", s.id);
    ReadField(j, "gameModeName", s.gameModeName);
    ReadField(j, "gameToUnLock", s.gameToUnLock);
    ReadField(j, "isLock", s.isLock);
    ReadField(j, "levels", s.levels);
    ReadField(j, "levelNum", s.levelNum);
}

DataGameModeSave::DataGameModeSave(int32_t packId, std::string modename, int32_t tounlock,
                                   bool islock, int32_t levelnum)
    : id(packId),
      gameModeName(std::move(modename)),
      gameToUnLock(tounlock),
      isLock(islock),
      levelNum(levelnum) {
    // reserve takes an unsigned size, so a negative count passed straight in would turn into a
    // huge one and throw. The loop below makes no levels for such a count.
    levels.reserve(levelnum > 0 ? levelnum : 0);
    // Ids run on from pack to pack and start at 0: with 60 levels a pack, pack 1 holds 0 to 59 and
    // pack 3 starts at (3 - 1) * 60 = 120.
    for (int32_t i = 0; i < levelnum; ++i)
        levels.emplace_back((packId - 1) * DataGameProgress::kLevelsPerPack + i);
}

namespace {

template <class T>
bool Inside(const std::vector<T>& list, int index) {
    // The size is cast to int so that both comparisons are signed; a negative index is then
    // refused instead of turning into a large unsigned one.
    return index >= 0 && index < static_cast<int>(list.size());
}

// Level and pack lists read back empty cannot hold progress; they count as damaged.
template <class T>
void RequireEntries(const std::vector<T>& list) {
    if (list.empty()) throw RecordFormatError("the stored list is empty");
}

}  // namespace

std::vector<DataGameModeSave> DataGameProgress::NewPacks() {
    static constexpr std::array<const char*, kPackCount> kNames{
        "Adorable",      "Beautiful", "Cute",       "Delightful", "Elegant",
        "Fashionable",   "Gorgeous",  "Harmonic",   "Immaculate", "Joyful",
        "Knowledgeable", "Lovely",    "Mysterious", "Nimble",     "Oceanic",
        "Pretty",        "Queenly",   "Romantic",   "Splendent",  "Titanic"};
    std::vector<DataGameModeSave> packs;
    packs.reserve(kPackCount);
    for (int i = 0; i < kPackCount; ++i) {
        // Packs 1 to 3 are open; from pack 4 on, 50 more games per pack.
        const int toUnlock = i < 3 ? 0 : (i - 2) * 50;
        // Pack 4 (i = 3) needs (3 - 2) * 50 = 50 games and pack 20 (i = 19) needs 850. The first
        // level of pack 1 is opened by InitData, not here.
        packs.emplace_back(i + 1, kNames[i], toUnlock, i >= 3, kLevelsPerPack);
    }
    return packs;
}

// Joins the packs' levels in pack order, so that a level's index equals its id. This holds only
// when no pack is short, which is why InitData runs CompletePacks first. The result is a copy:
// changing it leaves the packs as they were.
std::vector<DataGameLevelSave> DataGameProgress::LevelsOfPacks(
    const std::vector<DataGameModeSave>& packs) {
    std::vector<DataGameLevelSave> levels;
    for (const auto& pack : packs)
        levels.insert(levels.end(), pack.levels.begin(), pack.levels.end());
    return levels;
}

// Turns the packs' states into one unbroken run of progress. Walking from the end, the first
// finished level met is the furthest one won: everything before it becomes won with 3 stars, the
// one after it opens, and the rest are locked. If only levels 2 and 5 are finished, 0 to 5 end up
// won, 6 open and 7 onwards locked. Ids become positions and times go to 0.
void DataGameProgress::CarryOverProgress(std::vector<DataGameLevelSave>& levels) {
    const int last = static_cast<int>(levels.size()) - 1;
    bool finishedSeen = false;
    for (int i = last; i >= 0; --i) {
        DataGameLevelSave& level = levels[i];
        level.id = i;
        if (level.levelState == LevelState::isFinish) {
            // Level i + 1 was visited one step earlier and locked, so the walk does not undo this
            // opening. The last level has no next one to open.
            if (!finishedSeen && i != last) levels[i + 1].levelState = LevelState::unLock;
            level.rank = 3;
            finishedSeen = true;
        } else if (finishedSeen) {
            level.levelState = LevelState::isFinish;
            level.rank = 3;
        } else {
            level.levelState = LevelState::isLock;
            level.rank = 0;
        }
        level.timeRecord = 0;
    }
    // With nothing finished the loop has locked every level, and the player would have none to
    // start with.
    if (!levels.empty() && levels[0].levelState == LevelState::isLock) {
        levels[0].levelState = LevelState::unLock;
        levels[0].rank = 0;
        levels[0].timeRecord = 0;
    }
}

// Reads the stored list into one slot per level and notes each problem instead of failing. Text
// that parses as an array is placed by position; other text is cut into its "{...}" pieces, which
// are placed by order and id. A slot left empty means the level could not be read, and
// RebuildLevels fills it.
DataGameProgress::LevelListRead DataGameProgress::ReadLevelList(std::string_view text,
                                                                size_t levelCount) {
    LevelListRead read;
    read.slots.resize(levelCount);
    // One entry, or none (with the reason noted) when it cannot be read whole or does not fit.
    const auto entryOf = [&read](const RecordJson& j,
                                 size_t at) -> std::optional<DataGameLevelSave> {
        // The number names the entry in messages only. When the text is read in pieces it is the
        // piece's place among those found, which can differ from the slot it ends up in.
        const std::string where = "level entry " + std::to_string(at) + ": ";
        if (!j.is_object()) {
            read.problems.push_back(where + "not a level: " + record_json::Shown(j));
            return std::nullopt;
        }
        // Collects what from_json finds wrong while the scope below lives. A single problem drops
        // the entry whole, so RebuildLevels works the level out from its neighbours rather than
        // from half an entry.
        record_json::Salvage salvage;
        DataGameLevelSave entry;
        {
            record_json::SalvageScope scope(salvage);
            from_json(j, entry);
        }
        if (salvage.problems.empty() && (entry.rank < 0 || entry.rank > 3))
            salvage.problems.push_back("\"rank\" is not 0 to 3: " + std::to_string(entry.rank));
        if (salvage.problems.empty() && entry.timeRecord < 0)
            salvage.problems.push_back("\"timeRecord\" is below 0: " +
                                       std::to_string(entry.timeRecord));
        if (!salvage.problems.empty()) {
            read.problems.push_back(where + salvage.problems.front());
            return std::nullopt;
        }
        return entry;
    };
    // The position wins over the stored id: a differing id is noted and corrected, and the entry
    // is kept. The slot is written without a range check, so callers must pass a position below
    // levelCount.
    const auto place = [&read](std::optional<DataGameLevelSave> entry, size_t at) {
        if (!entry) return;
        if (entry->id != static_cast<int32_t>(at)) {
            // InitData recognises this note by the words " has the id " when it drops such notes
            // for older saves, so the wording must change in both places together.
            read.problems.push_back("level entry " + std::to_string(at) + " has the id " +
                                    std::to_string(entry->id));
            entry->id = static_cast<int32_t>(at);
        }
        read.slots[at] = std::move(entry);
    };

    RecordJson whole;
    // Text nested too deeply is not parsed at all: whole then stays null, which is no array, and
    // the reading in pieces takes over. The last argument makes a failed parse return a discarded
    // value instead of throwing.
    if (engine::JsonDepthWithin(text)) whole = RecordJson::parse(text, nullptr, false);
    if (!whole.is_discarded() && whole.is_array()) {
        for (size_t i = 0; i < whole.size() && i < levelCount; ++i) place(entryOf(whole[i], i), i);
        if (whole.size() > levelCount)
            read.problems.push_back("the level list holds " + std::to_string(whole.size()) +
                                    " entries; those past level " + std::to_string(levelCount) +
                                    " are dropped");
    } else {
        read.problems.push_back("the level list does not parse: " + engine::Excerpt(text, 60));
        // Each entry is a flat object: read every "{...}" on its own. A damaged byte then costs
        // the entry it lies in; an entry's id places it when a neighbour's id agrees, so a lost
        // entry (or a lost brace that merges two) does not shift those after it.
        struct Found {
            std::optional<DataGameLevelSave> entry;
            int64_t id = -1;
        };
        std::vector<Found> found;
        for (size_t at = text.find('{'); at != std::string_view::npos;) {
            // The next brace decides what the piece is. A "}" closes it; a "{" means this entry
            // lost its end, so it counts as unreadable and the scan goes on from the new brace; no
            // brace at all means the text was cut off here.
            const size_t close = text.find_first_of("{}", at + 1);
            const std::string_view piece =
                text.substr(at, close == std::string_view::npos ? close : close - at + 1);
            Found one;
            if (close != std::string_view::npos && text[close] == '}' &&
                engine::JsonDepthWithin(piece)) {
                const RecordJson j = RecordJson::parse(piece, nullptr, false);
                if (!j.is_discarded()) {
                    // The id is taken separately from the entry, so a piece rejected for a bad
                    // state or rank can still confirm the places of its neighbours.
                    if (j.is_object() && j.contains("id") && j["id"].is_number_integer())
                        one.id = j["id"].get<int64_t>();
                    one.entry = entryOf(j, found.size());
                }
            }
            // Unreadable pieces are added too, so that they use up a slot and those after them are
            // not shifted.
            found.push_back(std::move(one));
            if (close == std::string_view::npos) break;
            at = text[close] == '{' ? close : text.find('{', close + 1);
        }
        size_t next = 0;
        for (size_t k = 0; k < found.size(); ++k) {
            // By default a piece goes right after the previous one. With pieces of ids 0, 1, 4, 5
            // the third would land in slot 2, but the 5 after it confirms its id and it goes to
            // slot 4. A lone 900 between 1 and 3 has no neighbour to confirm it and goes to slot
            // 2.
            size_t at = next;
            const int64_t id = found[k].id;
            // Ids below next are ignored, so places only move forward and no slot is filled twice.
            if (id >= static_cast<int64_t>(next) && id < static_cast<int64_t>(levelCount)) {
                const bool before = k > 0 && found[k - 1].id == id - 1;
                const bool after = k + 1 < found.size() && found[k + 1].id == id + 1;
                if (id == static_cast<int64_t>(next) || before || after)
                    at = static_cast<size_t>(id);
            }
            if (at >= levelCount) break;
            place(std::move(found[k].entry), at);
            next = at + 1;
        }
    }
    size_t lost = 0;
    for (const auto& slot : read.slots) lost += !slot;
    // This also catches a list that parses but is too short: 1190 entries for 1200 levels leave 10
    // slots empty, and the note makes InitData keep a copy of the text.
    if (lost > 0)
        read.problems.push_back(std::to_string(lost) + " of the " + std::to_string(levelCount) +
                                " levels could not be read");
    return read;
}

// Builds a full, playable list in three passes. The first goes forward, taking each level that was
// read, working out the lost ones and adding progress that only the packs show; the second goes
// backward and closes gaps in the run of won levels; the last makes sure a level is open while any
// is left to win.
std::vector<DataGameLevelSave> DataGameProgress::RebuildLevels(
    const std::vector<std::optional<DataGameLevelSave>>& slots,
    const std::vector<DataGameLevelSave>& fromPacks) {
    const size_t count = slots.size();
    // The highest level read as open or won: every level before it was won.
    size_t progress = 0;
    bool anyProgress = false;
    for (size_t i = 0; i < count; ++i) {
        if (slots[i] && slots[i]->levelState != LevelState::isLock) {
            progress = i;
            anyProgress = true;
        }
    }
    std::vector<DataGameLevelSave> levels(count);
    for (size_t i = 0; i < count; ++i) {
        DataGameLevelSave& level = levels[i];
        const DataGameLevelSave* pack = i < fromPacks.size() ? &fromPacks[i] : nullptr;
        if (slots[i]) {
            level = *slots[i];
        } else if (anyProgress && i < progress) {
            // A lost level below the furthest progress must have been won. Its stars come from the
            // packs when those show a win with 1 to 3 stars; otherwise it gets 1, the least a win
            // can have here.
            level.levelState = LevelState::isFinish;
            level.rank = pack && pack->levelState == LevelState::isFinish && pack->rank >= 1 &&
                                 pack->rank <= 3
                             ? pack->rank
                             : 1;
        } else if (i == 0 || levels[i - 1].levelState == LevelState::isFinish) {
            // The previous level is already rebuilt at this point. If level 2 is the furthest and
            // was won, a lost level 3 opens, while a lost level 4 stays locked because 3 is only
            // open.
            level.levelState = LevelState::unLock;
        }
        // The packs' copy is older than the list: progress it shows was made, and stays.
        if (pack && static_cast<int>(pack->levelState) > static_cast<int>(level.levelState)) {
            level.levelState = pack->levelState;
            // Stars read from the list are kept; the packs' count fills in only where there is
            // none.
            if (level.rank == 0) level.rank = pack->rank;
        }
        level.id = static_cast<int32_t>(i);
    }
    // A level opens only once the one before it is won.
    for (size_t i = count; i-- > 1;) {
        DataGameLevelSave& before = levels[i - 1];
        if (levels[i].levelState != LevelState::isLock &&
            before.levelState != LevelState::isFinish) {
            before.levelState = LevelState::isFinish;
            if (before.rank < 1 || before.rank > 3) before.rank = 1;
        }
    }
    // Never without a level to play: the first level not won opens when none is open.
    const auto open = std::find_if(levels.begin(), levels.end(), [](const DataGameLevelSave& l) {
        return l.levelState == LevelState::unLock;
    });
    if (open == levels.end()) {
        const auto next = std::find_if(
            levels.begin(), levels.end(),
            [](const DataGameLevelSave& l) { return l.levelState != LevelState::isFinish; });
        // When every level is won the search finds nothing, and no level is opened.
        if (next != levels.end()) next->levelState = LevelState::unLock;
    }
    return levels;
}

// Loads both lists and brings them into step. Without a readable pack list the packs start new,
// but levels that were read are kept. With packs and no readable level, the level list is derived
// from the packs. With both, RebuildLevels merges them. A damaged level text is copied aside
// before any branch saves over it.
void DataGameProgress::InitData() {
    GameSaveData* store = GameSaveData::Instance();
    // The pack list, the level list and the id mark written here reach the store together: a
    // first start killed between them would leave a pack list without its level list.
    GameSaveData::OneFlush together;
    auto packs = store->LoadOrSetAside<std::vector<DataGameModeSave>>(
        NormalDataGameModeSaveName, RequireEntries<DataGameModeSave>);
    // A missing mark counts as false, which stands for a save made before ids were positions.
    const bool fixed = store->LoadOrSetAside<bool>(FixIdName).value_or(false);
    const size_t levelCount = static_cast<size_t>(kPackCount) * kLevelsPerPack;

    // The stored level list, read as far as it can be. Damage is logged, the text kept aside,
    // and every level that could be read is kept.
    const std::string levelText = store->GetData(NormalDataGameLevelSaveName);
    LevelListRead read;
    bool levelsStored = false;
    // Empty text or a JSON null counts as never written, so a first start logs no damage.
    if (!levelText.empty() && levelText != "null") {
        read = ReadLevelList(levelText, levelCount);
        // Before the ids were made positions ("FixId"), an id that differs is no damage.
        if (!fixed)
            std::erase_if(read.problems, [](const std::string& p) {
                return p.find(" has the id ") != std::string::npos;
            });
        // One readable level is enough to go through RebuildLevels. A text with none takes the
        // same branches as a missing list.
        for (const auto& slot : read.slots) levelsStored = levelsStored || slot.has_value();
        if (!read.problems.empty()) {
            engine::LogError("InitData exception = " + engine::Excerpt(read.problems.front(), 300));
            store->KeepCopy(NormalDataGameLevelSaveName,
                            std::to_string(read.problems.size()) +
                                (read.problems.size() == 1 ? " problem" : " problems") +
                                "; every level that could be read is kept, the rest is rebuilt "
                                "from the pack list and the levels around it");
        }
    }

    if (!packs) {
        normalDataGameModeSave = NewPacks();
        // Opened before Save and LevelsOfPacks, so the stored packs and the level list copied from
        // them both have a first level to play.
        normalDataGameModeSave[0].levels[0].levelState = LevelState::unLock;
        Save();
        std::vector<DataGameLevelSave> fromPacks = LevelsOfPacks(normalDataGameModeSave);
        if (levelsStored) {
            normalDataGameLevelSave = RebuildLevels(read.slots, fromPacks);
        } else {
            normalDataGameLevelSave = std::move(fromPacks);
            if (normalDataGameLevelSave[0].levelState == LevelState::isLock)
                normalDataGameLevelSave[0].levelState = LevelState::unLock;
        }
        SaveLevels();
        StoreFixId();
        return;
    }
    normalDataGameModeSave = std::move(*packs);
    // Packs or pack levels a damaged list lost come back new, so the list always has the
    // game's twenty packs of sixty levels.
    if (CompletePacks(normalDataGameModeSave)) {
        engine::LogWarning(std::string("The pack list \"") + NormalDataGameModeSaveName +
                           "\" was short; the missing packs and levels start anew");
        Save();
    }
    std::vector<DataGameLevelSave> fromPacks = LevelsOfPacks(normalDataGameModeSave);
    // When no level was read, this copy becomes the level list itself, which has to hold 20 * 60 =
    // 1200 entries.
    fromPacks.resize(levelCount);
    // Changes only the flattened copy; the packs keep their own states and stars.
    CarryOverProgress(fromPacks);
    if (!levelsStored) {
        // The pack list of an older save carries the progress over; the level list's own
        // stars and times (if it was lost rather than never written) are gone, so say so
        // and keep the pack list as it was.
        if (levelText.empty() || levelText == "null")
            store->KeepCopy(NormalDataGameModeSaveName,
                            std::string("the level list \"") + NormalDataGameLevelSaveName +
                                "\" is missing; rebuilding it from the pack list");
        normalDataGameLevelSave = std::move(fromPacks);
        SaveLevels();
        StoreFixId();
        return;
    }
    normalDataGameLevelSave = RebuildLevels(read.slots, fromPacks);
    // The list is written again only if something was wrong with it or the rebuilding changed a
    // level.
    bool same = read.problems.empty();
    for (size_t i = 0; same && i < levelCount; ++i)
        same = read.slots[i] && *read.slots[i] == normalDataGameLevelSave[i];
    if (!same) SaveLevels();
    if (!fixed) StoreFixId();
}

// Adds what is missing at the end of the list and of each pack, and leaves existing entries
// untouched. With 18 packs, numbers 19 and 20 are added; a pack of 55 levels gets its last five,
// with the ids that belong to those positions. The result tells InitData whether the packs need
// saving.
bool DataGameProgress::CompletePacks(std::vector<DataGameModeSave>& packs) {
    const std::vector<DataGameModeSave> fresh = NewPacks();
    bool changed = false;
    for (size_t p = 0; p < fresh.size(); ++p) {
        if (p >= packs.size()) {
            packs.push_back(fresh[p]);
            changed = true;
            continue;
        }
        auto& levels = packs[p].levels;
        for (size_t i = levels.size(); i < fresh[p].levels.size(); ++i) {
            levels.push_back(fresh[p].levels[i]);
            changed = true;
        }
    }
    return changed;
}

void DataGameProgress::StoreFixId() {
    GameSaveData::Instance()->Save(FixIdName, true);
}

// The id counts from 0 across all packs; one outside the list gives null. The pointer leads into
// the live list, so a change made through it needs SaveLevels, and it must not be kept across
// InitData, which replaces the list.
DataGameLevelSave* DataGameProgress::GetLevel(int id) {
    return Inside(normalDataGameLevelSave, id) ? &normalDataGameLevelSave[id] : nullptr;
}

// Returns 0 both for an id outside the list and for a level with no time yet.
int DataGameProgress::GetLevelTimeRecord(int id) const {
    return Inside(normalDataGameLevelSave, id) ? normalDataGameLevelSave[id].timeRecord : 0;
}

void DataGameProgress::FinishLevel(int id, int rank, int secondTime) {
    if (Inside(normalDataGameLevelSave, id)) {
        DataGameLevelSave& level = normalDataGameLevelSave[id];
        level.levelState = LevelState::isFinish;
        level.rank = rank;
        // 0 means no time yet and is tested on its own, because as a time it would beat every
        // other. Wins in 95, 120 and 80 seconds leave records of 95, 95 and 80.
        if (level.timeRecord == 0 || level.timeRecord > secondTime) level.timeRecord = secondTime;
        // Only a locked next level is opened, so replaying a level does not turn a next one
        // already won back to merely open.
        if (Inside(normalDataGameLevelSave, id + 1) &&
            normalDataGameLevelSave[id + 1].levelState == LevelState::isLock)
            normalDataGameLevelSave[id + 1].levelState = LevelState::unLock;
    }
    SaveLevels();
}

void DataGameProgress::SaveLevels() {
    GameSaveData::Instance()->Save(NormalDataGameLevelSaveName, normalDataGameLevelSave);
}

// Stores the pack list only. Changes to the level list need SaveLevels, which writes under a key
// of its own.
void DataGameProgress::Save() {
    GameSaveData::Instance()->Save(NormalDataGameModeSaveName, normalDataGameModeSave);
}

// The pointers lead to the live packs, so a change made through them takes effect at once but is
// stored only by Save. Adding or replacing packs invalidates them.
std::vector<DataGameModeSave*> DataGameProgress::GetAllDataGameModeList() {
    std::vector<DataGameModeSave*> list;
    for (auto& pack : normalDataGameModeSave) list.push_back(&pack);
    return list;
}

DataGameModeSave* DataGameProgress::GetGameModeData(const std::string& modename) {
    for (auto& pack : normalDataGameModeSave)
        if (pack.gameModeName == modename) return &pack;
    return nullptr;
}

// Here levelid counts from 1 within the pack, unlike the id of GetLevel. The entry returned is the
// pack's own copy of the level, not the one in the level list. An unknown name or a number outside
// the pack gives null.
DataGameLevelSave* DataGameProgress::GetGameLevelData(const std::string& modename, int levelid) {
    DataGameModeSave* pack = GetGameModeData(modename);
    if (!pack || !Inside(pack->levels, levelid - 1)) return nullptr;
    return &pack->levels[levelid - 1];
}

void DataGameProgress::OpenGameMode(const std::string& modename) {
    if (DataGameModeSave* pack = GetGameModeData(modename)) pack->isLock = false;
    Save();
}

// Changes the state in the pack's copy only, so GetLevel does not see it. An unknown pack or level
// changes and saves nothing.
void DataGameProgress::SetGameModeLevelState(const std::string& modename, int levelid,
                                             LevelState state) {
    DataGameLevelSave* level = GetGameLevelData(modename, levelid);
    if (!level) return;
    level->levelState = state;
    Save();
}

void DataGameProgress::OpenNextLevel(const std::string& modename, int levelid) {
    DataGameModeSave* pack = GetGameModeData(modename);
    // Counted from 1, levelid is also the index of the level after it: finishing level 5 opens
    // index 5, the sixth level. For the pack's last level that index is outside, so nothing opens
    // and the next pack is not touched.
    if (!pack || !Inside(pack->levels, levelid)) return;
    if (pack->levels[levelid].levelState == LevelState::isLock)
        pack->levels[levelid].levelState = LevelState::unLock;
    Save();
}
