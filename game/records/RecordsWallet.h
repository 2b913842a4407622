// The wallet's balances kept in the player records: coins and hints in DataGameUser, the skins in
// DataTheme, written together in one flush of the save store.
#pragma once

#include "game/economy/Wallet.h"

class RecordsWalletStore : public economy::IWalletStore {
public:
    int32_t Coins() const override;
    int32_t Hints() const override;
    void SetCoins(int32_t coins) override;
    void SetHints(int32_t hints) override;
    bool OwnsSkin(int skin) const override;
    void GiveSkin(int skin) override;
    void InOneFlush(const std::function<void()>& change) override;
};
