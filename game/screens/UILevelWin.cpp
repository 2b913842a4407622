// The level-win dialog.
#include "game/screens/UILevelWin.h"

#include "game/rules/GameFlowRules.h"

#include <algorithm>

#include "engine/Prefab.h"
#include "engine/Scene.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/records/RateController.h"
#include "game/rules/GameFlowRules.h"
#include "game/sound/AudioSourcePool.h"
#include "sdk/ads/SelfAdViews.h"

namespace {

// Shows the result of a win: the times, the stars one by one, the record and bonus animations, and
// three ways out. SetTimeData has to run before the dialog is shown, because AfterShow starts
// DoStarSequence, which reads the star count. The last star leads on to DoCompletion, where
// mNewRecord and mStunningSuccess decide how far the show goes. The buttons pass through Leave, so
// only the first one acts, and its follow-up runs from a callback once the dialog has closed or
// jumped.
void PlaySound(const char* name) {
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(name);
}

}  // namespace

std::string UILevelWin::FormatTime(int seconds) {
    return rules::ClockText(seconds);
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
    // Stars start at zero size, so none is seen before its turn in DoStarSequence; a star that
    // wasn't earned isn't played there.
    for (engine::ui::AnimationPlayer* star : mStarsAnimation)
        if (star != nullptr) star->gameObject()->rect().localScale = {0, 0};
    if (auto* gift = gameObject()->GetComponentInChildren<Lumo::UIGiftIcon>(true))
        gift->ShowAdIcon();
}

void UILevelWin::AfterShow() {
    if (mFireParticle != nullptr) mFireParticle->Play();
    StartRoutine(DoStarSequence());
    // The rating tip is requested while the star sequence is still running, not after it.
    RateController* rate = RateController::Instance();
    if (rate != nullptr && rate->IsShowRate()) {
        if (IScreenHost* host = ScreenHost()) host->ShowTipRateAfterInterstitial();
    }
}

engine::Routine UILevelWin::DoStarSequence() {
    // Held to the animations present: 3 stars with two animations play two, and a negative count
    // plays none.
    const int count = std::clamp(mStarCount, 0, static_cast<int>(mStarsAnimation.size()));
    // The first star's default clip gives the length used for every star; without one it stays 0.
    float length = 0;
    if (!mStarsAnimation.empty() && mStarsAnimation.front() != nullptr) {
        const engine::ui::AnimationPlayer* first = mStarsAnimation.front();
        if (const engine::ui::AnimationClip* clip = first->GetClip(first->defaultClip))
            length = clip->Length();
    }
    // With no last star to lead on to DoCompletion, it is started from here.
    if (count == 0) {
        StartRoutine(DoCompletion());
        co_return;
    }
    for (int i = 0; i < count; ++i) {
        engine::ui::AnimationPlayer* player = mStarsAnimation[static_cast<size_t>(i)];
        const bool last = i == count - 1;
        // Stars start 0.25 s apart, three of them at 0, 0.25 and 0.5 s. The last one plays
        // slightly faster and alone carries the chain on.
        StartRoutine(DoPlayStar(player, last ? 1.25f : 1.2f, length, last));
        // For a 1 s clip the chime comes after 0.7 s; DoChime raises a negative delay to 0 when
        // the clip is shorter than 0.3 s.
        StartRoutine(DoChime(length - 0.3f));
        if (!last) co_await engine::Seconds{0.25f};
    }
}

engine::Routine UILevelWin::DoPlayStar(engine::ui::AnimationPlayer* player, float speed,
                                       float length, bool last) {
    co_await engine::EndOfFrame{};
    if (player != nullptr) player->Play("", speed, 0);
    if (!last) co_return;
    // Speed shortens the wait: a 1 s clip at 1.25 is over after 0.8 s. A missing player still gets
    // this far, so the record part isn't lost.
    co_await engine::Seconds{length / speed};
    StartRoutine(DoCompletion());
}

engine::Routine UILevelWin::DoChime(float delay) {
    co_await engine::Seconds{std::max(delay, 0.0f)};
    PlaySound("getstar.mp3");
}

engine::Routine UILevelWin::DoCompletion() {
    // Without a new record the show ends here, and ShowBonusArrived is left to AfterClose.
    if (!mNewRecord) co_return;
    PlaySound("newrecord.mp3");
    co_await engine::EndOfFrame{};
    float wait = 0;
    if (mNewRecordAnimation != nullptr) {
        mNewRecordAnimation->ResetToBeginning();
        mNewRecordAnimation->PlayForward();
        // The delay counts too, so the bonus starts only when the record animation has finished;
        // with no animation the wait is 0.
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
    // Both DoCompletion and AfterClose come here, and the flag lets only the first of them refresh
    // the coin display.
    if (mBonusShown || !mStunningSuccess) return;
    mBonusShown = true;
    if (IScreenHost* host = ScreenHost()) host->UpdateCoinsCount();
}

// Leaving before the sequence has reached the bonus still shows the coins the win earned.
void UILevelWin::AfterClose() {
    ShowBonusArrived();
}

bool UILevelWin::Leave() {
    // A second tap while the dialog is on its way out gets false, so two follow-ups can't both be
    // queued.
    if (mLeaving) return false;
    mLeaving = true;
    return true;
}

void UILevelWin::ClickToRetry() {
    if (!Leave()) return;
    // The restart waits until the dialog has closed. The host is captured now, so the callback
    // doesn't need the dialog.
    afterCloseCallback += [host = ScreenHost()] {
        if (host != nullptr)
            if (IBoardScreen* board = host->Board()) board->ReStartGame();
    };
    Close(true);
}

void UILevelWin::ClickToNextLevel() {
    IScreenHost* host = ScreenHost();
    DataGameProgress* progress = DataGameProgress::Instance();
    // The next level is id + 1, across packs as well: after id 59 comes id 60, the first line of
    // the second pack.
    const DataGameLevelSave* next =
        (host && progress) ? progress->GetLevel(host->PresentLevelId() + 1) : nullptr;
    // Handled before Leave is called, because BackHome calls Leave itself and would give up if it
    // were already taken.
    if (next == nullptr) {
        BackHome();
        return;
    }
    if (!Leave()) return;
    // The callback keeps the id instead of the pointer, so it doesn't rely on the entry staying at
    // the same address. It uses host unchecked, since a level is found only when there is a host.
    const int nextId = next->id;
    afterCloseCallback += [host, nextId] {
        host->SetPresentLevelId(nextId);
        if (IBoardScreen* board = host->Board()) board->NextGame();
    };
    Close(true);
}

void UILevelWin::BackHome() {
    if (!Leave()) return;
    IScreenHost* host = ScreenHost();
    // The board gives up its game only after the jump.
    afterJumpToCallback = [host] {
        if (host != nullptr)
            if (IBoardScreen* board = host->Board()) board->GiveUpGame();
    };
    // The target is the level select screen, not the home screen.
    JumpTo(host ? host->LevelScreen() : nullptr);
}

void UILevelWin::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mFireParticle", mFireParticle);
    binder.Bind("mStarsAnimation", mStarsAnimation);
    binder.Bind("mTime", mTime);
    binder.Bind("mBestRecord", mBestRecord);
    binder.Bind("mNewRecordAnimation", mNewRecordAnimation);
    binder.Bind("mRewardAnimation", mRewardAnimation);
    binder.Bind("mRetryButton", mRetryButton);
    binder.Bind("mNextButton", mNextButton);
    binder.Bind("mHomeButton", mHomeButton);
}
