// The home screen.
#include "game/screens/UIHome.h"

#include <string>

#include "engine/Prefab.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameUser.h"
#include "game/rules/GameFlowRules.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/SelfAdViews.h"

namespace {

// Ties the home buttons to member functions that pass the request on to the screen host. Awake
// does the wiring, and BeforeShow brings the badge, the coin label and the gift icon up to date.
// Play and DailyChallenge choose a game mode and a follow-up screen and then close home; the other
// button operations only call the host and don't close home themselves. Without a host a button
// does nothing.
template <class F>
void Wire(engine::ui::Button* button, UIHome* home, F action) {
    if (button == nullptr) return;
    // The listener keeps a handle, not the raw pointer, so a click that arrives after the screen
    // is gone finds null and is dropped.
    engine::Handle<UIHome> self(home);
    button->onClick.AddListener([self, action] {
        if (UIHome* h = self.Get()) (h->*action)();
    });
}

}  // namespace

void UIHome::Awake() {
    Wire(mPlayButton, this, &UIHome::Play);
    // This field is a GameObject, not a UIButton, so its Button component is looked up here; Wire
    // ignores the null when there is none.
    if (mDailyButton != nullptr)
        Wire(mDailyButton->GetComponent<engine::ui::Button>(), this, &UIHome::DailyChallenge);
    Wire(mSkinButton, this, &UIHome::MahjongSkin);
    Wire(mOptionButton, this, &UIHome::Option);
    Wire(mVideoButton, this, &UIHome::WatchAds);
    Wire(mCoinsButton, this, &UIHome::AddDiamonds);
}

void UIHome::BeforeShow() {
    if (mDailyButton != nullptr) mDailyButton->SetActive(true);
    if (mDailySymbol != nullptr) {
        DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
        // Without a calendar the badge is hidden.
        mDailySymbol->SetActive(calendar != nullptr && calendar->GetTodayChallenge());
    }
    UpdateCoinsNum();
    if (auto* gift = gameObject()->GetComponentInChildren<Lumo::UIGiftIcon>(true))
        gift->ShowAdIcon();
}

void UIHome::UpdateCoinsNum() {
    if (mCoinsText == nullptr) return;
    DataGameUser* user = DataGameUser::Instance();
    mCoinsText->text = rules::CoinsLabel(user ? user->GetUserCoins() : 0);
}

void UIHome::Play() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    // The mode and the follow-up screen are both set before Close, so they are in place by the
    // time home goes away.
    host->SetGameMode(Define::GameMode::normal);
    SetSonDialog(host->LevelScreen());
    Close(true);
}

void UIHome::DailyChallenge() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    host->SetGameMode(Define::GameMode::daily);
    SetSonDialog(host->DailyScreen());
    Close(true);
}

void UIHome::MahjongSkin() {
    if (IScreenHost* host = ScreenHost()) host->ShowTheme();
}

void UIHome::Option() {
    if (IScreenHost* host = ScreenHost()) host->ShowOption();
}

void UIHome::WatchAds() {
    IScreenHost* host = ScreenHost();
    if (host == nullptr) return;
    host->ShowVideoOpenIfReady();
}

void UIHome::AddDiamonds() {
    if (IScreenHost* host = ScreenHost()) host->ShowVideoAddDiamonds();
}

void UIHome::BackKey() {
    if (HasFloatSonDialog()) return;
    if (Lumo::AdLogicManager* manager = Lumo::AdLogicManager::Instance()) manager->ShowQuit();
}

void UIHome::BindFields(engine::FieldBinder& binder) {
    UIDialog::BindFields(binder);
    binder.Bind("mCoinsText", mCoinsText);
    binder.Bind("mDailyButton", mDailyButton);
    binder.Bind("mDailySymbol", mDailySymbol);
    binder.Bind("mPlayButton", mPlayButton);
    binder.Bind("mSkinButton", mSkinButton);
    binder.Bind("mOptionButton", mOptionButton);
    binder.Bind("mVideoButton", mVideoButton);
    binder.Bind("mCoinsButton", mCoinsButton);
}
