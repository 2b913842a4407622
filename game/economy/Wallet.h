// The one owner of the player's coins and hints: every price paid, reward granted and gift given
// goes through it, with its cause, and reaches the store in one flush with what it bought.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

namespace economy {

// Why the coins or hints changed; named in the wallet's log line.
enum class Cause {
    HintPack,      // a store pack bought with coins
    Skin,          // a tile skin bought with coins
    VideoCoins,    // the coin video
    VideoHint,     // the store's hint video
    VideoSkin,     // a skin unlocked by a video
    DownloadGift,  // the download reward
    LoginDay,      // the day's login reward
    WinBonus,      // the bonus of a three-star best time
    HintUsed,      // a hint spent on the board
};
const char* CauseName(Cause cause);

// Where the balances and the owned skins are kept (the player records in the game, a plain
// value in tests). The wallet keeps no copy: it reads the store each time.
class IWalletStore {
public:
    virtual ~IWalletStore() = default;
    virtual int32_t Coins() const = 0;
    virtual int32_t Hints() const = 0;
    virtual void SetCoins(int32_t coins) = 0;
    virtual void SetHints(int32_t hints) = 0;
    virtual bool OwnsSkin(int skin) const = 0;
    // The skin becomes owned and the one in use.
    virtual void GiveSkin(int skin) = 0;
    // Runs change so that every record it writes reaches the disk in one flush (nested calls
    // join the outer one).
    virtual void InOneFlush(const std::function<void()>& change) = 0;
};

// Balances and skins held in memory only, starting empty: the wallet of a board with no host,
// which has no records to keep them in.
class HeldWalletStore : public IWalletStore {
public:
    int32_t Coins() const override { return mCoins; }
    int32_t Hints() const override { return mHints; }
    void SetCoins(int32_t coins) override { mCoins = coins; }
    void SetHints(int32_t hints) override { mHints = hints; }
    bool OwnsSkin(int skin) const override { return mSkins.count(skin) > 0; }
    void GiveSkin(int skin) override { mSkins[skin] = true; }
    void InOneFlush(const std::function<void()>& change) override { change(); }

private:
    int32_t mCoins = 0;
    int32_t mHints = 0;
    std::map<int, bool> mSkins;
};

// What a price buys: hints, a skin (skin >= 0), or both.
struct Goods {
    int32_t hints = 0;
    int skin = -1;
};

// What a reward pays: coins, hints and a skin unlock (skin >= 0), any of them.
struct Reward {
    Cause cause = Cause::VideoCoins;
    int32_t coins = 0;
    int32_t hints = 0;
    int skin = -1;
};

// One change as the wallet makes it.
struct Change {
    Cause cause = Cause::VideoCoins;
    int32_t coins = 0;  // signed: a price is negative
    int32_t hints = 0;
    int skin = -1;
};

enum class BuyResult { Bought, TooFewCoins, AlreadyOwned, NoPrice };

// Invariants: a price is taken only with its goods and goods are given only with their price, in
// one flush; a reward is paid at most once; coins and hints never go below 0 and saturate at the
// largest 32-bit value rather than wrap.
class Wallet {
public:
    explicit Wallet(IWalletStore& store) : store_(store) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    int32_t Coins() const { return store_.Coins(); }
    int32_t Hints() const { return store_.Hints(); }
    bool CanAfford(int32_t price) const { return price >= 0 && Coins() >= price; }

    // Takes price and gives goods together, or does nothing: with too few coins, a skin already
    // owned, or a negative price.
    BuyResult Buy(Cause cause, int32_t price, const Goods& goods);

    // A reward promised (a video about to play): the ticket pays it once, however often it is
    // redeemed. Tickets start at 1; 0 is no ticket.
    using Ticket = uint64_t;
    Ticket Promise(const Reward& reward);
    // Pays the promised reward; false (nothing paid) for a ticket already paid or never given.
    bool Redeem(Ticket ticket);
    // Drops a promise that will not be kept (a video that ended without reward).
    void Forget(Ticket ticket);

    // A reward whose once-only rule is kept by the record it comes with (a login day counted, a
    // win recorded): paid at once. Called inside the caller's flush (a GameSaveData::OneFlush),
    // it reaches the disk with that record.
    void Grant(const Reward& reward);
    // The win's bonus, for the win path to call inside the flush that records the win.
    void PayWinBonus(int32_t coins) { Grant({Cause::WinBonus, coins, 0, -1}); }

    // Spends one hint; false when there is none.
    bool UseHint();

private:
    void Apply(const Change& change);

    IWalletStore& store_;
    Ticket next_ = 1;
    std::map<Ticket, Reward> promised_;  // promised and not yet paid
};

}  // namespace economy
