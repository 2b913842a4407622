// The skin unlock confirmation.
#include "game/dialogs/UITipSkinPayConfirm.h"

#include <cctype>

#include "engine/Prefab.h"

// Fills one dialog for two ways to unlock a skin, by coins or by video. SetData picks the way from
// the price and shows only the matching button; both buttons are wired to the same PayConfirm, so
// the stored action runs after closing in either case.
void UITipSkinPayConfirm::Awake() {
    UIFloatDialog::Awake();
    WireConfirm({mBuyBtn.Get(), mWatchVideoBtn.Get()});
}

void UITipSkinPayConfirm::SetData(int id, const std::pair<std::string, int>& namePrice,
                                  Callback<> confirmCallback) {
    IScreenHost* host = ScreenHost();
    // The icons are loaded before the list is measured and indexed; an id outside it leaves the
    // picture as it was.
    if (host != nullptr) host->LoadAllSkinIcons();
    if (mMahjongImage != nullptr && host != nullptr && id >= 0 &&
        id < static_cast<int>(host->SkinIcons().size())) {
        mMahjongImage->sprite = host->SkinIcons()[id];
    }
    std::string title = namePrice.first;
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char.
    for (char& c : title) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (Title != nullptr) Title->text = title;
    if (TitleShadow != nullptr) TitleShadow->text = title;
    mPrice = namePrice.second;
    if (mPriceText != nullptr) mPriceText->text = std::to_string(mPrice);
    // A price of 0 shows the video button and text; a price of 300 shows the buy button and "300".
    const bool byVideo = mPrice == 0;
    if (mDescText != nullptr)
        mDescText->text = byVideo ? "Watch a short video\nto unlock this skin!"
                                  : "Unlock this skin\nwith your coins?";
    if (mBuyBtn) mBuyBtn->gameObject()->SetActive(!byVideo);
    if (mWatchVideoBtn) mWatchVideoBtn->gameObject()->SetActive(byVideo);
    mConfirmCallback = std::move(confirmCallback);
}

void UITipSkinPayConfirm::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mMahjongImage", mMahjongImage);
    binder.Bind("Title", Title);
    binder.Bind("TitleShadow", TitleShadow);
    binder.Bind("mDescText", mDescText);
    binder.Bind("mBuyBtn", mBuyBtn);
    binder.Bind("mWatchVideoBtn", mWatchVideoBtn);
    binder.Bind("mPriceText", mPriceText);
}
