// Normal mode from end to end, headless, on a fresh data folder: the daily login, home, level
// select, level 1 won by tapping pairs, the win dialog, the next level, back to level select, and
// a second start on the same day; the stored records are checked in their exact JSON forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/Audio.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Resources.h"
#include "engine/TestHost.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Text.h"
#include "game/GameScene.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/daily/UITipDailyLogin.h"
#include "game/records/DataGameUser.h"
#include "game/records/GameSaveData.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UILevelWin.h"
#include "sdk/core/Singleton.h"
#include "sdk/views/CurrentTopDialog.h"

namespace {

using e2e::NormalModeE2E;

std::string ZeroList(int n) {
    std::string s = "[";
    for (int i = 0; i < n; ++i) s += i ? ",0" : "0";
    return s + "]";
}

// A first start's records reach the file whole at every flush: the pack list never without the
// level list, and the login day counted only with its coins, so a game killed at any flush has
// either neither (the next start counts and pays the day) or both.
TEST_F(NormalModeE2E, AFirstStartsRecordsReachTheStoreFileWholeAtEveryFlush) {
    const std::string path = (folder_.dir / "prefs.db").string();
    std::vector<std::pair<int, int>> flushed;  // (login days counted, coins) at each commit
    int packsAlone = 0;
    engine::PlayerPrefs::SetFlushHookForTest([&](engine::PlayerPrefs::FlushStage stage) {
        if (stage != engine::PlayerPrefs::FlushStage::Committed) return true;
        const auto rows = engine::PlayerPrefs::ReadFile(path);
        if (rows && rows->count("NormalDataGameModeSaveName") &&
            !rows->count("NormalDataGameLevelSaveName"))
            ++packsAlone;
        if (!rows || !rows->count("DataGameUserSave")) return true;
        const auto user =
            nlohmann::json::parse(std::get<std::string>(rows->at("DataGameUserSave")));
        flushed.emplace_back(user["continuousLoginTimes"].get<int>(), user["coins"].get<int>());
        return true;
    });
    struct HookOff {
        ~HookOff() { engine::PlayerPrefs::SetFlushHookForTest(nullptr); }
    } hookOff;
    StartGame();
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UITipDailyLogin"); }, 2));
    host_->StepSeconds(1);
    ASSERT_FALSE(flushed.empty());
    for (const auto& [days, coins] : flushed)
        EXPECT_TRUE((days == 0 && coins == 0) || (days == 1 && coins == 25))
            << days << " days counted, " << coins << " coins";
    EXPECT_EQ(flushed.back(), std::make_pair(1, 25));
    EXPECT_EQ(packsAlone, 0) << "flushes with the pack list but not the level list";
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

TEST_F(NormalModeE2E, FromAFreshFolderThroughLoginLevelSelectAWinAndTheNextLevel) {
    StartGame();

    // --- The daily login pays day 1 as soon as it has opened over home.
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UITipDailyLogin"); }, 2));
    EXPECT_EQ(TextAt("Canvas/UITipDailyLogin/Panel/Today/Count"), "+25");
    EXPECT_TRUE(Open("Canvas/UITipDailyLogin/Panel/Days/Day1/Get"));
    EXPECT_TRUE(Open("Canvas/UITipDailyLogin/Panel/Days/Day2/Common"));
    host_->StepSeconds(1);
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":15,"shareTime":14,"continuousLoginTimes":1,"Hints":5,"Shuffle":0,)"
              R"("coins":25,"newUser":true})");
    ASSERT_TRUE(host_->Tap("Canvas/UITipDailyLogin/Panel/Collect"));
    host_->StepSeconds(2.5);
    EXPECT_FALSE(Open("Canvas/UITipDailyLogin"));
    EXPECT_EQ(TextAt("Canvas/UIHome/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 25");
    EXPECT_TRUE(Open("Canvas/UIHome/Menu/Daily/Badge")) << "today's challenge is open";

    // --- Home to level select.
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
    host_->StepSeconds(0.5);
    EXPECT_FALSE(Open("Canvas/UIHome"));
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "1/1200");
    EXPECT_EQ(TextAt("Canvas/UILevel/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 25");

    // --- Level 1, won quickly: three stars, a first record, the five-coin bonus.
    TapLevelCell(0);
    EXPECT_EQ(control_->mPresentLevelId, 0);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Title/Text"), "Stage 1");
    ClearBoard();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() != nullptr; }, 3));
    UILevelWin* win = control_->uiLevelWinDialog();
    EXPECT_EQ(win->mStarCount, 3);
    EXPECT_TRUE(win->mNewRecord);
    // The board's clock is the level's time: the dialog shows it, the record keeps it.
    const int seconds = Board()->mGame.Time();
    EXPECT_EQ(win->mCurrentTime, seconds);
    ASSERT_GE(seconds, 1);
    ASSERT_LT(seconds, 10) << "level 1 is cleared in seconds";
    const std::string shown = "00:0" + std::to_string(seconds);  // two-digit minutes and seconds
    EXPECT_EQ(TextAt("Canvas/UILevelWin/Panel/Time/Value"), shown);
    EXPECT_EQ(TextAt("Canvas/UILevelWin/Panel/Best/Value"), shown);
    host_->StepSeconds(4);
    EXPECT_TRUE(win->bonusPaid());
    EXPECT_EQ(DataGameUser::Instance()->GetUserCoins(), 30);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Coins/Text"), "<color=#38FF7BFF>+</color> 30")
        << "the board's label behind the win dialog shows the bonus";

    const std::string t = std::to_string(seconds);
    const std::string levels = Stored("NormalDataGameLevelSaveName");
    const std::string head = R"([{"id":0,"levelState":2,"rank":3,"timeRecord":)" + t +
                             R"(},{"id":1,"levelState":1,"rank":0,"timeRecord":0},)" +
                             R"({"id":2,"levelState":0,"rank":0,"timeRecord":0},)";
    EXPECT_EQ(levels.substr(0, head.size()), head);
    const auto parsed = nlohmann::json::parse(levels);
    ASSERT_EQ(parsed.size(), 1200u);
    EXPECT_EQ(parsed[1199].dump(), R"({"id":1199,"levelState":0,"rank":0,"timeRecord":0})");
    EXPECT_EQ(Stored("FixId"), "true");
    const std::string packs = Stored("NormalDataGameModeSaveName");
    EXPECT_EQ(packs.substr(0, 120),
              std::string(R"([{"id":1,"gameModeName":"Adorable","gameToUnLock":0,"isLock":false,)"
                          R"("levels":[{"id":0,"levelState":1,"rank":0,"timeRecord":0},)")
                  .substr(0, 120));
    EXPECT_EQ(nlohmann::json::parse(packs)[19]["gameModeName"], "Titanic");
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":15,"shareTime":14,"continuousLoginTimes":1,"Hints":5,"Shuffle":0,)"
              R"("coins":30,"newUser":true})");
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":1,"wintimes":1,"apptimes":1})");
    EXPECT_EQ(Stored("DataSettingSave"), R"({"sound":true,"music":false})");
    EXPECT_EQ(Stored("DataThemeName"), "[2,0,0,0,0]");
    const int days2024[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    std::string calendar = R"({"years":[2024,2024,2024,2024,2024,2024,2024,2024,2024,2024,2024,)"
                           R"(2024],"months":[1,2,3,4,5,6,7,8,9,10,11,12],"dateReward":[)";
    for (int m = 0; m < 12; ++m) calendar += (m ? "," : "") + ZeroList(days2024[m]);
    EXPECT_EQ(Stored("DataCalendar"), calendar + "]}");
    EXPECT_EQ(Stored("RateCtrlSaveDate"), R"({"askedRateTime":1,"isRated":false})");

    // --- An interstitial may follow the win (once the ad policy is in, the shipped pacing allows
    // one after a first level); a player closes it once it can be closed.
    host_->StepSeconds(1.5);
    if (Open("CanvasAd/LumoAdsWindow")) {  // the self-promotion item won the draw
        ASSERT_TRUE(host_->Tap("CanvasAd/LumoAdsWindow/Box/Frame/Close"));
        host_->Step(3);
    }
    if (Open("MediationNetwork/Interstitial")) {
        EXPECT_FALSE(host_->Tap("Canvas/UILevelWin/Panel/Buttons/Next"));  // the ad is on top
        ASSERT_TRUE(
            host_->StepUntil([&] { return Open("MediationNetwork/Interstitial/Close"); }, 6));
        ASSERT_TRUE(host_->Tap("MediationNetwork/Interstitial/Close"));
        host_->Step(3);
    }

    // --- Next level: the board plays level 2 without passing through level select.
    ASSERT_TRUE(host_->Tap("Canvas/UILevelWin/Panel/Buttons/Next"));
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiLevelWinDialog() == nullptr; }, 2));
    ASSERT_TRUE(host_->StepUntil([&] { return Board()->bottomToggleOn(); }, 5));
    EXPECT_EQ(control_->mPresentLevelId, 1);
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Title/Text"), "Stage 2");
    EXPECT_FALSE(Open("Canvas/UILevel"));
    EXPECT_FALSE(Board()->uiMjList.empty());

    // --- Back: the pause dialog's quit leads to level select, which shows the progress.
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return control_->uiPauseDialog() != nullptr; }, 1));
    host_->StepSeconds(0.5);
    ASSERT_TRUE(host_->Tap("Canvas/UIPause/Panel/Quit"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 3));
    host_->StepSeconds(0.5);
    EXPECT_FALSE(Open("Canvas/UIGame"));
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "2/1200");
    EXPECT_EQ(TextAt("Canvas/UILevel/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 30");
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 2));
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":2,"wintimes":1,"apptimes":1})");
    for (const std::string& e : errors_) ADD_FAILURE() << "error logged: " << e;

    // --- A second start on the same day pays nothing and shows no login dialog.
    StopGame();
    StartGame();
    host_->StepSeconds(2);
    EXPECT_FALSE(Open("Canvas/UITipDailyLogin"));
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":15,"shareTime":14,"continuousLoginTimes":1,"Hints":5,"Shuffle":0,)"
              R"("coins":30,"newUser":true})");
    EXPECT_EQ(TextAt("Canvas/UIHome/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 30");
    EXPECT_EQ(Stored("DataStatistics"),
              R"({"isRated":false,"playtimes":2,"wintimes":1,"apptimes":2})");
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
    host_->StepSeconds(0.5);
    EXPECT_EQ(TextAt("Canvas/UILevel/Progress/Count"), "2/1200");
}

// Play tapped on home just before the login dialog opens: home still leaves, and the dialog stays
// over level select, taking its taps and the back key, until it is collected.
TEST_F(NormalModeE2E, TheLoginDialogStaysOverLevelSelectWhenPlayWasTappedAsItOpened) {
    StartGame();
    ASSERT_FALSE(host_->Find("Canvas/UITipDailyLogin")) << "home is still playing its entry";
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
    ASSERT_TRUE(Open("Canvas/UITipDailyLogin"));
    EXPECT_FALSE(Open("Canvas/UIHome"));
    engine::GameObject* login = host_->Find("Canvas/UITipDailyLogin");
    engine::GameObject* levels = host_->Find("Canvas/UILevel");
    EXPECT_GT(login->SiblingIndex(), levels->SiblingIndex()) << "drawn above level select";
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(),
              static_cast<Lumo::LumoView*>(login->GetComponent<UITipDailyLogin>()));
    ASSERT_EQ(Levels()->GetFloatSonDialog().size(), 1u);

    // Level select takes neither taps nor the back key while the dialog is over it.
    host_->StepSeconds(0.5);
    EXPECT_FALSE(host_->Tap("Canvas/UILevel/Top/Back"));
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return !Open("Canvas/UITipDailyLogin"); }, 1))
        << "the back key closes the dialog";
    host_->StepSeconds(1);
    EXPECT_TRUE(Open("Canvas/UILevel")) << "and only the dialog";
    EXPECT_FALSE(Open("Canvas/UIHome"));
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(), static_cast<Lumo::LumoView*>(Levels()));
    EXPECT_TRUE(Levels()->GetFloatSonDialog().empty());
    EXPECT_EQ(DataGameUser::Instance()->GetUserCoins(), 25);
    EXPECT_EQ(TextAt("Canvas/UILevel/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 25");
    for (const std::string& e : errors_) ADD_FAILURE() << "error logged: " << e;
}

// Once the login dialog has begun to open, a tap on home's Play stays with the dialog.
TEST_F(NormalModeE2E, ATapOnPlayWhileTheLoginDialogOpensDoesNotReachHome) {
    StartGame();
    ASSERT_TRUE(host_->StepUntil([&] { return host_->Find("Canvas/UITipDailyLogin"); }, 2));
    engine::ui::EventSystem* events = engine::ui::EventSystem::Get(host_->scene());
    const engine::Vec2 play = host_->Find("Canvas/UIHome/Menu/Play")->WorldPosition();
    events->Push({engine::ui::PointerAction::Down, 0, play, {}});
    events->Push({engine::ui::PointerAction::Up, 0, play, {}});
    host_->StepSeconds(1);
    EXPECT_TRUE(Open("Canvas/UIHome"));
    EXPECT_FALSE(Open("Canvas/UILevel"));
    EXPECT_TRUE(Open("Canvas/UITipDailyLogin"));

    // The same pointer reaches Play once the dialog has gone.
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return HomeShown(); }, 2));
    events->Push({engine::ui::PointerAction::Down, 0, play, {}});
    events->Push({engine::ui::PointerAction::Up, 0, play, {}});
    EXPECT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
}

}  // namespace
