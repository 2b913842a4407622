// The wallet: prices, rewards and gifts over the player's balances.
#include "game/economy/Wallet.h"

#include <limits>
#include <string>

#include "engine/Log.h"
#include "engine/Math.h"

namespace economy {

// Moves coins, hints and skins through one path: Buy, Grant and UseHint check their input and
// build a Change, and Apply writes it to the store and logs it under its cause. Promise keeps a
// reward under a ticket without touching a balance; Redeem grants it once, and Forget drops it. A
// negative skin number means no skin.
const char* CauseName(Cause cause) {
    switch (cause) {
        case Cause::HintPack:
            return "hint pack";
        case Cause::Skin:
            return "skin";
        case Cause::VideoCoins:
            return "coin video";
        case Cause::VideoHint:
            return "hint video";
        case Cause::VideoSkin:
            return "skin video";
        case Cause::DownloadGift:
            return "download gift";
        case Cause::LoginDay:
            return "login day";
        case Cause::WinBonus:
            return "win bonus";
        case Cause::HintUsed:
            return "hint used";
    }
    return "?";
}

namespace {

// A balance moved by delta, never below 0 and never past the largest 32-bit value.
int32_t Moved(int32_t balance, int64_t delta) {
    const int32_t sum = engine::SaturatingAdd(balance, delta);
    // A balance of 5 moved by -8 sums to -3 and ends at 0.
    return sum < 0 ? 0 : sum;
}

}  // namespace

void Wallet::Apply(const Change& change) {
    // Price and goods are written inside one InOneFlush call, so keep new balance changes in this
    // block too.
    store_.InOneFlush([&] {
        if (change.coins != 0) store_.SetCoins(Moved(store_.Coins(), change.coins));
        if (change.hints != 0) store_.SetHints(Moved(store_.Hints(), change.hints));
        if (change.skin >= 0) store_.GiveSkin(change.skin);
    });
    // Logs the requested change beside the balances read back afterwards, so a clamped change
    // shows up as a difference.
    engine::Log(std::string("Wallet: ") + CauseName(change.cause) + ", coins " +
                std::to_string(change.coins) + ", hints " + std::to_string(change.hints) +
                (change.skin >= 0 ? ", skin " + std::to_string(change.skin) : std::string()) +
                " -> " + std::to_string(store_.Coins()) + " coins, " +
                std::to_string(store_.Hints()) + " hints");
}

BuyResult Wallet::Buy(Cause cause, int32_t price, const Goods& goods) {
    if (price < 0) return BuyResult::NoPrice;
    // Checked before the balance, so a player who owns the skin is told so even with too few
    // coins.
    if (goods.skin >= 0 && store_.OwnsSkin(goods.skin)) return BuyResult::AlreadyOwned;
    if (!CanAfford(price)) return BuyResult::TooFewCoins;
    // The price is 0 or more here, so negating it cannot overflow.
    Apply({cause, -price, goods.hints, goods.skin});
    return BuyResult::Bought;
}

Wallet::Ticket Wallet::Promise(const Reward& reward) {
    const Ticket ticket = next_++;
    promised_[ticket] = reward;
    return ticket;
}

bool Wallet::Redeem(Ticket ticket) {
    const auto it = promised_.find(ticket);
    if (it == promised_.end()) return false;
    // Copied because erasing the entry destroys it; erasing before granting makes a second Redeem
    // of the same ticket return false.
    const Reward reward = it->second;
    promised_.erase(it);
    Grant(reward);
    return true;
}

void Wallet::Forget(Ticket ticket) {
    promised_.erase(ticket);
}

void Wallet::Grant(const Reward& reward) {
    // Only gains: a reward never takes anything.
    const int32_t coins = reward.coins > 0 ? reward.coins : 0;
    const int32_t hints = reward.hints > 0 ? reward.hints : 0;
    // An empty reward, such as -5 coins, 0 hints and no skin, writes and logs nothing.
    if (coins == 0 && hints == 0 && reward.skin < 0) return;
    Apply({reward.cause, coins, hints, reward.skin});
}

bool Wallet::UseHint() {
    // Refused here because Apply would clamp the balance to 0 and the hint would seem to be used.
    if (Hints() <= 0) return false;
    Apply({Cause::HintUsed, 0, -1, -1});
    return true;
}

}  // namespace economy
