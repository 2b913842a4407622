// Checks of level files: the line formats and the geometric rules every shipped layout keeps.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "tools/levels/Layout.h"

namespace levels {

// Problems with the text of one level line (fields, characters), one message each.
std::vector<std::string> CheckLineFormat(std::string_view line);

// Problems with one layout: tile count (even, at least two), grid bounds, tiles overlapping on
// a layer, tiles above layer 0 not resting on tiles below. One message per kind of problem.
std::vector<std::string> CheckLayoutRules(const Layout& layout);

// Problems with one time-table line: two positive whole-second limits, three-star below two-star.
std::vector<std::string> CheckTimeLine(std::string_view line);

struct CheckReport {
    int normal = 0;                     // level lines read from the normal packs
    int daily = 0;                      // level lines read from the daily file
    int times = 0;                      // lines read from the time table
    std::vector<std::string> problems;  // "path:line: message" or "path: message"

    std::string Summary() const;  // "1200 normal, 360 daily, 1200 times, 0 problems"
};

// Every shipped file under root (the resources folder): counts, formats, layout rules, and no
// layout repeated anywhere (layouts equal up to a shift count as repeats).
CheckReport CheckResources(const std::filesystem::path& root);

// The same checks over file texts already read; missing files are passed as nullptr.
struct LevelFileTexts {
    std::vector<const std::string*> packs;  // kPackCount entries
    const std::string* daily = nullptr;
    const std::string* times = nullptr;
};
CheckReport CheckTexts(const LevelFileTexts& texts);

}  // namespace levels
