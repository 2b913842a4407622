// The board's undo and the resume of an unfinished level, played through the whole game as a
// player would: the shipped layouts, taps, the keyboard, quitting and a killed process.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <cstdio>

#include <array>
#include <nlohmann/json.hpp>
#include <string>

#include "game/NormalModeFixture.h"
#include "game/records/DataResumeGame.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/LumoCommonMsgDialog.h"

namespace {

class BoardE2E : public e2e::NormalModeE2E {
protected:
    // From a fresh start to level 1's board: the login reward collected, level select, the cell.
    void OpenFirstLevel() {
        ASSERT_TRUE(CollectDailyReward());
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
        ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
        host_->StepSeconds(0.5);
        TapLevelCell(0);
    }
    // Takes the next pair of the clearing plan by tapping it, and waits for its flight.
    void TakeAPair() {
        UIGame* board = Board();
        const auto plan = board->mGame.Board().PlanClear();
        ASSERT_FALSE(plan.empty());
        ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][0])->mImage));
        host_->Step(3);
        ASSERT_TRUE(engine::ui::TapObject(board->TileView(plan[0][1])->mImage));
        ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    }
    // The message dialog over the game, if one is open.
    Lumo::LumoCommonMsgDialog* Message() const {
        for (auto* dialog : host_->scene().FindObjectsOfType<Lumo::LumoCommonMsgDialog>()) {
            if (dialog->IsShow()) return dialog;
        }
        return nullptr;
    }
    // Waits for the unfinished game's offer and answers it: button 0 "New Game", 1 "Continue".
    void AnswerOffer(int button) {
        ASSERT_TRUE(host_->StepUntil([&] { return Message() != nullptr; }, 3));
        host_->StepSeconds(0.5);
        Lumo::LumoCommonMsgDialog* offer = Message();
        ASSERT_EQ(offer->buttons.size(), 2u);
        ASSERT_TRUE(engine::ui::TapObject(offer->buttons[button]->gameObject()));
    }
};

TEST_F(BoardE2E, TheUndoButtonAndCtrlZPutPairsBackAndCapTheLevelAtTwoStars) {
    StartGame();
    OpenFirstLevel();
    UIGame* board = Board();
    const int tiles = board->mGame.Board().TilesLeft();
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Goal").substr(0, 19), "No Shuffle, No Undo");
    // Nothing to put back yet: the button is dimmed and takes no tap.
    EXPECT_FALSE(host_->Tap("Canvas/UIGame/Bottom/Undo"));
    TakeAPair();
    TakeAPair();
    EXPECT_EQ(board->mGame.Board().TilesLeft(), tiles - 4);

    ASSERT_TRUE(host_->Tap("Canvas/UIGame/Bottom/Undo"));
    ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    EXPECT_EQ(board->mGame.Board().TilesLeft(), tiles - 2);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Goal").substr(0, 10), "No Shuffle");
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Stars/Goal").find("Undo"), std::string::npos);
    EXPECT_FALSE(Open("Canvas/UIGame/Top/Stars/Star3/On"));

    host_->PressUndo();
    host_->Step();
    EXPECT_EQ(board->pairsInFlight(), 1);
    ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    EXPECT_EQ(board->mGame.Board().TilesLeft(), tiles);
    EXPECT_EQ(board->mGame.Undos(), 2);

    // Ctrl+Shift+Z takes the pair put back last off again, and Ctrl+Z puts it back once more.
    host_->PressShortcut('Z');
    host_->Step();
    EXPECT_EQ(board->mGame.Board().TilesLeft(), tiles - 2);
    ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    host_->PressUndo();
    host_->Step();
    ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    EXPECT_EQ(board->mGame.Board().TilesLeft(), tiles);

    // Under the pause dialog the shortcut does nothing.
    TakeAPair();
    ASSERT_TRUE(host_->Tap("Canvas/UIGame/Top/Pause"));
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiPauseDialog() != nullptr; }, 2));
    host_->StepSeconds(0.5);
    host_->PressUndo();
    host_->StepSeconds(1.5);
    EXPECT_EQ(board->mGame.Board().TilesLeft(), tiles - 2);

    // The level won after undos has two stars at most.
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiPauseDialog() == nullptr; }, 3));
    host_->StepSeconds(0.5);
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
    EXPECT_EQ(control_->uiLevelWinDialog()->mStarCount, 2);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(BoardE2E, AGameLeftByQuittingIsOfferedAtTheNextStartWhereItWasWithItsTime) {
    StartGame();
    OpenFirstLevel();
    TakeAPair();
    TakeAPair();
    Board()->Undo();
    ASSERT_TRUE(host_->StepUntil([&] { return Board()->pairsInFlight() == 0; }, 3));
    host_->StepSeconds(3);
    const board::Board before = Board()->mGame.Board();
    const int seconds = Board()->mGame.Time();
    ASSERT_GE(seconds, 3);
    StopGame();

    StartGame();
    // The win's buttons, not an interstitial over them: the policy is ready at once, so the
    // first win of a run may bring one.
    Lumo::AdSdk::Instance()->isRemoveAdCallback = [] { return true; };
    // Fault: the offer told the time as the board's clock does ("00 : 03").
    ASSERT_TRUE(host_->StepUntil([&] { return Message() != nullptr; }, 3));
    char played[16];
    std::snprintf(played, sizeof played, "%02d:%02d", seconds / 60, seconds % 60);
    EXPECT_EQ(Message()->uiContent->text, std::string("Stage 1 is waiting where you left it, ") +
                                              played + " played. Continue it?");
    AnswerOffer(1);
    ASSERT_TRUE(host_->StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 5));
    UIGame* board = Board();
    EXPECT_EQ(board->mGame.Board(), before);
    EXPECT_EQ(board->mGame.Time(), seconds);
    EXPECT_EQ(board->mGame.Undos(), 1);
    EXPECT_EQ(board->mGame.Rank(), 2) << "the undo's cap is kept";
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Title/Text"), "Stage 1");
    ASSERT_LT(seconds, 60);
    // The time text: two-digit minutes and seconds joined by " : ".
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Time"),
              (seconds < 10 ? "00 : 0" : "00 : ") + std::to_string(seconds));
    // The pair taken before leaving comes back from the display, and the level plays to a win.
    board->Undo();
    host_->Step();
    ASSERT_TRUE(host_->StepUntil([&] { return board->pairsInFlight() == 0; }, 3));
    EXPECT_TRUE(board->mGame.Board().Removed().empty());
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
    EXPECT_FALSE(DataResumeGame::Exists()) << "a won game is not offered again";
    // The win's level-list button leads to the level list, though this run came to the board
    // from home without it; and the list's back button leads home.
    host_->StepSeconds(3);
    ASSERT_TRUE(host_->Tap("Canvas/UILevelWin/Panel/Buttons/Levels"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 3));
    host_->StepSeconds(0.5);
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(), static_cast<Lumo::LumoView*>(Levels()));
    ASSERT_TRUE(host_->Tap("Canvas/UILevel/Top/Back"));
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 3));
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(BoardE2E, DecliningTheOfferForgetsTheGameAndAStartWithoutOneOffersNothing) {
    StartGame();
    OpenFirstLevel();
    TakeAPair();
    StopGame();
    StartGame();
    AnswerOffer(0);
    host_->StepSeconds(1);
    EXPECT_FALSE(DataResumeGame::Exists());
    EXPECT_TRUE(HomeShown());
    StopGame();
    StartGame();
    host_->StepSeconds(3);
    EXPECT_EQ(Message(), nullptr);
    // A damaged record is set aside, not offered, and the game goes on.
    StopGame();
    engine::PlayerPrefs::OpenDefault();
    engine::PlayerPrefs::SetString(DataResumeGame::kKey, R"({"mode":"sideways","board":"x"})");
    engine::PlayerPrefs::Save();
    engine::PlayerPrefs::Close();
    StartGame();
    host_->StepSeconds(3);
    EXPECT_EQ(Message(), nullptr);
    EXPECT_FALSE(Stored(std::string(DataResumeGame::kKey) + ".bad").empty());
}

// Fault: the running clock wrote the whole resume record to the store every second. It is
// written on a move and on going to the background.
TEST_F(BoardE2E, TheRunningClockDoesNotRewriteTheResumeRecordEachSecond) {
    StartGame();
    OpenFirstLevel();
    TakeAPair();
    const std::string afterMove = Stored(DataResumeGame::kKey);
    ASSERT_FALSE(afterMove.empty()) << "a move writes the resume record";
    const int atMove = Board()->mGame.Time();
    host_->StepSeconds(3);
    ASSERT_GE(Board()->mGame.Time(), atMove + 2) << "the clock runs";
    EXPECT_EQ(Stored(DataResumeGame::kKey), afterMove);

    host_->scene().SetApplicationPaused(true);
    const std::string inBackground = Stored(DataResumeGame::kKey);
    EXPECT_NE(inBackground, afterMove) << "going to the background writes the time played";
    host_->scene().SetApplicationPaused(false);
    TakeAPair();
    EXPECT_NE(Stored(DataResumeGame::kKey), inBackground) << "so does the next move";
}

// The child plays level 1 until two pairs are off and some seconds have passed, reports where
// it is on the pipe, and plays on (the clock running) until it is killed.
TEST_F(BoardE2E, AGameKilledInTheMiddleOfALevelIsOfferedWhereItWas) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    const pid_t child = fork();
    if (child == 0) {
        close(fds[0]);
        StartGame();
        OpenFirstLevel();
        TakeAPair();
        TakeAPair();
        const int atMove = Board()->mGame.Time();
        host_->StepSeconds(2);
        if (::testing::Test::HasFailure()) _exit(2);
        const std::array<int, 3> where{Board()->mGame.Board().TilesLeft(), atMove,
                                       Board()->mGame.Time()};
        if (write(fds[1], where.data(), sizeof where) != sizeof where) _exit(3);
        for (;;) {
            host_->StepSeconds(0.1);
            usleep(2000);
        }
    }
    close(fds[1]);
    std::array<int, 3> where{-1, -1, -1};
    const bool reported = read(fds[0], where.data(), sizeof where) == sizeof where;
    usleep(30000);
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(fds[0]);
    ASSERT_TRUE(reported) << "the child did not reach the middle of the level";
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);

    StartGame();
    AnswerOffer(1);
    ASSERT_TRUE(host_->StepUntil([&] { return Board() && Board()->bottomToggleOn(); }, 5));
    EXPECT_EQ(Board()->mGame.Board().TilesLeft(), where[0]);
    EXPECT_EQ(Board()->mGame.Board().Removed().size(), 2u);
    // The resume record is written on a move, not every second: the clock loses at most the
    // seconds since the last move (the pair's flight of under a second included).
    EXPECT_LE(Board()->mGame.Time(), where[2]);
    EXPECT_GE(Board()->mGame.Time(), where[1] - 1);
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
}

}  // namespace

namespace {

// A hostile resume record: a level the level list does not open (1199 for a player at level 1
// let the locked last level be played and won with three stars), a time of INT_MAX (the timer
// overflowed into a best time of -2,147,483,646), a daily record whose day is not a day of the
// calendar (the player was left stuck). None is offered; each is kept aside and logged, and the
// game starts at home as it would without one.
TEST_F(BoardE2E, AHostileResumeRecordIsNotOfferedAndTheGameGoesOnFromHome) {
    StartGame();
    OpenFirstLevel();
    TakeAPair();
    StopGame();
    engine::PlayerPrefs::OpenDefault();
    const std::string stored = engine::PlayerPrefs::GetString(DataResumeGame::kKey, "");
    engine::PlayerPrefs::Close();
    ASSERT_FALSE(stored.empty());
    const auto honest = nlohmann::json::parse(stored);

    struct Case {
        const char* name;
        nlohmann::json change;
    };
    const Case cases[] = {
        {"a locked level", {{"levelId", 1199}}},
        {"a level past the last", {{"levelId", 5000}}},
        {"a time of INT_MAX", {{"time", 2147483647}}},
        {"a daily day that does not exist",
         {{"mode", "daily"},
          {"dailyId", 31},
          {"dailyMonth", 1},
          {"dailyDate", 31},
          {"dailyYear", 2024}}},
        {"a daily day that has not come",
         {{"mode", "daily"},
          {"dailyId", 136},
          {"dailyMonth", 5},
          {"dailyDate", 16},
          {"dailyYear", 2024}}},
        {"a daily day off the calendar",
         {{"mode", "daily"},
          {"dailyId", 135},
          {"dailyMonth", 5},
          {"dailyDate", 15},
          {"dailyYear", 2019}}},
        {"a daily id of another day",
         {{"mode", "daily"},
          {"dailyId", 7},
          {"dailyMonth", 5},
          {"dailyDate", 15},
          {"dailyYear", 2024}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json hostile = honest;
        hostile.update(c.change);
        engine::PlayerPrefs::OpenDefault();
        engine::PlayerPrefs::SetString(DataResumeGame::kKey, hostile.dump());
        engine::PlayerPrefs::Save();
        engine::PlayerPrefs::Close();
        StartGame();
        host_->StepSeconds(3);
        EXPECT_EQ(Message(), nullptr) << "not offered";
        EXPECT_TRUE(Open("Canvas/UIHome"));
        EXPECT_FALSE(DataResumeGame::Exists());
        EXPECT_FALSE(Board()->IsShow());
        const auto levels = nlohmann::json::parse(Stored("NormalDataGameLevelSaveName"));
        EXPECT_EQ(levels[1199]["levelState"], 0) << "the last level stays locked";
        for (const auto& level : levels) EXPECT_GE(level["timeRecord"].get<int>(), 0);
        // The player can still play: Play leads to the level list.
        ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
        EXPECT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
        StopGame();
    }
}

}  // namespace
