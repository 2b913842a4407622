// The summary of analytics events files: counts per event, levels started, won and failed, and
// the adverts shown while each level was the current one.
#pragma once

#include <istream>
#include <map>
#include <string>

namespace events {

struct LevelCounts {
    int started = 0, won = 0, failed = 0;
    int interstitials = 0, rewardedVideos = 0, banners = 0;
};

struct Summary {
    int events = 0;
    int skippedLines = 0;  // lines that are not an event of either client
    // By event name (the part of a design id before its first ":", a Firebase event's name, or
    // "level start" / "level complete" / "level fail"), then by full id.
    std::map<std::string, std::map<std::string, int>> counts;
    // By level (the index as recorded). Adverts go to the level most recently started, won or
    // failed; those before any level to the key "".
    std::map<std::string, LevelCounts> levels;
};

// Adds the events of one file's lines (GameAnalytics or Firebase kind, mixed freely) to summary.
void AddEvents(std::istream& lines, Summary& summary);
// The report printed by the tool.
std::string Format(const Summary& summary);

}  // namespace events
