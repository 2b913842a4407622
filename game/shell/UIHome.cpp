// The home screen.
#include "game/shell/UIHome.h"

#include <string>

#include "game/rules/GameFlowRules.h"
#include "engine/Prefab.h"
#include "game/shell/DataCalendar.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/UIControl.h"
#include "game/shell/UILevel.h"
#include "game/shell/UILevelItem.h"
#include "game/shell/UILevelWin.h"
#include "game/shell/UIOption.h"
#include "game/shell/UITipRate.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/ads/AdSdk.h"

namespace {

// Connects the home screen's buttons to its methods and refreshes the coin label and daily mark
// before it is shown. Awake does the wiring once, skipping null buttons. Play and DailyChallenge
// set the game mode on the shared UIControl, name the dialog to follow and close this one. The
// skin, option, video and coin buttons leave the screen open and hand the work to the control.
template <class F>
void Wire(engine::ui::Button* button, UIHome* home, F action) {
    if (button == nullptr) return;
    // The listener holds a handle and tests it at click time, so a click that comes after the
    // handle stops resolving does nothing.
    engine::Handle<UIHome> self(home);
    button->onClick.AddListener([self, action] {
        if (UIHome* h = self.Get()) (h->*action)();
    });
}

}  // namespace

// The colour tag closes right after the plus, so the number keeps the label's own colour.
std::string UIHome::CoinsText(int coins) {
    return "<color=#38FF7BFF>+</color> " + rules::CountText(coins);
}

void UIHome::Awake() {
    Wire(mPlayButton, this, &UIHome::Play);
    // This field holds an object, not a button, so its Button component is looked up first. Wire
    // skips a null result.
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
        // The mark needs both a calendar and a true GetTodayChallenge; a missing calendar hides
        // it.
        mDailySymbol->SetActive(calendar != nullptr && calendar->GetTodayChallenge());
    }
    UpdateCoinsNum();
    if (auto* gift = gameObject()->GetComponentInChildren<Lumo::UIGiftIcon>(true)) gift->ShowAdIcon();
}

void UIHome::UpdateCoinsNum() {
    if (mCoinsText == nullptr) return;
    DataGameUser* user = DataGameUser::Instance();
    // Without user data the label shows a count of 0 rather than keeping its old text.
    mCoinsText->text = CoinsText(user ? user->GetUserCoins() : 0);
}

void UIHome::Play() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return;
    // The mode and the next dialog are set before Close, so both are in place for whatever runs as
    // the screen closes.
    control->gameMode = Define::GameMode::normal;
    SetSonDialog(control->uiLevel.Get());
    Close(true);
}

void UIHome::DailyChallenge() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return;
    // Same order as in Play: mode, next dialog, then Close.
    control->gameMode = Define::GameMode::daily;
    SetSonDialog(control->uiDailyChallenge.Get());
    Close(true);
}

void UIHome::MahjongSkin() {
    if (UIControl* control = UIControl::gUIControl) control->ShowTheme();
}

void UIHome::Option() {
    if (UIControl* control = UIControl::gUIControl) control->ShowOption();
}

void UIHome::WatchAds() {
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return;
    control->ShowVideoOpenIfReady();
}

void UIHome::AddDiamonds() {
    if (UIControl* control = UIControl::gUIControl) control->ShowVideoAddDiamonds();
}

void UIHome::BackKey() {
    // An open float dialog keeps the quit prompt from appearing over it.
    if (HasFloatSonDialog()) return;
    if (Lumo::AdLogicManager* manager = Lumo::AdLogicManager::Instance()) manager->ShowQuit();
}

// The strings are the names the binder sees, so renaming a member leaves its binding alone as long
// as the string stays the same.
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

// Ties each component type to a string name, for level select, options, rating and the win dialog
// as well as the home screen.
void RegisterNormalModeComponents() {
    using engine::PrefabRegistry;
    PrefabRegistry::Register<UIHome>("UIHome");
    PrefabRegistry::Register<UIOption>("UIOption");
    PrefabRegistry::Register<UITipRate>("UITipRate");
    PrefabRegistry::Register<UILevel>("UILevel");
    PrefabRegistry::Register<UILevelItem>("UILevelItem");
    PrefabRegistry::Register<UILevelWin>("UILevelWin");
}
