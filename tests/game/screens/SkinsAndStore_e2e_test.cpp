// Skins and the store in the whole game, headless, on a fresh data folder: a skin bought on the
// skin screen is what the next board is dealt in, a switch shows from the next deal only, hints
// are bought from the board's hint button, and the records keep their exact forms across a
// restart; a purchase reaches the store file whole, whenever the game is killed.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/PlayerPrefs.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Frame.h"
#include "engine/ui/Graphic.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/records/DataGameUser.h"

namespace {

using e2e::NormalModeE2E;

class SkinsAndStoreE2E : public NormalModeE2E {
protected:
    // The picture sets the board's tiles are drawn from ("Mahjong_Fruit", ...).
    std::set<std::string> TileSkins() const {
        std::set<std::string> skins;
        for (UIMahjong* tile : Board()->uiMjList) {
            auto* image = tile->mImage->GetComponent<engine::ui::Image>();
            if (image == nullptr || !image->sprite) {
                skins.insert("<none>");
                continue;
            }
            const std::string& atlas = image->sprite->atlasPath;
            const size_t start = atlas.rfind('/') + 1;
            skins.insert(atlas.substr(start, atlas.rfind('.') - start));
        }
        return skins;
    }
    void Step(double seconds) { host_->StepSeconds(seconds); }
    bool Tap(const std::string& path) { return host_->Tap(path); }
};

// The skin screen's caption, "Choose the tiles you play with", ends above the cards (its last
// line sat on their top edge).
TEST_F(SkinsAndStoreE2E, SkinScreenCaptionEndsAboveTheCards) {
    StartGame();
    ASSERT_TRUE(CollectDailyReward());
    ASSERT_TRUE(Tap("Canvas/UIHome/Bottom/Skin/Button"));
    Step(0.5);
    const auto box = [&](const std::string& path) {
        const engine::ui::Frame f = engine::ui::FrameOf(*host_->Find(path));
        return engine::ui::TransformedBounds(f.world, f.LocalRect());
    };
    EXPECT_GE(box("Canvas/UISkin/Panel/Hint").y,
              box("Canvas/UISkin/Panel/List").y + box("Canvas/UISkin/Panel/List").height);
}

// A pop-up opened over a pop-up drew the lower one's title ribbon and close button just above
// its own ("Skins" over "CHARACTER"): while covered, the lower one shows its dim only, and all of
// it again once the upper one closes.
TEST_F(SkinsAndStoreE2E, StackedPopUpsShowOnlyTheTopOnesTitle) {
    StartGame();
    ASSERT_TRUE(CollectDailyReward());
    const auto alpha = [&](const std::string& path) {
        engine::GameObject* go = host_->Find(path);
        auto* group = go != nullptr ? go->GetComponent<engine::ui::CanvasGroup>() : nullptr;
        return group != nullptr ? group->alpha : 1.0f;
    };
    ASSERT_TRUE(Tap("Canvas/UIHome/Bottom/Skin/Button"));
    Step(0.5);
    EXPECT_EQ(alpha("Canvas/UISkin/Panel"), 1.0f);
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/List/Strip/Page/Skin2/Content/Lock"));
    Step(0.5);
    ASSERT_TRUE(Open("Canvas/UITipSkinPayConfirm"));
    EXPECT_EQ(alpha("Canvas/UISkin/Panel"), 0.0f);
    EXPECT_EQ(alpha("Canvas/UISkin/Dim"), 1.0f);
    EXPECT_EQ(alpha("Canvas/UITipSkinPayConfirm/Panel"), 1.0f);
    // Three deep: not enough coins for the Character skin (100) opens a third pop-up.
    ASSERT_TRUE(Tap("Canvas/UITipSkinPayConfirm/Panel/Buy"));
    Step(0.5);
    ASSERT_TRUE(Open("Canvas/UITipNoStars"));
    EXPECT_EQ(alpha("Canvas/UITipNoStars/Panel"), 1.0f);
    EXPECT_EQ(alpha("Canvas/UITipSkinPayConfirm/Panel"), 0.0f);
    EXPECT_EQ(alpha("Canvas/UISkin/Panel"), 0.0f);
    host_->PressBack();
    Step(0.5);
    EXPECT_EQ(alpha("Canvas/UITipSkinPayConfirm/Panel"), 1.0f);
    EXPECT_EQ(alpha("Canvas/UISkin/Panel"), 0.0f);
    host_->PressBack();
    Step(0.5);
    EXPECT_FALSE(Open("Canvas/UITipSkinPayConfirm"));
    EXPECT_EQ(alpha("Canvas/UISkin/Panel"), 1.0f);
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/Close"));
    Step(0.5);
    EXPECT_FALSE(Open("Canvas/UISkin"));
}

TEST_F(SkinsAndStoreE2E, ABoughtSkinIsDealtNextAndHintsAreBoughtFromTheBoard) {
    StartGame();
    ASSERT_TRUE(CollectDailyReward());
    DataGameUser* user = DataGameUser::Instance();
    ASSERT_EQ(user->GetUserCoins(), 25);
    user->AddUserCoins(300);  // coins earned meanwhile

    // --- Home's skin button, Fruit bought for 300.
    ASSERT_TRUE(Tap("Canvas/UIHome/Bottom/Skin/Button"));
    Step(0.5);
    ASSERT_TRUE(Open("Canvas/UISkin"));
    EXPECT_EQ(TextAt("Canvas/UISkin/Panel/Coins/Count"), "325");
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/List/Strip/Page/Skin3/Content/Lock"));
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UITipSkinPayConfirm/Panel/Buy"));
    Step(0.5);
    EXPECT_EQ(TextAt("Canvas/UISkin/Panel/Coins/Count"), "25");
    EXPECT_EQ(TextAt("Canvas/UIHome/Top/Coins/Count"), "<color=#38FF7BFF>+</color> 25");
    EXPECT_EQ(Stored("DataThemeName"), "[1,0,0,2,0]");
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/Close"));
    Step(0.5);
    EXPECT_FALSE(Open("Canvas/UISkin"));

    // --- The next board is dealt in Fruit.
    ASSERT_TRUE(Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
    Step(0.5);
    TapLevelCell(0);
    EXPECT_EQ(TileSkins(), std::set<std::string>{"Mahjong_Fruit"});

    // --- Switched back to Classic I over the board: the tiles on it keep their faces until the
    // next deal, which the pause dialog's retry makes.
    control_->ShowTheme();
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/List/Strip/Page/Skin0/Content/Open/Use"));
    Step(0.2);
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/Close"));
    Step(0.5);
    EXPECT_EQ(Stored("DataThemeName"), "[2,0,0,1,0]");
    EXPECT_EQ(TileSkins(), std::set<std::string>{"Mahjong_Fruit"});
    ASSERT_TRUE(Tap("Canvas/UIGame/Top/Pause"));
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UIPause/Panel/Retry"));
    ASSERT_TRUE(host_->StepUntil([&] { return Board()->bottomToggleOn(); }, 5));
    EXPECT_EQ(TileSkins(), std::set<std::string>{"Mahjong_Classic1"});

    // --- No hints left: the hint button opens the store; 25 coins do not buy ten hints, 50 do.
    user->ReduceUserHints(user->GetUserHints());
    Board()->UpdateHintsNum();
    ASSERT_TRUE(Tap("Canvas/UIGame/Bottom/Hint"));
    Step(0.5);
    ASSERT_TRUE(Open("Canvas/UIStore"));
    EXPECT_EQ(TextAt("Canvas/UIStore/Panel/Hints/Count"), "0");
    ASSERT_TRUE(Tap("Canvas/UIStore/Panel/List/Strip/Page/Item0/Content/Buy"));
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UITipPayConfirm/Panel/Buy"));
    Step(0.5);
    ASSERT_TRUE(Open("Canvas/UITipNoStars"));
    EXPECT_EQ(user->GetUserCoins(), 25);
    // It says how many coins are missing, not only that some are.
    const std::string need = TextAt("Canvas/UITipNoStars/Panel/Text");
    EXPECT_EQ(need.rfind("You need ", 0), 0u) << need;
    EXPECT_NE(need.find(" more coins."), std::string::npos) << need;
    EXPECT_EQ(need.find("You need more coins"), std::string::npos) << need;
    ASSERT_TRUE(Tap("Canvas/UITipNoStars/Panel/Close"));
    Step(0.5);
    user->AddUserCoins(25);
    ASSERT_TRUE(Tap("Canvas/UITipPayConfirm/Panel/Buy"));
    Step(0.5);
    EXPECT_EQ(user->GetUserCoins(), 0);
    EXPECT_EQ(user->GetUserHints(), 10);
    EXPECT_EQ(TextAt("Canvas/UIStore/Panel/Coins/Count"), "0");
    EXPECT_EQ(TextAt("Canvas/UIStore/Panel/Hints/Count"), "10");
    EXPECT_EQ(TextAt("Canvas/UIGame/Bottom/Hint/Badge/Text"), "10");
    EXPECT_EQ(TextAt("Canvas/UIGame/Top/Coins/Text"), "<color=#38FF7BFF>+</color> 0");
    ASSERT_TRUE(Tap("Canvas/UITipGetHint/Panel/Ok"));
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UIStore/Panel/Close"));
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UIGame/Bottom/Hint"));
    Step(0.2);
    EXPECT_EQ(user->GetUserHints(), 9);

    // --- A restart reads everything back in its stored form.
    StopGame();
    StartGame();
    EXPECT_EQ(Stored("DataThemeName"), "[2,0,0,1,0]");
    EXPECT_EQ(Stored("DataGameUserSave"),
              R"({"loginTime":15,"shareTime":14,"continuousLoginTimes":1,"Hints":9,"Shuffle":0,)"
              R"("coins":0,"newUser":true})");
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

// What the store file holds of the wallet and the skins: (coins, hints, skin states).
using Wallet = std::tuple<int, int, std::string>;

Wallet WalletIn(const engine::PlayerPrefs::Entries& rows) {
    auto text = [&rows](const std::string& key) {
        auto it = rows.find(key);
        return it != rows.end() && std::holds_alternative<std::string>(it->second)
                   ? std::get<std::string>(it->second)
                   : std::string();
    };
    const auto user = nlohmann::json::parse(text("DataGameUserSave"));
    return {user.at("coins").get<int>(), user.at("Hints").get<int>(), text("DataThemeName")};
}

// Every flush of a purchase, as the file holds it when committed: a game killed just after any
// of them must find the coins taken only with the item given.
TEST_F(SkinsAndStoreE2E, APurchaseReachesTheStoreFileWholeAtEveryFlush) {
    StartGame();
    ASSERT_TRUE(CollectDailyReward());
    DataGameUser* user = DataGameUser::Instance();
    user->AddUserCoins(100 - user->GetUserCoins());
    const std::string path = engine::PlayerPrefs::Path();
    std::vector<Wallet> flushed;
    engine::PlayerPrefs::SetFlushHookForTest([&](engine::PlayerPrefs::FlushStage stage) {
        if (stage == engine::PlayerPrefs::FlushStage::Committed) {
            if (auto rows = engine::PlayerPrefs::ReadFile(path)) flushed.push_back(WalletIn(*rows));
        }
        return true;
    });
    struct HookOff {
        ~HookOff() { engine::PlayerPrefs::SetFlushHookForTest(nullptr); }
    } hookOff;
    const int hints = user->GetUserHints();

    // --- Character, 100 coins, bought on the skin screen.
    ASSERT_TRUE(Tap("Canvas/UIHome/Bottom/Skin/Button"));
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/List/Strip/Page/Skin2/Content/Lock"));
    Step(0.5);
    flushed.clear();
    ASSERT_TRUE(Tap("Canvas/UITipSkinPayConfirm/Panel/Buy"));
    Step(0.5);
    const Wallet beforeSkin{100, hints, "[2,0,0,0,0]"}, afterSkin{0, hints, "[1,0,2,0,0]"};
    ASSERT_EQ(WalletIn(*engine::PlayerPrefs::ReadFile(path)), afterSkin);
    ASSERT_FALSE(flushed.empty());
    for (const Wallet& w : flushed) EXPECT_TRUE(w == beforeSkin || w == afterSkin);
    ASSERT_TRUE(Tap("Canvas/UISkin/Panel/Close"));
    Step(0.5);

    // --- Ten hints for 50 coins from the board's store.
    user->AddUserCoins(50);
    ASSERT_TRUE(Tap("Canvas/UIHome/Menu/Play"));
    ASSERT_TRUE(host_->StepUntil([&] { return Open("Canvas/UILevel"); }, 2));
    Step(0.5);
    TapLevelCell(0);
    user->ReduceUserHints(user->GetUserHints());
    Board()->UpdateHintsNum();
    ASSERT_TRUE(Tap("Canvas/UIGame/Bottom/Hint"));
    Step(0.5);
    ASSERT_TRUE(Tap("Canvas/UIStore/Panel/List/Strip/Page/Item0/Content/Buy"));
    Step(0.5);
    flushed.clear();
    ASSERT_TRUE(Tap("Canvas/UITipPayConfirm/Panel/Buy"));
    Step(0.5);
    const Wallet beforeHints{50, 0, "[1,0,2,0,0]"}, afterHints{0, 10, "[1,0,2,0,0]"};
    ASSERT_EQ(WalletIn(*engine::PlayerPrefs::ReadFile(path)), afterHints);
    ASSERT_FALSE(flushed.empty());
    for (const Wallet& w : flushed) EXPECT_TRUE(w == beforeHints || w == afterHints);
    EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
