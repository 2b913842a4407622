// The daily challenge's help and challenge-win dialogs.
#include "game/daily/UIDailyChallengeWin.h"

#include "game/daily/CalendarGrid.h"

// Shows the won piece and the time taken, then leaves by one of two exits: home to the daily
// screen or a retry of the board. SetData fills the widgets and AfterShow starts the reward
// animation. Both exits pass through Leave, whose flag lets just one go ahead, and each stores its
// board action in a callback before it starts the jump or the close.
void UIDailyChallengeWin::Awake() {
    UIFloatDialog::Awake();
    // The clicks hold a handle, not a raw pointer, so one that comes after the dialog is gone
    // finds null and does nothing.
    engine::Handle<UIDailyChallengeWin> self(this);
    SetBtnOnClick(mBackButton, [self] {
        if (UIDailyChallengeWin* win = self.Get()) win->BackHome();
    });
    SetBtnOnClick(mRetryButton, [self] {
        if (UIDailyChallengeWin* win = self.Get()) win->ClickToRetry();
    });
}

void UIDailyChallengeWin::SetData(engine::Sprite image, int time) {
    if (mReward != nullptr) mReward->sprite = std::move(image);
    if (mTime != nullptr) mTime->text = GetTimeFormat(time);
}

std::string UIDailyChallengeWin::GetTimeFormat(int secondTime) {
    return daily::GetTimeFormat(secondTime);
}

void UIDailyChallengeWin::AfterShow() {
    if (mRewardAnimation != nullptr) {
        mRewardAnimation->ResetToBeginning();
        mRewardAnimation->PlayForward();
    }
}

bool UIDailyChallengeWin::Leave() {
    // The flag is never cleared here, so a dialog object accepts one exit in its lifetime.
    if (mLeaving) return false;
    mLeaving = true;
    return true;
}

void UIDailyChallengeWin::BackHome() {
    IScreenHost* host = ScreenHost();
    // The host is tested first, so a missing host doesn't use up the single exit.
    if (host == nullptr || !Leave()) return;
    afterJumpToCallback = [host] {
        if (IBoardScreen* board = host->Board()) board->GiveUpGame();
    };
    JumpTo(host->DailyScreen());
}

void UIDailyChallengeWin::ClickToRetry() {
    if (!Leave()) return;
    afterCloseCallback = [host = ScreenHost()] {
        if (host != nullptr)
            if (IBoardScreen* board = host->Board()) board->ReStartGame();
    };
    Close(true);
}

void UIDailyChallengeWin::BackKey() {
    if (!HasFloatSonDialog()) BackHome();
}

void UIDailyChallengeWin::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mReward", mReward);
    binder.Bind("mRewardAnimation", mRewardAnimation);
    binder.Bind("mTime", mTime);
    binder.Bind("mBackButton", mBackButton);
    binder.Bind("mRetryButton", mRetryButton);
}
