// The whole game, headless: start-up behind the loading screen, a level played to its win by
// tapping tiles, the pause dialog and the back key, shuffles and hints, with the records stored
// in a preference file in a temporary folder.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameFolder.h"
#include "game/GameScene.h"
#include "game/board/UIGame.h"
#include "game/controller/UIControl.h"
#include "game/records/DataGameUser.h"
#include "game/records/GameSaveData.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UILoadingScene.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/CurrentTopDialog.h"

namespace {

namespace fs = std::filesystem;

// Every test runs on its own fixture object: SetUp builds the scene on a new store file,
// PlayFirstLevel goes through StartUp to a dealt board, and nothing moves on until host_ is
// stepped. Waits are therefore counted in simulated frames and seconds.
class GameShellE2E : public ::testing::Test {
protected:
    // First, so that it outlives the scene and the store it surrounds.
    e2e::GameFolder folder_{"shell"};
    // Refers to the list inside folder_, so it has to be declared after it.
    std::vector<std::string>& errors_ = folder_.errors;

    // The singletons are reset before the scene is built, so no record object from an earlier test
    // in the same process is carried into this one. A failed assertion here keeps the test body
    // from running, so the tests use control_ without checking it again.
    void SetUp() override {
        Lumo::ResetSingletonsForTest();
        engine::PlayerPrefs::Open((folder_.dir / "prefs.db").string());
        engine::ui::InstallTestDriver(host_);
        control_ = game::BuildScene(host_.scene());
        ASSERT_NE(control_, nullptr);
    }
    // Runs before the members are destroyed: the scene goes while its store is still open, then
    // the store moves to memory and lets go of the file before folder_ ends.
    void TearDown() override {
        host_.scene().Clear();
        engine::PlayerPrefs::OpenInMemory();
    }

    // A missing object or Text component gives a marker with the path instead of a crash, so a
    // failed comparison prints which path was wrong.
    std::string TextAt(const std::string& path) const {
        engine::GameObject* go = host_.Find(path);
        auto* text = go != nullptr ? go->GetComponent<engine::ui::Text>() : nullptr;
        return text != nullptr ? text->text : "<no text at " + path + ">";
    }
    bool Open(const std::string& path) const { return host_.IsActive(path); }
    UIGame* Board() const { return dynamic_cast<UIGame*>(control_->uiGame.Get()); }
    // Home has been shown (it is the top view), which the start-up does at the end of loading.
    bool HomeShown() const {
        // The check that home is active also rules out two null pointers comparing equal.
        return Lumo::CurrentTopDialog::Get() == control_->uiHome.Get() && Open("Canvas/UIHome");
    }
    // Gives an empty string when nothing was logged, so a test compares with "" and a failure
    // prints the first message.
    std::string FirstError() const { return errors_.empty() ? "" : errors_.front(); }

    // Loads; on this first start of the day the login reward opens over home and is closed.
    void StartUp() {
        ASSERT_TRUE(host_.StepUntil([&] { return HomeShown(); }, 10));
        host_.StepSeconds(0.5);
        ASSERT_TRUE(Open("Canvas/UITipDailyLogin"));
        host_.PressBack();
        host_.StepSeconds(0.5);
        ASSERT_FALSE(Open("Canvas/UITipDailyLogin"));
    }
    // Home, Play, the cell of level id 0: the board deals it and brings the bottom bar in.
    void PlayFirstLevel() {
        StartUp();
        ASSERT_TRUE(host_.Tap("Canvas/UIHome/Menu/Play"));
        ASSERT_TRUE(host_.StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
        host_.StepSeconds(0.5);
        UILevelItem* first = nullptr;
        std::vector<UILevelItem*> cells;
        host_.Find("Canvas/UILevel")->GetComponentsInChildren(cells);
        // The cell's mId is one higher than the level id: the cell with mId 1 starts the level
        // stored as id 0 and titled "Stage 1".
        for (UILevelItem* cell : cells) {
            if (cell->mId == 1) first = cell;
        }
        ASSERT_NE(first, nullptr);
        ASSERT_NE(first->mButton, nullptr);
        ASSERT_TRUE(engine::ui::TapObject(first->mButton->gameObject()));
        // Board() is tested first because it may be null; the bar must be in before a test taps
        // Shuffle, Hint or AutoFit on it.
        ASSERT_TRUE(host_.StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 5));
        host_.StepSeconds(0.3);
    }
    // The free pair that was dealt first among the tiles left (removing pairs in dealing order
    // always clears the board); any free pair when faces repeat.
    std::vector<UIMahjong*> NextPair() const {
        // Keeps the pair with the lowest face, comparing a tile's Face with the mSuit of the view
        // already chosen, so the two must use the same numbering. With faces 7, 3, 3 the first 3
        // replaces the 7 and the second 3 changes nothing. Empty when no pair is free, which the
        // caller must check.
        const UIGame* board = Board();
        const board::Board& state = board->mGame.Board();
        std::vector<UIMahjong*> best;
        for (const auto& [a, b] : state.FreePairs()) {
            if (best.empty() || state.Face(a) < best[0]->mSuit) {
                best = {board->TileView(a), board->TileView(b)};
            }
        }
        return best;
    }
    std::string Stored(const std::string& key) const {
        return engine::PlayerPrefs::GetString(key, "");
    }

    engine::ScopedNullAudio audio_;
    engine::TestHost host_;
    // Not owned here; once the scene is cleared it must be set again from BuildScene, as the
    // second-start test does.
    UIControl* control_ = nullptr;
};

TEST_F(GameShellE2E, HomeShowsOnlyAfterTheLabelClimbsTo100OnePercentPerStepAtMost) {
    UILoadingScene* loading = control_->uiLoadingScene.Get();
    ASSERT_NE(loading, nullptr);
    int lastShown = 0;
    long long lastSteps = host_.scene().fixedStepCount();
    bool sawLag = false;
    // The limit of 600 frames ends the loop if home never appears, and the check after it then
    // fails.
    for (int frame = 0; frame < 600 && !HomeShown(); ++frame) {
        host_.Step();
        const int shown = loading->progress();
        const long long steps = host_.scene().fixedStepCount();
        // The bound is fixed steps, not frames: in a frame that ran two steps the label may go
        // from 40 to 42, but not to 43.
        EXPECT_LE(shown - lastShown, steps - lastSteps) << "frame " << frame;
        EXPECT_LE(shown, control_->mLoadingProgress) << "never past the real progress";
        // Proves the label really trailed the progress at least once; without it, a label that
        // simply copied the progress could pass the check above.
        if (shown < control_->mLoadingProgress) sawLag = true;
        if (Open("Canvas/UILoadingScene")) {
            EXPECT_EQ(TextAt("Canvas/UILoadingScene/Percent"), std::to_string(shown) + "%");
        }
        lastShown = shown;
        lastSteps = steps;
        // Asked again inside the loop because the loop condition ends the run before another pass
        // could check the label.
        if (HomeShown()) {
            EXPECT_EQ(shown, 100) << "home only after the label's 100";
        }
    }
    EXPECT_TRUE(HomeShown());
    EXPECT_TRUE(sawLag);
    host_.Step(2);
    EXPECT_FALSE(Open("Canvas/UILoadingScene"));
    // The start-up counted the application start and left every screen but home inactive.
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":0,"wintimes":0,"apptimes":1})");
    EXPECT_FALSE(Open("Canvas/UILevel"));
    EXPECT_FALSE(Open("Canvas/UIGame"));
    EXPECT_EQ(FirstError(), "");
}

TEST_F(GameShellE2E, ALevelClearedByTappingPairsIsWonAndStored) {
    PlayFirstLevel();
    UIGame* board = Board();
    const size_t tiles = board->uiMjList.size();
    ASSERT_GE(tiles, 4u);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Title/Text"), "Stage 1");
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Best/Text"), "Best -- : --");

    double lastTap = 0;
    // Each round takes one pair, and the list must shrink as tiles go. A board with tiles but no
    // free pair stops the test at the size check.
    while (!board->uiMjList.empty()) {
        const std::vector<UIMahjong*> pair = NextPair();
        ASSERT_EQ(pair.size(), 2u) << board->uiMjList.size() << " tiles left without a free pair";
        ASSERT_TRUE(engine::ui::TapObject(pair[0]->mImage));
        host_.Step(3);
        ASSERT_TRUE(engine::ui::TapObject(pair[1]->mImage));
        // Read before any further frame runs, so the delay below is measured from the tap itself.
        lastTap = host_.clock().Now();
        host_.Step(3);
    }
    ASSERT_EQ(control_->uiLevelWinDialog(), nullptr);
    ASSERT_TRUE(host_.StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
    const double delay = host_.clock().Now() - lastTap;
    // The dialog must come between 1.1 and 1.3 seconds after the last tap.
    EXPECT_NEAR(delay, 1.2, 0.1);

    const int seconds = board->mGame.Time();
    EXPECT_GE(seconds, 1);
    EXPECT_EQ(board->mGame.Rank(), 3);
    const std::string time = std::to_string(seconds);
    const std::string levels = Stored("NormalDataGameLevelSaveName");
    const std::string head = R"([{"id":0,"levelState":2,"rank":3,"timeRecord":)" + time +
                             R"(},{"id":1,"levelState":1,"rank":0,"timeRecord":0},)" +
                             R"({"id":2,"levelState":0,"rank":0,"timeRecord":0},)";
    // Only the start of the long list is compared: level 0 is won with three stars, level 1 has
    // been opened by the win, and level 2 is still locked at state 0.
    EXPECT_EQ(levels.substr(0, head.size()), head);
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":1,"wintimes":1,"apptimes":1})");
    host_.StepSeconds(1);
    EXPECT_TRUE(Open("Canvas/UILevelWin"));
    EXPECT_TRUE(Open("Canvas/UIGame")) << "the win dialog floats over the board";
    EXPECT_EQ(FirstError(), "");
}

TEST_F(GameShellE2E, PauseHoldsTheTimerAndBackKeyClosesOnlyTheDialog) {
    PlayFirstLevel();
    UIGame* board = Board();
    host_.StepSeconds(2.05);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Time"), "00 : 02");

    ASSERT_TRUE(host_.Tap("Canvas/UIGame/Top/Pause"));
    host_.Step();
    ASSERT_NE(control_->uiPauseDialog(), nullptr);
    EXPECT_TRUE(board->mPause);
    host_.StepSeconds(3);
    EXPECT_EQ(board->mGame.Time(), 2) << "paused";

    // The back key closes the pause dialog and nothing else: no new pause, the board stays.
    host_.PressBack();
    host_.StepSeconds(0.5);
    EXPECT_EQ(control_->uiPauseDialog(), nullptr);
    EXPECT_TRUE(Open("Canvas/UIGame"));
    EXPECT_FALSE(board->mPause);
    host_.StepSeconds(2);
    // At most 2.5 seconds are counted since the back key, so a clock just past 2 reads 4. Had the
    // three paused seconds counted too, it would read about 7.
    EXPECT_EQ(board->mGame.Time(), 4) << "counting resumes where it stopped";

    // With no dialog open the board's back key opens the pause dialog; its Resume closes it.
    host_.PressBack();
    host_.Step(2);
    ASSERT_NE(control_->uiPauseDialog(), nullptr);
    // Gives the dialog time to settle before its button is tapped.
    host_.StepSeconds(0.5);
    ASSERT_TRUE(host_.Tap("Canvas/UIPause/Panel/Resume"));
    host_.StepSeconds(0.5);
    EXPECT_EQ(control_->uiPauseDialog(), nullptr);
    EXPECT_FALSE(board->mPause);
}

TEST_F(GameShellE2E, AShuffleDropsANormalLevelToOneStar) {
    PlayFirstLevel();
    UIGame* board = Board();
    // Level 1's shipped limits are 15 s for three stars and 30 s for two.
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Goal"), "No Shuffle, No Undo\n& In 00 : 15");
    ASSERT_TRUE(host_.Tap("Canvas/UIGame/Bottom/Shuffle"));
    host_.Step();
    // The clock is still well inside the 15 seconds for three stars, so the single star comes from
    // the shuffle alone.
    EXPECT_EQ(board->mGame.Rank(), 1);
    EXPECT_EQ(board->mGame.Shuffles(), 1);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Goal"), "Complete");
    EXPECT_TRUE(Open("Canvas/UIGame/Top/Stars/Star1/On"));
    EXPECT_FALSE(Open("Canvas/UIGame/Top/Stars/Star2/On"));
    EXPECT_FALSE(Open("Canvas/UIGame/Top/Stars/Star3/On"));
    // A second later the timer keeps the one star.
    host_.StepSeconds(1.5);
    EXPECT_EQ(board->mGame.Rank(), 1);
}

TEST_F(GameShellE2E, WithoutHintsTheHintButtonOpensTheStore) {
    PlayFirstLevel();
    DataGameUser* user = DataGameUser::Instance();
    ASSERT_EQ(user->GetUserHints(), 5);
    ASSERT_TRUE(host_.Tap("Canvas/UIGame/Bottom/Hint"));
    host_.Step();
    EXPECT_EQ(user->GetUserHints(), 4);
    EXPECT_EQ(TextAt("Canvas/UIGame/Bottom/Hint/Badge/Text"), "4");
    EXPECT_FALSE(Open("Canvas/UIStore"));

    // The four hints left are taken straight from the record, not by tapping, so UpdateHintsNum is
    // called to bring the badge in line. At zero the badge shows "+" instead of a number.
    user->ReduceUserHints(4);
    Board()->UpdateHintsNum();
    host_.StepSeconds(0.5);
    EXPECT_EQ(TextAt("Canvas/UIGame/Bottom/Hint/Badge/Text"), "+");
    // Tab is tapped only if the bar is out, so that the Hint button can be reached either way.
    if (!Board()->bottomToggleOn()) {
        ASSERT_TRUE(host_.Tap("Canvas/UIGame/Bottom/Tab"));
    }
    host_.StepSeconds(0.5);
    ASSERT_TRUE(host_.Tap("Canvas/UIGame/Bottom/Hint"));
    host_.Step(2);
    EXPECT_TRUE(Open("Canvas/UIStore"));
    // Opening the store uses no hint: the count stays at 0 and does not go below it.
    EXPECT_EQ(user->GetUserHints(), 0);
    EXPECT_TRUE(Board()->mPause) << "the store floats over the board";
}

TEST_F(GameShellE2E, TheAutoFitSwitchIsSavedAndAnnounced) {
    PlayFirstLevel();
    // The default is already in the store before the switch is first tapped.
    EXPECT_EQ(Stored("DataAutoFit"), R"({"autoFit":false})");
    ASSERT_TRUE(host_.Tap("Canvas/UIGame/Bottom/AutoFit"));
    host_.Step();
    EXPECT_EQ(Stored("DataAutoFit"), R"({"autoFit":true})");
    EXPECT_EQ(TextAt("Canvas/UIGame/Notice/Text"), "Auto Fit : ON");
    EXPECT_FALSE(Board()->bottomToggleOn()) << "the switch puts the bottom bar away";
    host_.StepSeconds(0.5);
    EXPECT_NEAR(host_.Find("Canvas/UIGame/Notice")->rect().localScale.x, 1, 1e-3);
    // Together with the half second above, the notice has shrunk away again 1.7 seconds after the
    // tap.
    host_.StepSeconds(1.2);
    EXPECT_NEAR(host_.Find("Canvas/UIGame/Notice")->rect().localScale.x, 0, 1e-3);
}

TEST_F(GameShellE2E, ASecondStartOnTheSameDayCountsTheStartButPaysNoLoginReward) {
    StartUp();
    const int coins = DataGameUser::Instance()->GetUserCoins();
    EXPECT_GT(coins, 0) << "the first start paid the day's reward";
    // Imitates a restart in the same process: scene and singletons go, but the store stays open,
    // so the second start finds the first one's records. The old control_ must not be used past
    // this point.
    host_.scene().Clear();
    Lumo::ResetSingletonsForTest();
    control_ = game::BuildScene(host_.scene());
    ASSERT_NE(control_, nullptr);
    ASSERT_TRUE(host_.StepUntil([&] { return HomeShown(); }, 10));
    // Longer than the half second in which StartUp finds the login dialog open, so a dialog that
    // was coming would be seen.
    host_.StepSeconds(1);
    EXPECT_FALSE(Open("Canvas/UITipDailyLogin"));
    EXPECT_EQ(DataGameUser::Instance()->GetUserCoins(), coins);
    // Only the start count has moved, from 1 to 2; no level was played.
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":0,"wintimes":0,"apptimes":2})");
}

}  // namespace
