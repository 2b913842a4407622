// The skin screen: each skin's look, buying with coins and the not-enough-coins route, unlocking
// by a watched and by a closed video, switching skins, and hostile stored skin states.
#include "game/screens/UISkin.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ui/EventSystem.h"
#include "game/dialogs/UITipNoStars.h"
#include "game/dialogs/UITipSkinPayConfirm.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/dialogs/UITipVideoUnavailable.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataTheme.h"
#include "game/screens/UISkinItem.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "tests/game/FakeAds.h"
#include "tests/game/ScreenFixture.h"

namespace {

// Plays the skin screen with fake ads and a recorded event log, while the wallet and the skin list
// are the real records. A case prepares the records, opens the screen with ShowSkins, taps through
// the confirmation and video dialogs, and then compares looks, stored text, coins and events. The
// stored list has one number per skin id: 0 is not owned, 1 is owned, 2 is in use. A video ends
// only when the case calls Finish, with true for watched and false for closed early.
const std::string kItems = "Canvas/UISkin/Panel/List/Strip/Page/Skin";
const std::string kConfirm = "Canvas/UITipSkinPayConfirm/Panel/";

class UISkinTest : public ScreenTest {
protected:
    // The fake has to exist before the base start-up runs, so that it is the instance the game
    // finds; SetUp checks this and stops the case otherwise.
    void BeforeStartUp() override {
        engine::GameObject* go = engine::GameObject::Create("Ads");
        ads = go->AddComponent<FakeAds>();
    }
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(Lumo::AdSdk::Instance(), ads);
    }
    // Makes the event log the only service, so events holds what the game reports, in order, as
    // name=value.
    void StartAnalytics() override {
        std::vector<std::unique_ptr<Lumo::AnalyticsAbstract>> services;
        services.push_back(std::make_unique<EventLog>(&events));
        Lumo::AnalyticsManager::Instance()->Init(std::move(services));
    }
    // The skin screen of the scene, built and shown over the canvas.
    UISkin* ShowSkins() {
        // The screen is built once per case and reused, so a second call tests reopening and not a
        // fresh build.
        if (control_->uiSkin == nullptr) control_->uiSkin = MakeScreen<UISkin>("UISkin");
        control_->ShowTheme();
        Settle(0.5);
        return control_->uiSkin.Get();
    }
    // Which look item id shows: "in use", "owned", "coins <price>", "video".
    std::string Look(int id) const {
        // The marks are tried from in use down to locked, and the first active one decides. For a
        // new player skin 2 has neither Selected nor Open, but an active price of 100, so it reads
        // "coins 100".
        const std::string item = kItems + std::to_string(id) + "/Content/";
        if (Active(item + "Selected")) return "in use";
        if (Active(item + "Open")) return "owned";
        if (Active(item + "Lock/Price")) return "coins " + TextAt(item + "Lock/Price/Label/Text");
        if (Active(item + "Lock/Video")) return "video";
        return "none";
    }
    std::vector<std::string> Looks() const {
        std::vector<std::string> looks;
        for (int id = 0; id < 5; ++id) looks.push_back(Look(id));
        return looks;
    }
    // The default part is the lock of a skin not yet owned; an owned one is tapped at "Open/Use".
    bool TapSkin(int id, const std::string& part = "Lock") {
        return Tap(kItems + std::to_string(id) + "/Content/" + part);
    }
    DataGameUser* User() const { return DataGameUser::Instance(); }
    std::string StoredThemes() const { return Stored("DataThemeName"); }

    FakeAds* ads = nullptr;
    std::vector<std::string> events;
};

TEST_F(UISkinTest, ANewPlayerWith120CoinsBuysCharacterButNotFruit) {
    // Enough for Character at 100 but not for Fruit at 300, even before the first purchase leaves
    // 20.
    User()->AddUserCoins(120);
    ShowSkins();
    EXPECT_EQ(TextAt("Canvas/UISkin/Panel/Coins/Count"), "120");
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"in use", "video", "coins 100", "coins 300", "coins 500"}));
    EXPECT_EQ(TextAt(kItems + "2/Content/Title"), "Character");

    ASSERT_TRUE(TapSkin(2));
    Settle(0.5);
    ASSERT_NE(control_->uiSkinPayConfirmDialog(), nullptr);
    EXPECT_EQ(TextAt(kConfirm + "Title/Label/Text"), "CHARACTER");
    EXPECT_EQ(TextAt(kConfirm + "Buy/Label/Text"), "100");
    EXPECT_TRUE(Active(kConfirm + "Buy"));
    EXPECT_FALSE(Active(kConfirm + "Watch"));
    ASSERT_TRUE(Tap(kConfirm + "Buy"));
    Settle(0.5);
    EXPECT_EQ(control_->uiSkinPayConfirmDialog(), nullptr);
    EXPECT_EQ(User()->GetUserCoins(), 20);
    EXPECT_EQ(TextAt("Canvas/UISkin/Panel/Coins/Count"), "20");
    // Buying also puts the skin on: id 2 goes from 0 to 2, and id 0 drops from 2 to 1, which keeps
    // a single skin in use.
    EXPECT_EQ(StoredThemes(), "[1,0,2,0,0]");
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"owned", "video", "in use", "coins 300", "coins 500"}));
    // The event carries the id plus one, so skin 2 is reported as 3.
    EXPECT_EQ(events, std::vector<std::string>{"MahjongSkinUnlocked=3"});

    // Fruit: the tip opens over the confirmation, which stays; nothing is paid.
    ASSERT_TRUE(TapSkin(3));
    Settle(0.5);
    ASSERT_TRUE(Tap(kConfirm + "Buy"));
    Settle(0.5);
    ASSERT_NE(control_->uiNoStarsDialog(), nullptr);
    EXPECT_NE(control_->uiSkinPayConfirmDialog(), nullptr);
    EXPECT_EQ(User()->GetUserCoins(), 20);
    EXPECT_EQ(StoredThemes(), "[1,0,2,0,0]");

    // From the tip, a video for 10 coins.
    ASSERT_TRUE(Tap("Canvas/UITipNoStars/Panel/Watch"));
    Settle(0.5);
    EXPECT_EQ(control_->uiNoStarsDialog(), nullptr);
    ASSERT_NE(control_->uiVideoOpenDialog(), nullptr);
    // Only now does the reward arrive: 20 coins become 30. The skin list checked next stays as it
    // was, because this video was for coins and not for Fruit.
    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(User()->GetUserCoins(), 30);
    EXPECT_EQ(StoredThemes(), "[1,0,2,0,0]");
    // The whole record is compared, so a change to hints or any other field beside the coins would
    // fail too.
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":14,"shareTime":14,"continuousLoginTimes":0,"Hints":5,"Shuffle":0,)"
              R"("coins":30,"newUser":true})");
}

TEST_F(UISkinTest, ClassicTwoUnlocksOnlyForAWatchedVideo) {
    ShowSkins();
    ASSERT_TRUE(TapSkin(1));
    Settle(0.5);
    EXPECT_EQ(TextAt(kConfirm + "Title/Label/Text"), "CLASSIC II");
    // A skin unlocked by video offers Watch in place of Buy, the reverse of one with a price.
    EXPECT_FALSE(Active(kConfirm + "Buy"));
    ASSERT_TRUE(Tap(kConfirm + "Watch"));
    Settle(0.5);
    EXPECT_EQ(control_->uiSkinPayConfirmDialog(), nullptr);
    ASSERT_NE(control_->uiVideoOpenDialog(), nullptr);
    EXPECT_EQ(ads->requests, 1);

    // Closed before the reward: nothing changes, and the notice goes with the video.
    ads->Finish(false);
    Settle(0.5);
    EXPECT_EQ(control_->uiVideoOpenDialog(), nullptr);
    EXPECT_EQ(StoredThemes(), "[2,0,0,0,0]");
    EXPECT_EQ(Look(1), "video");

    // The same skin is tried again after the closed video, which shows that the first attempt
    // leaves nothing behind to block the second.
    ASSERT_TRUE(TapSkin(1));
    Settle(0.5);
    ASSERT_TRUE(Tap(kConfirm + "Watch"));
    Settle(0.5);
    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(control_->uiVideoOpenDialog(), nullptr);
    EXPECT_EQ(StoredThemes(), "[1,2,0,0,0]");
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"owned", "in use", "coins 100", "coins 300", "coins 500"}));
    EXPECT_EQ(User()->GetUserCoins(), 0);
    // Both taps on Watch are logged, even the one whose video was closed early, but the unlock is
    // logged once, after the watched video.
    EXPECT_EQ(events,
              (std::vector<std::string>{"UmengClickToWatchVideo=True",
                                        "UmengClickToWatchVideo=True", "MahjongSkinUnlocked=2"}));
}

TEST_F(UISkinTest, WithoutAVideoReadyTheUnlockShowsTheUnavailableNotice) {
    ads->ready = false;
    ShowSkins();
    ASSERT_TRUE(TapSkin(1));
    Settle(0.5);
    ASSERT_TRUE(Tap(kConfirm + "Watch"));
    Settle(0.5);
    EXPECT_EQ(Open<UITipVideoUnavailable>() != nullptr, true);
    EXPECT_EQ(control_->uiVideoOpenDialog(), nullptr);
    // Readiness is checked before any request is made, so the fake never gets one.
    EXPECT_EQ(ads->requests, 0);
    EXPECT_EQ(StoredThemes(), "[2,0,0,0,0]");
    // The coin button too.
    Open<UITipVideoUnavailable>()->CloseForBtn();
    Settle(0.5);
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/Coins/Add"));
    Settle(0.5);
    EXPECT_NE(Open<UITipVideoUnavailable>(), nullptr);
}

TEST_F(UISkinTest, SelectingAnOwnedSkinMovesOnlyTheInUseMark) {
    // Marks skin 3 as owned but not in use before the screen opens, so no purchase is needed.
    DataTheme::Instance()->SetDataTheme(3, 1);
    User()->AddUserCoins(40);
    ShowSkins();
    EXPECT_EQ(Look(3), "owned");
    ASSERT_TRUE(TapSkin(3, "Open/Use"));
    Settle(0.2);
    EXPECT_EQ(StoredThemes(), "[1,0,0,2,0]");
    EXPECT_EQ(Look(0), "owned");
    EXPECT_EQ(Look(3), "in use");
    EXPECT_EQ(User()->GetUserCoins(), 40);
    // Putting on an owned skin is not an unlock, so nothing is logged.
    EXPECT_TRUE(events.empty());

    // Selecting the skin in use keeps it in use, and the screen shows the same when reopened.
    UISkinItem* fruit = control_->uiSkin->mSkinItemList[3].Get();
    // Called on the item directly, because the skin in use shows its mark and not the button
    // tapped above.
    fruit->Select();
    EXPECT_EQ(StoredThemes(), "[1,0,0,2,0]");
    EXPECT_EQ(Look(3), "in use");
    control_->uiSkin->CloseForBtn();
    Settle(0.5);
    EXPECT_FALSE(Active("Canvas/UISkin"));
    EXPECT_NE(Find("Canvas/UISkin"), nullptr) << "the skin screen is kept, not destroyed";
    ShowSkins();
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"owned", "video", "coins 100", "in use", "coins 500"}));
    EXPECT_EQ(control_->uiSkin->mCurrentThemeIndex, 3);
}

TEST_F(UISkinTest, AVerticalDragOnTheListSpringsBackAndKeepsEveryItemShown) {
    ShowSkins();
    engine::GameObject* page = Find("Canvas/UISkin/Panel/List/Strip/Page");
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(engine::ui::TestDrag(host_, "Canvas/UISkin/Panel/List", {0, 160}, 0.3));
    // Read straight after the drag, before the page can return. Without this check, a drag that
    // did nothing would also pass the test for zero below.
    EXPECT_GT(page->rect().anchoredPosition.y, 20) << "the drag moved the page";
    Settle(1.5);
    EXPECT_NEAR(page->rect().anchoredPosition.y, 0, 1) << "the page fits: it springs back";
    EXPECT_EQ(Looks(),
              (std::vector<std::string>{"in use", "video", "coins 100", "coins 300", "coins 500"}));
    // A tap still has to reach the item once the page is back in place.
    ASSERT_TRUE(TapSkin(2));
    Settle(0.5);
    EXPECT_NE(control_->uiSkinPayConfirmDialog(), nullptr);
}

// A stored skin list that is empty, too long, holds unknown values, has no skin in use or is no
// list at all: the screen shows five skins in their documented default, and the wallet is kept.
struct Hostile {
    // Written to storage as it stands, so it need not be a list at all.
    const char* stored;
    std::vector<std::string> looks;
};

class UISkinHostileTest : public UISkinTest, public ::testing::WithParamInterface<Hostile> {};

TEST_P(UISkinHostileTest, ReadsAsTheDocumentedDefault) {
    // Both records are written before the screen opens. The wallet text lacks several fields on
    // purpose, and its coins and hints must still be read.
    Store("DataThemeName", GetParam().stored);
    Store("DataGameUserSave", R"({"loginTime":14,"Hints":7,"coins":320,"newUser":true})");
    ShowSkins();
    ASSERT_EQ(control_->uiSkin->mSkinItemList.size(), 5u);
    EXPECT_EQ(Looks(), GetParam().looks);
    EXPECT_EQ(User()->GetUserCoins(), 320);
    EXPECT_EQ(User()->GetUserHints(), 7);
    // Buying still works from there.
    ASSERT_TRUE(TapSkin(2));
    Settle(0.5);
    ASSERT_TRUE(Tap(kConfirm + "Buy"));
    Settle(0.5);
    EXPECT_EQ(User()->GetUserCoins(), 220);
    EXPECT_EQ(Look(2), "in use");
    EXPECT_EQ(DataTheme::Instance()->GetCurrentThemeId(), 2);
}

const std::vector<std::string> kDefault{"in use", "video", "coins 100", "coins 300", "coins 500"};

// Without a skin in use, skin 0 takes that place, as for [0,0,0,0,0]. Entries past the fifth are
// dropped, so the trailing 2s do not compete with the first. Unknown values count as not owned: in
// [1,5,-1,2,99] the 5, -1 and 99 become locked skins, while 1 and 2 keep their meaning. A string
// or an object gives the plain default.
INSTANTIATE_TEST_SUITE_P(
    StoredStates, UISkinHostileTest,
    ::testing::Values(
        Hostile{"[]", kDefault}, Hostile{"[0,0,0,0,0]", kDefault},
        Hostile{"[2,1,0,0,0,2,2,2,2]", {"in use", "owned", "coins 100", "coins 300", "coins 500"}},
        Hostile{"[1,5,-1,2,99]", {"owned", "video", "coins 100", "in use", "coins 500"}},
        Hostile{"\"skins\"", kDefault}, Hostile{"{\"0\":2}", kDefault}));

}  // namespace
