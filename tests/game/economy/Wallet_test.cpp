// The wallet's invariants over a plain store that keeps what each flush would leave on disk: no
// goods without their price, no price without its goods, no reward paid twice, balances that
// never go below 0 and saturate instead of wrapping.
#include "game/economy/Wallet.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <set>
#include <vector>

namespace {

using economy::BuyResult;
using economy::Cause;
using economy::Wallet;

constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

// What the disk would hold after a flush: a kill can only ever leave one of these.
struct Disk {
    int32_t coins = 0;
    int32_t hints = 0;
    std::set<int> skins{0};
    bool operator==(const Disk&) const = default;
};

// A store whose writes reach "disk" at the end of the outermost flush, or at once outside one,
// as the player records do.
class DiskStore : public economy::IWalletStore {
public:
    Disk now;
    std::vector<Disk> flushed;

    int32_t Coins() const override { return now.coins; }
    int32_t Hints() const override { return now.hints; }
    void SetCoins(int32_t c) override { now.coins = c, Written(); }
    void SetHints(int32_t h) override { now.hints = h, Written(); }
    bool OwnsSkin(int skin) const override { return now.skins.count(skin) != 0; }
    void GiveSkin(int skin) override { now.skins.insert(skin), Written(); }
    void InOneFlush(const std::function<void()>& change) override {
        ++depth_;
        change();
        if (--depth_ == 0 && dirty_) Flush();
    }

private:
    void Written() {
        dirty_ = true;
        if (depth_ == 0) Flush();
    }
    void Flush() {
        flushed.push_back(now);
        dirty_ = false;
    }
    int depth_ = 0;
    bool dirty_ = false;
};

class WalletTest : public ::testing::Test {
protected:
    DiskStore store;
    Wallet wallet{store};
};

TEST_F(WalletTest, APurchaseTakesItsPriceOnlyWithItsGoodsInOneFlush) {
    struct Case {
        const char* what;
        int32_t coins;
        int32_t price;
        economy::Goods goods;
        BuyResult result;
        Disk after;
    };
    const std::vector<Case> cases{
        {"10 hints for exactly 50", 50, 50, {10, -1}, BuyResult::Bought, {0, 15, {0}}},
        {"Character with 120 coins", 120, 100, {0, 2}, BuyResult::Bought, {20, 5, {0, 2}}},
        {"Fruit with 120 coins", 120, 300, {0, 3}, BuyResult::TooFewCoins, {120, 5, {0}}},
        {"one coin short", 49, 50, {10, -1}, BuyResult::TooFewCoins, {49, 5, {0}}},
        {"a skin owned already", 500, 100, {0, 0}, BuyResult::AlreadyOwned, {500, 5, {0}}},
        {"a negative price", 10, -5, {10, -1}, BuyResult::NoPrice, {10, 5, {0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.now = {c.coins, 5, {0}};
        store.flushed.clear();
        EXPECT_EQ(wallet.Buy(Cause::HintPack, c.price, c.goods), c.result);
        EXPECT_EQ(store.now, c.after);
        if (c.result == BuyResult::Bought) {
            // One flush, holding both the price and the goods: nothing in between reaches disk.
            ASSERT_EQ(store.flushed.size(), 1u);
            EXPECT_EQ(store.flushed[0], c.after);
        } else {
            EXPECT_TRUE(store.flushed.empty()) << "a refused purchase writes nothing";
        }
    }
}

TEST_F(WalletTest, APromisedRewardIsPaidOnceHoweverOftenItIsRedeemed) {
    const Wallet::Ticket coins = wallet.Promise({Cause::VideoCoins, 10});
    const Wallet::Ticket hint = wallet.Promise({Cause::VideoHint, 0, 1});
    const Wallet::Ticket skin = wallet.Promise({Cause::VideoSkin, 0, 0, 1});
    EXPECT_NE(coins, hint);
    EXPECT_TRUE(wallet.Redeem(coins));
    EXPECT_FALSE(wallet.Redeem(coins));  // the video reported twice
    EXPECT_TRUE(wallet.Redeem(hint));
    EXPECT_FALSE(wallet.Redeem(hint));
    EXPECT_TRUE(wallet.Redeem(skin));
    EXPECT_FALSE(wallet.Redeem(skin));
    EXPECT_FALSE(wallet.Redeem(0));
    EXPECT_FALSE(wallet.Redeem(12345));
    EXPECT_EQ(store.now, (Disk{10, 1, {0, 1}}));
    EXPECT_EQ(store.flushed.size(), 3u) << "each reward in one flush";

    // A video that ended without reward: its promise is dropped and pays nothing later.
    const Wallet::Ticket unwatched = wallet.Promise({Cause::VideoCoins, 10});
    wallet.Forget(unwatched);
    EXPECT_FALSE(wallet.Redeem(unwatched));
    EXPECT_EQ(store.now.coins, 10);
}

TEST_F(WalletTest, BalancesSaturateAndNeverGoBelowZero) {
    store.now = {kMax - 5, kMax - 1, {0}};
    wallet.Grant({Cause::LoginDay, 25});
    wallet.Grant({Cause::VideoHint, 0, 10});
    EXPECT_EQ(wallet.Coins(), kMax);
    EXPECT_EQ(wallet.Hints(), kMax);
    wallet.Grant({Cause::DownloadGift, kMax});
    EXPECT_EQ(wallet.Coins(), kMax) << "no wrap to a negative balance";

    // A reward never takes: negative amounts pay nothing and write nothing.
    store.now = {7, 3, {0}};
    store.flushed.clear();
    wallet.Grant({Cause::VideoCoins, -7, -3});
    EXPECT_EQ(store.now, (Disk{7, 3, {0}}));
    EXPECT_TRUE(store.flushed.empty());

    // Hints are spent one at a time while there are any.
    store.now.hints = 1;
    EXPECT_TRUE(wallet.UseHint());
    EXPECT_FALSE(wallet.UseHint());
    EXPECT_EQ(wallet.Hints(), 0);

    // A damaged balance below zero is read as it is, and any change lifts it to 0 or more.
    store.now.coins = -40;
    EXPECT_FALSE(wallet.CanAfford(0)) << "nothing is bought against a debt";
    EXPECT_EQ(wallet.Buy(Cause::Skin, 0, {0, 1}), BuyResult::TooFewCoins);
    wallet.Grant({Cause::LoginDay, 25});
    EXPECT_EQ(wallet.Coins(), 0);
}

TEST_F(WalletTest, TheWinBonusJoinsTheFlushOfTheWinItComesWith) {
    store.now = {3, 5, {0}};
    store.InOneFlush([&] {
        store.SetHints(5);  // stands for the win's own record written in the same flush
        wallet.PayWinBonus(5);
    });
    ASSERT_EQ(store.flushed.size(), 1u);
    EXPECT_EQ(store.flushed[0].coins, 8);
}

// The kill test's coin rules, over every state a kill could leave while a player shops, is paid
// by videos and logs in: coins go down only by what was bought, each purchase's goods are on disk
// exactly when its price is, and a reward reaches disk whole.
TEST_F(WalletTest, EveryFlushOfAShoppingRunIsAStateAKillMayLeave) {
    store.now = {300, 0, {0}};
    int32_t spent = 0, paid = 0, hintsBought = 0, hintsPaid = 0;
    std::set<int> skinsBought;
    struct Step {
        int price;
        economy::Goods goods;
        economy::Reward reward;
    };
    const std::vector<Step> run{
        {100, {0, 2}, {}},
        {0, {}, {Cause::VideoCoins, 10}},
        {50, {10, -1}, {}},
        {300, {0, 3}, {}},
        {0, {}, {Cause::LoginDay, 75}},
        {5, {1, -1}, {}},
        {0, {}, {Cause::VideoHint, 0, 1}},
        {100, {0, 2}, {}},
        {200, {50, -1}, {}},
    };
    for (const Step& step : run) {
        const Disk before = store.now;
        const size_t flushes = store.flushed.size();
        if (step.price > 0) {
            if (wallet.Buy(Cause::HintPack, step.price, step.goods) == BuyResult::Bought) {
                spent += step.price;
                hintsBought += step.goods.hints;
                if (step.goods.skin >= 0) skinsBought.insert(step.goods.skin);
            }
        } else {
            const Wallet::Ticket t = wallet.Promise(step.reward);
            ASSERT_TRUE(wallet.Redeem(t));
            ASSERT_FALSE(wallet.Redeem(t));
            paid += step.reward.coins;
            hintsPaid += step.reward.hints;
        }
        // At most one flush per step, and it leaves either the state before or the whole step.
        ASSERT_LE(store.flushed.size(), flushes + 1);
        for (size_t i = flushes; i < store.flushed.size(); ++i) {
            const Disk& d = store.flushed[i];
            EXPECT_EQ(d, store.now);
            EXPECT_NE(d, before);
        }
        EXPECT_GE(store.now.coins, 0);
        EXPECT_EQ(store.now.coins, 300 - spent + paid);
        EXPECT_EQ(store.now.hints, hintsBought + hintsPaid);
        std::set<int> owned{0};
        owned.insert(skinsBought.begin(), skinsBought.end());
        EXPECT_EQ(store.now.skins, owned);
    }
    // 300 - 100 + 10 - 50 (Fruit refused at 160) + 75 - 5 (Character owned) - 200 = 30.
    EXPECT_EQ(store.now, (Disk{30, 62, {0, 2}}));
}

}  // namespace
