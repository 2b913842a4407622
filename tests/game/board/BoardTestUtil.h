// Shared fixture pieces for the board tests: layouts from positions, recorded hooks and logs.
#pragma once

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/LogCapture.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/Animation.h"
#include "game/board/BoardHooks.h"
#include "game/rules/BoardRules.h"

namespace boardtest {

// A 144-row layout with a tile at each position.
inline board::LevelRows Rows(const std::vector<board::TilePos>& tiles) {
    std::vector<std::vector<int>> rows(board::kLayoutRowCount,
                                       std::vector<int>(board::kColumnCount, 0));
    for (const auto& t : tiles) rows[t.layer * board::kRowsPerLayer + t.row][t.column] = 1;
    return board::LevelRows(rows);
}

// Every hook the board calls, recorded.
struct RecordedHooks {
    std::vector<std::string> sounds;
    std::vector<std::pair<engine::GameObject*, std::string>> clips;  // player, clip name
    std::map<engine::GameObject*, int> faces;
    std::map<engine::GameObject*, std::string> texts;
    std::vector<std::pair<std::string, std::string>> events;
    int noMatch = 0;
    int faceCount = 42;
    Define::GameMode mode = Define::GameMode::normal;
    int levelId = 0;
    int dailyId = 1;

    void Install() {
        auto& h = GetBoardHooks();
        h = BoardHooks{};
        h.faceCount = [this] { return faceCount; };
        h.showFace = [this](engine::GameObject* image, int face) { faces[image] = face; };
        h.playSound = [this](const std::string& s) { sounds.push_back(s); };
        h.playClip = [this](engine::GameObject* player,
                            const std::shared_ptr<const engine::ui::AnimationClip>& clip) {
            clips.emplace_back(player, clip ? clip->name : "");
        };
        h.setText = [this](engine::GameObject* text, const std::string& v) { texts[text] = v; };
        h.onEvent = [this](const std::string& e, const std::string& v) {
            events.emplace_back(e, v);
        };
        h.showNoMatch = [this] { ++noMatch; };
        h.gameMode = [this] { return mode; };
        h.presentLevelId = [this] { return levelId; };
        h.dailyChallengeId = [this] { return dailyId; };
    }
    ~RecordedHooks() { GetBoardHooks() = BoardHooks{}; }
};

using LogCapture = engine::LogCapture;

}  // namespace boardtest
