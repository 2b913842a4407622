// The automatic player's shopping: the skin screen from home, the store from the board's hint
// button, and the notices and confirmations they open, all through their buttons.
#include <algorithm>
#include <string>
#include <vector>

#include "app/AutoPlay.h"
#include "app/AutoPlayDialogs.h"
#include "game/board/UIGame.h"
#include "game/controller/UIControl.h"
#include "game/dialogs/UITipGetGift.h"
#include "game/dialogs/UITipGetHint.h"
#include "game/dialogs/UITipNoStars.h"
#include "game/dialogs/UITipPayConfirm.h"
#include "game/dialogs/UITipSkinPayConfirm.h"
#include "game/dialogs/UITipVideoUnavailable.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataTheme.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UISkin.h"
#include "game/screens/UISkinItem.h"
#include "game/screens/UIStore.h"
#include "game/screens/UIStoreItem.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/views/CurrentTopDialog.h"

namespace {

using autoplay::OpenDialog;

// Without a user record the balance counts as 0, so nothing with a price looks affordable.
int Coins() {
    const DataGameUser* user = DataGameUser::Instance();
    return user != nullptr ? user->GetUserCoins() : 0;
}

int Hints() {
    const DataGameUser* user = DataGameUser::Instance();
    return user != nullptr ? user->GetUserHints() : 0;
}

bool VideoReady() {
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    return ads != nullptr && ads->IsVideoReady();
}

// "1 coin", "12 coins"
std::string Count(int n, const std::string& what) {
    return std::to_string(n) + " " + what + (n == 1 ? "" : "s");
}

// "skin 3 (Fruit)"
std::string SkinName(int id) {
    // Each entry pairs a name with a price. An id outside the list is still printed, with "?" for
    // its name, so a report never indexes past the end.
    const auto prices = UISkinItem::SkinPrices();
    const bool known = id >= 0 && id < static_cast<int>(prices.size());
    return "skin " + std::to_string(id) + " (" + (known ? prices[id].first : "?") + ")";
}

// Lets a missing button travel on as null, which Leave answers with false.
engine::GameObject* ObjectOf(UIButton* button) {
    return button != nullptr ? button->gameObject() : nullptr;
}

}  // namespace

// Taps the button that closes a view and remembers the view and the moment, so that ActShop does
// not tap it again while it goes. When there is no button or the tap fails, nothing is remembered
// and the next turn may try again.
bool AutoPlay::Leave(Lumo::LumoView* view, engine::GameObject* button) {
    if (button == nullptr || !TapButtonOf(button)) return false;
    mLeaving = view;
    mLeavingSince = engine::Time::time();
    return true;
}

// True only when the hint button was tapped. The board must not be null.
bool AutoPlay::TapHintIfDue(UIGame* board) {
    UIControl* control = UIControl::gUIControl;
    if (!shop || dailyMode || hintEveryLevels <= 0 || control == nullptr) return false;
    const int level = control->mPresentLevelId;
    // Level ids count from 0 here: with hintEveryLevels at 3, the ids 2, 5 and 8 are due. The
    // level is noted before the tap, so a failed tap is not repeated on the same level.
    if ((level + 1) % hintEveryLevels != 0 || mHintLevel == level) return false;
    mHintLevel = level;
    // Read before the tap, because the tap may use one up; the message therefore works out the
    // rest as hints - 1.
    const int hints = Hints();
    if (!TapButtonOf(board->mHintBtn)) return false;
    // Opens the way for one purchase attempt in ActOnStore, which closes the store at once while
    // this flag is set.
    mStoreDone = false;
    Emit(hints > 0 ? "shop: a hint, " + Count(hints - 1, "hint") + " left"
                   : std::string("shop: no hint left, the hint button opens the store"));
    return true;
}

// One turn of the shopping, making at most one tap. True means the turn was used; false means
// nothing was done here, or that a closing view is being waited for. Dialogs come before screens
// because they lie over the screen that opened them, and the purchase state carries a deal from
// one turn to the next.
bool AutoPlay::ActShop(double now) {
    UIControl* control = UIControl::gUIControl;
    Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
    // A view being closed is left alone while it goes (and tapped again should it stay).
    if (mLeaving) {
        // A view left at 10.0 and still on top at 12.9 is waited for; from 13.0 on it is handled
        // again. The wait also ends as soon as another view is on top.
        if (mLeaving.Get() == top && now - mLeavingSince < 3.0) return false;
        mLeaving = nullptr;
    }

    // The notices and confirmations, over whatever opened them.
    if (auto* got = OpenDialog<UITipGetHint>()) {
        // This notice is the proof that the hints arrived. Clearing the purchase here keeps
        // ActOnStore from reporting it as failed, and mStoreDone makes the store close next.
        if (mPurchase == Purchase::Hints || mPurchase == Purchase::HintByVideo) {
            Emit(mPurchase == Purchase::Hints
                     ? "shop: bought " + Count(mPurchaseHints, "hint") + ", " +
                           Count(Coins(), "coin") + " and " + Count(Hints(), "hint") + " left"
                     : "shop: 1 hint for the video, " + Count(Hints(), "hint"));
            mPurchase = Purchase::None;
            mStoreDone = true;
        }
        return Leave(got, ObjectOf(got->mOkBtn.Get()));
    }
    if (auto* gift = OpenDialog<UITipGetGift>()) {
        if (mLeaving.Get() != gift)
            Emit("shop: a gift of " + Count(gift->tipsNum, "coin") + ", " + Count(Coins(), "coin"));
        return Leave(gift, ObjectOf(gift->mOkBtn.Get()));
    }
    // Takes the first close button that is set. With none the result is null, and Leave then
    // returns false without a tap.
    auto closeOf = [](UIFloatDialog* dialog) -> engine::GameObject* {
        for (auto& close : dialog->mCloseBtn)
            if (close) return close->gameObject();
        return nullptr;
    };
    if (auto* noCoins = OpenDialog<UITipNoStars>()) return Leave(noCoins, closeOf(noCoins));
    if (auto* noVideo = OpenDialog<UITipVideoUnavailable>())
        return Leave(noVideo, closeOf(noVideo));
    if (auto* confirm = OpenDialog<UITipSkinPayConfirm>()) {
        // The first sight of the dialog goes on with the purchase; if it is seen again for the
        // same purchase it is closed, so the buy button is not pressed over and over. A dialog
        // that belongs to no skin purchase is closed as well.
        if ((mPurchase == Purchase::Skin || mPurchase == Purchase::SkinByVideo) &&
            !mPurchaseConfirmed) {
            // Set before the tap, so a failed tap also leads to closing on the next turn.
            mPurchaseConfirmed = true;
            if (mPurchase == Purchase::Skin) {
                Emit("shop: buying " + SkinName(mPurchaseSkin) + " for " +
                     Count(mPurchasePrice, "coin") + ", holding " + Count(Coins(), "coin"));
                return Leave(confirm, ObjectOf(confirm->mBuyBtn.Get()));
            }
            Emit("shop: unlocking " + SkinName(mPurchaseSkin) + " by a video");
            return Leave(confirm, ObjectOf(confirm->mWatchVideoBtn.Get()));
        }
        return Leave(confirm, closeOf(confirm));
    }
    if (auto* confirm = OpenDialog<UITipPayConfirm>()) {
        // The same single confirmation for a hint pack. A hint by video has no step here, so with
        // that pending the dialog is just closed.
        if (mPurchase == Purchase::Hints && !mPurchaseConfirmed) {
            mPurchaseConfirmed = true;
            Emit("shop: buying " + Count(mPurchaseHints, "hint") + " for " +
                 Count(mPurchasePrice, "coin") + ", holding " + Count(Coins(), "coin") + " and " +
                 Count(Hints(), "hint"));
            return Leave(confirm, ObjectOf(confirm->mBuyBtn.Get()));
        }
        return Leave(confirm, closeOf(confirm));
    }

    // The dialog lookups above cope with a missing control themselves; the screens below are
    // reached through it.
    if (control == nullptr) return false;
    // Being shown is not enough: the screen must also be the top view, or taps would be meant for
    // something lying under another view.
    if (UISkin* skins = control->uiSkin.Get(); skins != nullptr && top == skins && skins->IsShow())
        return ActOnSkinScreen(skins);
    if (UIStore* store = control->uiStore.Get();
        store != nullptr && top == store && store->IsShow())
        return ActOnStore(store);

    // The level list the win's home button leads to, back to home; there the coin video first
    // when one is ready, then the skin screen.
    if (UILevel* levels = control->uiLevel.Get();
        shop && mSkinVisitDue && levels != nullptr && top == levels && levels->IsShow()) {
        if (levels->mBackButton != nullptr && TapButtonOf(levels->mBackButton->gameObject()))
            return true;
        mSkinVisitDue = false;  // no way back: on to the next level
        return false;
    }
    UIHome* home = control->uiHome.Get();
    if (shop && mSkinVisitDue && home != nullptr && top == home && home->IsShow()) {
        // The flag is set before the tap, so the video is tried once and the skin visit goes ahead
        // whether or not it played. When the tap fails, control falls through to the skin button
        // in the same turn.
        if (!mHomeVideoTried && watchVideos && VideoReady() && home->mVideoButton != nullptr) {
            mHomeVideoTried = true;
            if (TapButtonOf(home->mVideoButton->gameObject())) {
                Emit("shop: the coin video on home");
                return true;
            }
        }
        if (home->mSkinButton != nullptr && TapButtonOf(home->mSkinButton->gameObject()))
            return true;
        mSkinVisitDue = false;  // no way in: on to the next level
    }
    return false;
}

// Called again on each turn while the skin screen is on top. A visit goes through one purchase or
// one change of skin, then the report of a purchase, then closing; mPurchase and mSkinScreenDone
// tell which step is next.
bool AutoPlay::ActOnSkinScreen(UISkin* skins) {
    // Ends the visit and resets its flags even when no close button can be tapped. With
    // mSkinVisitDue cleared, a screen that stays open leads straight back here on the next turn.
    auto close = [this, skins] {
        mSkinVisitDue = false;
        mSkinScreenDone = false;
        for (auto& button : skins->mCloseBtn)
            if (button && Leave(skins, button->gameObject())) return true;
        return false;
    };
    if (!shop || !mSkinVisitDue) return close();
    DataTheme* theme = DataTheme::Instance();
    if (theme == nullptr) return close();
    // The pending purchase is judged by the stored theme state and not by the dialogs, so a
    // cancelled confirmation and an unfinished video both come out as not owned.
    if (mPurchase == Purchase::Skin || mPurchase == Purchase::SkinByVideo) {
        // Back from the confirmation (and the video): what came of it.
        const bool owned = theme->GetDataThemeState(mPurchaseSkin) != 0;
        if (!owned)
            Emit("shop: " + SkinName(mPurchaseSkin) + " not " +
                 (mPurchase == Purchase::Skin ? "bought" : "unlocked"));
        else if (mPurchase == Purchase::Skin)
            Emit("shop: bought " + SkinName(mPurchaseSkin) + ", " + Count(Coins(), "coin") +
                 " left");
        else
            Emit("shop: unlocked " + SkinName(mPurchaseSkin) + " by a video");
        mPurchase = Purchase::None;
        mSkinScreenDone = true;
        return true;
    }
    if (mSkinScreenDone) return close();
    // Set before anything is tapped, so whatever this turn does, the next one without a pending
    // purchase closes the screen.
    mSkinScreenDone = true;
    Emit("shop: the skin screen, " + Count(Coins(), "coin"));

    const std::vector<int32_t>& states = theme->GetDataThemes();
    const auto prices = UISkinItem::SkinPrices();
    auto item = [skins](int id) -> UISkinItem* {
        return id >= 0 && id < static_cast<int>(skins->mSkinItemList.size())
                   ? skins->mSkinItemList[static_cast<size_t>(id)].Get()
                   : nullptr;
    };
    // The shorter of the two lists sets the limit, as both are indexed by the same id below.
    const int count = static_cast<int>(std::min(states.size(), prices.size()));
    // The next skin the coins pay for, else one a video unlocks.
    for (const bool byVideo : {false, true}) {
        // The first pass looks at skins for coins, the second at skins for a video, and the second
        // is dropped when videos are not to be watched or none is ready.
        if (byVideo && (!watchVideos || !VideoReady())) break;
        for (int id = 0; id < count; ++id) {
            const int price = prices[static_cast<size_t>(id)].second;
            // A price of 0 marks a skin unlocked by video. Price 50 is therefore considered only
            // in the first pass and price 0 only in the second; a state other than 0 means it is
            // owned already.
            if (states[static_cast<size_t>(id)] != 0 || (price == 0) != byVideo) continue;
            if (!byVideo && price > Coins()) continue;
            UISkinItem* locked = item(id);
            // A skin without an item or whose button cannot be tapped is passed over, and the
            // search goes on with the next id.
            if (locked == nullptr || !TapButtonOf(ObjectOf(locked->mUnlockBtn.Get()))) continue;
            // Recorded only after the tap succeeded. The confirmation and the later report both
            // read these fields, so the confirmed flag has to start as false for each purchase.
            mPurchase = byVideo ? Purchase::SkinByVideo : Purchase::Skin;
            mPurchaseSkin = id;
            mPurchasePrice = price;
            mPurchaseConfirmed = false;
            return true;
        }
    }
    // Nothing to buy: the next owned skin after the one in use goes on.
    const int current = theme->GetCurrentThemeId();
    // Goes once round the other skins: with 5 skins and number 3 in use, the order is 4, 0, 1, 2.
    // With fewer than two skins the loop does not run, so there is never a division by zero.
    for (int step = 1; step < count; ++step) {
        const int id = (current + step) % count;
        // Only state 1 counts as ready to select, which is stricter than the purchase pass, where
        // any state but 0 is owned.
        if (states[static_cast<size_t>(id)] != 1) continue;
        UISkinItem* owned = item(id);
        if (owned == nullptr || !TapButtonOf(ObjectOf(owned->mSelectBtn.Get()))) continue;
        Emit("shop: " + SkinName(id) + " in use");
        return true;
    }
    return close();
}

// The store's counterpart to ActOnSkinScreen: settle a pending purchase, close if done, else try
// one purchase. Unlike there, closing leaves mStoreDone set; TapHintIfDue clears it before the
// next visit.
bool AutoPlay::ActOnStore(UIStore* store) {
    auto close = [this, store] {
        for (auto& button : store->mCloseBtn)
            if (button && Leave(store, button->gameObject())) return true;
        return false;
    };
    if (!shop) return close();
    // A delivered purchase was already cleared by the hints notice in ActShop, so one still
    // pending here brought nothing.
    if (mPurchase == Purchase::Hints || mPurchase == Purchase::HintByVideo) {
        // Back without the hints notice: nothing was given.
        Emit(mPurchase == Purchase::Hints ? "shop: " + Count(mPurchaseHints, "hint") + " not bought"
                                          : std::string("shop: no hint from the video"));
        mPurchase = Purchase::None;
        mStoreDone = true;
        return true;
    }
    if (mStoreDone) return close();
    mStoreDone = true;
    // The first pack when the coins pay for it, else the store's video.
    UIStoreItem* first = store->mStoreItemList.empty() ? nullptr : store->mStoreItemList.front();
    // The pair holds the number of hints and then the price. The tap stands last in the condition,
    // so the buy button is touched only when the coins suffice; a price equal to the balance still
    // counts.
    if (first != nullptr && !store->mGoodPrices.empty() &&
        store->mGoodPrices.front().second <= Coins() &&
        TapButtonOf(ObjectOf(first->mBuyBtn.Get()))) {
        mPurchase = Purchase::Hints;
        mPurchaseHints = store->mGoodPrices.front().first;
        mPurchasePrice = store->mGoodPrices.front().second;
        mPurchaseConfirmed = false;
        return true;
    }
    // Also reached when the pack was affordable but its button could not be tapped.
    if (watchVideos && VideoReady() && TapButtonOf(ObjectOf(store->mVideoBtn.Get()))) {
        Emit("shop: the store's video for 1 hint");
        mPurchase = Purchase::HintByVideo;
        return true;
    }
    return close();
}
