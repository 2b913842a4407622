// Checks of level files: the line formats and the geometric rules every shipped layout keeps.
#include "tools/levels/Validate.h"

#include <array>
#include <charconv>
#include <fstream>
#include <map>
#include <sstream>

#include "tools/levels/Packs.h"

namespace levels {

namespace {

// Checks level files and gathers every finding as a line of text instead of stopping at the first.
// CheckResources loads the files and hands pointers to CheckTexts, where null stands for a file
// that could not be read. Layout lines are checked as text, then decoded and checked as tiles,
// while time lines have a check of their own. One map of layouts seen so far runs through all
// packs and then the daily file, so a repeat is found across files and reported against the
// earlier place.
std::string TileText(const Tile& t) {
    return "layer " + std::to_string(t.layer) + " row " + std::to_string(t.row) + " column " +
           std::to_string(t.column);
}

// Collects offending tiles of one kind and reports them as one line.
struct Offenders {
    int count = 0;
    Tile first;
    void Add(const Tile& t) {
        if (count++ == 0) first = t;
    }
    void Report(std::vector<std::string>& out, const std::string& what) const {
        if (count == 0) return;
        out.push_back(std::to_string(count) + (count == 1 ? " tile " : " tiles ") + what +
                      " (first: " + TileText(first) + ")");
    }
};

// Binary mode passes line ends on unchanged. An empty file still returns true, so it is reported
// for its line count and not as missing. On failure text is left alone.
bool ReadFile(const std::filesystem::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

// Accepts digits only, so signs and spaces fail, while "007" gives 7. The limit of nine digits
// keeps the value within 999999999, which is why the result of from_chars needs no check. On
// failure value is unchanged.
bool IsWholeNumber(std::string_view field, long long& value) {
    if (field.empty() || field.size() > 9) return false;
    for (char ch : field) {
        if (ch < '0' || ch > '9') return false;
    }
    std::from_chars(field.data(), field.data() + field.size(), value);
    return true;
}

// Empty fields are kept: "1,,0," gives four fields, the second and last empty, and an empty line
// gives one empty field. The views point into line, so its text must outlive them.
std::vector<std::string_view> SplitFields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t start = 0;
    while (true) {
        const std::size_t comma = line.find(',', start);
        fields.push_back(line.substr(
            start, comma == std::string_view::npos ? std::string_view::npos : comma - start));
        if (comma == std::string_view::npos) return fields;
        start = comma + 1;
    }
}

void CheckLayoutFile(const std::string& path, const std::string* text, int expectedLevels,
                     int& linesRead, std::map<std::string, std::string>& seen,
                     std::vector<std::string>& problems) {
    if (text == nullptr) {
        problems.push_back(path + ": file is missing");
        return;
    }
    const std::vector<std::string> lines = board::SplitLines(*text, false);
    linesRead += static_cast<int>(lines.size());
    // A wrong count is reported, but the lines that are there still get checked.
    if (static_cast<int>(lines.size()) != expectedLevels) {
        problems.push_back(path + ": holds " + std::to_string(lines.size()) + " levels, expected " +
                           std::to_string(expectedLevels));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::string where = path + ":" + std::to_string(i + 1);
        for (const std::string& message : CheckLineFormat(lines[i])) {
            problems.push_back(where + ": " + message);
        }
        // Decoded even after format problems, so one line can bring messages from both checks.
        const Layout layout = DecodeLine(lines[i]);
        for (const std::string& message : CheckLayoutRules(layout)) {
            problems.push_back(where + ": " + message);
        }
        // Empty layouts would all share one key and be reported as copies of each other; the tile
        // count rule already reports them.
        if (layout.empty()) continue;
        // emplace leaves an existing entry as it is, so a third copy is also reported against the
        // first place.
        const auto [it, isNew] = seen.emplace(ShapeKey(layout), where);
        if (!isNew) problems.push_back(where + ": same layout as " + it->second);
    }
}

void CheckTimeFile(const std::string* text, int& linesRead, std::vector<std::string>& problems) {
    if (text == nullptr) {
        problems.push_back(kTimePath + ": file is missing");
        return;
    }
    std::vector<std::string> lines = board::SplitLines(*text, true);
    // A final line end closes the last line; it does not start a level of its own.
    if (!lines.empty() && lines.back().empty()) lines.pop_back();
    linesRead = static_cast<int>(lines.size());
    if (linesRead != kNormalLevels) {
        problems.push_back(kTimePath + ": holds " + std::to_string(linesRead) +
                           " lines, expected " + std::to_string(kNormalLevels));
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
        for (const std::string& message : CheckTimeLine(lines[i])) {
            problems.push_back(kTimePath + ":" + std::to_string(i + 1) + ": " + message);
        }
    }
}

}  // namespace

// Gives one total per kind of fault. Each character falls into at most one kind: "012a" in a field
// within the row count adds one other digit and one bad character. Surplus fields holding only
// zeros are accepted, but an empty one still counts as empty.
std::vector<std::string> CheckLineFormat(std::string_view line) {
    std::vector<std::string> out;
    const std::vector<std::string_view> fields = SplitFields(line);
    if (static_cast<int>(fields.size()) < board::kLayoutRowCount) {
        // The 144 here and in the message about ignored tiles is typed out, so both texts must
        // follow any change of kLayoutRowCount.
        out.push_back("has " + std::to_string(fields.size()) + " row fields, fewer than 144");
    }
    int emptyFields = 0;
    int badChars = 0;
    int otherDigits = 0;
    int ignoredTiles = 0;
    for (std::size_t f = 0; f < fields.size(); ++f) {
        if (fields[f].empty()) ++emptyFields;
        for (char ch : fields[f]) {
            if (ch < '0' || ch > '9') {
                ++badChars;
            } else if (ch != '0' && ch != '1') {
                ++otherDigits;
            } else if (ch == '1' && static_cast<int>(f) >= board::kLayoutRowCount) {
                ++ignoredTiles;
            }
        }
    }
    if (emptyFields > 0) out.push_back(std::to_string(emptyFields) + " row fields are empty");
    if (badChars > 0) {
        out.push_back(std::to_string(badChars) + " characters are not digits");
    }
    if (otherDigits > 0) {
        out.push_back(std::to_string(otherDigits) + " digits are neither 0 nor 1");
    }
    if (ignoredTiles > 0) {
        out.push_back(std::to_string(ignoredTiles) +
                      " tiles lie in row fields beyond 144, which the game ignores");
    }
    return out;
}

// Works in two passes, because a layout may list a tile before those it rests on: the first fills
// the cell grids, the second looks for support.
std::vector<std::string> CheckLayoutRules(const Layout& layout) {
    std::vector<std::string> out;
    const int count = static_cast<int>(layout.size());
    if (count < 2) {
        out.push_back("has " + std::to_string(count) + " tiles, fewer than two");
    } else if (count % 2 != 0) {
        out.push_back("has an odd number of tiles (" + std::to_string(count) + ")");
    }

    // Cell occupancy per layer; a tile covers its cell, the one to the right and the two below.
    std::vector<std::array<std::array<bool, kCellColumns>, kCellRows>> cells(kLayers);
    for (auto& layer : cells) {
        for (auto& row : layer) row.fill(false);
    }
    Offenders outside;
    Offenders overlapping;
    std::vector<Tile> placed;
    for (const Tile& t : layout) {
        // Must come before the grids are indexed. A tile reaches one cell past its own row and
        // column, so the grids need at least kRows + 1 rows and kMaxColumn + 2 columns.
        if (t.layer < 0 || t.layer >= kLayers || t.row < 0 || t.row >= kRows || t.column < 0 ||
            t.column > kMaxColumn) {
            outside.Add(t);
            // A tile outside the board takes no further part: it fills no cells, supports nothing
            // and is not tested for support.
            continue;
        }
        bool clash = false;
        for (int dr = 0; dr < 2; ++dr) {
            for (int dc = 0; dc < 2; ++dc) {
                bool& cell = cells[t.layer][t.row + dr][t.column + dc];
                // The cell is read before it is marked, so only the later tile of a clash is
                // counted. Tiles at columns 0 and 1 of the same row and layer share column 1, and
                // the second is reported.
                clash = clash || cell;
                cell = true;
            }
        }
        if (clash) overlapping.Add(t);
        placed.push_back(t);
    }
    Offenders unsupported;
    for (const Tile& t : placed) {
        // The bottom layer rests on the board and has no grid below it to look up.
        if (t.layer == 0) continue;
        const auto& below = cells[t.layer - 1];
        // The four cells may belong to different tiles: one at column 1 rests fully on neighbours
        // at columns 0 and 2 of the same row.
        const bool rests = below[t.row][t.column] && below[t.row][t.column + 1] &&
                           below[t.row + 1][t.column] && below[t.row + 1][t.column + 1];
        if (!rests) unsupported.Add(t);
    }
    // The ranges in this text are typed out and must follow kRows and kMaxColumn.
    outside.Report(out, "outside rows 0 to 15 and columns 0 to 33");
    overlapping.Report(out, "overlapping another tile on the same layer");
    unsupported.Report(out, "not resting fully on tiles of the layer below");
    return out;
}

// Reads the first two fields, the three-star limit and then the two-star limit. "60,90" passes,
// "90,90" fails because the first must be smaller, and "0,90" is reported only for its zero.
std::vector<std::string> CheckTimeLine(std::string_view line) {
    if (line.empty()) return {"is empty"};
    const std::vector<std::string_view> fields = SplitFields(line);
    if (fields.size() < 2) return {"has " + std::to_string(fields.size()) + " field, expected two"};
    std::vector<std::string> out;
    std::array<long long, 2> limits{0, 0};
    for (std::size_t i = 0; i < 2; ++i) {
        if (!IsWholeNumber(fields[i], limits[i])) {
            out.push_back("field " + std::to_string(i + 1) + " \"" + std::string(fields[i]) +
                          "\" is not a whole number of seconds");
        } else if (limits[i] == 0) {
            out.push_back("field " + std::to_string(i + 1) + " is zero");
        }
    }
    // Compared only when both fields are good. A field that failed to parse still holds 0, so
    // "90,x" would otherwise bring a second, misleading message.
    if (out.empty() && limits[0] >= limits[1]) {
        out.push_back("three-star limit " + std::to_string(limits[0]) +
                      " is not below the two-star limit " + std::to_string(limits[1]));
    }
    return out;
}

// The first three numbers are lines read, including those with problems.
std::string CheckReport::Summary() const {
    return std::to_string(normal) + " normal, " + std::to_string(daily) + " daily, " +
           std::to_string(times) + " times, " + std::to_string(problems.size()) +
           (problems.size() == 1 ? " problem" : " problems");
}

CheckReport CheckTexts(const LevelFileTexts& texts) {
    CheckReport report;
    std::map<std::string, std::string> seen;
    for (int p = 0; p < kPackCount; ++p) {
        const std::string* text =
            p < static_cast<int>(texts.packs.size()) ? texts.packs[p] : nullptr;
        CheckLayoutFile(NormalPackPath(p), text, kLevelsPerPack, report.normal, seen,
                        report.problems);
    }
    CheckLayoutFile(kDailyPath, texts.daily, kDailyLevels, report.daily, seen, report.problems);
    CheckTimeFile(texts.times, report.times, report.problems);
    return report;
}

CheckReport CheckResources(const std::filesystem::path& root) {
    // Sized up front because texts keeps pointers to these strings; growing the vector later could
    // move them. They need to live only until CheckTexts returns, as the report holds its own
    // text.
    std::vector<std::string> packTexts(kPackCount);
    std::string dailyText;
    std::string timeText;
    LevelFileTexts texts;
    for (int p = 0; p < kPackCount; ++p) {
        texts.packs.push_back(ReadFile(root / NormalPackPath(p), packTexts[p]) ? &packTexts[p]
                                                                               : nullptr);
    }
    texts.daily = ReadFile(root / kDailyPath, dailyText) ? &dailyText : nullptr;
    texts.times = ReadFile(root / kTimePath, timeText) ? &timeText : nullptr;
    return CheckTexts(texts);
}

}  // namespace levels
