// Reading events lines and writing the summary.
#include "tools/events/EventsSummary.h"

#include <algorithm>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

namespace events {

namespace {

// "ADInterstitial", "ADRewardVideo", "ADBanner" with the action "Open": an advert on screen.
void CountAd(const std::string& form, const std::string& action, Summary& s,
             const std::string& level) {
    // The exact action is tested first, and a row in levels is created only by a matching form
    // below, so other opened or closed items leave no blank level row in the report.
    if (action != "Open") return;
    if (form == "ADInterstitial") ++s.levels[level].interstitials;
    if (form == "ADRewardVideo") ++s.levels[level].rewardedVideos;
    if (form == "ADBanner") ++s.levels[level].banners;
}

// Splits at each ":". An empty id gives no parts at all, "a::b" gives "a", "" and "b", and a
// trailing ":" adds no empty part.
std::vector<std::string> Split(const std::string& id) {
    std::vector<std::string> parts;
    std::stringstream in(id);
    for (std::string part; std::getline(in, part, ':');) parts.push_back(part);
    return parts;
}

}  // namespace

// Adds to whatever the summary already holds, so several streams can be read into one summary by
// calling this once for each.
void AddEvents(std::istream& lines, Summary& s) {
    // Starts empty on each call, so adverts ahead of a stream's first progression line are counted
    // under the key "".
    std::string current;  // the level ads are counted under
    for (std::string line; std::getline(lines, line);) {
        if (line.empty()) continue;
        // With exceptions turned off, malformed text comes back as a discarded value instead of
        // throwing.
        const auto e = nlohmann::json::parse(line, nullptr, false);
        // The order matters: e is const, and indexing a const object with an absent key is not
        // allowed, so contains must run before e["kind"].
        if (e.is_discarded() || !e.is_object() || !e.contains("kind") || !e["kind"].is_string()) {
            ++s.skippedLines;
            continue;
        }
        const std::string kind = e["kind"];
        if (kind == "progression" && e.contains("progression01") && e.contains("status")) {
            const std::string status = e.value("status", "");
            // A level recorded as the number 12 dumps to "12" and so shares a row with the string
            // "12".
            const std::string level = e["progression01"].is_string()
                                          ? e["progression01"].get<std::string>()
                                          : e["progression01"].dump();
            std::string name = status == "Start"      ? "level start"
                               : status == "Complete" ? "level complete"
                               : status == "Fail"     ? "level fail"
                                                      : "level " + status;
            // Using the same text for name and id lets Format leave out the detail line.
            ++s.counts[name][name];  // per level in the table below
            LevelCounts& counts = s.levels[level];
            if (status == "Start") ++counts.started;
            if (status == "Complete") ++counts.won;
            if (status == "Fail") ++counts.failed;
            current = level;
        } else if (kind == "design" && e.contains("id") && e["id"].is_string()) {
            const std::string id = e["id"];
            const auto parts = Split(id);
            // "ADBanner:Open:x" is counted as that full id under "ADBanner"; an empty id has no
            // parts and serves as its own name.
            ++s.counts[parts.empty() ? id : parts[0]][id];
            if (parts.size() >= 2) CountAd(parts[0], parts[1], s, current);
        } else if (kind == "event" && e.contains("name") && e["name"].is_string()) {
            const std::string name = e["name"];
            std::string full = name;
            if (e.contains("params") && e["params"].is_object()) {
                for (const auto& [key, value] : e["params"].items()) {
                    // The json object iterates its keys in sorted order, so parameters written in
                    // another order still build the same id: b=2 and a=y on event "shop" give
                    // "shop a=y b=2".
                    full += " " + key + "=" +
                            (value.is_string() ? value.get<std::string>() : value.dump());
                    // Here the parameter's key plays the part of the action, and its value only
                    // has to be a string.
                    if (value.is_string()) CountAd(name, key, s, current);
                }
            }
            ++s.counts[name][full];
        } else if (kind == "business") {
            ++s.counts["business"]["business " + e.value("itemId", std::string())];
        } else if (kind == "outbox_dropped") {
            // The analytics outbox was full while the collector failed: what it dropped.
            const auto number = [&](const char* key) {
                // A missing or non-integer number shows as "?", so the drop is still reported.
                return e.contains(key) && e[key].is_number_integer() ? e[key].dump() : "?";
            };
            ++s.counts["outbox dropped"]["outbox dropped " + number("events") + " events in " +
                                         number("batches") + " batches"];
        } else {
            // Reached by unknown kinds and by known kinds that lack a field their branch tests
            // for.
            ++s.skippedLines;
            continue;
        }
        ++s.events;
    }
}

std::string Format(const Summary& s) {
    std::ostringstream out;
    out << "events: " << s.events;
    if (s.skippedLines > 0) out << " (" << s.skippedLines << " unreadable lines skipped)";
    out << "\n\ncounts per event:\n";
    for (const auto& [name, ids] : s.counts) {
        int total = 0;
        for (const auto& [id, n] : ids) total += n;
        char line[256];
        std::snprintf(line, sizeof line, "  %-40s %6d\n", name.c_str(), total);
        out << line;
        // A single id equal to the name would only repeat the total line just printed.
        if (ids.size() == 1 && ids.begin()->first == name) continue;
        for (const auto& [id, n] : ids) {
            // Indent 4 plus width 38 matches the 2 plus 40 above, so both counts line up.
            std::snprintf(line, sizeof line, "    %-38s %6d\n", id.c_str(), n);
            out << line;
        }
    }
    int started = 0, won = 0, failed = 0;
    for (const auto& [level, c] : s.levels) {
        started += c.started;
        won += c.won;
        failed += c.failed;
    }
    int levelsStarted = 0, levelsWon = 0;
    for (const auto& [level, c] : s.levels) {
        // The comparison adds 0 or 1, so a level started three times adds 3 to started but 1 here.
        levelsStarted += c.started > 0;
        levelsWon += c.won > 0;
    }
    out << "\nlevels: " << levelsStarted << " started (" << started << " starts), " << levelsWon
        << " won (" << won << " wins), " << failed << " restarts before a win\n";
    // Adverts before any level first, then numeric level indexes in numeric order, then the rest.
    std::vector<std::string> order;
    for (const auto& [level, c] : s.levels) order.push_back(level);
    auto number = [](const std::string& text) {
        char* end = nullptr;
        const long v = std::strtol(text.c_str(), &end, 10);
        // The whole text must be a number: "12a" gives -1, and negative results are sorted as
        // text.
        return (!text.empty() && *end == '\0') ? v : -1;
    };
    // The map's text order puts "10" before "2"; this puts 2 first. Stability keeps "07" and "7",
    // equal as numbers, in map order.
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
        if (a.empty() || b.empty()) return a.empty() && !b.empty();
        const long x = number(a), y = number(b);
        // When just one of the two is numeric, it goes first.
        if ((x < 0) != (y < 0)) return y < 0;
        return x >= 0 ? x < y : a < b;
    });
    out << "\nads shown per level:\n";
    out << "  level        started  won  failed  interstitials  rewarded  banners\n";
    for (const std::string& level : order) {
        const LevelCounts& c = s.levels.at(level);
        char line[256];
        std::snprintf(line, sizeof line, "  %-12s %7d %4d %7d %14d %9d %8d\n",
                      level.empty() ? "(before)" : level.c_str(), c.started, c.won, c.failed,
                      c.interstitials, c.rewardedVideos, c.banners);
        out << line;
    }
    return out.str();
}

}  // namespace events
