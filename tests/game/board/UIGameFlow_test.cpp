// The game around the board: the timer over fixed steps, the stars and their texts, the texts of
// a new game, hints against the stock, and what restarts and wins report and record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "BoardTestUtil.h"
#include "engine/LogCapture.h"
#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "game/board/UIGame.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataLevelCsv.h"
#include "game/records/DataStatistics.h"
#include "sdk/core/Singleton.h"

namespace {

using boardtest::FakeBoardHost;
using boardtest::Rows;
using P = board::TilePos;

class UIGameFlowTest : public ::testing::Test {
protected:
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        engine::PlayerPrefs::OpenInMemory();
        engine::SetLogToStderr(false);
        game = boardtest::LoadBoardScreen();
        ASSERT_NE(game, nullptr);
        game->SetHost(&fake);
        game->SetRandomSource(&random);
    }
    void TearDown() override {
        engine::PlayerPrefs::OpenInMemory();
        engine::SetLogToStderr(true);
    }
    const std::string& Text(engine::GameObject* part) { return fake.texts[part]; }
    bool Lit(int star) const { return game->mStarsOn[star]->activeSelf(); }
    void StartTimer() {
        game->ReSetTimeRecord();
        game->mTimingRoutine = game->StartRoutine(game->BeginTiming());
    }

    engine::TestHost host;
    FakeBoardHost fake;
    board::SeededRandom random{777};
    UIGame* game = nullptr;
    const std::vector<std::string>& calls = fake.levelReports;
};

TEST_F(UIGameFlowTest, TheTimerCountsFiftyFixedStepsASecondAndTheStarsFollowTheLimits) {
    StartTimer();
    game->mGame.SetLimits({150, 240});
    EXPECT_EQ(Text(game->mTime), "00 : 00");
    // Long frames: several fixed steps each, all counted.
    host.StepSeconds(150.05, 0.1);
    EXPECT_EQ(game->mGame.Time(), 150);
    EXPECT_EQ(Text(game->mTime), "02 : 30");
    EXPECT_EQ(game->mGame.Rank(), 3) << "at the limit itself the level keeps three stars";
    host.StepSeconds(1, 0.1);
    EXPECT_EQ(game->mGame.Rank(), 2);
    EXPECT_EQ(Text(game->mStarTitle), "No Shuffle\n& In 04 : 00");
    EXPECT_TRUE(Lit(0) && Lit(1) && !Lit(2));
    host.StepSeconds(90, 0.1);
    EXPECT_EQ(game->mGame.Time(), 241);
    EXPECT_EQ(game->mGame.Rank(), 1);
    EXPECT_EQ(Text(game->mStarTitle), "Complete");
    EXPECT_TRUE(Lit(0) && !Lit(1) && !Lit(2));
}

TEST_F(UIGameFlowTest, ThePauseHoldsTheCountAndAResetStopsTheTimer) {
    StartTimer();
    host.StepSeconds(2.05);
    game->mPause = true;
    host.StepSeconds(5);
    EXPECT_EQ(game->mGame.Time(), 2);
    game->mPause = false;
    host.StepSeconds(1);
    EXPECT_EQ(game->mGame.Time(), 3);
    game->ReSetTimeRecord();
    host.StepSeconds(2);
    EXPECT_EQ(game->mGame.Time(), 0);
    EXPECT_EQ(Text(game->mTime), "00 : 00");
}

// An advert over the board (an interstitial, an ad break, a self-promotion window: what the host
// answers) holds the clock in normal and daily games alike; a daily board showed 00:08 after an
// eight-second advert.
TEST_F(UIGameFlowTest, TimeUnderAFullScreenAdvertDoesNotCount) {
    for (const Define::GameMode mode : {Define::GameMode::normal, Define::GameMode::daily}) {
        SCOPED_TRACE(Define::GameModeName(mode));
        fake.mode = mode;
        fake.advertShowing = true;
        StartTimer();
        host.StepSeconds(8);
        EXPECT_EQ(game->mGame.Time(), 0);
        EXPECT_EQ(Text(game->mTime), "00 : 00");
        fake.advertShowing = false;
        host.StepSeconds(2.05);
        EXPECT_EQ(game->mGame.Time(), 2);
        fake.advertShowing = true;
        host.StepSeconds(5);
        EXPECT_EQ(game->mGame.Time(), 2);
        fake.advertShowing = false;
    }
}

TEST_F(UIGameFlowTest, ANewGameShowsTheLevelItsBestTimeAndTheModesParts) {
    fake.levelId = 4;
    game->ReSetTimeRecord();
    EXPECT_EQ(Text(game->mLevelID), "Stage 5");
    EXPECT_EQ(Text(game->mBestRecordText), "Best -- : --");
    EXPECT_EQ(Text(game->mStarTitle), "No Shuffle, No Undo\n& In 02 : 30") << "the default limits";
    EXPECT_TRUE(game->mShuffleOn->activeSelf());
    EXPECT_FALSE(game->mShuffleOff->activeSelf());

    DataGameProgress::Instance()->FinishLevel(4, 2, 75);
    game->ReSetTimeRecord();
    EXPECT_EQ(Text(game->mBestRecordText), "Best 01 : 15");

    fake.mode = Define::GameMode::daily;
    game->ReSetTimeRecord();
    EXPECT_FALSE(game->mLevel->activeSelf() || game->mBestRecord->activeSelf() ||
                 game->mStars->activeSelf());
    EXPECT_FALSE(game->mShuffleOn->activeSelf());
    EXPECT_TRUE(game->mShuffleOff->activeSelf());
}

TEST_F(UIGameFlowTest, AHintCostsOneFromTheStockAndAnEmptyStockShowsPlus) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10)}));
    DataGameUser* user = DataGameUser::Instance();
    user->ReduceUserHints(user->GetUserHints() - 1);
    game->Hint();
    EXPECT_EQ(user->GetUserHints(), 0);
    EXPECT_EQ(Text(game->mHintText), "+");
    int marked = 0;
    for (UIMahjong* tile : game->uiMjList) marked += tile->isHinting;
    EXPECT_EQ(marked, 2);
    // No stock: nothing is marked or paid, and the hint is still reported.
    game->Hint();
    EXPECT_EQ(user->GetUserHints(), 0);
    marked = 0;
    for (UIMahjong* tile : game->uiMjList) marked += tile->isHinting;
    EXPECT_EQ(marked, 2);
    ASSERT_EQ(fake.events.size(), 2u);
    EXPECT_EQ(fake.events[1], (std::pair<std::string, std::string>{"DoHint", "Normal_0"}));
}

TEST_F(UIGameFlowTest, RestartsReportAnUnfinishedNormalLevel) {
    fake.levelId = 9;
    game->ReStartGame();
    fake.mode = Define::GameMode::daily;
    game->ReStartGame();
    EXPECT_EQ(calls, std::vector<std::string>{"fail 9"});
}

TEST_F(UIGameFlowTest, AWinIsStoredTheMomentTheLastPairGoesAndShownWhenItLands) {
    // One pair left at 130 seconds after an undo: two stars.
    fake.levelId = 9;
    game->ReSetTimeRecord();
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10)}));
    game->SetFaces({1, 1});
    ASSERT_TRUE(game->mGame.Restore(130, 0, 1, 3, 10, {}));
    game->uiMjList[0]->Onclick();
    game->uiMjList[1]->Onclick();
    // Stored the moment the pair is taken, before any frame: nothing waits for the flight.
    EXPECT_TRUE(game->GameOver());
    const DataGameLevelSave* level = DataGameProgress::Instance()->GetLevel(9);
    EXPECT_EQ(level->levelState, Define::LevelState::isFinish);
    EXPECT_EQ(level->rank, 2);
    EXPECT_EQ(level->timeRecord, 130);
    EXPECT_EQ(DataGameProgress::Instance()->GetLevel(10)->levelState, Define::LevelState::unLock);
    EXPECT_EQ(calls, std::vector<std::string>{"finish 9"});
    EXPECT_TRUE(fake.levelWins.empty()) << "the win screen waits for the pair to land";
    host.StepSeconds(2);
    EXPECT_EQ(fake.levelWins, (std::vector<std::array<int, 3>>{{2, 130, 0}}));
    // Restarting a won level reports no failure.
    game->ReStartGame();
    EXPECT_EQ(calls, std::vector<std::string>{"finish 9"});
}

// A level line with a tile at each position: 144 row fields of 36 digits.
std::string LineOf(const std::vector<P>& tiles) {
    std::vector<std::string> rows(board::kLayoutRowCount, std::string(board::kColumnCount, '0'));
    // Layers lie one after another in the row list, so a tile's row is shifted by the rows of the
    // layers below it.
    for (const P& t : tiles) rows[t.layer * board::kRowsPerLayer + t.row][t.column] = '1';
    std::string line;
    // The line is empty only before the first row, so commas fall between rows and not in front.
    for (const auto& row : rows) line += (line.empty() ? "" : ",") + row;
    return line;
}

// Damaged level files: nine tiles stacked on one spot, one tile, a tile covering the only two
// others, or no tiles: reported once and passed over, never restarted (and saved) for ever.
TEST_F(UIGameFlowTest, ALevelThatCannotBeDealtIsReportedOnceAndSkipped) {
    std::vector<P> stack;
    for (int layer = 0; layer < 9; ++layer) stack.push_back(P::At(layer, 4, 10));
    const std::vector<std::pair<const char*, std::vector<P>>> cases{
        {"NineStacked", stack},
        {"OneTile", {P::At(0, 4, 10)}},
        {"CoveredPair", {P::At(0, 4, 10), P::At(0, 4, 12), P::At(1, 4, 11)}},
        {"Empty", {}},
    };
    int id = 0;
    for (const auto& [name, tiles] : cases) {
        SCOPED_TRACE(name);
        DataLevelCsv* tables = DataLevelCsv::Instance();
        tables->Clear();
        tables->normalLevelData.assign(20, {});
        tables->normalLevelData[0].assign(60, LineOf(tiles));
        fake.levelId = id;
        fake.levelReports.clear();
        engine::LogCapture log;
        auto skips = [&log] {
            return std::count_if(log.lines.begin(), log.lines.end(), [](const std::string& l) {
                return l.find("cannot be played") != std::string::npos;
            });
        };
        const int playsBefore = DataStatistics::Instance()->playTimes();
        game->StartNewGame();
        host.StepSeconds(5);
        EXPECT_EQ(skips(), 1) << log.All();
        EXPECT_TRUE(log.Has("Level " + std::to_string(id + 1) + " (line " + std::to_string(id + 1) +
                            " of pack 1) cannot be played"))
            << log.All();
        EXPECT_FALSE(log.Has("ReStartGame!"));
        EXPECT_EQ(DataStatistics::Instance()->playTimes(), playsBefore);  // never counted
        EXPECT_EQ(DataGameProgress::Instance()->GetLevel(id)->levelState,
                  Define::LevelState::isFinish);
        EXPECT_EQ(DataGameProgress::Instance()->GetLevel(id + 1)->levelState,
                  Define::LevelState::unLock);
        EXPECT_TRUE(game->GameOver());
        // Asked again in the same run, it is skipped without a second line.
        game->StartNewGame();
        EXPECT_EQ(skips(), 1);
        ++id;
    }
    DataLevelCsv::Instance()->Clear();
}

// An odd tile count: the lone tile is taken off and the rest can be cleared.
TEST_F(UIGameFlowTest, AnOddTileCountLeavesNoLoneTileBehind) {
    DataLevelCsv* tables = DataLevelCsv::Instance();
    tables->Clear();
    tables->normalLevelData.assign(20, {});
    tables->normalLevelData[0].assign(60, LineOf({P::At(0, 4, 4), P::At(0, 4, 6), P::At(0, 4, 8),
                                                  P::At(0, 8, 4), P::At(0, 8, 8)}));
    fake.levelId = 0;
    game->StartNewGame();
    host.StepSeconds(3);
    EXPECT_EQ(game->uiMjList.size() % 2, 0u);
    EXPECT_EQ(game->uiMjList.size(), 4u);
    DataLevelCsv::Instance()->Clear();
}

}  // namespace
