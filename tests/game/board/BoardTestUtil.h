// Shared fixture pieces for the board tests: layouts from positions, a fake host and logs.
#pragma once

#include <algorithm>
#include <array>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/LogCapture.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/ui/Animation.h"
#include "game/GameScene.h"
#include "game/board/UIGame.h"
#include "game/dialogs/BoardDrawing.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataLevelCsv.h"
#include "game/records/DataStatistics.h"
#include "game/records/GameSaveData.h"
#include "game/records/RecordsWallet.h"
#include "game/rules/BoardRules.h"
#include "sdk/views/CurrentTopDialog.h"

namespace boardtest {

// A 144-row layout with a tile at each position.
inline board::LevelRows Rows(const std::vector<board::TilePos>& tiles) {
    std::vector<std::vector<int>> rows(board::kLayoutRowCount,
                                       std::vector<int>(board::kColumnCount, 0));
    for (const auto& t : tiles) rows[t.layer * board::kRowsPerLayer + t.row][t.column] = 1;
    return board::LevelRows(rows);
}

// A host for a board under test, with a drawing that records: everything the board draws and
// sounds through its view, and everything it asks of its host, is recorded; the records are the
// player's, as in the game, and the view on top is the SDK's.
struct FakeBoardHost : IBoardHost, BoardDrawing {
    std::vector<std::string> sounds;
    std::vector<std::pair<engine::GameObject*, std::string>> clips;  // player, clip name
    std::map<engine::GameObject*, int> faces;
    std::map<engine::GameObject*, std::string> texts;
    std::vector<std::pair<std::string, std::string>> events;
    int noMatch = 0;
    int pauses = 0;
    int stores = 0;
    int coinOffers = 0;
    std::vector<std::string> confirms;          // the questions asked, by title
    bool pauseShowing = false;                  // PauseShowing's answer
    std::vector<std::string> levelReports;      // "start 3", "fail 3", "finish 3"
    std::vector<std::array<int, 3>> levelWins;  // stars, time, best before
    std::vector<int> dailyWins;                 // times
    int faceCount = 42;
    Define::GameMode mode = Define::GameMode::normal;
    int levelId = 0;
    int dailyId = 1;

    // --- The view ---
    int FaceCount() override { return faceCount; }
    void ShowFace(engine::GameObject* image, int face) override { faces[image] = face; }
    void PlaySound(const std::string& s) override { sounds.push_back(s); }
    void PlayClip(engine::GameObject* player,
                  const std::shared_ptr<const engine::ui::AnimationClip>& clip) override {
        clips.emplace_back(player, clip ? clip->name : "");
    }
    void SetText(engine::GameObject* text, const std::string& v) override { texts[text] = v; }

    // --- The host ---
    BoardDrawing& Drawing() override { return *this; }
    BoardRecords Records() override {
        return {DataLevelCsv::Instance(), DataGameProgress::Instance(), DataStatistics::Instance(),
                DataCalendarChallenge::Instance(), GameSaveData::Instance()};
    }
    Define::GameMode BoardGameMode() const override { return mode; }
    int BoardLevelId() const override { return levelId; }
    int BoardDailyChallengeId() const override { return dailyId; }
    void BoardDailyDay(int& page, int& month, int& date, int& year) const override {
        page = 0;
        month = 5;
        date = dailyId;
        year = 2024;
    }
    bool advertShowing = false;  // FullScreenAdvertShowing's answer
    bool FullScreenAdvertShowing() const override { return advertShowing; }
    RecordsWalletStore walletStore;
    economy::Wallet wallet{walletStore};
    economy::Wallet& BoardWallet() override { return wallet; }
    bool resume = false;  // TakeResume's answer, once
    bool TakeResume() override { return std::exchange(resume, false); }
    void PrepareSkins() override {}
    // TopView's answer when set; otherwise the SDK's view on top.
    std::optional<const Lumo::LumoView*> topView;
    const Lumo::LumoView* TopView() const override {
        return topView ? *topView : Lumo::CurrentTopDialog::Get();
    }
    bool PauseShowing() const override { return pauseShowing; }
    engine::GameObject* AskConfirm(const std::string& title, const std::string&,
                                   std::function<void()>, engine::GameObject*) override {
        confirms.push_back(title);
        return nullptr;
    }
    void ShowNoMatch() override { ++noMatch; }
    void ShowPause() override { ++pauses; }
    void ShowStore() override { ++stores; }
    void ShowVideoAddDiamonds() override { ++coinOffers; }
    void ShowLevelWin(int stars, int time, int best) override {
        levelWins.push_back({stars, time, best});
    }
    void DailyChallengeWon(int time) override { dailyWins.push_back(time); }
    void ReportEvent(const std::string& e, const std::string& v) override {
        events.emplace_back(e, v);
    }
    void ReportLevelStart(int id) override {
        levelReports.push_back("start " + std::to_string(id));
    }
    void ReportLevelFail(int id) override { levelReports.push_back("fail " + std::to_string(id)); }
    void ReportLevelFinish(int id) override {
        levelReports.push_back("finish " + std::to_string(id));
    }
};

using LogCapture = engine::LogCapture;

// The board screen as the game ships it: built from "Prefabs/UIGame", with the screen's
// behaviour made as a T (a UIGame unless given).
template <class T = UIGame>
T* LoadBoardScreen() {
    game::RegisterGameComponents();
    engine::PrefabRegistry::Register<T>("UIGame");
    T* screen = engine::Prefab::Instantiate<T>("Prefabs/UIGame");
    engine::PrefabRegistry::Register<UIGame>("UIGame");
    return screen;
}

}  // namespace boardtest
