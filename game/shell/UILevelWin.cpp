// The level-win dialog.
#include "game/shell/UILevelWin.h"

#include <algorithm>

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "game/rules/GameFlowRules.h"
#include "game/shell/AudioSourcePool.h"
#include "game/shell/DataGameProgress.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/RateController.h"
#include "game/shell/ScreenContracts.h"
#include "game/shell/UIControl.h"
#include "game/shell/UILevel.h"
#include "sdk/ads/SelfAdViews.h"

namespace {

// Shows the result of a won level, plays its effects and leads on to the next screen. SetTimeData
// must come before AfterShow, which starts the star sequence from the stored star count. The last
// star starts DoCompletion, which plays the record effect and then the bonus. Retry, next and home
// pass through Leave, so just the first press counts, and their board action waits in a callback
// for the close or jump.
void PlaySound(const char* name) {
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(name);
}

// Expects zero or more: 7 gives "07" and 12 gives "12". FormatTime clamps negatives before calling
// it.
std::string TwoDigits(int value) {
    return (value <= 9 ? "0" : "") + std::to_string(value);
}

}  // namespace

// 125 seconds give "02:05". From an hour up the minutes stay at 59, which keeps them at two
// digits: 3725 gives "59:05".
std::string UILevelWin::FormatTime(int seconds) {
    seconds = std::max(seconds, 0);
    const int minutes = seconds >= 3600 ? 59 : seconds / 60;
    return TwoDigits(minutes) + ":" + TwoDigits(seconds % 60);
}

void UILevelWin::Awake() {
    UIFloatDialog::Awake();
    engine::Handle<UILevelWin> self(this);
    SetBtnOnClick(mRetryButton, [self] {
        if (UILevelWin* w = self.Get()) w->ClickToRetry();
    });
    SetBtnOnClick(mNextButton, [self] {
        if (UILevelWin* w = self.Get()) w->ClickToNextLevel();
    });
    SetBtnOnClick(mHomeButton, [self] {
        if (UILevelWin* w = self.Get()) w->BackHome();
    });
}

void UILevelWin::SetTimeData(int stars, int current, int lastBest) {
    mStarCount = stars;
    mCurrentTime = current;
    mBestTime = lastBest;
    // On a record both labels show the current time. The bonus rule below still gets lastBest, not
    // mBestTime, which has been overwritten by then.
    if (rules::IsNewRecord(current, lastBest)) {
        mBestTime = current;
        mNewRecord = true;
    }
    // The bonus was paid when the win was stored (gamewin::StoreLevelWin, in the win's flush);
    // the dialog only shows it arriving.
    mStunningSuccess = rules::EarnsWinBonus(stars, current, lastBest);
    mBonusPaid = mStunningSuccess;
    if (mTime != nullptr) mTime->text = FormatTime(mCurrentTime);
    if (mBestRecord != nullptr) mBestRecord->text = FormatTime(mBestTime);
}

void UILevelWin::BeforeShow() {
    // Scaled to nothing so that no star is seen before its animation plays.
    for (engine::ui::AnimationPlayer* star : mStarsAnimation)
        if (star != nullptr) star->gameObject()->rect().localScale = {0, 0};
    if (auto* gift = gameObject()->GetComponentInChildren<Lumo::UIGiftIcon>(true)) gift->ShowAdIcon();
}

void UILevelWin::AfterShow() {
    if (mFireParticle != nullptr) mFireParticle->Play();
    // The sequence is not waited for, so the rate tip may open while the stars are still playing.
    StartRoutine(DoStarSequence());
    RateController* rate = RateController::Instance();
    if (rate != nullptr && rate->IsShowRate()) {
        if (UIControl* control = UIControl::gUIControl) control->ShowTipRate(nullptr);
    }
}

engine::Routine UILevelWin::DoStarSequence() {
    // The clamp keeps the loop below inside mStarsAnimation, whatever star count was passed in.
    const int count = std::clamp(mStarCount, 0, static_cast<int>(mStarsAnimation.size()));
    float length = 0;
    if (!mStarsAnimation.empty() && mStarsAnimation.front() != nullptr) {
        // The first star's default clip stands for all of them when timing the chimes and the end.
        // Without it the length stays 0 and those waits shrink to nothing.
        const engine::ui::AnimationPlayer* first = mStarsAnimation.front();
        if (const engine::ui::AnimationClip* clip = first->GetClip(first->defaultClip))
            length = clip->Length();
    }
    // With no stars there is no last star to start DoCompletion, so it is started here.
    if (count == 0) {
        StartRoutine(DoCompletion());
        co_return;
    }
    // Three stars start 0, 0.25 and 0.5 seconds in, overlapping because the routines are started
    // without being awaited. For a clip of 1 second, each chime is due 0.7 seconds after its star
    // starts.
    for (int i = 0; i < count; ++i) {
        engine::ui::AnimationPlayer* player = mStarsAnimation[static_cast<size_t>(i)];
        const bool last = i == count - 1;
        StartRoutine(DoPlayStar(player, last ? 1.25f : 1.2f, length, last));
        StartRoutine(DoChime(length - 0.3f));
        if (!last) co_await engine::Seconds{0.25f};
    }
}

engine::Routine UILevelWin::DoPlayStar(engine::ui::AnimationPlayer* player, float speed,
                                       float length, bool last) {
    co_await engine::EndOfFrame{};
    // A null player skips the animation alone; the last star still goes on to DoCompletion.
    if (player != nullptr) player->Play("", speed, 0);
    if (!last) co_return;
    // Dividing by the speed gives the real playing time: a clip of 1 second at 1.25 lasts 0.8
    // seconds.
    co_await engine::Seconds{length / speed};
    StartRoutine(DoCompletion());
}

engine::Routine UILevelWin::DoChime(float delay) {
    // A clip shorter than 0.3 seconds would make the delay negative, so the chime then has no
    // delay.
    co_await engine::Seconds{std::max(delay, 0.0f)};
    PlaySound("getstar.mp3");
}

engine::Routine UILevelWin::DoCompletion() {
    // Without a record the routine ends here, and any bonus is left for AfterClose to show.
    if (!mNewRecord) co_return;
    PlaySound("newrecord.mp3");
    co_await engine::EndOfFrame{};
    float wait = 0;
    if (mNewRecordAnimation != nullptr) {
        mNewRecordAnimation->ResetToBeginning();
        mNewRecordAnimation->PlayForward();
        // Waiting for both delay and duration lets the record effect finish before the bonus one
        // begins.
        wait = mNewRecordAnimation->duration + mNewRecordAnimation->delay;
    }
    co_await engine::Seconds{wait};
    if (!mStunningSuccess) co_return;
    PlaySound("newrecord.mp3");
    if (mRewardAnimation != nullptr) {
        mRewardAnimation->ResetToBeginning();
        mRewardAnimation->PlayForward();
    }
    ShowBonusArrived();
}

void UILevelWin::ShowBonusArrived() {
    // Both DoCompletion and AfterClose come here; the flag limits the coin refresh to one.
    if (mBonusShown || !mStunningSuccess) return;
    mBonusShown = true;
    if (UIControl* control = UIControl::gUIControl) control->UpdateCoinsCount();
}

// Leaving before the sequence has reached the bonus still shows the coins the win earned.
void UILevelWin::AfterClose() {
    ShowBonusArrived();
}

// Returns true for the first caller alone, so a double press cannot queue two board actions.
bool UILevelWin::Leave() {
    if (mLeaving) return false;
    mLeaving = true;
    return true;
}

void UILevelWin::ClickToRetry() {
    if (!Leave()) return;
    // The restart waits until the dialog has closed. The control and board are looked up at that
    // moment, not captured now.
    afterCloseCallback += [] {
        if (UIControl* control = UIControl::gUIControl)
            if (IBoardScreen* board = control->Board()) board->ReStartGame();
    };
    Close(true);
}

void UILevelWin::ClickToNextLevel() {
    UIControl* control = UIControl::gUIControl;
    DataGameProgress* progress = DataGameProgress::Instance();
    const DataGameLevelSave* next =
        (control && progress) ? progress->GetLevel(control->mPresentLevelId + 1) : nullptr;
    // Covers a missing control, missing progress and no level after this one. This must precede
    // Leave, since BackHome takes the flag itself and would return at once if it were already set.
    if (next == nullptr) {
        BackHome();
        return;
    }
    if (!Leave()) return;
    // The id is copied so the callback does not depend on the save entry still being there.
    const int nextId = next->id;
    afterCloseCallback += [nextId] {
        UIControl* c = UIControl::gUIControl;
        if (c == nullptr) return;
        // Set before NextGame, so the control already holds the new level id when the board moves
        // on.
        c->mPresentLevelId = nextId;
        if (IBoardScreen* board = c->Board()) board->NextGame();
    };
    Close(true);
}

// Leads to level select, not the home screen; the board gives up its game through the jump
// callback.
void UILevelWin::BackHome() {
    if (!Leave()) return;
    afterJumpToCallback = [] {
        if (UIControl* control = UIControl::gUIControl)
            if (IBoardScreen* board = control->Board()) board->GiveUpGame();
    };
    UIControl* control = UIControl::gUIControl;
    JumpTo(control ? control->uiLevel.Get() : nullptr);
}

void UILevelWin::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mFireParticle", mFireParticle);
    // The order of this list matters: stars play from the front, and the first one supplies the
    // timing.
    binder.Bind("mStarsAnimation", mStarsAnimation);
    binder.Bind("mTime", mTime);
    binder.Bind("mBestRecord", mBestRecord);
    binder.Bind("mNewRecordAnimation", mNewRecordAnimation);
    binder.Bind("mRewardAnimation", mRewardAnimation);
    binder.Bind("mRetryButton", mRetryButton);
    binder.Bind("mNextButton", mNextButton);
    binder.Bind("mHomeButton", mHomeButton);
}
