// The game's controller: start-up behind the loading screen, the game-wide state the screens hand
// to each other, the shared picture sets, one opener per pop-up and the rewarded-video flows.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Sprite.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Canvas.h"
#include "game/dialogs/BoardDrawing.h"
#include "game/dialogs/ScreenContracts.h"
#include "game/dialogs/ScreenHost.h"
#include "game/economy/Wallet.h"
#include "game/records/RecordsWallet.h"
#include "game/rules/Define.h"
#include "sdk/core/Callback.h"

namespace Lumo {
struct AdEngagement;
}

class UIDialog;
class UIFloatDialog;
class UILoadingScene;
class UIHome;
class UILevel;
class UISkin;
class UIStore;
class UIOption;
class UIPause;
class UILevelWin;
class UITipRate;
class UITipPayConfirm;
class UITipSkinPayConfirm;
class UITipNoStars;
class UITipNoMatch;
class UITipVideoAddHints;
class UITipVideoOpen;
class UITipVideoUnavailable;
class UITipGetGift;
class UITipGetHint;
namespace Lumo {
class LumoView;
}

class UIControl : public engine::Behaviour, public IBoardHost, public IScreenHost {
public:
    // The one controller, set when it is created.
    static UIControl* gUIControl;

    // Skin ids 0 to 4 index these names, the stored skin states and the skin screen alike.
    static constexpr std::array<const char*, 5> kSkinNames = {
        "Mahjong_Classic1", "Mahjong_Classic0", "Mahjong_Character", "Mahjong_Fruit",
        "Mahjong_Nature"};

    // --- Scene references ---
    engine::GameObject* canvas = nullptr;  // every on-demand dialog is created under it
    engine::GameObject* canvasAd = nullptr;
    // The board or the daily calendar was up at the last frame (no banner is shown over them).
    bool boardUp() const { return mBoardUp; }  // handed to the SDK for its own views
    engine::ui::CanvasScaler* canvasScaler = nullptr;
    engine::Handle<UILoadingScene> uiLoadingScene;
    engine::Handle<UIHome> uiHome;
    engine::Handle<UILevel> uiLevel;
    // The daily challenge and board screens live in the layers above; known here as screens.
    engine::Handle<UIDialog> uiDailyChallenge;
    engine::Handle<UIDialog> uiGame;
    engine::Handle<UISkin> uiSkin;
    engine::Handle<UIStore> uiStore;

    // The level tables' loading routine, which the start-up waits for (set by the scene).
    std::function<engine::Routine()> levelTablesLoader;
    // The level tables the board deals from (set by the scene; none: the board deals nothing).
    const DataLevelCsv* levelTables = nullptr;

    // --- Game-wide state ---
    Define::GameMode gameMode = Define::GameMode::normal;
    int mPresentLevelId = 0;
    int mDailyChallengeCalendarPageIndex = 0;
    int mDailyChallengeMonth = 0;
    int mDailyChallengeDate = 0;
    int mDailyChallengeId = 0;
    std::vector<engine::Sprite> mMaps;
    std::vector<engine::Sprite> mSkinIcons;
    std::vector<std::vector<engine::Sprite>> mSkins;
    std::vector<std::vector<engine::Sprite>> mDailyRewards;
    int mLoadingProgress = 0;

    void Awake() override;
    void Start() override;
    // Tells the player, once loading is over, when the preference store cannot save.
    // Also keeps the banner off the board and the daily calendar, and the other screens clear of
    // the banner's strip.
    // Counts the time played (for the interstitial hold) from the end of loading.
    void Update() override;
    void OnApplicationPause(bool paused) override;
    void OnDestroy() override;
    // Levels finished (normal levels won and days completed) and minutes played in all: what
    // the ad policy's interstitial hold waits for.
    static Lumo::AdEngagement Engagement();

    // --- Start-up and settings ---
    // Match the width up to a 9:16 screen, the height on wider ones.
    void CheckCanvasScalerMatch();
    void ControlGameMusic(bool isOn) override;
    // Refreshes the coin labels of home, skins, level select, the daily challenge, (when open)
    // the store and (when showing) the board.
    void UpdateCoinsCount() override;
    // Refreshes the hint counts of the store (when open) and the board, so that they agree with
    // the player's stock as soon as it changes.
    void UpdateHintsCount();

    // --- Picture sets (each loads once) ---
    void LoadAllMaps(Callback<> setImage = nullptr) override;
    void LoadAllSkinIcons() override;
    void LoadAllSkins();
    void LoadAllDailyRewards() override;
    // The default tile face ("img_mahjong_mudium" of the "UI" set), cached; none when missing.
    // For a tile drawn without a skin face; the tile prefab names that picture itself today.
    engine::Sprite LoadDefaultMahjongSprite();
    // Adds clip to anim when missing, plays it from 0 at speed 1 and runs afterPlay after its
    // length.
    void PalyAnimation(engine::ui::AnimationPlayer* anim, engine::ui::ClipRef clip,
                       Callback<> afterPlay = nullptr);

    // The one "between levels" interstitial, asked as a normal level's win opens and as a daily
    // challenge starts: only once the player has finished a level (normal or daily), with the
    // statistics' games played as the count.
    void ShowInterstitialBetweenLevels() override;

    // --- Dialogs: each opens only when none of its kind is open ---
    void ShowDailyLogin(const std::array<int, 7>& states);
    void ShowTheme() override;
    void ShowOption() override;
    void ShowPause() override;
    void ShowLevelWin(int stars, int currentTime, int lastBestTime) override;
    void ShowChallengeWin(int time);
    void ShowChallengeHelp() override;
    void ShowTipRate(Callback<> afterCloseCallback) override;
    // The rating prompt of a win: at once, or, while the win's interstitial is on screen (or
    // about to be), as soon as that interstitial closes.
    void ShowTipRateAfterInterstitial() override;
    void ShowStore() override;
    void ShowPayConfirm(const std::string& desc, int price, Callback<> confirmCallback) override;
    // namePrice: the skin's title and its price in coins (0: unlocked by a video).
    void ShowSkinPayConfirm(int id, const std::pair<std::string, int>& namePrice,
                            Callback<> confirmCallback) override;
    // The not-enough-coins tip; with the price asked, it says how many coins are missing.
    void ShowNoStars(int price) override;
    void ShowNoMatch() override;
    void ShowVideoAddDiamonds() override;
    // The video for 10 coins: paid by the wallet once the video has rewarded, then the gift.
    void ShowVideoOpen();
    // The coin video when one is ready, else the video-unavailable notice.
    void ShowVideoOpenIfReady() override;
    void ShowVideoUnavailable() override;
    // The gift of the coin video (its 10 coins are paid by the wallet before it opens).
    void ShowAdsGetGift();
    // The download reward: 5 coins and its gift, unless that gift is open.
    void ShowDownloadsGetGift();
    // The notice of hintNum hints given (the wallet gave them with their price or video).
    void ShowGetHint(int hintNum) override;
    // A rewarded video whose reward is videoFinishedCallback; nothing happens without reward.
    void ShowVideoToPay(Callback<> videoFinishedCallback) override;
    // The one rewarded-video flow behind the others: the video notice (with notice, unless one
    // is open: then nothing happens), the video and the "UmengClickToWatchVideo" event; on a
    // rewarded result the notice closes and onRewarded runs, once however often the video
    // reports; otherwise onUnrewarded runs (if given). Neither runs once the controller has gone,
    // so they may hold the host. logName, when given, names the debug lines of the request and
    // its result.
    void PlayRewardedVideo(bool notice, const char* logName, Callback<> onRewarded,
                           Callback<> onUnrewarded = nullptr) override;

    // The one owner of the player's coins and hints.
    economy::Wallet& Wallet() override { return mWallet; }
    economy::Wallet& BoardWallet() override { return mWallet; }
    void ShowGDPRDialog() override;
    // The one message that progress cannot be saved (a read-only data folder, a full disk).
    void ShowSaveFailure();
    // The "more games" entry: there is nothing to show, so it opens nothing (no button calls it).
    void ShowMore() {}

    // The board screen's game operations, or null when there is no board screen.
    IBoardScreen* Board() const override;

    // --- Hosting the screens and dialogs (each is handed the controller when it is made) ---
    // Hands the controller to the scene's screens bound so far.
    void HostScreens();
    Define::GameMode GameMode() const override { return gameMode; }
    void SetGameMode(Define::GameMode mode) override { gameMode = mode; }
    int PresentLevelId() const override { return mPresentLevelId; }
    void SetPresentLevelId(int id) override { mPresentLevelId = id; }
    void SetDailyChallenge(int page, int month, int date, int id) override;
    int LoadingProgress() const override { return mLoadingProgress; }
    Lumo::LumoView* LevelScreen() const override;
    Lumo::LumoView* DailyScreen() const override;
    Lumo::LumoView* BoardView() const override;
    Lumo::LumoView* ListScreen() const override;
    const std::vector<engine::Sprite>& Maps() const override { return mMaps; }
    const std::vector<engine::Sprite>& SkinIcons() const override { return mSkinIcons; }
    const std::vector<std::vector<engine::Sprite>>& DailyRewards() const override {
        return mDailyRewards;
    }

    // --- Hosting the board screen (handed to it at start-up) ---
    Define::GameMode BoardGameMode() const override { return gameMode; }
    int BoardLevelId() const override { return mPresentLevelId; }
    int BoardDailyChallengeId() const override { return mDailyChallengeId; }
    void BoardDailyDay(int& page, int& month, int& date, int& year) const override;
    void PrepareSkins() override { LoadAllSkins(); }
    bool TakeResume() override { return std::exchange(mResumeAccepted, false); }
    // The board draws the skin in use from mSkins, and plays clips and sounds through the game.
    BoardDrawing& Drawing() override;
    // The scene's level tables and the player's records.
    BoardRecords Records() override;
    bool FullScreenAdvertShowing() const override;
    const Lumo::LumoView* TopView() const override;
    bool PauseShowing() const override;
    engine::GameObject* AskConfirm(const std::string& title, const std::string& text,
                                   std::function<void()> ok, engine::GameObject* parent) override;
    bool IsFullScreen(const Lumo::LumoView* view) const override;
    void DailyChallengeWon(int time) override;
    void ReportEvent(const std::string& event, const std::string& value) override;
    void ReportLevelStart(int levelId) override;
    void ReportLevelFail(int levelId) override;
    void ReportLevelFinish(int levelId) override;
    // The open dialog of a kind, for tests and the screens that react to it.
    UIPause* uiPauseDialog() const { return uiPause.Get(); }
    UILevelWin* uiLevelWinDialog() const { return uiLevelWin.Get(); }
    UITipNoMatch* uiNoMatchDialog() const { return uiNoMatch.Get(); }
    UITipVideoOpen* uiVideoOpenDialog() const { return uiVideoOpen.Get(); }
    UITipPayConfirm* uiPayConfirmDialog() const { return uiPayConfirm.Get(); }
    UITipSkinPayConfirm* uiSkinPayConfirmDialog() const { return uiSkinPayConfirm.Get(); }
    UITipNoStars* uiNoStarsDialog() const { return uiNoStars.Get(); }
    UITipGetHint* uiGetHintDialog() const { return uiGetHint.Get(); }

    const char* TypeName() const override { return "UIControl"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    bool mLoadingComplete = false;
    bool mHomeReported = false;  // the one start-up line that home takes taps
    engine::Routine DoStart();
    void OnLoadingComplete();
    // Offers the unfinished game, else the day's login reward, once no privacy question is open.
    void AfterHomeShown(bool consentAnswered = false);
    void CheckDailyLogin();
    // Offers the stored unfinished game over home; false when there is none to offer.
    bool OfferResume();
    bool mResumeAccepted = false;
    engine::Routine RunAfter(float seconds, Callback<> action);
    void CloseVideoNotice();
    // Makes a dialog from "Prefabs/" + resourceName under the canvas and hands it the controller.
    template <class T>
    T* Make(std::string_view resourceName = "");

    engine::Handle<UIFloatDialog> uiTipDailyLogin;
    engine::Handle<UIOption> uiOption;
    engine::Handle<UIPause> uiPause;
    engine::Handle<UILevelWin> uiLevelWin;
    engine::Handle<UIFloatDialog> uiDailyChallengeWin;
    engine::Handle<UIFloatDialog> uiDailyChallengeHelp;
    engine::Handle<UITipRate> uiTipRate;
    engine::Handle<UITipPayConfirm> uiPayConfirm;
    engine::Handle<UITipSkinPayConfirm> uiSkinPayConfirm;
    engine::Handle<UITipNoStars> uiNoStars;
    engine::Handle<UITipNoMatch> uiNoMatch;
    engine::Handle<UITipVideoAddHints> uiVideoAddHints;
    engine::Handle<UITipVideoOpen> uiVideoOpen;
    engine::Handle<UITipVideoUnavailable> uiVideoUnavailable;
    engine::Handle<UITipGetGift> uiGetGiftAds;
    engine::Handle<UITipGetGift> uiGetGiftDownloads;
    engine::Handle<UITipGetHint> uiGetHint;
    engine::Handle<Lumo::LumoView> uiGdprDialog;

    RecordsWalletStore mWalletStore;
    economy::Wallet mWallet{mWalletStore};

    engine::Sprite mahjongMudium;
    bool mMapsLoaded = false;
    bool mSkinIconsLoaded = false;
    bool mSkinsLoaded = false;
    bool mDailyRewardsLoaded = false;

private:
    std::unique_ptr<BoardDrawing> mBoardDrawing;
    void KeepBannerOffTheBoard();
    void KeepScreensInTheColumn();
    float mColumnExtra = 0;  // canvas units each backdrop reaches past the column
    bool mBoardUp = false;
    bool mWinInterstitialUp = false;  // the interstitial started by ShowLevelWin has not closed
    bool mTipRateAfterInterstitial = false;
    float mBannerBand = 0;                            // canvas units kept free for the banner
    engine::Handle<engine::GameObject> mBannerStrip;  // what shows in them before it comes
};
