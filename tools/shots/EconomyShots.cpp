// Pictures of the skins and the store.
#include "tools/shots/EconomyShots.h"

#include <cstdio>

#include "game/board/UIGame.h"
#include "game/dialogs/UITipGetHint.h"
#include "game/dialogs/UITipNoStars.h"
#include "game/dialogs/UITipPayConfirm.h"
#include "game/dialogs/UITipSkinPayConfirm.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataTheme.h"
#include "game/screens/UISkin.h"
#include "game/screens/UISkinItem.h"
#include "game/screens/UIStore.h"
#include "game/screens/UIStoreItem.h"

namespace economy {

namespace {

// Returns false so that a caller can report the reason and fail in a single return statement.
bool Missing(const char* what) {
    std::fprintf(stderr, "jadeloom-shots: %s\n", what);
    return false;
}

// The id is used directly as the index into the screen's item list. The result is null when the
// screen does not exist or the list is too short; ids are expected to be non-negative.
UISkinItem* SkinItem(UIControl& control, int id) {
    UISkin* skin = control.uiSkin.Get();
    if (skin == nullptr || id >= static_cast<int>(skin->mSkinItemList.size())) return nullptr;
    return skin->mSkinItemList[id].Get();
}

}  // namespace

// Drives the item and dialog methods directly instead of tapping, and steps the host after each
// call so the change has time to appear. Every dialog is closed before the next one is wanted,
// because the later checks and pictures assume a clear skin screen. Returns false at the first
// thing that fails to appear.
bool WriteSkinShots(engine::TestHost& host, UIControl& control, const WriteShot& write) {
    DataGameUser* user = DataGameUser::Instance();
    DataTheme* theme = DataTheme::Instance();
    if (user == nullptr || theme == nullptr) return Missing("no records");
    // A player part way in: Fruit owned, 150 coins (Character affordable, Nature not).
    theme->SetDataTheme(3, 1);
    // Adds the difference, which may be negative, so any starting balance ends at 150: 40 coins
    // get 110 more, 500 coins get -350.
    user->AddUserCoins(150 - user->GetUserCoins());
    control.UpdateCoinsCount();

    control.ShowTheme();
    host.StepSeconds(0.6);
    // The pointer is tested first, so the active state is only asked of a screen that exists.
    if (control.uiSkin == nullptr || !control.uiSkin->gameObject()->activeSelf())
        return Missing("the skin screen did not show");
    write("skins");

    // Three items for three outcomes: a confirmation paid in coins, one paid by video, and one
    // whose price is above the 150 coins set earlier.
    UISkinItem* character = SkinItem(control, 2);
    UISkinItem* classic2 = SkinItem(control, 1);
    UISkinItem* nature = SkinItem(control, 4);
    if (character == nullptr || classic2 == nullptr || nature == nullptr)
        return Missing("the skin items are missing");
    character->UnlockSkin();
    host.StepSeconds(0.6);
    if (control.uiSkinPayConfirmDialog() == nullptr) return Missing("no skin confirmation");
    write("skin_confirm_coins");
    control.uiSkinPayConfirmDialog()->CloseForBtn();
    host.StepSeconds(0.5);

    classic2->UnlockSkin();
    host.StepSeconds(0.6);
    if (control.uiSkinPayConfirmDialog() == nullptr) return Missing("no video confirmation");
    write("skin_confirm_video");
    control.uiSkinPayConfirmDialog()->CloseForBtn();
    host.StepSeconds(0.5);

    nature->UnlockSkin();
    host.StepSeconds(0.6);
    if (control.uiSkinPayConfirmDialog() == nullptr) return Missing("no confirmation for Nature");
    // Confirming without enough coins is what brings up the tip, so this picture depends on the
    // balance set at the start.
    control.uiSkinPayConfirmDialog()->PayConfirm();
    host.StepSeconds(0.6);
    if (control.uiNoStarsDialog() == nullptr) return Missing("no not-enough-coins tip");
    write("nostars");
    control.uiNoStarsDialog()->CloseForBtn();
    host.StepSeconds(0.4);
    // The confirmation is still there beneath the tip, so it is closed second, after the tip.
    control.uiSkinPayConfirmDialog()->CloseForBtn();
    host.StepSeconds(0.4);

    // The notices of the video flows and the coin gift, over the skin screen.
    control.ShowVideoUnavailable();
    host.StepSeconds(0.6);
    write("video_unavailable");
    host.PressBack();
    host.StepSeconds(0.5);
    control.ShowVideoToPay(nullptr);
    host.StepSeconds(0.6);
    if (control.uiVideoOpenDialog() == nullptr) return Missing("no video notice");
    write("video_open");
    control.uiVideoOpenDialog()->CloseForBtn();
    host.StepSeconds(0.5);
    control.ShowAdsGetGift();
    host.StepSeconds(0.6);
    write("gift");
    host.PressBack();
    host.StepSeconds(0.5);

    control.uiSkin->CloseForBtn();
    host.StepSeconds(0.5);
    return true;
}

// Needs the board screen to exist already, since the hint count and the skin pictures are both
// shown on it. The purchase is made first, then the board is dealt once per skin.
bool WriteStoreShots(engine::TestHost& host, UIControl& control, const WriteShot& write) {
    DataGameUser* user = DataGameUser::Instance();
    DataTheme* theme = DataTheme::Instance();
    auto* board = dynamic_cast<UIGame*>(control.uiGame.Get());
    if (user == nullptr || theme == nullptr || board == nullptr) return Missing("no board");
    // Takes away exactly as many hints as the user holds, so 3 becomes 0, and the board's counter
    // is then refreshed to match.
    user->ReduceUserHints(user->GetUserHints());
    board->UpdateHintsNum();
    control.ShowStore();
    host.StepSeconds(0.6);
    UIStore* store = control.uiStore.Get();
    if (store == nullptr) return Missing("the store did not open");
    write("store");

    // The list is checked before its first entry is read; that entry is the one bought below.
    if (store->mStoreItemList.empty() || store->mStoreItemList[0] == nullptr)
        return Missing("the store has no items");
    store->mStoreItemList[0]->BuyHints();
    host.StepSeconds(0.6);
    if (control.uiPayConfirmDialog() == nullptr) return Missing("no pay confirmation");
    write("store_confirm");
    control.uiPayConfirmDialog()->PayConfirm();
    host.StepSeconds(0.8);
    if (control.uiGetHintDialog() == nullptr) return Missing("no hints notice");
    write("store_gethint");
    control.uiGetHintDialog()->OKBtn();
    host.StepSeconds(0.4);
    store->CloseForBtn();
    host.StepSeconds(0.5);

    // Remembered because the loop puts each skin in use in turn and would otherwise leave the last
    // one selected.
    const int inUse = theme->GetCurrentThemeId();
    for (int id = 0; id < DataTheme::kSkinCount; ++id) {
        theme->SetDataTheme(id, 2);
        board->ReStartGame();
        // Lets the restart get under way before the flag is polled, as it may still be set from
        // the round before.
        host.StepSeconds(0.2);
        if (!host.StepUntil([&] { return board->bottomToggleOn(); }, 10))
            return Missing("the board was not dealt again");
        // The flag only marks the board as ready to wait on; the extra time lets it settle before
        // the picture is drawn.
        host.StepSeconds(3.4);
        // The id goes into the name, so each skin gets its own file: board_skin0, board_skin1 and
        // so on up to kSkinCount - 1.
        write("board_skin" + std::to_string(id));
    }
    theme->SetDataTheme(inUse, 2);
    return true;
}

}  // namespace economy
