// A won game reaches the store file the moment its last pair goes, played through the whole game:
// the win, its stars and time, the win bonus and the unfinished game's removal in one flush.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/PlayerPrefs.h"
#include "game/NormalModeFixture.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataResumeGame.h"

namespace {

// What one commit of the store file held of the win.
struct Flushed {
    int levelState = 0;
    int rank = 0;
    int timeRecord = 0;
    int coins = 0;
    bool resume = false;
};

class WinStoredE2E : public e2e::NormalModeE2E {
protected:
    std::optional<Flushed> ReadStoreFile(int level) const {
        const auto rows = engine::PlayerPrefs::ReadFile((folder_.dir / "prefs.db").string());
        if (!rows || !rows->count("NormalDataGameLevelSaveName") ||
            !rows->count("DataGameUserSave"))
            return std::nullopt;
        const auto levels =
            nlohmann::json::parse(std::get<std::string>(rows->at("NormalDataGameLevelSaveName")));
        const auto user =
            nlohmann::json::parse(std::get<std::string>(rows->at("DataGameUserSave")));
        Flushed f;
        f.levelState = levels.at(level).at("levelState").get<int>();
        f.rank = levels.at(level).at("rank").get<int>();
        f.timeRecord = levels.at(level).at("timeRecord").get<int>();
        f.coins = user.at("coins").get<int>();
        f.resume = rows->count(DataResumeGame::kKey) != 0;
        return f;
    }
    // Takes pairs by the clearing plan until one pair is left, then the last one; no frame
    // passes after the last tap.
    void TakeAllButTheLastTap() {
        UIGame* board = Board();
        while (board->mGame.Board().TilesLeft() > 2) {
            const auto plan = board->mGame.Board().PlanClear();
            ASSERT_FALSE(plan.empty());
            ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][0])->mImage));
            host_->Step(3);
            ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][1])->mImage));
            host_->Step(12);
        }
        host_->StepSeconds(1.5);
        const auto plan = board->mGame.Board().PlanClear();
        ASSERT_EQ(plan.size(), 1u);
        ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][0])->mImage));
        host_->Step(3);
        ASSERT_TRUE(DataResumeGame::Exists()) << "a game in play is stored for resuming";
        ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][1])->mImage));
    }
};

// Killed in the 1.3 s between the last pair and the win dialog, the game lost the win (the
// resume record went with the tiles, the win came with the dialog); killed after the dialog
// opened, it could lose the 5-coin bonus, a save of its own after the win's.
TEST_F(WinStoredE2E, AWinLostByAKillBeforeTheWinDialogIsStoredAtTheLastPairWithItsBonus) {
    StartAtBoard(0);
    const int coins = DataGameUser::Instance()->GetUserCoins();
    std::vector<Flushed> commits;
    engine::PlayerPrefs::SetFlushHookForTest([&](engine::PlayerPrefs::FlushStage stage) {
        if (stage == engine::PlayerPrefs::FlushStage::Committed) {
            if (const auto f = ReadStoreFile(0)) commits.push_back(*f);
        }
        return true;
    });
    struct HookOff {
        ~HookOff() { engine::PlayerPrefs::SetFlushHookForTest(nullptr); }
    } hookOff;
    TakeAllButTheLastTap();
    const int seconds = Board()->mGame.Time();

    // No frame has passed: the file already holds the win.
    const auto now = ReadStoreFile(0);
    ASSERT_TRUE(now.has_value());
    EXPECT_EQ(now->levelState, 2) << "finished";
    EXPECT_EQ(now->rank, 3);
    EXPECT_EQ(now->timeRecord, seconds);
    EXPECT_EQ(now->coins, coins + 5) << "a first three-star win pays 5 coins";
    EXPECT_FALSE(now->resume) << "nothing left to resume";
    EXPECT_EQ(ReadStoreFile(1)->levelState, 1) << "the next level is open";
    EXPECT_EQ(control_->uiLevelWinDialog(), nullptr) << "the dialog has not opened yet";

    // Every commit holds all of the win or none of it.
    for (const Flushed& f : commits) {
        const bool won = f.levelState == 2;
        EXPECT_EQ(f.coins == coins + 5, won) << f.coins << " coins, level state " << f.levelState;
        EXPECT_EQ(f.resume, !won);
    }

    // The dialog then shows the win and pays nothing more.
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
    host_->StepSeconds(5);
    EXPECT_EQ(control_->uiLevelWinDialog()->mStarCount, 3);
    EXPECT_EQ(DataGameUser::Instance()->GetUserCoins(), coins + 5);
    EXPECT_EQ(ReadStoreFile(0)->coins, coins + 5);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
