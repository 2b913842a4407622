// The wallet's store over the player records.
#include "game/records/RecordsWallet.h"

#include "game/records/DataGameUser.h"
#include "game/records/DataTheme.h"
#include "game/records/GameSaveData.h"

// Lets the wallet read and change balances that live in the player records, holding no state of
// its own. The record instance is looked up on each call; when there is none, reads answer zero or
// false and writes do nothing. Changes that belong together go through InOneFlush.
int32_t RecordsWalletStore::Coins() const {
    const DataGameUser* user = DataGameUser::Instance();
    return user != nullptr ? user->GetUserCoins() : 0;
}

int32_t RecordsWalletStore::Hints() const {
    const DataGameUser* user = DataGameUser::Instance();
    return user != nullptr ? user->GetUserHints() : 0;
}

void RecordsWalletStore::SetCoins(int32_t coins) {
    DataGameUser* user = DataGameUser::Instance();
    if (user == nullptr) return;
    user->GetDataGameUser().coins = coins;
    user->Save();
}

void RecordsWalletStore::SetHints(int32_t hints) {
    DataGameUser* user = DataGameUser::Instance();
    if (user == nullptr) return;
    user->GetDataGameUser().Hints = hints;
    user->Save();
}

bool RecordsWalletStore::OwnsSkin(int skin) const {
    const DataTheme* theme = DataTheme::Instance();
    // Any state from 1 up counts as owned; GiveSkin writes 2.
    return theme != nullptr && theme->GetDataThemeState(skin) >= 1;
}

void RecordsWalletStore::GiveSkin(int skin) {
    if (DataTheme* theme = DataTheme::Instance()) theme->SetDataTheme(skin, 2);
}

void RecordsWalletStore::InOneFlush(const std::function<void()>& change) {
    // Flushing waits for this guard's destructor, after change has returned.
    GameSaveData::OneFlush together;
    change();
}
