// The game controller: start-up, picture sets, dialog openers, the rewarded-video flow and the
// host of every screen and dialog.
#include "game/controller/UIControl.h"

#include <algorithm>

#include "game/records/GameSettings.h"
#include "game/records/RateController.h"

#include <memory>

#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/dialogs/UITipGetGift.h"
#include "game/dialogs/UITipGetHint.h"
#include "game/dialogs/UITipNoMatch.h"
#include "game/dialogs/UITipNoStars.h"
#include "game/dialogs/UITipPayConfirm.h"
#include "game/dialogs/UITipRate.h"
#include "game/dialogs/UITipSkinPayConfirm.h"
#include "game/dialogs/UITipVideoAddHints.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/dialogs/UITipVideoUnavailable.h"
#include "game/records/DataCalendar.h"
#include "game/records/DataGameProgress.h"
#include "game/records/DataGameUser.h"
#include "game/records/DataResumeGame.h"
#include "game/records/DataSetting.h"
#include "game/records/DataStatistics.h"
#include "game/records/DataTheme.h"
#include "game/records/GameSaveData.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelWin.h"
#include "game/screens/UILoadingScene.h"
#include "game/screens/UIOption.h"
#include "game/screens/UIPause.h"
#include "game/screens/UISkin.h"
#include "game/screens/UIStore.h"
#include "game/sound/AudioSourcePool.h"
#include "game/sound/Speaker.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/ads/PackageInstalledUtils.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "sdk/views/LumoFloatDialog.h"

// Points at the controller in use. Awake sets it and DoStart sets it again; OnDestroy clears it
// only while it still names the controller being destroyed, so a newer controller that has taken
// the slot keeps it.
UIControl* UIControl::gUIControl = nullptr;

namespace {

constexpr const char* kCongratulation = "congratulation.mp3";

void PlaySound(const char* name) {
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(name);
}

void OnEvent(const std::string& name, const std::string& value) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance()) analytics->OnEvent(name, value);
}

}  // namespace

// Gives the scene's screens their host before Start's routine begins its first wait. DoStart calls
// HostScreens again, which passes over a dialog screen already hosted here.
void UIControl::Awake() {
    gUIControl = this;
    HostScreens();
    CheckCanvasScalerMatch();
}

// Loading runs as a routine, so frames are drawn between its steps and Update already runs while
// it is under way.
void UIControl::Start() {
    StartRoutine(DoStart());
}

void UIControl::Update() {
    // The && order matters: the notice is a taking call, and it is not made before loading
    // completes, so a save failure during start-up is not taken while there is no home to show it
    // over.
    if (mLoadingComplete && engine::PlayerPrefs::TakeSaveFailureNotice()) ShowSaveFailure();
    // A long frame (a stall, a return from the background) counts as a short one.
    if (mLoadingComplete)
        if (DataStatistics* statistics = DataStatistics::Instance())
            statistics->AddPlayTime(std::min(engine::Time::deltaTime(), 0.25f));
    // The window may be resized at any time: the scaler's match follows its aspect, and the
    // screens are kept in the portrait column.
    CheckCanvasScalerMatch();
    // The strip made here is a child of the canvas, but its anchors lie on one edge, so neither
    // Stretched nor InColumn holds for it and the column pass that follows leaves it alone.
    KeepBannerOffTheBoard();
    KeepScreensInTheColumn();
}

void UIControl::ShowSaveFailure() {
    Lumo::LumoCommonMsgDialog::Show(
        "Progress not saved",
        "The game cannot write to its data folder (it may be read-only or the disk full). You can "
        "keep playing, but progress made now is lost when the game closes.",
        Callback<>(), canvas);
}

namespace {

// The board's view in the game: the tile skin in use, clips and sounds through the game's sound.
class ControllerBoardDrawing final : public BoardDrawing {
public:
    // The controller owns this object through mBoardDrawing, which is why a plain reference back
    // to it is enough.
    explicit ControllerBoardDrawing(UIControl& control) : mControl(control) {}
    // The cast to size_t turns a negative id into a huge one, so the single comparison covers both
    // ends of the range. The pointer leads into mSkins, which LoadAllSkins fills on its first call
    // only; null means there is no such skin or that it loaded no sprites.
    const std::vector<engine::Sprite>* CurrentSkin() override {
        mControl.LoadAllSkins();
        const auto id = static_cast<size_t>(CurrentSkinId());
        if (id >= mControl.mSkins.size() || mControl.mSkins[id].empty()) return nullptr;
        return &mControl.mSkins[id];
    }
    int CurrentSkinId() const override {
        const DataTheme* theme = DataTheme::Instance();
        return theme != nullptr ? theme->GetCurrentThemeId() : 0;
    }
    // Only a missing object is checked here; PalyAnimation itself ignores an object without a
    // player, and an empty clip.
    void PlayClip(engine::GameObject* player,
                  const std::shared_ptr<const engine::ui::AnimationClip>& clip) override {
        if (player == nullptr) return;
        mControl.PalyAnimation(player->GetComponent<engine::ui::AnimationPlayer>(), clip);
    }
    void PlaySound(const std::string& file) override {
        if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(file);
    }

private:
    UIControl& mControl;
};

}  // namespace

// Made on the first call and kept, so every caller shares one drawing object for the life of the
// controller.
BoardDrawing& UIControl::Drawing() {
    if (mBoardDrawing == nullptr) mBoardDrawing = std::make_unique<ControllerBoardDrawing>(*this);
    return *mBoardDrawing;
}

// Built afresh on each call from whatever the Instance() calls return then, so a record that does
// not exist yet comes out null. The values are matched by position: their order has to follow the
// members of BoardRecords.
BoardRecords UIControl::Records() {
    return {levelTables, DataGameProgress::Instance(), DataStatistics::Instance(),
            DataCalendarChallenge::Instance(), GameSaveData::Instance()};
}

const Lumo::LumoView* UIControl::TopView() const {
    return Lumo::CurrentTopDialog::Get();
}

// An open pause dialog is not enough: it must be among the board's float sons. A pause opened over
// something else, or with no board, gives false.
bool UIControl::PauseShowing() const {
    const UIPause* pause = uiPause.Get();
    UIDialog* board = uiGame.Get();
    if (pause == nullptr || board == nullptr) return false;
    for (const auto& son : board->GetFloatSonDialog())
        if (son.Get() == pause) return true;
    return false;
}

// Cancelling does nothing, as the second callback is empty. The result is the dialog's object, or
// null when no dialog could be made.
engine::GameObject* UIControl::AskConfirm(const std::string& title, const std::string& text,
                                          std::function<void()> ok, engine::GameObject* parent) {
    Lumo::LumoCommonMsgDialog* dialog = Lumo::LumoCommonMsgDialog::Show(
        title, text, std::move(ok), [] {}, parent);
    return dialog != nullptr ? dialog->gameObject() : nullptr;
}

// A paused application may be ended by the system without OnDestroy running, so the play time
// gathered by Update is written out now. Coming back needs no work.
void UIControl::OnApplicationPause(bool paused) {
    if (!paused) return;
    if (DataStatistics* statistics = DataStatistics::Instance()) statistics->FlushPlayTime();
}

// Adds finished normal levels to completed calendar days and turns seconds into minutes: 12
// levels, 3 days and 5400 seconds give 15 finished and 90 minutes. A record that does not exist
// adds nothing.
Lumo::AdEngagement UIControl::Engagement() {
    Lumo::AdEngagement engaged;
    if (auto* progress = DataGameProgress::Instance())
        for (const DataGameLevelSave& level : progress->GetAllLevels())
            if (level.levelState == Define::LevelState::isFinish) ++engaged.levelsFinished;
    if (auto* calendar = DataCalendarChallenge::Instance())
        engaged.levelsFinished += static_cast<int>(calendar->dataCalendar.AllCompletions().size());
    if (DataStatistics* statistics = DataStatistics::Instance())
        engaged.minutesPlayed = statistics->playSeconds() / 60.0;
    return engaged;
}

// The board may still hold this controller as its host, so that pointer is cleared here; left in
// place, it would lead to a destroyed object.
void UIControl::OnDestroy() {
    if (DataStatistics* statistics = DataStatistics::Instance()) statistics->FlushPlayTime();
    if (gUIControl == this) gUIControl = nullptr;
    if (IBoardScreen* board = Board()) board->SetHost(nullptr);
}

void UIControl::CheckCanvasScalerMatch() {
    if (canvasScaler == nullptr) return;
    canvasScaler->SetMatchWidthOrHeight(
        rules::CanvasMatchFor(engine::Platform::ScreenWidth(), engine::Platform::ScreenHeight()));
}

// Runs the start-up in steps, setting mLoadingProgress and giving up a frame between them so that
// the progress can be drawn. The order is part of the contract: level tables come before any
// InitWidgets, and the game's end of loading is reported only after the progress has reached 100
// when there is no loading screen.
engine::Routine UIControl::DoStart() {
    if (engine::Scene* scene = gameObject()->scene()) scene->targetFrameRate = 60;
    gUIControl = this;
    HostScreens();
    mLoadingProgress = 0;
    co_await engine::NextFrame{};

    if (UILoadingScene* loading = uiLoadingScene.Get()) {
        loading->Loading();
        // The loading screen decides when loading has ended and calls back; this routine only
        // publishes its progress, and so does not call OnLoadingComplete itself while that screen
        // exists.
        loading->mLoadingCompleteCallback = [this] { OnLoadingComplete(); };
    }
    mLoadingProgress = 10;
    co_await engine::NextFrame{};

    mLoadingProgress = 20;
    co_await engine::NextFrame{};

    // The loader is optional. When set, the whole start-up waits here until its routine ends, with
    // the progress standing at 20.
    if (levelTablesLoader) co_await levelTablesLoader();

    mLoadingProgress = 30;
    co_await engine::NextFrame{};

    if (uiHome) uiHome->InitWidgets();
    mLoadingProgress = 40;
    co_await engine::NextFrame{};

    if (uiSkin) uiSkin->InitWidgets();
    mLoadingProgress = 50;
    co_await engine::NextFrame{};

    // The host is set before the board's InitWidgets, so the board can already reach the
    // controller while it builds its widgets.
    if (IBoardScreen* board = Board()) board->SetHost(this);
    if (uiGame) uiGame->InitWidgets();
    mLoadingProgress = 60;
    co_await engine::NextFrame{};

    if (uiDailyChallenge) uiDailyChallenge->InitWidgets();
    mLoadingProgress = 70;
    co_await engine::NextFrame{};

    // The level list is prepared in two parts, a direct call and a routine that may take many
    // frames. The progress stays at 70 until the routine is done.
    if (UILevel* level = uiLevel.Get()) {
        level->InitWidgets();
        co_await level->InitWidgetsRoutine();
    }

    mLoadingProgress = 80;
    co_await engine::NextFrame{};

    mLoadingProgress = 90;
    co_await engine::NextFrame{};

    Lumo::Messenger::AddListener("MESSAGE_REWARDED_DOWNLOAD_COMPLETE",
                                 Callback<>([this] { ShowDownloadsGetGift(); }));
    mLoadingProgress = 100;
    // Without a loading screen nothing would ever report the end of loading.
    if (!uiLoadingScene) OnLoadingComplete();
    co_await engine::NextFrame{};

    if (DataStatistics* statistics = DataStatistics::Instance()) statistics->OpenApp();
    Lumo::PackageInstalledUtils::SetApplicationIdentifier(GameSettings::Get().applicationId);
    // The rating prompt's frequency is the ad policy's app_opts/rate_pop, once it is ready.
    if (!RateController::ratePopSource)
        RateController::ratePopSource = [] {
            // Read on each call and not once at start-up: the same source answers 0 while the
            // policy is not ready and the policy's own value afterwards.
            Lumo::AdConfig* policy = Lumo::AdConfig::Instance();
            if (policy == nullptr || !policy->ready()) return 0;
            return Lumo::AdConfig::GetOptAsInt(policy->GetOpts("app_opts"), "rate_pop", 0);
        };
    // The canvas given to the ads is also the one AfterHomeShown searches for the consent dialog.
    if (auto* sdk = Lumo::AdLogicManager::Instance()) sdk->Init(canvasAd);
    // The board's tiles and buttons reach the screen's edges: no banner goes there.
    engine::Handle<UIControl> self(this);
    if (auto* ads = Lumo::AdSdk::Instance()) {
        // The callback holds a handle, not a bare pointer, so it can still be called after the
        // controller has gone; a banner is then allowed, as no board is left to cover.
        ads->checkShowBannerCallback = [self] { return !self || !self->mBoardUp; };
        // ad_after_rate: the player has rated once the rating controller has stored an answer.
        ads->isUserRatedCallback = [] {
            RateController* rate = RateController::Instance();
            return rate != nullptr && rate->rated();
        };
        ads->engagementCallback = [] { return Engagement(); };
    }
}

// Runs every frame but acts on changes only: the banner is hidden or shown when mBoardUp flips,
// and the canvas is laid out again when the height of the strip differs from the last one used.
void UIControl::KeepBannerOffTheBoard() {
    // The board and the daily calendar use the whole height, down to their bottom buttons.
    auto shown = [](UIDialog* screen) {
        return screen != nullptr && screen->gameObject()->activeInHierarchy();
    };
    const bool up = shown(uiGame.Get()) || shown(uiDailyChallenge.Get());
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    if (up != mBoardUp) {
        // Stored before the ads are told, because checkShowBannerCallback reads mBoardUp; if it is
        // asked during ShowBanner, it must see the new state. The flag is kept even when the ads
        // are not ready yet, so the callback gives the right answer later.
        mBoardUp = up;
        if (ads != nullptr && ads->isAdInited()) {
            if (up) {
                ads->HideBanner();
            } else {
                ads->ShowBanner();
            }
        }
    }
    // The other screens give the banner its strip, from before it arrives, so that nothing shown
    // moves when it does: the canvas ends where the banner begins.
    const float band = ads != nullptr && !up ? ads->ExpectedBannerHeight() : 0.0f;
    if (canvas == nullptr || band == mBannerBand) return;
    mBannerBand = band;
    const bool top = Lumo::AdSdk::BANNER_POSITION == Lumo::AdBannerPosition::Top;
    engine::RectTransform& rect = canvas->rect();
    // Taking 100 units of height off a canvas with a central pivot would open 50 at each end.
    // Moving it by 50 away from the banner closes the far gap and leaves all 100 on the banner's
    // side.
    rect.sizeDelta.y = -band;
    rect.anchoredPosition.y = top ? -band / 2 : band / 2;
    // The strip itself, behind the banner and until it comes: a quiet panel, not a black gap.
    // It hangs outside the canvas's rectangle, first drawn, so no screen is covered by it.
    engine::GameObject* strip = mBannerStrip.Get();
    if (strip == nullptr) {
        strip = engine::GameObject::Create("BannerStrip", canvas);
        auto* image = strip->AddComponent<engine::ui::Image>();
        image->color = engine::Color{0.05f, 0.17f, 0.13f, 1};
        // The strip is decoration and must not catch clicks.
        image->raycastTarget = false;
        mBannerStrip = strip;
    }
    strip->SetAsFirstSibling();
    // With no band the strip is hidden but kept, and the same object is used when a band returns.
    strip->SetActive(band > 0);
    engine::RectTransform& r = strip->rect();
    // Both anchors sit on the banner's edge of the canvas and the pivot on the strip's opposite
    // edge. For a bottom banner that is anchor 0 and pivot 1: the strip's top touches the canvas's
    // bottom and its height hangs below. The x anchors of 0 and 1 with no extra width make it as
    // wide as the canvas.
    r.anchorMin = {0, top ? 1.0f : 0.0f};
    r.anchorMax = {1, top ? 1.0f : 0.0f};
    r.pivot = {0.5f, top ? 0.0f : 1.0f};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, band};
}

namespace {

// Exact comparison works here because 0, 1 and 0.5 have exact float values and the column pass
// assigns those very constants.
bool Stretched(const engine::RectTransform& r) {
    return r.anchorMin.x == 0 && r.anchorMin.y == 0 && r.anchorMax.x == 1 && r.anchorMax.y == 1;
}
// Recognises the layout that KeepScreensInTheColumn gives a view, so that a later pass can find
// the view again and undo it.
bool InColumn(const engine::RectTransform& r) {
    return r.anchorMin.x == 0.5f && r.anchorMax.x == 0.5f && r.anchorMin.y == 0 &&
           r.anchorMax.y == 1;
}

}  // namespace

// Looks at the canvas's direct children on every frame, so a dialog opened a moment ago is fitted
// as well, without its opener doing anything. Views whose anchors are neither fully stretched nor
// the column's keep their own layout.
void UIControl::KeepScreensInTheColumn() {
    if (canvas == nullptr) return;
    engine::Scene* scene = gameObject()->scene();
    if (scene == nullptr) return;
    // Wider than the portrait design, the screens and dialogs keep the design's width in the
    // middle, and their backdrop (the first child, stretched over them) reaches both edges.
    const float width = scene->screenSize.x;
    const float column = canvasScaler != nullptr ? canvasScaler->referenceResolution.x : 720.0f;
    // Half a unit of tolerance keeps rounding in the screen size from switching the layout: with a
    // column of 720, a width of 720.4 is still narrow.
    const bool wide = width > column + 0.5f;
    // The width beyond the column: a screen 1280 wide with a column of 720 gives 560.
    const float extra = wide ? width - column : 0.0f;
    for (size_t i = 0; i < canvas->ChildCount(); ++i) {
        engine::GameObject* view = canvas->Child(i);
        engine::RectTransform& r = view->rect();
        // A stretched view enters the column when the screen is wide, and a column view is
        // stretched again when it is not. A view already in the column of a wide screen matches no
        // branch and goes on to its backdrop, whose width must still follow a resize.
        if (wide && Stretched(r)) {
            r.anchorMin = {0.5f, 0};
            r.anchorMax = {0.5f, 1};
            r.sizeDelta.x = column;
            r.anchoredPosition.x = 0;
        } else if (!wide && InColumn(r)) {
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta.x = 0;
        } else if (!InColumn(r)) {
            continue;
        }
        if (view->ChildCount() == 0) continue;
        engine::GameObject* backdrop = view->Child(0);
        engine::RectTransform& b = backdrop->rect();
        // Only a width of 0 or the one the previous pass gave is replaced, so a backdrop with a
        // width of its own is left alone. When the screen goes from 1280 to 1000 with a column of
        // 720, a backdrop at 560 matches the old extra and becomes 280.
        if (Stretched(b) && (b.sizeDelta.x == 0 || b.sizeDelta.x == mColumnExtra)) {
            b.sizeDelta.x = extra;
            b.anchoredPosition.x = 0;
        }
    }
    // Stored after the loop, since every backdrop in this pass has to be compared with the
    // previous extra.
    mColumnExtra = extra;
}

// Reached from the loading screen's callback or, without such a screen, from DoStart. Setting the
// flag first lets Update begin to count play time and to report save failures.
void UIControl::OnLoadingComplete() {
    mLoadingComplete = true;
    if (UIHome* home = uiHome.Get()) {
        // Set before Show, so the callback is in place however soon home reports that it is shown.
        // mHomeReported keeps both log lines to the first showing.
        home->afterShowCallback = [this] {
            if (!mHomeReported) engine::Log("UIControl: home shown in full");
            mHomeReported = true;
            AfterHomeShown();
        };
        home->Show(true);
        // Its buttons take clicks from here on, while its fade-in plays.
        if (!mHomeReported) engine::Log("UIControl: home interactive");
    }
    if (DataSetting* setting = DataSetting::Instance()) ControlGameMusic(setting->GetGameMusic());
}

// Decides what opens over home, one thing at a time: the consent question, then the unfinished
// game, then the daily login. When called again after the answer it gets consentAnswered as true,
// which skips the search: the closing dialog may still be under canvasAd and would otherwise be
// waited for once more.
void UIControl::AfterHomeShown(bool consentAnswered) {
    // The privacy question of a first start comes first: the offers wait for its answer rather
    // than open behind it.
    Lumo::UIGDPRConfirmDialog* consent =
        canvasAd != nullptr && !consentAnswered
            ? canvasAd->GetComponentInChildren<Lumo::UIGDPRConfirmDialog>()
            : nullptr;
    // A dialog already being destroyed is not waited for, as its close may have been reported
    // before this callback was added, and the offers would then never come.
    if (consent != nullptr && !consent->gameObject()->IsDestroying()) {
        engine::Handle<UIControl> self(this);
        // Added to the callbacks already there and not put in their place. The handle covers a
        // controller that has gone before the question is answered.
        consent->afterCloseCallback += [self] {
            if (UIControl* control = self.Get()) control->AfterHomeShown(true);
        };
        return;
    }
    // Once the question is up, its buttons take over the login check: New Game makes it at once,
    // while Continue leaves it to the next time home is shown.
    if (!OfferResume()) CheckDailyLogin();
}

// Returns true only when the question has been put to the player. No record, one that cannot be
// loaded, one that cannot be played, or a missing board or canvas gives false, and the caller goes
// on to the daily login.
bool UIControl::OfferResume() {
    const std::optional<DataResumeGame> game =
        DataResumeGame::Exists() ? DataResumeGame::Load() : std::nullopt;
    if (!game || !uiGame || canvas == nullptr) return false;
    if (const auto why = game->Unplayable()) {
        // Kept aside, not offered: the player starts where the level list or calendar allows.
        engine::LogWarning("DataResumeGame: the stored game is not offered: " + *why);
        // The copy has to be kept before Clear, which removes the stored game. Clearing also stops
        // the same record from being examined at every start.
        GameSaveData::Instance()->KeepCopy(DataResumeGame::kKey, *why);
        DataResumeGame::Clear();
        return false;
    }
    const bool daily = game->mode == Define::GameMode::daily;
    // Level ids count from 0 and the player's stages from 1, so levelId 11 reads "Stage 12".
    const std::string what =
        daily ? "Your daily challenge" : "Stage " + std::to_string(game->levelId + 1);
    std::vector<Lumo::MsgBtnData> buttons(2);
    buttons[0].id = 1;
    buttons[0].text = "New Game";
    buttons[0].bgColor = engine::Color::FromHex(0xA9A9A9);
    buttons[0].callback = [this] {
        DataResumeGame::Clear();
        CheckDailyLogin();
    };
    buttons[1].id = 2;
    buttons[1].text = "Continue";
    buttons[1].bgColor = engine::Color::FromHex(0x51C5C1);
    // A copy for the button's callback, which runs long after this function and its local record
    // have ended.
    const DataResumeGame g = *game;
    // Puts the controller in the state that choosing the game from a list would have left: the
    // mode, then the day or the level. All of it is set before home closes, because the board
    // opens as home's son dialog.
    buttons[1].callback = [this, g] {
        gameMode = g.mode;
        if (g.mode == Define::GameMode::daily) {
            mDailyChallengeId = g.dailyId;
            // The day's page now: the calendar may have rolled since the game was stored.
            mDailyChallengeCalendarPageIndex = g.dailyPage;
            // Looks up the page by year and month. If the calendar has moved on by one month since
            // the game was stored, a month kept as page 2 may now be found at page 1. When there
            // is no match the stored page stays.
            if (const DataCalendarChallenge* calendar = DataCalendarChallenge::Instance()) {
                const DataCalendar& c = calendar->dataCalendar;
                const int year = g.DailyYear();
                for (size_t i = 0; i < c.years.size() && i < c.months.size(); ++i) {
                    if (c.years[i] == year && c.months[i] == g.dailyMonth)
                        mDailyChallengeCalendarPageIndex = static_cast<int>(i);
                }
            }
            mDailyChallengeMonth = g.dailyMonth;
            mDailyChallengeDate = g.dailyDate;
        } else {
            mPresentLevelId = g.levelId;
        }
        // Set before home closes, so it already stands when the board comes up.
        mResumeAccepted = true;
        UIHome* home = uiHome.Get();
        if (home == nullptr) return;
        // The day's login reward waits until home shows again.
        home->afterShowCallback = [this] { CheckDailyLogin(); };
        // The way back from the board is the one the game was started by: the level list (or
        // the daily calendar) it leads to has home behind it, as when the player came through it.
        Lumo::LumoView* list = g.mode == Define::GameMode::daily
                                   ? static_cast<Lumo::LumoView*>(uiDailyChallenge.Get())
                                   : static_cast<Lumo::LumoView*>(uiLevel.Get());
        if (list != nullptr) list->parentDialog = home;
        // The son dialog has to be named before the close, since closing home is what leads on to
        // the board.
        home->SetSonDialog(uiGame.Get());
        home->Close(true);
    };
    Lumo::LumoCommonMsgDialog::Show("Unfinished game",
                                    what + " is waiting where you left it, " +
                                        rules::ClockText(g.time) + " played. Continue it?",
                                    buttons, canvas);
    return true;
}

// May be called several times in one run: after start-up, after New Game, and when home shows
// again after a continued game. isNewDay lets only a new day through to the reward.
void UIControl::CheckDailyLogin() {
    DataGameUser* user = DataGameUser::Instance();
    if (user == nullptr) return;
    // The day counted and its coins (paid as the dialog opens) reach the store in one save.
    GameSaveData::OneFlush together;
    if (!user->isNewDay()) return;
    ShowDailyLogin(rules::DailyLoginStates(user->GetContinuouseLoginTimes()));
}

void UIControl::ControlGameMusic(bool isOn) {
    if (Speaker* speaker = Speaker::Instance()) speaker->SetGameMusic(isOn);
}

// Refreshes the coin labels of whichever screens exist. A missing screen is skipped, so this can
// be called at any stage.
void UIControl::UpdateCoinsCount() {
    if (UIHome* home = uiHome.Get()) home->UpdateCoinsNum();
    if (UISkin* skin = uiSkin.Get()) skin->UpdateCoinsNum();
    if (UILevel* level = uiLevel.Get()) level->UpdateCoinsNum();
    if (UIStore* store = uiStore.Get()) store->UpdateCoinsNum();
    // The daily screen is held as a plain dialog, so the cast finds its coin label's interface. A
    // missing screen gives a null cast and is skipped too.
    if (auto* daily = dynamic_cast<ICoinsScreen*>(uiDailyChallenge.Get())) daily->UpdateCoinsNum();
    // The board's label shows behind the dialogs that pay coins over it (the level-win bonus).
    if (uiGame && uiGame->IsShow()) {
        if (IBoardScreen* board = Board()) board->UpdateCoinsNum();
    }
}

void UIControl::UpdateHintsCount() {
    if (UIStore* store = uiStore.Get()) store->UpdateHintsNum();
    if (IBoardScreen* board = Board()) board->UpdateHintsNum();
}

// --- Picture sets ---

void UIControl::LoadAllMaps(Callback<> setImage) {
    // The four sets are joined into one flat list, so an index runs on from set to set: if Map_4
    // held 10 sprites, the first of Map_5 would be index 10. Later calls skip the loading, but
    // setImage is still called.
    if (!mMapsLoaded) {
        mMapsLoaded = true;
        for (int set = 4; set <= 7; ++set) {
            const auto sprites =
                engine::Resources::LoadAllSprites("MahjongMap/Map_" + std::to_string(set));
            mMaps.insert(mMaps.end(), sprites.begin(), sprites.end());
        }
    }
    setImage();
}

// Icons are stored in the order of kSkinNames, whatever order the resources come in; the first
// sprite with a matching name is taken.
void UIControl::LoadAllSkinIcons() {
    if (mSkinIconsLoaded) return;
    mSkinIconsLoaded = true;
    const auto icons = engine::Resources::LoadAllSprites("Mahjongs/MahjongIcon");
    for (const char* name : kSkinNames) {
        for (const engine::Sprite& icon : icons) {
            if (icon && icon->name == name) {
                mSkinIcons.push_back(icon);
                break;
            }
        }
    }
}

// Adds one entry for each name even when no sprites load, so a theme id remains the index of its
// skin. CurrentSkin treats an empty entry as no skin.
void UIControl::LoadAllSkins() {
    if (mSkinsLoaded) return;
    mSkinsLoaded = true;
    for (const char* name : kSkinNames) {
        mSkins.push_back(engine::Resources::LoadAllSprites(std::string("Mahjongs/") + name));
    }
}

// Months load in order from 1 to 12 into indices 0 to 11, so readers subtract 1 from the month.
void UIControl::LoadAllDailyRewards() {
    if (mDailyRewardsLoaded) return;
    mDailyRewardsLoaded = true;
    for (int month = 1; month <= 12; ++month) {
        mDailyRewards.push_back(
            engine::Resources::LoadAllSprites("Pictures/" + std::to_string(month)));
    }
}

// Keeps the sprite once it is found. If the name is not there the result is null and the next call
// searches again.
engine::Sprite UIControl::LoadDefaultMahjongSprite() {
    if (mahjongMudium) return mahjongMudium;
    for (const engine::Sprite& sprite : engine::Resources::LoadAllSprites("UI")) {
        if (sprite && sprite->name == "img_mahjong_mudium") {
            mahjongMudium = sprite;
            break;
        }
    }
    return mahjongMudium;
}

// afterPlay is timed by the clip's length and does not depend on the player: starting another clip
// meanwhile does not cancel it. With no player or no clip, nothing is played and afterPlay is not
// called.
void UIControl::PalyAnimation(engine::ui::AnimationPlayer* anim, engine::ui::ClipRef clip,
                              Callback<> afterPlay) {
    if (anim == nullptr || !clip) return;
    anim->PlayFromStart(clip);
    StartRoutine(RunAfter(clip->Length(), std::move(afterPlay)));
}

// The callback is taken by value, so it lives in the routine's own frame through the wait; a
// reference could be left pointing at an argument that has ended.
engine::Routine UIControl::RunAfter(float seconds, Callback<> action) {
    co_await engine::Seconds{seconds};
    action();
}

// --- Dialogs ---

IBoardScreen* UIControl::Board() const {
    // Null when there is no board or when the dialog is not a board screen, so callers test one
    // result for both.
    return dynamic_cast<IBoardScreen*>(uiGame.Get());
}

// The openers share one pattern: return if the handle still holds a dialog, make it here, hand
// over its data, then show it. The host is set before the opener gets the dialog, so it is there
// for SetData and Show.
template <class T>
T* UIControl::Make(std::string_view resourceName) {
    T* dialog = UIDialog::Create<T>(canvas, resourceName);
    if (dialog != nullptr) dialog->SetScreenHost(this);
    return dialog;
}

void UIControl::HostScreens() {
    if (UILoadingScene* loading = uiLoadingScene.Get()) loading->SetScreenHost(this);
    for (UIDialog* screen :
         {static_cast<UIDialog*>(uiHome.Get()), static_cast<UIDialog*>(uiLevel.Get()),
          uiDailyChallenge.Get(), uiGame.Get(), static_cast<UIDialog*>(uiSkin.Get()),
          static_cast<UIDialog*>(uiStore.Get())}) {
        if (screen != nullptr && screen->ScreenHost() != this) screen->SetScreenHost(this);
    }
}

// The null check is needed: an empty screen handle also gives null, and a null view would
// otherwise match it and count as a full screen.
bool UIControl::IsFullScreen(const Lumo::LumoView* view) const {
    if (view == nullptr) return false;
    for (const Lumo::LumoView* screen :
         {static_cast<const Lumo::LumoView*>(uiHome.Get()),
          static_cast<const Lumo::LumoView*>(uiLevel.Get()),
          static_cast<const Lumo::LumoView*>(uiDailyChallenge.Get()),
          static_cast<const Lumo::LumoView*>(uiGame.Get()),
          static_cast<const Lumo::LumoView*>(uiSkin.Get()),
          static_cast<const Lumo::LumoView*>(uiStore.Get()),
          static_cast<const Lumo::LumoView*>(uiOption.Get()),
          static_cast<const Lumo::LumoView*>(uiLevelWin.Get()),
          static_cast<const Lumo::LumoView*>(uiDailyChallengeWin.Get())}) {
        if (screen == view) return true;
    }
    return false;
}

// page is an index into the calendar's years and months, while month and date count from 1;
// ShowChallengeWin subtracts 1 from both.
void UIControl::SetDailyChallenge(int page, int month, int date, int id) {
    mDailyChallengeCalendarPageIndex = page;
    mDailyChallengeMonth = month;
    mDailyChallengeDate = date;
    mDailyChallengeId = id;
}

Lumo::LumoView* UIControl::LevelScreen() const {
    return uiLevel.Get();
}

Lumo::LumoView* UIControl::DailyScreen() const {
    return uiDailyChallenge.Get();
}

Lumo::LumoView* UIControl::BoardView() const {
    return uiGame.Get();
}

// Follows gameMode, so the mode must be set before anyone asks for the way back from the board.
Lumo::LumoView* UIControl::ListScreen() const {
    return gameMode == Define::GameMode::daily ? DailyScreen() : LevelScreen();
}

void UIControl::ShowDailyLogin(const std::array<int, 7>& states) {
    if (uiTipDailyLogin) return;
    // Today's coins are paid before the dialog is made, in the flush that counts the day (the
    // login check holds one over both): a counted day always comes with its coins.
    mWallet.Grant({economy::Cause::LoginDay, rules::DailyLoginCoins(states)});
    PlaySound(kCongratulation);
    uiTipDailyLogin = Make<UIFloatDialog>("UITipDailyLogin");
    if (!uiTipDailyLogin) return;
    // The prefab's own class is reached through an interface, and the states go in before Show so
    // that the dialog opens with the right days.
    if (auto* login = dynamic_cast<IDailyLoginDialog*>(uiTipDailyLogin.Get())) {
        login->SetStates(states);
    }
    uiTipDailyLogin->Show(true);
}

// The skin screen is bound with the scene's fields and not made on demand, so it is shown without
// a call to Make.
void UIControl::ShowTheme() {
    if (UISkin* skin = uiSkin.Get()) skin->Show(true);
}

void UIControl::ShowOption() {
    if (uiOption) return;
    uiOption = Make<UIOption>();
    if (uiOption) uiOption->Show(true);
}

void UIControl::ShowPause() {
    if (uiPause) return;
    uiPause = Make<UIPause>();
    if (uiPause) uiPause->Show(true);
}

namespace {

// A normal level won or a daily challenge completed: told by the games-won counter; a record
// from before the counter was kept reads 0 wins, so its levels and days are looked at then.
bool HasFinishedALevel() {
    if (const DataStatistics* statistics = DataStatistics::Instance())
        if (statistics->winTimes() > 0) return true;
    if (auto* progress = DataGameProgress::Instance()) {
        for (const DataGameLevelSave& level : progress->GetAllLevels())
            if (level.levelState == Define::LevelState::isFinish) return true;
    }
    if (auto* calendar = DataCalendarChallenge::Instance())
        return !calendar->dataCalendar.AllCompletions().empty();
    return false;
}

}  // namespace

// Nothing is shown until the player has finished a level or a daily challenge. While the advert is
// up mWinInterstitialUp holds back the rating prompt, and the closing callback opens it if it was
// asked for meanwhile.
void UIControl::ShowInterstitialBetweenLevels() {
    if (!HasFinishedALevel()) return;
    if (auto* ads = Lumo::AdSdk::Instance()) {
        const DataStatistics* statistics = DataStatistics::Instance();
        engine::Handle<UIControl> self(this);
        mWinInterstitialUp = ads->ShowSmartInterstitial(
            statistics ? statistics->playTimes() : 0, {}, Callback<>([self] {
                UIControl* control = self.Get();
                // With the flag already down, a second report of the same close does nothing and
                // cannot open the prompt twice.
                if (control == nullptr || !control->mWinInterstitialUp) return;
                control->mWinInterstitialUp = false;
                if (control->mTipRateAfterInterstitial) {
                    control->mTipRateAfterInterstitial = false;
                    control->ShowTipRate(nullptr);
                }
            }));
    }
}

// The check for an open dialog comes before the advert, so a win reported twice asks for one
// advert only. The advert is asked for before the dialog is made.
void UIControl::ShowLevelWin(int stars, int currentTime, int lastBestTime) {
    if (uiLevelWin) return;
    ShowInterstitialBetweenLevels();
    PlaySound(kCongratulation);
    uiLevelWin = Make<UILevelWin>();
    if (!uiLevelWin) return;
    uiLevelWin->SetTimeData(stars, currentTime, lastBestTime);
    uiLevelWin->Show(true);
}

void UIControl::ShowChallengeWin(int time) {
    if (uiDailyChallengeWin) return;
    PlaySound(kCongratulation);
    uiDailyChallengeWin = Make<UIFloatDialog>("UIDailyChallengeWin");
    if (!uiDailyChallengeWin) return;
    // A daily game continued from home reaches its win without the daily screen having shown.
    LoadAllDailyRewards();
    engine::Sprite piece;
    // Rewards are indexed from 0: month 3 and date 14 give mDailyRewards[2][13]. A day outside the
    // loaded sprites leaves the piece empty, and the dialog still opens.
    const int month = mDailyChallengeMonth - 1;
    const int date = mDailyChallengeDate - 1;
    if (month >= 0 && month < static_cast<int>(mDailyRewards.size()) && date >= 0 &&
        date < static_cast<int>(mDailyRewards[month].size())) {
        piece = mDailyRewards[month][date];
    }
    if (auto* win = dynamic_cast<IChallengeWinDialog*>(uiDailyChallengeWin.Get())) {
        win->SetData(piece, time);
    }
    uiDailyChallengeWin->Show(true);
}

void UIControl::ShowChallengeHelp() {
    if (uiDailyChallengeHelp) return;
    uiDailyChallengeHelp = Make<UIFloatDialog>("UIDailyChallengeHelp");
    if (uiDailyChallengeHelp) uiDailyChallengeHelp->Show(true);
}

// While a prompt is open a new request is dropped together with its callback, so the first
// caller's callback stays in force.
void UIControl::ShowTipRate(Callback<> afterCloseCallback) {
    if (uiTipRate) return;
    uiTipRate = Make<UITipRate>();
    if (!uiTipRate) return;
    uiTipRate->afterCloseCallback = std::move(afterCloseCallback);
    uiTipRate->Show(true);
}

// Over a running advert the request is only noted; the closing callback in
// ShowInterstitialBetweenLevels then opens the prompt.
void UIControl::ShowTipRateAfterInterstitial() {
    if (mWinInterstitialUp) {
        mTipRateAfterInterstitial = true;
        return;
    }
    ShowTipRate(nullptr);
}

void UIControl::ShowStore() {
    if (uiStore) return;
    uiStore = Make<UIStore>();
    if (uiStore) uiStore->Show(true);
}

// The payment is left to confirmCallback, which the dialog receives; no coins are taken here.
void UIControl::ShowPayConfirm(const std::string& desc, int price, Callback<> confirmCallback) {
    if (uiPayConfirm) return;
    uiPayConfirm = Make<UITipPayConfirm>();
    if (!uiPayConfirm) return;
    uiPayConfirm->SetData(desc, price, std::move(confirmCallback));
    uiPayConfirm->Show(true);
}

void UIControl::ShowSkinPayConfirm(int id, const std::pair<std::string, int>& namePrice,
                                   Callback<> confirmCallback) {
    if (uiSkinPayConfirm) return;
    uiSkinPayConfirm = Make<UITipSkinPayConfirm>();
    if (!uiSkinPayConfirm) return;
    uiSkinPayConfirm->SetData(id, namePrice, std::move(confirmCallback));
    uiSkinPayConfirm->Show(true);
}

// The dialog is told the shortfall, not the price: a price of 30 with 12 coins in the wallet gives
// 18.
void UIControl::ShowNoStars(int price) {
    if (uiNoStars) return;
    uiNoStars = Make<UITipNoStars>();
    if (!uiNoStars) return;
    uiNoStars->SetMissing(price - mWallet.Coins());
    uiNoStars->Show(true);
}

void UIControl::DailyChallengeWon(int time) {
    // The day was stored when the last pair went (gamewin::StoreDailyWin).
    ShowChallengeWin(time);
}

bool UIControl::FullScreenAdvertShowing() const {
    return Lumo::AdSdk::IsFullScreenAdShowing();
}

// All four outputs are written on every path. The year is 0 unless the page is in range and its
// month still equals the stored one, so a page that has come to mean another month does not give a
// wrong year.
void UIControl::BoardDailyDay(int& page, int& month, int& date, int& year) const {
    page = mDailyChallengeCalendarPageIndex;
    month = mDailyChallengeMonth;
    date = mDailyChallengeDate;
    year = 0;
    const DataCalendarChallenge* calendar = DataCalendarChallenge::Instance();
    if (calendar == nullptr) return;
    const DataCalendar& c = calendar->dataCalendar;
    if (page >= 0 && page < static_cast<int>(c.years.size()) &&
        page < static_cast<int>(c.months.size()) && c.months[page] == month) {
        year = c.years[page];
    }
}

void UIControl::ReportEvent(const std::string& event, const std::string& value) {
    OnEvent(event, value);
}

void UIControl::ReportLevelStart(int levelId) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance()) {
        analytics->StartLevel(std::to_string(levelId));
    }
}

void UIControl::ReportLevelFail(int levelId) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance()) {
        analytics->FailLevel(std::to_string(levelId));
    }
}

void UIControl::ReportLevelFinish(int levelId) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance()) {
        analytics->FinishLevel(std::to_string(levelId));
    }
}

void UIControl::ShowNoMatch() {
    if (uiNoMatch) return;
    uiNoMatch = Make<UITipNoMatch>();
    if (!uiNoMatch) return;
    engine::Handle<UIDialog> board = uiGame;
    // Both buttons look the board up again through the handle when pressed. If the board has gone
    // by then, the cast gives null and the press does nothing.
    uiNoMatch->SetContinueCallback([board] {
        if (auto* game = dynamic_cast<IBoardScreen*>(board.Get())) game->ReDealMj();
    });
    uiNoMatch->SetGiveUpCallback([board] {
        if (auto* game = dynamic_cast<IBoardScreen*>(board.Get())) game->GiveUpGame();
    });
    uiNoMatch->Show(true);
    OnEvent("NoMatch", rules::LevelEventValue(gameMode, mPresentLevelId, mDailyChallengeId));
}

void UIControl::ShowVideoAddDiamonds() {
    if (uiVideoAddHints) return;
    uiVideoAddHints = Make<UITipVideoAddHints>();
    if (uiVideoAddHints) uiVideoAddHints->Show(true);
}

// Without a ready video the player is told so at once, and no coins are promised in the wallet.
void UIControl::ShowVideoOpenIfReady() {
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    if (ads != nullptr && ads->IsVideoReady()) {
        ShowVideoOpen();
    } else {
        ShowVideoUnavailable();
    }
}

// Shared by everything that plays a rewarded video. Of the two callbacks one is called at most
// once: onRewarded after a full view, onUnrewarded after a failed or refused one. With notice set,
// a notice already open means a video is under way, and the call returns without calling either.
void UIControl::PlayRewardedVideo(bool notice, const char* logName, Callback<> onRewarded,
                                  Callback<> onUnrewarded) {
    if (notice) {
        if (uiVideoOpen) return;
        uiVideoOpen = Make<UITipVideoOpen>();
        if (uiVideoOpen) uiVideoOpen->Show(true);
    }
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    // A refused show calls nothing back: the notice would wait for ever.
    if (ads == nullptr || !ads->IsVideoReady()) {
        CloseVideoNotice();
        ShowVideoUnavailable();
        onUnrewarded();
        return;
    }
    const std::string name = logName != nullptr ? logName : "";
    if (!name.empty()) Lumo::LumoLog::Debug(name + " ShowRewardedVideo:");
    engine::Handle<UIControl> self(this);
    // The flag is shared because the callback may be copied: every copy sees the same one, so a
    // result reported twice pays once.
    auto reported = std::make_shared<bool>(false);
    OnEvent("UmengClickToWatchVideo", "True");
    ads->ShowRewardedVideo([self, name, reported, onRewarded, onUnrewarded](bool result) {
        if (!name.empty())
            Lumo::LumoLog::Debug(name + " ShowRewardedVideo result:" + (result ? "True" : "False"));
        // The rewards are paid through the host: none is left to pay them once it has gone
        // (the scene is ending).
        UIControl* control = self.Get();
        // The exchange comes first in the condition, so the report is marked as used even when the
        // controller has gone.
        if (std::exchange(*reported, true) || control == nullptr) return;
        // Watched, closed early or failed, the video has ended: the notice goes first.
        control->CloseVideoNotice();
        if (!result) {
            onUnrewarded();
            return;
        }
        onRewarded();
    });
}

void UIControl::ShowVideoOpen() {
    // Checked here as well as in PlayRewardedVideo, which would return without a callback and
    // leave the promised ticket neither redeemed nor forgotten.
    if (uiVideoOpen) return;
    // The 10 coins are promised before the video and paid by Redeem when it has been watched. The
    // gift dialog opens only if Redeem accepts the ticket; an unrewarded video has it forgotten.
    const economy::Wallet::Ticket ticket = mWallet.Promise({economy::Cause::VideoCoins, 10});
    engine::Handle<UIControl> self(this);
    PlayRewardedVideo(
        true, "UIControl",
        [self, ticket] {
            UIControl* control = self.Get();
            if (control != nullptr && control->mWallet.Redeem(ticket)) control->ShowAdsGetGift();
        },
        [self, ticket] {
            if (UIControl* control = self.Get()) control->mWallet.Forget(ticket);
        });
}

// The handle is emptied before Close, so anything that runs during the close already finds no
// notice and may open a new one.
void UIControl::CloseVideoNotice() {
    UITipVideoOpen* notice = uiVideoOpen.Get();
    uiVideoOpen = nullptr;
    if (notice != nullptr) notice->Close(false);
}

void UIControl::ShowAdsGetGift() {
    CloseVideoNotice();
    if (uiGetGiftAds) return;
    PlaySound(kCongratulation);
    uiGetGiftAds = Make<UITipGetGift>();
    if (!uiGetGiftAds) return;
    // Only the text: the coins were paid by Redeem in ShowVideoOpen. The number must match the
    // amount promised there.
    uiGetGiftAds->SetGiftText(10);
    uiGetGiftAds->Show(true);
}

void UIControl::ShowDownloadsGetGift() {
    if (uiGetGiftDownloads) return;
    // Paid before the gift is made: the coins are the player's even if it cannot open.
    mWallet.Grant({economy::Cause::DownloadGift, 5});
    PlaySound(kCongratulation);
    uiGetGiftDownloads = Make<UITipGetGift>();
    if (!uiGetGiftDownloads) return;
    // Must match the 5 coins granted above, as the dialog only displays the number.
    uiGetGiftDownloads->SetGiftText(5);
    uiGetGiftDownloads->Show(true);
}

// Pays no hints itself. The labels are refreshed before the check for an open dialog, so they are
// right even when no new one opens; closing the dialog refreshes the board's label again.
void UIControl::ShowGetHint(int hintNum) {
    UpdateHintsCount();
    if (uiGetHint) return;
    PlaySound(kCongratulation);
    uiGetHint = Make<UITipGetHint>();
    if (!uiGetHint) return;
    uiGetHint->SetHintNum(hintNum);
    engine::Handle<UIDialog> board = uiGame;
    uiGetHint->afterCloseCallback += [board] {
        if (auto* game = dynamic_cast<IBoardScreen*>(board.Get())) game->UpdateHintsNum();
    };
    uiGetHint->Show(true);
}

// Pays nothing itself: the caller's callback does, once the video has been watched. The null log
// name leaves out the debug lines.
void UIControl::ShowVideoToPay(Callback<> videoFinishedCallback) {
    PlayRewardedVideo(true, nullptr, std::move(videoFinishedCallback));
}

void UIControl::ShowVideoUnavailable() {
    if (uiVideoUnavailable) return;
    uiVideoUnavailable = Make<UITipVideoUnavailable>();
    if (!uiVideoUnavailable) return;
    uiVideoUnavailable->Show(true);
    // The counterpart of the "True" sent when a video starts. It is sent only when the dialog was
    // really made, so repeated presses while it is open are not counted.
    OnEvent("UmengClickToWatchVideo", "False");
}

// Made by the framework's own Create and not by Make, so this dialog gets no screen host.
void UIControl::ShowGDPRDialog() {
    if (uiGdprDialog) return;
    uiGdprDialog = Lumo::LumoFloatDialog::Create<Lumo::UIGDPRConfirmDialog>(
        canvas, Lumo::UIGDPRConfirmDialog::PREFAB);
    if (uiGdprDialog) uiGdprDialog->Show(true);
}

// The names are the keys the scene's data is matched by, so renaming one here means changing that
// data too. Dialogs opened on demand, such as the store, options and pause, are not listed: their
// openers fill those handles.
void UIControl::BindFields(engine::FieldBinder& binder) {
    binder.Bind("canvas", canvas);
    binder.Bind("canvasAd", canvasAd);
    binder.Bind("canvasScaler", canvasScaler);
    binder.Bind("uiLoadingScene", uiLoadingScene);
    binder.Bind("uiHome", uiHome);
    binder.Bind("uiLevel", uiLevel);
    binder.Bind("uiDailyChallenge", uiDailyChallenge);
    binder.Bind("uiGame", uiGame);
    binder.Bind("uiSkin", uiSkin);
}
