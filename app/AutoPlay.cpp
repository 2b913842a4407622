// The automatic player: a routine that looks at the screen and taps what a player would tap,
// playing the board by the clearing search.
#include "app/AutoPlay.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <future>
#include <map>
#include <memory>
#include <unordered_set>

#include "app/AutoPlayDialogs.h"
#include "engine/Log.h"
#include "engine/MemoryUse.h"
#include "engine/Scene.h"
#include "engine/ui/EventSystem.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/daily/UIDailyChallenge.h"
#include "game/daily/UIDailyChallengeWin.h"
#include "game/daily/UITipDailyLogin.h"
#include "game/dialogs/UITipNoMatch.h"
#include "game/dialogs/UITipRate.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UILevelWin.h"
#include "game/screens/UIPause.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/ads/SelfAdViews.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "services/MediationService.h"
#include "services/MediationViews.h"

namespace autoplay {

namespace {

std::string AdsText(const std::vector<std::string>& ads) {
    if (ads.empty()) return "";
    std::string text = ", ads: ";
    for (size_t i = 0; i < ads.size(); ++i) text += (i ? "; " : "") + ads[i];
    return text;
}

}  // namespace

std::string FormatLine(const LevelResult& r) {
    return "level " + std::to_string(r.level) + ": " + std::to_string(r.stars) +
           (r.stars == 1 ? " star" : " stars") + ", time " + rules::ClockText(r.seconds) +
           ", shuffle " + (r.shuffled ? "yes" : "no") + ", no-match offer " +
           (r.noMatch ? "yes" : "no") + AdsText(r.ads);
}

std::string FormatDayLine(const DayResult& r) {
    return "day " + std::to_string(r.year) + "-" + std::to_string(r.month) + "-" +
           std::to_string(r.day) + " (daily level " + std::to_string(r.levelId) + "): time " +
           rules::ClockText(r.seconds) + ", no-match offer " + (r.noMatch ? "yes" : "no") +
           AdsText(r.ads);
}

}  // namespace autoplay

namespace {

using autoplay::OpenDialog;
using autoplay::OpenSdkDialog;

// The board when a player could play on it now: it is the top view, no game is won and no
// layer is still coming in or going out.
UIGame* PlayableBoard() {
    UIControl* control = UIControl::gUIControl;
    UIGame* board = control ? dynamic_cast<UIGame*>(control->uiGame.Get()) : nullptr;
    if (board == nullptr || !board->IsShow() || board->GameOver() || board->uiMjList.empty())
        return nullptr;
    if (Lumo::CurrentTopDialog::Get() != board || board->HasFloatSonDialog()) return nullptr;
    for (engine::TweenComponent* tween : board->mBoardLayerAnimations)
        if (tween != nullptr && tween->playing()) return nullptr;
    return board;
}

bool StillTakeable(UIGame* board, const std::array<int, 2>& pair) {
    const board::Board& state = board->mGame.Board();
    for (int id : pair) {
        UIMahjong* tile = board->TileView(id);
        if (tile == nullptr || !state.Free(id) || tile->isMoving) return false;
    }
    return state.Face(pair[0]) == state.Face(pair[1]);
}

}  // namespace

AutoPlay* AutoPlay::Attach(int levels, std::uint64_t seed,
                           std::function<void(const std::string&)> output,
                           std::function<void(int)> onFinished) {
    engine::GameObject* go = engine::GameObject::Create("AutoPlay");
    auto* player = go->AddComponent<AutoPlay>();
    player->levelsToPlay = levels;
    player->mRng.Seed(seed);
    player->output = std::move(output);
    player->onFinished = std::move(onFinished);
    return player;
}

void AutoPlay::Start() {
    mLastProgress = engine::Time::time();
    StartRoutine(Run());
}

void AutoPlay::Emit(const std::string& line) {
    if (output) {
        output(line);
    } else {
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    }
}

void AutoPlay::StartWaitingForDeal() {
    mWaitingForDeal = true;
    mWaitSince = engine::Time::time();
    mPlan.clear();
}

void AutoPlay::Finish(int code) {
    if (mFinished) return;
    mFinished = true;
    ReportKeys();
    if (onFinished) onFinished(code);
}

bool AutoPlay::TapButtonOf(engine::GameObject* button) {
    if (button == nullptr) return false;
    return useKeys ? PressByKeys(button) : engine::ui::TapObject(button);
}

bool AutoPlay::TapTile(engine::GameObject* image) {
    return useKeys ? PressByKeys(image) : engine::ui::TapShownPart(image);
}

engine::Routine AutoPlay::Run() {
    if (levelsToPlay <= 0) {
        Finish(0);
        co_return;
    }
    while (!mFinished) {
        const bool adUp =
            services::MediationSdk::ShowingFullscreen() != services::MediationFullscreen::None;
        if (UIGame* board = PlayableBoard(); board != nullptr && !mWaitingForDeal && !adUp) {
            if (TapHintIfDue(board)) {
                mLastProgress = engine::Time::time();
                co_await engine::Seconds{Pause(0.4f, 0.8f)};
                continue;
            }
            co_await PlayPair();
        } else {
            // Answering dialogs is not progress by itself: a run that only goes round the
            // screens (one that cannot be built, say) without ever taking a pair stalls.
            const bool acted = Act();
            co_await engine::Seconds{acted ? Pause(0.4f, 0.8f) : 0.1f};
        }
        if (engine::Time::time() - mLastProgress > stallSeconds) {
            Emit("autoplay: no progress for " + std::to_string(static_cast<int>(stallSeconds)) +
                 " s, stopping after " +
                 (dailyMode ? std::to_string(mDayResults.size()) + " days"
                            : std::to_string(mResults.size()) + " levels"));
            Finish(1);
        }
    }
}

engine::Routine AutoPlay::PlayPair() {
    UIGame* board = PlayableBoard();
    if (board == nullptr) co_return;
    // A tap that found another tile on top of every point of its tile is not tried again until
    // the board changes; a plan that starts with such a tile gives way to another free pair.
    if (board->mGame.Board().TilesLeft() != mTilesAtMiss) mMissedTiles.clear();
    auto missed = [this](const std::array<int, 2>& p) {
        return std::find(mMissedTiles.begin(), mMissedTiles.end(), p[0]) != mMissedTiles.end() ||
               std::find(mMissedTiles.begin(), mMissedTiles.end(), p[1]) != mMissedTiles.end();
    };
    if (mPlan.empty() || !StillTakeable(board, mPlan.front()) || missed(mPlan.front())) {
        // A search that found no way through a big board is not run again pair by pair: the
        // best-looking pairs go first until the board is a good deal smaller.
        const int tilesLeft = board->mGame.Board().TilesLeft();
        if (tilesLeft > mTilesAtFailedSearch) mTilesAtFailedSearch = 1 << 30;
        mPlan.clear();
        if (tilesLeft <= mTilesAtFailedSearch - kTilesBeforeSearchingAgain) {
            if (planOffFrame) {
                // The search takes a fifth of a second on a big board: it runs on a copy of the
                // board while the frames go on, and its plan is used only if the board is still
                // the one searched.
                auto planning = std::make_shared<std::future<std::vector<std::array<int, 2>>>>(
                    std::async(std::launch::async,
                               [copy = board->mGame.Board()] { return copy.PlanClear(); }));
                auto planned = [planning] {
                    return planning->wait_for(std::chrono::seconds(0)) == std::future_status::ready;
                };
                co_await engine::WaitUntil{planned};
                std::vector<std::array<int, 2>> plan = planning->get();
                if (PlayableBoard() != board || board->mGame.Board().TilesLeft() != tilesLeft)
                    co_return;
                mPlan = std::move(plan);
            } else {
                mPlan = board->mGame.Board().PlanClear();
            }
            mTilesAtFailedSearch = mPlan.empty() ? tilesLeft : 1 << 30;
        }
        if (!mPlan.empty() && missed(mPlan.front())) {
            mPlan.clear();
            for (const auto& p : board->mGame.Board().FreePairs()) {
                if (!missed(p)) {
                    mPlan.push_back(p);
                    break;
                }
            }
        }
        if (mPlan.empty() && !mMissedTiles.empty() && !board->mGame.Board().FreePairs().empty()) {
            // Every free pair has a tile that cannot be tapped: shuffle if we may, or wait for the
            // stall limit rather than tapping the same point for ever.
            if (board->mShuffleOn && board->mShuffleOn->activeInHierarchy() &&
                TapButtonOf(board->mShuffleBtn)) {
                mMissedTiles.clear();
                StartWaitingForDeal();
            }
            co_await engine::Seconds{Pause(0.5f, 1.0f)};
            co_return;
        }
        if (mPlan.empty()) {
            if (auto pair = board->mGame.Board().BestLookingPair()) {
                mPlan.push_back(*pair);
            } else if (board->mShuffleOn && board->mShuffleOn->activeInHierarchy() &&
                       TapButtonOf(board->mShuffleBtn)) {
                // No free pair and no way on: what a player has left is the shuffle.
                StartWaitingForDeal();
                co_await engine::Seconds{Pause(0.5f, 1.0f)};
                co_return;
            } else {
                co_await engine::Seconds{0.2f};
                co_return;
            }
        }
    }
    const std::array<int, 2> pair = mPlan.front();
    mPlan.erase(mPlan.begin());
    // Tap a point of the tile that is really on top: a higher tile's corner may cover its centre.
    if (!TapTile(board->TileView(pair[0])->mImage)) {
        Missed(board, pair[0]);
        co_await engine::Seconds{0.2f};
        co_return;
    }
    co_await engine::Seconds{Pause(tapPauseMin, tapPauseMax)};
    if (PlayableBoard() != board || !StillTakeable(board, pair)) {
        mPlan.clear();
        co_return;
    }
    if (!TapTile(board->TileView(pair[1])->mImage)) {
        Missed(board, pair[1]);
        co_return;
    }
    mLastProgress = engine::Time::time();
    co_await engine::Seconds{Pause(pairPauseMin, pairPauseMax)};
}

// The memory held after the first level, every hundredth and the last, so a long run shows
// whether it stays flat.
void AutoPlay::ReportMemory(size_t played) {
    if (played != 1 && played % 100 != 0 && played != static_cast<size_t>(levelsToPlay)) return;
    // Scene objects too (a screen or tile left behind each level would show here first),
    size_t objects = 0;
    std::vector<const engine::GameObject*> open;
    if (engine::Scene* scene = engine::Scene::Current())
        for (const auto& root : scene->Roots()) open.push_back(root.get());
    while (!open.empty()) {
        const engine::GameObject* go = open.back();
        open.pop_back();
        ++objects;
        for (const auto& child : go->Children()) open.push_back(child.get());
    }
    // and the size of the board just won, which most of the objects belong to.
    UIControl* control = UIControl::gUIControl;
    auto* board = control ? dynamic_cast<UIGame*>(control->uiGame.Get()) : nullptr;
    const size_t tiles = board ? board->mGame.Board().Positions().size() : 0;
    engine::Log("autoplay memory after " + std::to_string(played) + " levels: " +
                engine::FormatMemoryUse(engine::CurrentMemoryUse()) + ", scene objects " +
                std::to_string(objects) + " (board of " + std::to_string(tiles) + " tiles)");
}

void AutoPlay::Missed(UIGame* board, int tile) {
    mPlan.clear();
    mTilesAtMiss = board->mGame.Board().TilesLeft();
    if (std::find(mMissedTiles.begin(), mMissedTiles.end(), tile) == mMissedTiles.end())
        mMissedTiles.push_back(tile);
}

bool AutoPlay::ActOnAd() {
    using services::MediationFullscreen;
    const MediationFullscreen showing = services::MediationSdk::ShowingFullscreen();
    const double now = engine::Time::time();
    const int id = static_cast<int>(showing);
    if (showing == MediationFullscreen::None) {
        mAdSeen = 0;
        return false;
    }
    if (mAdSeen != id) {
        mAdSeen = id;
        mAdSince = now;
        if (showing == MediationFullscreen::Interstitial) mAdsThisLevel.push_back("interstitial");
    }
    if (now - mAdSince < kReactionSeconds) return true;
    engine::Scene* scene = engine::Scene::Current();
    engine::GameObject* network = scene ? scene->Find("MediationNetwork") : nullptr;
    if (network == nullptr) return true;
    switch (showing) {
        case MediationFullscreen::Interstitial: {
            auto* view = network->GetComponentInChildren<services::MediationInterstitialView>();
            if (view != nullptr && view->CanClose()) {
                if (engine::GameObject* close = network->FindChild("Interstitial/Close"))
                    TapButtonOf(close);
            }
            break;
        }
        case MediationFullscreen::Rewarded: {
            auto* view = network->GetComponentInChildren<services::MediationRewardedView>();
            if (view == nullptr) break;
            // A player who watches waits for the reward; one who does not closes it at once.
            if (watchVideos && !view->Rewarded()) break;
            if (engine::GameObject* close = network->FindChild("Rewarded/Close")) {
                if (TapButtonOf(close)) {
                    mAdsThisLevel.push_back(view->Rewarded() ? "rewarded video watched"
                                                             : "rewarded video closed");
                    if (!view->Rewarded()) mClosedVideoForOffer = true;
                }
            }
            break;
        }
        case MediationFullscreen::Consent:
            if (engine::GameObject* agree = network->FindChild("Consent/Panel/Agree"))
                TapButtonOf(agree);
            break;
        case MediationFullscreen::None:
            break;
    }
    return true;
}

bool AutoPlay::Act() {
    if (ActOnAd()) return true;
    UIControl* control = UIControl::gUIControl;
    if (control == nullptr) return false;
    // A player reacts to a screen once it has been up for a moment, not in its first frame.
    Lumo::LumoView* shown = Lumo::CurrentTopDialog::Get();
    const double now = engine::Time::time();
    if (mTopSeen != shown) {
        mTopSeen = shown;
        mTopSince = now;
    }
    if (now - mTopSince < kReactionSeconds) return false;

    // The SDK's own dialogs, answered like a player would.
    if (auto* consent = OpenSdkDialog<Lumo::UIGDPRConfirmDialog>()) {
        engine::ui::Button* answer = agreeToConsent ? consent->mAgreeBtn : consent->mDisagreeBtn;
        return answer != nullptr && TapButtonOf(answer->gameObject());
    }
    if (auto* gate = OpenSdkDialog<Lumo::LumoAgeGate>()) {
        if (gate->age != playerAge) {
            if (useKeys) return SetAgeByKeys(gate);
            gate->TapAt(playerAge / 100.0f * 2 * Lumo::LumoAgeGate::TAP_HALF_WIDTH -
                        Lumo::LumoAgeGate::TAP_HALF_WIDTH);
            return true;
        }
        return gate->uiConfirmBtn != nullptr && TapButtonOf(gate->uiConfirmBtn->gameObject());
    }
    if (auto* selfAd = OpenSdkDialog<Lumo::SelfAdInterstitial>()) {
        if (selfAd->uiCloseBtn == nullptr || !TapButtonOf(selfAd->uiCloseBtn->gameObject()))
            return false;
        mAdsThisLevel.push_back("self-promotion interstitial");
        return true;
    }
    if (auto* quit = OpenSdkDialog<Lumo::SelfAdQuitDialog>())
        return quit->uiMoreBtn != nullptr && TapButtonOf(quit->uiMoreBtn->gameObject());

    if (UITipDailyLogin* login = OpenDialog<UITipDailyLogin>()) {
        return login->mCollectButton && TapButtonOf(login->mCollectButton->gameObject());
    }
    if (UITipRate* rate = OpenDialog<UITipRate>()) {
        return rate->mIgnoreButton && TapButtonOf(rate->mIgnoreButton->gameObject());
    }
    if (ActShop(now)) return true;
    if (UITipNoMatch* noMatch = control->uiNoMatchDialog()) {
        mNoMatchThisLevel = true;
        Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
        // A player who closed the video offered here gives the level up instead.
        const bool video = ads && ads->IsVideoReady() && !mClosedVideoForOffer;
        UIButton* button = video ? noMatch->mContinueBtn.Get() : noMatch->mGiveUpBtn.Get();
        if (!video) mClosedVideoForOffer = false;
        if (!button || !TapButtonOf(button->gameObject())) return false;
        StartWaitingForDeal();
        return true;
    }
    if (UITipVideoOpen* video = control->uiVideoOpenDialog()) {
        for (auto& close : video->mCloseBtn)
            if (close && TapButtonOf(close->gameObject())) return true;
        return false;
    }
    if (dailyMode && OpenDialog<UIDailyChallengeWin>() != nullptr) return ActDaily(now);
    if (UILevelWin* win = control->uiLevelWinDialog()) {
        if (mSeenWin != win) {
            mSeenWin = win;
            mWinSeenAt = now;
            return false;
        }
        // Watch the stars and the banner before going on, as a player would.
        if (now - mWinSeenAt < 3.0 || mLeftWin == win) return false;
        if (mRecordedWin != win) {
            mRecordedWin = win;
            autoplay::LevelResult result;
            result.level = control->mPresentLevelId + 1;
            result.stars = win->mStarCount;
            result.seconds = win->mCurrentTime;
            auto* board = dynamic_cast<UIGame*>(control->uiGame.Get());
            result.shuffled = board != nullptr && board->mGame.Shuffles() > 0;
            result.noMatch = mNoMatchThisLevel;
            result.ads = std::move(mAdsThisLevel);
            mAdsThisLevel.clear();
            mResults.push_back(result);
            Emit(autoplay::FormatLine(result));
            mNoMatchThisLevel = false;
            // The plan searches of a big board leave megabytes free in the heap; the next
            // board may never need them.
            engine::ReleaseFreeHeap();
            ReportMemory(mResults.size());
        }
        if (mResults.size() >= static_cast<size_t>(levelsToPlay)) {
            Finish(0);
            return true;
        }
        if (shop && shopEveryLevels > 0 && (control->mPresentLevelId + 1) % shopEveryLevels == 0) {
            // Home (by the level list), for the skin screen, and from there on to the next level.
            if (!win->mHomeButton || !TapButtonOf(win->mHomeButton->gameObject())) return false;
            mSkinVisitDue = true;
            mHomeVideoTried = false;
            mSkinScreenDone = false;
            mLeftWin = win;
            return true;
        }
        if (!win->mNextButton || !TapButtonOf(win->mNextButton->gameObject())) return false;
        mLeftWin = win;
        StartWaitingForDeal();
        return true;
    }
    if (UIPause* pause = control->uiPauseDialog()) {
        for (auto& close : pause->mCloseBtn)
            if (close && TapButtonOf(close->gameObject())) return true;
        return false;
    }

    // A message over the game (the unfinished game's offer, a save warning): its last button,
    // "Continue" or "Ok", is what a player keen to play taps.
    if (auto* message = OpenDialog<Lumo::LumoCommonMsgDialog>()) {
        for (auto it = message->buttons.rbegin(); it != message->buttons.rend(); ++it) {
            if (it->Get() != nullptr && TapButtonOf(it->Get()->gameObject())) return true;
        }
        return false;
    }

    Lumo::LumoView* top = Lumo::CurrentTopDialog::Get();
    UIHome* home = control->uiHome.Get();
    if (home != nullptr && top == home && home->IsShow()) {
        if (dailyMode) return TapButtonOf(home->mDailyButton);
        return home->mPlayButton && TapButtonOf(home->mPlayButton->gameObject());
    }
    if (dailyMode && top != nullptr && top == control->uiDailyChallenge.Get()) return ActDaily(now);
    UILevel* levels = control->uiLevel.Get();
    if (levels != nullptr && top == levels && levels->IsShow() && levels->mScrollController) {
        const int current = levels->mCurrentLevelIndex;
        if (current < 0) {
            Emit("autoplay: every level is already won");
            Finish(1);
            return true;
        }
        engine::GameObject* cell = levels->mScrollController->GetShownItemByItemIndex(current);
        if (cell == nullptr) {
            if (useKeys) return PageToLevelByKeys(levels, current);
            levels->mScrollController->MovePanelToItemIndex(current);
            return true;
        }
        auto* item = cell->GetComponent<UILevelItem>();
        if (item == nullptr || item->mButton == nullptr) return false;
        if (!TapButtonOf(item->mButton->gameObject())) return false;
        StartWaitingForDeal();
        return true;
    }
    if (UIGame* board = dynamic_cast<UIGame*>(control->uiGame.Get())) {
        // A new deal has come in once the board is playable with its bottom bar in (or, should
        // the bar stay out, a moment after the board settled).
        const bool settled = board->bottomToggleOn() || engine::Time::time() - mWaitSince > 2.0;
        if (mWaitingForDeal && PlayableBoard() == board && settled) {
            mWaitingForDeal = false;
            return true;
        }
    }
    return false;
}

// The challenge win is watched for a moment, reported and left for the calendar; on the calendar
// the day to play is today when it is open, else the latest open day before it, else an open day
// of an earlier month (one page back at a time).
bool AutoPlay::ActDaily(double now) {
    UIControl* control = UIControl::gUIControl;
    auto* daily = dynamic_cast<UIDailyChallenge*>(control->uiDailyChallenge.Get());
    if (daily == nullptr) return false;
    if (UIDailyChallengeWin* win = OpenDialog<UIDailyChallengeWin>()) {
        if (mSeenChallengeWin != win) {
            mSeenChallengeWin = win;
            mWinSeenAt = now;
            return false;
        }
        if (now - mWinSeenAt < 2.0 || mLeftChallengeWin == win) return false;
        autoplay::DayResult result;
        const size_t page = static_cast<size_t>(control->mDailyChallengeCalendarPageIndex);
        result.year = page < daily->mCalendarYears.size() ? daily->mCalendarYears[page] : 0;
        result.month = control->mDailyChallengeMonth;
        result.day = control->mDailyChallengeDate;
        result.levelId = control->mDailyChallengeId;
        if (auto* board = dynamic_cast<UIGame*>(control->uiGame.Get()))
            result.seconds = board->mGame.Time();
        result.noMatch = mNoMatchThisLevel;
        mNoMatchThisLevel = false;
        result.ads = std::move(mAdsThisLevel);
        mAdsThisLevel.clear();
        mDayResults.push_back(result);
        Emit(autoplay::FormatDayLine(result));
        mLeftChallengeWin = win;
        if (mDayResults.size() >= static_cast<size_t>(levelsToPlay)) {
            Finish(0);
            return true;
        }
        return win->mBackButton && TapButtonOf(win->mBackButton->gameObject());
    }

    UIScrollRectController* pager = daily->mScrollController;
    UIDailyChallengeCalendarMonthItem* calendar = daily->mCalendarMonthItem;
    if (pager == nullptr || calendar == nullptr || pager->IsGliding()) return false;
    UIDailyChallengeCalendarDateItem* pick = nullptr;
    for (UIDailyChallengeCalendarDateItem* cell : calendar->mDateOfMonthItems) {
        if (!cell->mContent->activeSelf()) continue;
        if (cell->State() == daily::DayState::today) {
            pick = cell;
            break;
        }
        if (cell->State() == daily::DayState::past) pick = cell;  // the latest one wins
    }
    if (pick == nullptr) {
        if (pager->currentPageIndex > 0 && daily->mLastPageButton != nullptr)
            return TapButtonOf(daily->mLastPageButton->gameObject());
        Emit("autoplay: every arrived day is already won, stopping after " +
             std::to_string(mDayResults.size()) + " days");
        Finish(1);
        return true;
    }
    if (!pick->mSelect) return pick->mButton && TapButtonOf(pick->mButton->gameObject());
    if (calendar->mPlayButton == nullptr || !TapButtonOf(calendar->mPlayButton->gameObject()))
        return false;
    StartWaitingForDeal();
    return true;
}
