// The game controller: start-up, picture sets, dialog openers and rewarded-video flows.
#include "game/shell/UIControl.h"

#include <algorithm>

#include "game/shell/GameSettings.h"
#include "game/shell/RateController.h"


#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/PlayerPrefs.h"
#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/ui/Graphic.h"
#include "game/shell/AudioSourcePool.h"
#include "game/shell/DataCalendar.h"
#include "game/shell/DataGameProgress.h"
#include "game/shell/DataResumeGame.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/DataSetting.h"
#include "game/shell/DataStatistics.h"
#include "game/rules/GameFlowRules.h"
#include "game/shell/ScreenContracts.h"
#include "game/shell/Speaker.h"
#include "game/shell/UIHome.h"
#include "game/shell/UILevel.h"
#include "game/shell/UILevelWin.h"
#include "game/shell/UILoadingScene.h"
#include "game/shell/UIOption.h"
#include "game/shell/UIPause.h"
#include "game/shell/UISkin.h"
#include "game/shell/UIStore.h"
#include "game/shell/UITipGetGift.h"
#include "game/shell/UITipGetHint.h"
#include "game/shell/UITipNoMatch.h"
#include "game/shell/UITipNoStars.h"
#include "game/shell/UITipPayConfirm.h"
#include "game/shell/UITipRate.h"
#include "game/shell/UITipSkinPayConfirm.h"
#include "game/shell/UITipVideoAddHints.h"
#include "game/shell/UITipVideoOpen.h"
#include "game/shell/UITipVideoUnavailable.h"
#include "sdk/ads/AdConfig.h"
#include "sdk/ads/AdLogicManager.h"
#include "sdk/ads/ConsentViews.h"
#include "sdk/ads/PackageInstalledUtils.h"
#include "sdk/ads/AdSdk.h"
#include "sdk/analytics/AnalyticsManager.h"
#include "sdk/core/LumoLog.h"
#include "sdk/core/Messenger.h"
#include "sdk/views/LumoCommonMsgDialog.h"
#include "sdk/views/LumoFloatDialog.h"

// Holds the shell together from start-up to the end of a game: it builds the screens over several
// frames, then shows home and works through the consent question, the resume offer and the daily
// login reward in that order. After that it opens dialogs on request, many of them kept in a
// handle that blocks a second copy, and plays rewarded videos whose result pays coins or runs the
// caller's callback. Each frame it also fits the canvas to the window and the banner. Calls into
// the board go through IBoardScreen, because the board belongs to a layer above.
UIControl* UIControl::gUIControl = nullptr;

namespace {

constexpr const char* kCongratulation = "congratulation.mp3";

// Without a sound pool the call does nothing, so callers need no check of their own.
void PlaySound(const char* name) {
    if (AudioSourcePool* pool = AudioSourcePool::Instance()) pool->PlaySound(name);
}

// An event is dropped when there is no analytics manager; nothing is queued for later.
void OnEvent(const std::string& name, const std::string& value) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance()) analytics->OnEvent(name, value);
}

}  // namespace

void UIControl::Awake() {
    // Set here as well as at start, so that screens made after the controller can reach it.
    gUIControl = this;
    // Matched here already, so the layout does not have to wait for the first Update.
    CheckCanvasScalerMatch();
}

void UIControl::Start() {
    // Start-up is a routine spread over many frames. Update runs alongside it, which is why Update
    // tests mLoadingComplete before it counts play time or opens a dialog.
    StartRoutine(DoStart());
}

void UIControl::Update() {
    // The flag is tested first, so the notice is not taken while loading is still going on and a
    // failure during start-up is reported once home can show it.
    if (mLoadingComplete && engine::PlayerPrefs::TakeSaveFailureNotice()) ShowSaveFailure();
    // A long frame (a stall, a return from the background) counts as a short one.
    if (mLoadingComplete)
        if (DataStatistics* statistics = DataStatistics::Instance())
            statistics->AddPlayTime(std::min(engine::Time::deltaTime(), 0.25f));
    // The window may be resized at any time: the scaler's match follows its aspect, and the
    // screens are kept in the portrait column.
    CheckCanvasScalerMatch();
    KeepBannerOffTheBoard();
    KeepScreensInTheColumn();
}

void UIControl::ShowSaveFailure() {
    // The empty callback means the dialog only informs: closing it changes nothing in the game.
    Lumo::LumoCommonMsgDialog::Show(
        "Progress not saved",
        "The game cannot write to its data folder (it may be read-only or the disk full). You can "
        "keep playing, but progress made now is lost when the game closes.",
        Callback<>(), canvas);
}

void UIControl::OnApplicationPause(bool paused) {
    // Only the way into the background matters. The play time gathered by Update is flushed then,
    // as the system may end a paused game without another call.
    if (!paused) return;
    if (DataStatistics* statistics = DataStatistics::Instance()) statistics->FlushPlayTime();
}

// Sums up how far the player has come, for the ad code. Finished levels and completed calendar
// days count alike: 12 levels and 3 days give 15. Play time is turned from seconds into minutes,
// so 150 seconds give 2.5. A store that is missing adds nothing.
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

void UIControl::OnDestroy() {
    if (DataStatistics* statistics = DataStatistics::Instance()) statistics->FlushPlayTime();
    // Another controller may have taken the pointer over since, and its entry must not be wiped by
    // this one going away.
    if (gUIControl == this) gUIControl = nullptr;
    // DoStart made this object the board's host; the link is cut here so that the board does not
    // keep a pointer to a destroyed controller.
    if (IBoardScreen* board = Board()) board->SetHost(nullptr);
}

void UIControl::CheckCanvasScalerMatch() {
    if (canvasScaler == nullptr) return;
    canvasScaler->SetMatchWidthOrHeight(
        rules::CanvasMatchFor(engine::Platform::ScreenWidth(), engine::Platform::ScreenHeight()));
}

// Builds the screens one after another, giving up a frame between the steps so that the window
// keeps drawing. mLoadingProgress climbs from 0 to 100 in tens. The order counts: level tables
// come before the screens, and the board gets its host before its widgets.
engine::Routine UIControl::DoStart() {
    if (engine::Scene* scene = gameObject()->scene()) scene->targetFrameRate = 60;
    gUIControl = this;
    mLoadingProgress = 0;
    co_await engine::NextFrame{};

    if (UILoadingScene* loading = uiLoadingScene.Get()) {
        loading->Loading();
        // Set right after loading starts. With a loading screen present, this callback is the way
        // OnLoadingComplete gets called; without one, the routine calls it itself further down.
        loading->mLoadingCompleteCallback = [this] { OnLoadingComplete(); };
    }
    mLoadingProgress = 10;
    co_await engine::NextFrame{};

    mLoadingProgress = 20;
    co_await engine::NextFrame{};

    // The loader is optional. When set, it is awaited to its end, so the screens initialised below
    // can count on it having run.
    if (levelTablesLoader) co_await levelTablesLoader();

    mLoadingProgress = 30;
    co_await engine::NextFrame{};

    if (uiHome) uiHome->InitWidgets();
    mLoadingProgress = 40;
    co_await engine::NextFrame{};

    if (uiSkin) uiSkin->InitWidgets();
    mLoadingProgress = 50;
    co_await engine::NextFrame{};

    // The host is handed over before InitWidgets, so the board already has its controller while it
    // builds its widgets.
    if (IBoardScreen* board = Board()) board->SetHost(this);
    if (uiGame) uiGame->InitWidgets();
    mLoadingProgress = 60;
    co_await engine::NextFrame{};

    if (uiDailyChallenge) uiDailyChallenge->InitWidgets();
    mLoadingProgress = 70;
    co_await engine::NextFrame{};

    if (UILevel* level = uiLevel.Get()) {
        level->InitWidgets();
        // The level screen has a second, longer part that is a routine itself. Awaiting it keeps
        // the progress at 70 until that part is done.
        co_await level->InitWidgetsRoutine();
    }

    mLoadingProgress = 80;
    co_await engine::NextFrame{};

    mLoadingProgress = 90;
    co_await engine::NextFrame{};

    // Leads to the smaller of the two gift dialogs, the one that pays 5 coins.
    Lumo::Messenger::AddListener("MESSAGE_REWARDED_DOWNLOAD_COMPLETE",
                                 Callback<>([this] { ShowDownloadsGetGift(); }));
    mLoadingProgress = 100;
    // Without a loading screen nothing would ever report the end of loading.
    if (!uiLoadingScene) OnLoadingComplete();
    co_await engine::NextFrame{};

    if (DataStatistics* statistics = DataStatistics::Instance()) statistics->OpenApp();
    // The identifier is set before the ad manager is initialised below.
    Lumo::PackageInstalledUtils::SetApplicationIdentifier(GameSettings::Get().applicationId);
    // The rating prompt's frequency is the ad policy's app_opts/rate_pop, once it is ready.
    if (!RateController::ratePopSource)
        RateController::ratePopSource = [] {
            // The policy is looked up at each call rather than once here, so the answer is 0 until
            // it is ready and follows its value from then on. A source installed earlier is left
            // in place.
            Lumo::AdConfig* policy = Lumo::AdConfig::Instance();
            if (policy == nullptr || !policy->ready()) return 0;
            return Lumo::AdConfig::GetOptAsInt(policy->GetOpts("app_opts"), "rate_pop", 0);
        };
    if (auto* sdk = Lumo::AdLogicManager::Instance()) sdk->Init(canvasAd);
    // The board's tiles and buttons reach the screen's edges: no banner goes there.
    engine::Handle<UIControl> self(this);
    if (auto* ads = Lumo::AdSdk::Instance()) {
        // Banners are allowed whenever the board is not up, and also once the controller is gone,
        // when the handle is empty. The handle keeps the callback from touching a destroyed
        // controller.
        ads->checkShowBannerCallback = [self] { return !self || !self->mBoardUp; };
        ads->engagementCallback = [] { return Engagement(); };
    }
}

// Runs every frame but acts only on changes: mBoardUp remembers whether a full-height screen was
// up, and mBannerBand the height last given to the strip.
void UIControl::KeepBannerOffTheBoard() {
    // The board and the daily calendar use the whole height, down to their bottom buttons.
    auto shown = [](UIDialog* screen) {
        return screen != nullptr && screen->gameObject()->activeInHierarchy();
    };
    // A screen counts as up when it is active together with its parents, so one hidden through its
    // parent does not hold the banner back.
    const bool up = shown(uiGame.Get()) || shown(uiDailyChallenge.Get());
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    if (up != mBoardUp) {
        // Stored even while the ads are not initialised yet. The callback set in DoStart reads it,
        // so a banner that arrives later still gets the right answer.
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
    // Rewriting the layout is skipped while the band stays the same. With the board up or without
    // ads the band is 0, which gives the canvas its full height back.
    if (canvas == nullptr || band == mBannerBand) return;
    mBannerBand = band;
    const bool top = Lumo::AdSdk::BANNER_POSITION == Lumo::AdBannerPosition::Top;
    engine::RectTransform& rect = canvas->rect();
    // With a stretched canvas pivoted at its centre, a band of 100 at the bottom takes 100 off the
    // height and moves the centre up by 50: the top edge stays and the bottom edge rises by 100.
    rect.sizeDelta.y = -band;
    rect.anchoredPosition.y = top ? -band / 2 : band / 2;
    // The strip itself, behind the banner and until it comes: a quiet panel, not a black gap.
    // It hangs outside the canvas's rectangle, first drawn, so no screen is covered by it.
    engine::GameObject* strip = mBannerStrip.Get();
    // Made once, the first time the band changes, and then reused. It takes no clicks, since its
    // image is not a raycast target.
    if (strip == nullptr) {
        strip = engine::GameObject::Create("BannerStrip", canvas);
        auto* image = strip->AddComponent<engine::ui::Image>();
        image->color = engine::Color{0.05f, 0.17f, 0.13f, 1};
        image->raycastTarget = false;
        mBannerStrip = strip;
    }
    // As a child of the canvas the strip also passes through KeepScreensInTheColumn, but its
    // anchors match neither test there, so it keeps the full width.
    strip->SetAsFirstSibling();
    strip->SetActive(band > 0);
    engine::RectTransform& r = strip->rect();
    r.anchorMin = {0, top ? 1.0f : 0.0f};
    r.anchorMax = {1, top ? 1.0f : 0.0f};
    // The pivot is the edge that touches the canvas. For a bottom banner that is the strip's top
    // edge, so the strip hangs below the canvas by the height of the band.
    r.pivot = {0.5f, top ? 0.0f : 1.0f};
    r.anchoredPosition = {0, 0};
    r.sizeDelta = {0, band};
}

namespace {

// Anchored to all four corners of its parent. This is also the mark by which a view is recognised
// as one that may be moved into the column.
bool Stretched(const engine::RectTransform& r) {
    return r.anchorMin.x == 0 && r.anchorMin.y == 0 && r.anchorMax.x == 1 && r.anchorMax.y == 1;
}
// The state KeepScreensInTheColumn leaves a view in: centred across, stretched from bottom to top.
// The exact comparisons work because the same constants are written there.
bool InColumn(const engine::RectTransform& r) {
    return r.anchorMin.x == 0.5f && r.anchorMax.x == 0.5f && r.anchorMin.y == 0 &&
           r.anchorMax.y == 1;
}

}  // namespace

// Switches each stretched view of the canvas between full width and a centred column as the window
// changes. The anchors themselves record which state a view is in, so screens and dialogs added
// later are picked up on the next frame.
void UIControl::KeepScreensInTheColumn() {
    if (canvas == nullptr) return;
    engine::Scene* scene = gameObject()->scene();
    if (scene == nullptr) return;
    // Wider than the portrait design, the screens and dialogs keep the design's width in the
    // middle, and their backdrop (the first child, stretched over them) reaches both edges.
    const float width = scene->screenSize.x;
    const float column = canvasScaler != nullptr ? canvasScaler->referenceResolution.x : 720.0f;
    // The half unit of slack keeps rounding in the screen size from switching the layout: with a
    // column of 720, a width of 720.4 still counts as narrow.
    const bool wide = width > column + 0.5f;
    const float extra = wide ? width - column : 0.0f;
    for (size_t i = 0; i < canvas->ChildCount(); ++i) {
        engine::GameObject* view = canvas->Child(i);
        engine::RectTransform& r = view->rect();
        if (wide && Stretched(r)) {
            // Once both x anchors meet in the middle, sizeDelta.x is the width itself and no
            // longer a difference from the parent, hence the column's width here and 0 on the way
            // back.
            r.anchorMin = {0.5f, 0};
            r.anchorMax = {0.5f, 1};
            r.sizeDelta.x = column;
            r.anchoredPosition.x = 0;
        } else if (!wide && InColumn(r)) {
            r.anchorMin = {0, 0};
            r.anchorMax = {1, 1};
            r.sizeDelta.x = 0;
        } else if (!InColumn(r)) {
            // Neither state applies, or the window is narrow and the view is stretched already, so
            // there is nothing to adjust. A view already in the column goes on, because its
            // backdrop must follow a new window width.
            continue;
        }
        if (view->ChildCount() == 0) continue;
        engine::GameObject* backdrop = view->Child(0);
        engine::RectTransform& b = backdrop->rect();
        // Only a backdrop with no extra width, or with exactly the extra given on the last pass,
        // is touched; one with a size of its own is left alone. With a window of 1000 and a column
        // of 720 the extra is 280, and 720 + 280 covers the whole width.
        if (Stretched(b) && (b.sizeDelta.x == 0 || b.sizeDelta.x == mColumnExtra)) {
            b.sizeDelta.x = extra;
            b.anchoredPosition.x = 0;
        }
    }
    // Stored after the loop, because the loop compares each backdrop with the extra of the pass
    // before.
    mColumnExtra = extra;
}

void UIControl::OnLoadingComplete() {
    // From here on Update counts play time and reports failed saves.
    mLoadingComplete = true;
    if (UIHome* home = uiHome.Get()) {
        // Set before Show, so that it is in place however soon home finishes appearing.
        // mHomeReported limits the log line to the first time; AfterHomeShown runs whenever the
        // callback does.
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

// Decides what follows once home is visible, one step at a time: consent, then the resume offer,
// then the login reward. With consentAnswered set, the search for the consent dialog is skipped,
// so a dialog that is just closing cannot be found again and waited for a second time.
void UIControl::AfterHomeShown(bool consentAnswered) {
    // The privacy question of a first start comes first: the offers wait for its answer rather
    // than open behind it.
    Lumo::UIGDPRConfirmDialog* consent =
        canvasAd != nullptr && !consentAnswered
            ? canvasAd->GetComponentInChildren<Lumo::UIGDPRConfirmDialog>()
            : nullptr;
    if (consent != nullptr && !consent->gameObject()->IsDestroying()) {
        engine::Handle<UIControl> self(this);
        // Added to the callbacks already there instead of replacing them, since others may be
        // waiting for the same answer.
        consent->afterCloseCallback += [self] {
            if (UIControl* control = self.Get()) control->AfterHomeShown(true);
        };
        return;
    }
    // When the resume offer opens, the login check is left to its buttons, so the two dialogs do
    // not open over each other.
    if (!OfferResume()) CheckDailyLogin();
}

// Returns true only when the offer was opened. No saved game, one that cannot be loaded, or a
// missing board or canvas gives false, and the caller goes on to the login reward.
bool UIControl::OfferResume() {
    const std::optional<DataResumeGame> game =
        DataResumeGame::Exists() ? DataResumeGame::Load() : std::nullopt;
    if (!game || !uiGame || canvas == nullptr) return false;
    const bool daily = game->mode == Define::GameMode::daily;
    // Level ids count from 0 and stages from 1, so levelId 0 reads as "Stage 1".
    const std::string what =
        daily ? "Your daily challenge" : "Stage " + std::to_string(game->levelId + 1);
    std::vector<Lumo::MsgBtnData> buttons(2);
    buttons[0].id = 1;
    buttons[0].text = "New Game";
    buttons[0].bgColor = engine::Color::FromHex(0xA9A9A9);
    // Declining deletes the saved game, so the offer does not return for it, and then makes up for
    // the login check that AfterHomeShown left out.
    buttons[0].callback = [this] {
        DataResumeGame::Clear();
        CheckDailyLogin();
    };
    buttons[1].id = 2;
    buttons[1].text = "Continue";
    buttons[1].bgColor = engine::Color::FromHex(0x51C5C1);
    // A copy, because the button's callback runs after this function and its local record are
    // gone.
    const DataResumeGame g = *game;
    buttons[1].callback = [this, g] {
        // Mode and ids are restored before home closes, so they are in place when the board comes
        // up. A daily game needs its calendar position, a normal one only its level.
        gameMode = g.mode;
        if (g.mode == Define::GameMode::daily) {
            mDailyChallengeId = g.dailyId;
            mDailyChallengeCalendarPageIndex = g.dailyPage;
            mDailyChallengeMonth = g.dailyMonth;
            mDailyChallengeDate = g.dailyDate;
        } else {
            mPresentLevelId = g.levelId;
        }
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
        // The board is named as the dialog to follow before home is closed; the other way round,
        // home would close without it.
        home->SetSonDialog(uiGame.Get());
        home->Close(true);
    };
    Lumo::LumoCommonMsgDialog::Show(
        "Unfinished game",
        what + " is waiting where you left it, " + rules::GetTimeFormat(g.time) +
            " played. Continue it?",
        buttons, canvas);
    return true;
}

void UIControl::CheckDailyLogin() {
    DataGameUser* user = DataGameUser::Instance();
    if (user == nullptr) return;
    // The day counted and its coins (paid as the dialog is made) reach the store in one save.
    GameSaveData::OneFlush together;
    // On a day already counted nothing opens. Otherwise the dialog is made while the object above
    // is still alive, which is what puts both changes into one save, so it has to stay declared
    // before this line.
    if (!user->isNewDay()) return;
    ShowDailyLogin(rules::DailyLoginStates(user->GetContinuouseLoginTimes()));
}

void UIControl::ControlGameMusic(bool isOn) {
    if (Speaker* speaker = Speaker::Instance()) speaker->SetGameMusic(isOn);
}

// Call after any change to the wallet. Screens that do not exist at the moment are passed over.
void UIControl::UpdateCoinsCount() {
    if (UIHome* home = uiHome.Get()) home->UpdateCoinsNum();
    if (UISkin* skin = uiSkin.Get()) skin->UpdateCoinsNum();
    if (UILevel* level = uiLevel.Get()) level->UpdateCoinsNum();
    if (UIStore* store = uiStore.Get()) store->UpdateCoinsNum();
    // The daily screen is known here only as a dialog, so the cast asks whether it has a coin
    // label at all.
    if (auto* daily = dynamic_cast<ICoinsScreen*>(uiDailyChallenge.Get())) daily->UpdateCoinsNum();
    // The board's label shows behind the dialogs that pay coins over it (the level-win bonus).
    if (uiGame && uiGame->IsShow()) {
        if (IBoardScreen* board = Board()) board->UpdateCoinsNum();
    }
}

void UIControl::UpdateHintsCount() {
    // Unlike the coins, the board's hint counter is refreshed even while the board is hidden.
    if (UIStore* store = uiStore.Get()) store->UpdateHintsNum();
    if (IBoardScreen* board = Board()) board->UpdateHintsNum();
}

// --- Picture sets ---

void UIControl::LoadAllMaps(Callback<> setImage) {
    // The sets 4 to 7 go into one list in that order, on the first call only. The flag is set
    // before loading, so a folder that yields nothing is not tried again. setImage runs on every
    // call, before this function returns.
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

void UIControl::LoadAllSkinIcons() {
    if (mSkinIconsLoaded) return;
    mSkinIconsLoaded = true;
    const auto icons = engine::Resources::LoadAllSprites("Mahjongs/MahjongIcon");
    // The names form the outer loop, so the icons come out in the order of kSkinNames whatever
    // order the resources have. The first icon of a matching name is taken.
    for (const char* name : kSkinNames) {
        for (const engine::Sprite& icon : icons) {
            if (icon && icon->name == name) {
                mSkinIcons.push_back(icon);
                break;
            }
        }
    }
}

void UIControl::LoadAllSkins() {
    if (mSkinsLoaded) return;
    mSkinsLoaded = true;
    for (const char* name : kSkinNames) {
        // Each name adds one entry, even an empty one, so an index into mSkins is always the
        // skin's place in kSkinNames.
        mSkins.push_back(engine::Resources::LoadAllSprites(std::string("Mahjongs/") + name));
    }
}

void UIControl::LoadAllDailyRewards() {
    if (mDailyRewardsLoaded) return;
    mDailyRewardsLoaded = true;
    for (int month = 1; month <= 12; ++month) {
        // One entry for each month, in order, so month 3 is found at index 2. ShowChallengeWin
        // relies on this.
        mDailyRewards.push_back(
            engine::Resources::LoadAllSprites("Pictures/" + std::to_string(month)));
    }
}

// The sprite is kept once found. Until then each call searches the folder again, and the result is
// empty if it is not there.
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

// Plays a clip and calls afterPlay when its length has passed. Without a player or a clip it
// returns at once and afterPlay is not called.
void UIControl::PalyAnimation(engine::ui::AnimationPlayer* anim, engine::ui::ClipRef clip,
                              Callback<> afterPlay) {
    if (anim == nullptr || !clip) return;
    // A clip can only be played by name once the player holds it, so an unknown one is added
    // first; one already there under that name is used as it is.
    if (anim->GetClip(clip->name) == nullptr) anim->AddClip(clip);
    // The routine belongs to the controller, not to the animated object, so it outlasts that
    // object. The name and length are passed by value for the same reason.
    StartRoutine(DoPlayAnimation(engine::Handle<engine::ui::AnimationPlayer>(anim), clip->name,
                                 clip->Length(), std::move(afterPlay)));
}

engine::Routine UIControl::DoPlayAnimation(engine::Handle<engine::ui::AnimationPlayer> anim,
                                           std::string clip, float length, Callback<> afterPlay) {
    // The handle is checked because the player may be gone by now. The wait and afterPlay follow
    // either way, so whoever waits for the end still gets called.
    if (engine::ui::AnimationPlayer* player = anim.Get()) player->Play(clip, 1.0f, 0.0f);
    co_await engine::Seconds{length};
    afterPlay();
}

// --- Dialogs ---

IBoardScreen* UIControl::Board() const {
    // Null both when no game screen is set and when the one set does not implement the interface,
    // so each caller needs just one check.
    return dynamic_cast<IBoardScreen*>(uiGame.Get());
}

void UIControl::ShowDailyLogin(const std::array<int, 7>& states) {
    // A second request while the dialog is still there is ignored. The other openers use the same
    // guard, and check again after Create because that can come back empty.
    if (uiTipDailyLogin) return;
    PlaySound(kCongratulation);
    uiTipDailyLogin = UIDialog::Create<UIFloatDialog>(canvas, "UITipDailyLogin");
    if (!uiTipDailyLogin) return;
    if (auto* login = dynamic_cast<IDailyLoginDialog*>(uiTipDailyLogin.Get())) {
        // The states are handed over before Show, so the seven days are right from the first
        // moment.
        login->SetStates(states);
    }
    uiTipDailyLogin->Show(true);
}

void UIControl::ShowTheme() {
    // The skin screen is a bound screen built at start-up, not a dialog made on demand, so it is
    // only shown.
    if (UISkin* skin = uiSkin.Get()) skin->Show(true);
}

void UIControl::ShowOption() {
    if (uiOption) return;
    uiOption = UIDialog::Create<UIOption>(canvas);
    if (uiOption) uiOption->Show(true);
}

void UIControl::ShowPause() {
    if (uiPause) return;
    uiPause = UIDialog::Create<UIPause>(canvas);
    if (uiPause) uiPause->Show(true);
}

void UIControl::ShowLevelWin(int stars, int currentTime, int lastBestTime) {
    if (uiLevelWin) return;
    if (auto* ads = Lumo::AdSdk::Instance()) {
        const DataStatistics* statistics = DataStatistics::Instance();
        // The ad is asked for before the win dialog is made, with the number of plays so far, or 0
        // when there are no statistics.
        ads->ShowSmartInterstitial(statistics ? statistics->playTimes() : 0, {});
    }
    PlaySound(kCongratulation);
    uiLevelWin = UIDialog::Create<UILevelWin>(canvas);
    if (!uiLevelWin) return;
    uiLevelWin->SetTimeData(stars, currentTime, lastBestTime);
    uiLevelWin->Show(true);
}

// Opens the win dialog with the reward piece for the challenge's date. Month and day count from 1
// and the lists from 0: 5 March is mDailyRewards[2][4].
void UIControl::ShowChallengeWin(int time) {
    if (uiDailyChallengeWin) return;
    PlaySound(kCongratulation);
    uiDailyChallengeWin = UIDialog::Create<UIFloatDialog>(canvas, "UIDailyChallengeWin");
    if (!uiDailyChallengeWin) return;
    engine::Sprite piece;
    const int month = mDailyChallengeMonth - 1;
    const int date = mDailyChallengeDate - 1;
    // Both indices are checked at each end. A date that is not set gives -1, and pictures not
    // loaded yet give an empty list; in both cases the dialog opens with an empty sprite.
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
    uiDailyChallengeHelp = UIDialog::Create<UIFloatDialog>(canvas, "UIDailyChallengeHelp");
    if (uiDailyChallengeHelp) uiDailyChallengeHelp->Show(true);
}

// When a prompt is already open or cannot be made, the function returns and the callback is never
// run, so callers must not depend on it to go on.
void UIControl::ShowTipRate(Callback<> afterCloseCallback) {
    if (uiTipRate) return;
    uiTipRate = UIDialog::Create<UITipRate>(canvas);
    if (!uiTipRate) return;
    uiTipRate->afterCloseCallback = std::move(afterCloseCallback);
    uiTipRate->Show(true);
}

void UIControl::ShowStore() {
    if (uiStore) return;
    uiStore = UIDialog::Create<UIStore>(canvas);
    if (uiStore) uiStore->Show(true);
}

void UIControl::ShowPayConfirm(const std::string& desc, int price, Callback<> confirmCallback) {
    if (uiPayConfirm) return;
    uiPayConfirm = UIDialog::Create<UITipPayConfirm>(canvas);
    if (!uiPayConfirm) return;
    // Filled before it is shown. The price is only passed on here; nothing is charged until the
    // dialog acts on the confirmation.
    uiPayConfirm->SetData(desc, price, std::move(confirmCallback));
    uiPayConfirm->Show(true);
}

void UIControl::ShowSkinPayConfirm(int id, const std::pair<std::string, int>& namePrice,
                                   Callback<> confirmCallback) {
    if (uiSkinPayConfirm) return;
    uiSkinPayConfirm = UIDialog::Create<UITipSkinPayConfirm>(canvas);
    if (!uiSkinPayConfirm) return;
    uiSkinPayConfirm->SetData(id, namePrice, std::move(confirmCallback));
    uiSkinPayConfirm->Show(true);
}

void UIControl::ShowNoStars(int price) {
    if (uiNoStars) return;
    uiNoStars = UIDialog::Create<UITipNoStars>(canvas);
    if (!uiNoStars) return;
    const DataGameUser* user = DataGameUser::Instance();
    // What is passed is the gap, not the price: at a price of 50 with 30 coins in the wallet, 20.
    // Without a user the whole price is missing.
    uiNoStars->SetMissing(price - (user != nullptr ? user->GetUserCoins() : 0));
    uiNoStars->Show(true);
}

void UIControl::DailyChallengeWon(int time) {
    ShowChallengeWin(time);
    if (DataCalendarChallenge* calendar = DataCalendarChallenge::Instance()) {
        // The calendar takes the page index and the day just as they were stored when the
        // challenge was chosen, without the shift by one that the picture lists need.
        calendar->CompleteDate(mDailyChallengeCalendarPageIndex, mDailyChallengeDate);
    }
}

void UIControl::ReportEvent(const std::string& event, const std::string& value) {
    OnEvent(event, value);
}

void UIControl::ReportLevelStart(int levelId) {
    if (auto* analytics = Lumo::AnalyticsManager::Instance()) {
        // The analytics calls take the level as text; this and the two reports below do nothing
        // when there is no manager.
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
    uiNoMatch = UIDialog::Create<UITipNoMatch>(canvas);
    if (!uiNoMatch) return;
    // The callbacks hold a handle to the board rather than the controller, so a choice made after
    // the board is gone does nothing.
    engine::Handle<UIDialog> board = uiGame;
    uiNoMatch->SetContinueCallback([board] {
        if (auto* game = dynamic_cast<IBoardScreen*>(board.Get())) game->ReDealMj();
    });
    uiNoMatch->SetGiveUpCallback([board] {
        if (auto* game = dynamic_cast<IBoardScreen*>(board.Get())) game->GiveUpGame();
    });
    uiNoMatch->Show(true);
    // Sent only when the dialog really opened, so repeated calls while it is showing count as one
    // event.
    OnEvent("NoMatch", rules::LevelEventValue(gameMode, mPresentLevelId, mDailyChallengeId));
}

void UIControl::ShowVideoAddDiamonds() {
    if (uiVideoAddHints) return;
    // What opens here is the dialog offering hints for a video; no other currency is touched.
    uiVideoAddHints = UIDialog::Create<UITipVideoAddHints>(canvas);
    if (uiVideoAddHints) uiVideoAddHints->Show(true);
}

// Tells the player at once when no video is ready, instead of opening the notice first and taking
// it away again.
void UIControl::ShowVideoOpenIfReady() {
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    if (ads != nullptr && ads->IsVideoReady()) {
        ShowVideoOpen();
    } else {
        ShowVideoUnavailable();
    }
}

void UIControl::ShowVideoOpen() {
    // An open notice means a video is already under way, so no second one is started.
    if (uiVideoOpen) return;
    Lumo::LumoLog::Debug("UIControl ShowRewardedVideo:");
    engine::Handle<UIControl> self(this);
    PlayVideoUnderNotice([self](bool result) {
        Lumo::LumoLog::Debug(std::string("UIControl ShowRewardedVideo result:") +
                             (result ? "True" : "False"));
        // Only a video that counts as watched pays the gift. The handle is tested because the
        // result can come long after the request.
        if (result && self) self->ShowAdsGetGift();
    });
}

// Shared by both video flows: opens the notice, starts the video and passes its result to ended.
// When no video is ready, ended is not called and the unavailable dialog opens instead.
void UIControl::PlayVideoUnderNotice(Callback<bool> ended) {
    uiVideoOpen = UIDialog::Create<UITipVideoOpen>(canvas);
    if (uiVideoOpen) uiVideoOpen->Show(true);
    // Checked again here although ShowVideoOpenIfReady has just asked, because ShowVideoToPay and
    // ShowVideoOpen come here without asking.
    Lumo::AdSdk* ads = Lumo::AdSdk::Instance();
    // A refused show calls nothing back: the notice would wait for ever.
    if (ads == nullptr || !ads->IsVideoReady()) {
        CloseVideoNotice();
        ShowVideoUnavailable();
        return;
    }
    OnEvent("UmengClickToWatchVideo", "True");
    engine::Handle<UIControl> self(this);
    // Watched, closed early or failed, the video has ended: the notice goes first.
    ads->ShowRewardedVideo([self, ended](bool result) {
        if (self) self->CloseVideoNotice();
        // Called even when the controller is gone, so a callback that uses the controller has to
        // check for it itself.
        ended(result);
    });
}

void UIControl::CloseVideoNotice() {
    UITipVideoOpen* notice = uiVideoOpen.Get();
    // The handle is emptied before the notice closes, so code that runs during the close already
    // sees it as free and may start another video.
    uiVideoOpen = nullptr;
    if (notice != nullptr) notice->Close(false);
}

void UIControl::ShowAdsGetGift() {
    // The notice is normally closed by now, and then this does nothing; it matters when the gift
    // is opened by another way.
    CloseVideoNotice();
    if (uiGetGiftAds) return;
    PlaySound(kCongratulation);
    uiGetGiftAds = UIDialog::Create<UITipGetGift>(canvas);
    if (!uiGetGiftAds) return;
    // The amount shown here and the amount paid below are separate numbers and have to be changed
    // together.
    uiGetGiftAds->SetGiftText(10);
    uiGetGiftAds->Show(true);
    if (DataGameUser* user = DataGameUser::Instance()) user->AddUserCoins(10);
}

void UIControl::ShowDownloadsGetGift() {
    if (uiGetGiftDownloads) return;
    PlaySound(kCongratulation);
    uiGetGiftDownloads = UIDialog::Create<UITipGetGift>(canvas);
    if (!uiGetGiftDownloads) return;
    // As with the video gift, this number and the one added to the wallet below must stay equal.
    uiGetGiftDownloads->SetGiftText(5);
    uiGetGiftDownloads->Show(true);
    if (DataGameUser* user = DataGameUser::Instance()) user->AddUserCoins(5);
}

void UIControl::ShowGetHint(int hintNum) {
    if (uiGetHint) return;
    // The hints are the player's (paid for, or earned by a video) even if the notice cannot open.
    if (DataGameUser* user = DataGameUser::Instance()) user->AddUserHints(hintNum);
    // Refreshed as soon as the stock has grown, so the labels are right even if the dialog is not
    // made.
    UpdateHintsCount();
    PlaySound(kCongratulation);
    uiGetHint = UIDialog::Create<UITipGetHint>(canvas);
    if (!uiGetHint) return;
    uiGetHint->SetHintNum(hintNum);
    engine::Handle<UIDialog> board = uiGame;
    // The board's counter is brought up to date once more on closing. The callback is added with
    // +=, which keeps those already set.
    uiGetHint->afterCloseCallback += [board] {
        if (auto* game = dynamic_cast<IBoardScreen*>(board.Get())) game->UpdateHintsNum();
    };
    uiGetHint->Show(true);
}

// Lets a video stand in for payment: the callback runs only after a result of true. A video closed
// early, one that failed, or a notice already open leaves it uncalled.
void UIControl::ShowVideoToPay(Callback<> videoFinishedCallback) {
    if (uiVideoOpen) return;
    PlayVideoUnderNotice([videoFinishedCallback](bool result) {
        if (result) videoFinishedCallback();
    });
}

void UIControl::ShowVideoUnavailable() {
    if (uiVideoUnavailable) return;
    uiVideoUnavailable = UIDialog::Create<UITipVideoUnavailable>(canvas);
    if (!uiVideoUnavailable) return;
    uiVideoUnavailable->Show(true);
    // The counterpart of the "True" sent in PlayVideoUnderNotice: the same event tells requests
    // that found a video from those that did not.
    OnEvent("UmengClickToWatchVideo", "False");
}

void UIControl::ShowGDPRDialog() {
    if (uiGdprDialog) return;
    // Made through the ad library's own dialog factory and placed on the game's canvas, not on
    // canvasAd, where AfterHomeShown looks for the first-start question.
    uiGdprDialog = Lumo::LumoFloatDialog::Create<Lumo::UIGDPRConfirmDialog>(
        canvas, Lumo::UIGDPRConfirmDialog::PREFAB);
    if (uiGdprDialog) uiGdprDialog->Show(true);
}

// Connects the scene's objects to these members by name, so a renamed key loses its connection.
// Only the canvases and the lasting screens are bound; the dialogs are created when needed.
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
