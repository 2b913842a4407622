// The kill test's login rule as a test of every flush the whole game makes: whatever flush a kill
// comes after, a counted login day is on disk only with its coins.
#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/PlayerPrefs.h"
#include "game/NormalModeFixture.h"
#include "game/controller/UIControl.h"
#include "game/records/DataGameUser.h"

namespace {

using e2e::NormalModeE2E;

// What the file holds of the login record and the wallet: (login day of the month, login
// count, coins).
using Login = std::tuple<int, int, int>;

Login LoginIn(const engine::PlayerPrefs::Entries& rows) {
    auto it = rows.find("DataGameUserSave");
    if (it == rows.end() || !std::holds_alternative<std::string>(it->second)) return {-1, -1, -1};
    const auto user = nlohmann::json::parse(std::get<std::string>(it->second));
    return {user.at("loginTime").get<int>(), user.at("continuousLoginTimes").get<int>(),
            user.at("coins").get<int>()};
}

class WalletFlushesE2E : public NormalModeE2E {
protected:
    // Records what the store file holds after each committed flush from now on.
    void WatchFlushes(const std::string& path) {
        engine::PlayerPrefs::SetFlushHookForTest([this, path](engine::PlayerPrefs::FlushStage s) {
            if (s == engine::PlayerPrefs::FlushStage::Committed)
                if (auto rows = engine::PlayerPrefs::ReadFile(path)) flushed_.push_back(*rows);
            return true;
        });
    }
    void TearDown() override {
        engine::PlayerPrefs::SetFlushHookForTest(nullptr);
        NormalModeE2E::TearDown();
    }
    std::vector<engine::PlayerPrefs::Entries> flushed_;
};

TEST_F(WalletFlushesE2E, ACountedLoginDayIsOnDiskOnlyWithItsCoins) {
    StartGame();
    ASSERT_TRUE(CollectDailyReward());
    const std::string path = engine::PlayerPrefs::Path();
    const int coins = DataGameUser::Instance()->GetUserCoins();
    StopGame();

    // The next day: login day 2, 50 coins.
    SetDateSource([] { return LocalDate{2024, 5, 16}; });
    WatchFlushes(path);
    StartGame();
    ASSERT_TRUE(CollectDailyReward());
    const Login before{15, 1, coins}, after{16, 2, coins + 50};
    EXPECT_EQ(LoginIn(*engine::PlayerPrefs::ReadFile(path)), after);
    ASSERT_FALSE(flushed_.empty());
    for (const auto& rows : flushed_) {
        const Login seen = LoginIn(rows);
        EXPECT_TRUE(seen == before || seen == after)
            << std::get<0>(seen) << " " << std::get<1>(seen) << " " << std::get<2>(seen);
    }
}

}  // namespace
