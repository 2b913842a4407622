// The store: the packs offered to new and older players, buying with enough and too few coins,
// the labels agreeing at once, and the store's own video.
#include "game/screens/UIStore.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/dialogs/UITipGetHint.h"
#include "game/dialogs/UITipNoStars.h"
#include "game/dialogs/UITipPayConfirm.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/dialogs/UITipVideoUnavailable.h"
#include "game/records/DataGameUser.h"
#include "game/screens/UIStoreItem.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/views/CurrentTopDialog.h"
#include "tests/game/FakeAds.h"
#include "tests/game/ScreenFixture.h"

namespace {

// Drives the store screen by tapping scene paths and checks what the player would see against the
// coin and hint counts, the stored JSON and the logged events. The fixture puts a fake ad
// component in place, lists an event log as the analytics service and sets up a board for the
// store to open over. The purchase tests go through two taps, one on a slot's buy button and one
// on the confirmation, with Settle before the outcome is read. The video test ends each ad by hand
// through the fake and then checks the reward and which view is on top.
const std::string kStore = "Canvas/UIStore/Panel/";
// A slot's index is appended directly to this prefix, so slot 3 is ".../Page/Item3".
const std::string kSlots = "Canvas/UIStore/Panel/List/Strip/Page/Item";

class UIStoreTest : public ScreenTest {
protected:
    // SetUp asserts that AdSdk::Instance() is this very component; otherwise setting `ready` or
    // calling Finish in a test would not reach the ads the game asks for.
    void BeforeStartUp() override {
        engine::GameObject* go = engine::GameObject::Create("Ads");
        ads = go->AddComponent<FakeAds>();
    }
    void SetUp() override {
        ScreenTest::SetUp();
        ASSERT_EQ(Lumo::AdSdk::Instance(), ads);
        board = MakeBoard();
        board->Show(false);
        Settle(0.2);
    }
    // The log receives the address of the fixture's `events`, so whatever the game reports ends up
    // where the tests read it, as entries such as "BuyHints=10".
    void StartAnalytics() override {
        std::vector<std::unique_ptr<Lumo::AnalyticsAbstract>> services;
        services.push_back(std::make_unique<EventLog>(&events));
        Lumo::AnalyticsManager::Instance()->Init(std::move(services));
    }
    // The result is null when the store is not open, and the pointer should not be kept across a
    // close.
    UIStore* OpenStore() {
        control_->ShowStore();
        Settle(0.5);
        return control_->uiStore.Get();
    }
    // The packs shown, as "+hints for price", slot by slot; hidden slots left out.
    std::vector<std::string> Packs() const {
        std::vector<std::string> packs;
        for (int i = 0; i < 6; ++i) {
            const std::string slot = kSlots + std::to_string(i);
            // Skipping hidden slots means a position in the result equals the slot number only
            // while no hidden slot comes before it.
            if (!Active(slot)) continue;
            packs.push_back(TextAt(slot + "/Content/Title") + " for " +
                            TextAt(slot + "/Content/Buy/Label/Text"));
        }
        return packs;
    }
    // Taps the buy button of a slot, then the confirmation's buy button.
    void Buy(int slot) {
        // A failing ASSERT returns from this helper alone; the calling test goes on to its own
        // expectations.
        ASSERT_TRUE(Tap(kSlots + std::to_string(slot) + "/Content/Buy"));
        Settle(0.5);
        ASSERT_NE(control_->uiPayConfirmDialog(), nullptr);
        ASSERT_TRUE(Tap("Canvas/UITipPayConfirm/Panel/Buy"));
        Settle(0.5);
    }
    DataGameUser* User() const { return DataGameUser::Instance(); }

    FakeAds* ads = nullptr;
    FakeBoard* board = nullptr;
    std::vector<std::string> events;
};

TEST_F(UIStoreTest, ANewPlayerSeesFivePacksAndAnOlderRecordSixWithTheSingleHint) {
    OpenStore();
    EXPECT_EQ(Packs(), (std::vector<std::string>{"+10 for 50", "+50 for 200", "+100 for 400",
                                                 "+200 for 800", "+500 for 2000"}));
    EXPECT_FALSE(Active(kSlots + "5")) << "the spare slot is hidden";
    // Each pack shows its own picture.
    auto* icon = Find(kSlots + "0/Content/Icon")->GetComponent<engine::ui::Image>();
    // Asserted first because the next line reads the name through the sprite.
    ASSERT_TRUE(icon->sprite);
    EXPECT_EQ(icon->sprite->name, "store_hints_10");
    control_->uiStore->Close(false);
    Settle(0.5);

    // A record stored without `newUser` reads as an older player's.
    Store("DataGameUserSave", R"({"loginTime":14,"Hints":0,"coins":12})");
    // Store replaces only the saved text; InitData makes the living record take it over.
    User()->InitData();
    ASSERT_FALSE(User()->IsNewUser());
    OpenStore();
    EXPECT_EQ(Packs(), (std::vector<std::string>{"+1 for 5", "+10 for 50", "+50 for 200",
                                                 "+100 for 400", "+200 for 800", "+500 for 2000"}));
    EXPECT_EQ(Find(kSlots + "0/Content/Icon")->GetComponent<engine::ui::Image>()->sprite->name,
              "store_hints_1");
    // The older player's list begins with the single hint, so slot 0 now costs 5 rather than 50:
    // 12 coins become 7 and 0 hints become 1.
    Buy(0);
    EXPECT_EQ(User()->GetUserCoins(), 7);
    EXPECT_EQ(User()->GetUserHints(), 1);
    // The stored record keeps its form, still without `newUser`'s true.
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":14,"shareTime":0,"continuousLoginTimes":0,"Hints":1,"Shuffle":0,)"
              R"("coins":7,"newUser":false})");
}

TEST_F(UIStoreTest, TenHintsForExactlyFiftyCoinsAndEveryLabelAgreesAtOnce) {
    // A new player starts with 5 hints; taking them away makes the final count of 10 come from the
    // purchase alone.
    User()->ReduceUserHints(5);
    // Exactly the price of the first pack, the boundary at which a purchase must still go through
    // and leave 0 coins.
    User()->AddUserCoins(50);
    OpenStore();
    EXPECT_EQ(TextAt(kStore + "Coins/Count"), "50");
    EXPECT_EQ(TextAt(kStore + "Hints/Count"), "0");
    ASSERT_TRUE(Tap(kSlots + "0/Content/Buy"));
    Settle(0.5);
    EXPECT_EQ(TextAt("Canvas/UITipPayConfirm/Panel/Goods"), "+10 Hints!");
    EXPECT_EQ(TextAt("Canvas/UITipPayConfirm/Panel/Buy/Label/Text"), "50");
    // Taken after the store and the confirmation have opened, so that only refreshes caused by the
    // purchase count as growth.
    const int hintRefreshes = board->hintRefreshes;
    const int coinRefreshes = board->coinRefreshes;
    ASSERT_TRUE(Tap("Canvas/UITipPayConfirm/Panel/Buy"));
    Settle(0.5);
    EXPECT_EQ(User()->GetUserCoins(), 0);
    EXPECT_EQ(User()->GetUserHints(), 10);
    ASSERT_NE(control_->uiGetHintDialog(), nullptr);
    EXPECT_EQ(TextAt("Canvas/UITipGetHint/Panel/Count"), "+10");
    // With the hints notice still open, the store, the board and the coin labels agree.
    EXPECT_EQ(TextAt(kStore + "Coins/Count"), "0");
    EXPECT_EQ(TextAt(kStore + "Hints/Count"), "10");
    EXPECT_GT(board->hintRefreshes, hintRefreshes);
    EXPECT_GT(board->coinRefreshes, coinRefreshes);
    // Comparing the whole list also proves that the purchase was reported once and nothing else
    // was.
    EXPECT_EQ(events, std::vector<std::string>{"BuyHints=10"});
    // The saved text already holds the new balance while the notice is still open, so the purchase
    // does not depend on the player closing it.
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":14,"shareTime":14,"continuousLoginTimes":0,"Hints":10,"Shuffle":0,)"
              R"("coins":0,"newUser":true})");
}

TEST_F(UIStoreTest, TooFewCoinsOpenTheTipAndTakeNothing) {
    // One coin short of the 200 that slot 1 costs.
    User()->AddUserCoins(199);
    OpenStore();
    ASSERT_TRUE(Tap(kSlots + "1/Content/Buy"));  // 50 hints for 200
    Settle(0.5);
    ASSERT_TRUE(Tap("Canvas/UITipPayConfirm/Panel/Buy"));
    Settle(0.5);
    EXPECT_NE(control_->uiNoStarsDialog(), nullptr);
    EXPECT_NE(control_->uiPayConfirmDialog(), nullptr) << "the confirmation stays";
    EXPECT_EQ(control_->uiGetHintDialog(), nullptr);
    EXPECT_EQ(User()->GetUserCoins(), 199);
    EXPECT_EQ(User()->GetUserHints(), 5);
    // The purchase event belongs to a completed purchase; a refused one reports nothing.
    EXPECT_TRUE(events.empty());

    // No video ready: the tip's watch button leads to the unavailable notice.
    ads->ready = false;
    ASSERT_TRUE(Tap("Canvas/UITipNoStars/Panel/Watch"));
    Settle(0.5);
    EXPECT_EQ(control_->uiNoStarsDialog(), nullptr);
    EXPECT_NE(Open<UITipVideoUnavailable>(), nullptr);
    // Readiness is looked at before a video is requested, so the fake sees no request.
    EXPECT_EQ(ads->requests, 0);
    EXPECT_EQ(User()->GetUserCoins(), 199);
}

TEST_F(UIStoreTest, TheStoresVideoGivesOneHintAndClosesTheStore) {
    OpenStore();
    ASSERT_TRUE(Tap(kStore + "Video"));
    Settle(0.5);
    EXPECT_EQ(ads->requests, 1);
    EXPECT_EQ(control_->uiVideoOpenDialog(), nullptr) << "shown directly, without the notice";
    // The video ends without a reward: the store stays open and the hints stay at 5.
    ads->Finish(false);
    Settle(0.5);
    EXPECT_NE(control_->uiStore.Get(), nullptr);
    EXPECT_EQ(User()->GetUserHints(), 5);

    ASSERT_TRUE(Tap(kStore + "Video"));
    Settle(0.1);
    // A rewarded end adds one hint, 5 to 6, and closes the store before the notice is checked.
    ads->Finish(true);
    Settle(0.5);
    EXPECT_EQ(User()->GetUserHints(), 6);
    EXPECT_EQ(control_->uiStore.Get(), nullptr);
    ASSERT_NE(control_->uiGetHintDialog(), nullptr);
    // The notice is the top view over the board once the store has gone, and closing it
    // hands the board back.
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(),
              static_cast<Lumo::LumoView*>(control_->uiGetHintDialog()));
    ASSERT_TRUE(Tap("Canvas/UITipGetHint/Panel/Ok"));
    Settle(0.5);
    EXPECT_EQ(Lumo::CurrentTopDialog::Get(), static_cast<Lumo::LumoView*>(board));

    ads->ready = false;
    OpenStore();
    ASSERT_TRUE(Tap(kStore + "Video"));
    Settle(0.5);
    EXPECT_NE(Open<UITipVideoUnavailable>(), nullptr);
    // Still the two requests from the earlier taps; the third tap found no video ready.
    EXPECT_EQ(ads->requests, 2);
}

}  // namespace

namespace {

// The wording has three cases: a plural with the number, a singular for exactly 1, and for 0 a
// sentence without any number.
TEST(UITipNoStarsText, SaysHowManyCoinsAreMissing) {
    EXPECT_EQ(UITipNoStars::MissingText(75),
              "You need 75 more coins.\nWatch a short video\nand get 10 coins!");
    EXPECT_EQ(UITipNoStars::MissingText(1),
              "You need 1 more coin.\nWatch a short video\nand get 10 coins!");
    EXPECT_EQ(UITipNoStars::MissingText(0),
              "You need more coins.\nWatch a short video\nand get 10 coins!");
}

}  // namespace
