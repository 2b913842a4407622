// What hosts the game's screens and dialogs: the game-wide state they hand each other, the other
// screens, the shared picture sets, the dialogs they open and the wallet. The controller is the
// host in the game and hands itself to each screen and dialog when it is made; a screen or dialog
// without a host opens nothing and changes nothing outside itself.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/Sprite.h"
#include "game/economy/Wallet.h"
#include "game/rules/Define.h"
#include "sdk/core/Callback.h"

class IBoardScreen;
namespace Lumo {
class LumoView;
}

class IScreenHost {
public:
    virtual ~IScreenHost() = default;

    // --- The game-wide state ---
    virtual Define::GameMode GameMode() const = 0;
    virtual void SetGameMode(Define::GameMode mode) = 0;
    // The normal level (0-based global id) being played.
    virtual int PresentLevelId() const = 0;
    virtual void SetPresentLevelId(int id) = 0;
    // The daily challenge chosen: calendar page, month 1 to 12, day of the month, daily level id.
    virtual void SetDailyChallenge(int page, int month, int date, int id) = 0;
    // 0 to 100: how far start-up has come.
    virtual int LoadingProgress() const = 0;

    // --- The other screens (null when missing) ---
    virtual Lumo::LumoView* LevelScreen() const = 0;
    virtual Lumo::LumoView* DailyScreen() const = 0;
    virtual Lumo::LumoView* BoardView() const = 0;
    // The list the board was started from in the current mode: the daily calendar in daily
    // mode, level select otherwise.
    virtual Lumo::LumoView* ListScreen() const = 0;
    // The board screen's game operations.
    virtual IBoardScreen* Board() const = 0;

    // --- Picture sets (each loads once) ---
    virtual void LoadAllMaps(Callback<> setImage) = 0;
    virtual void LoadAllSkinIcons() = 0;
    virtual void LoadAllDailyRewards() = 0;
    virtual const std::vector<engine::Sprite>& Maps() const = 0;
    virtual const std::vector<engine::Sprite>& SkinIcons() const = 0;
    virtual const std::vector<std::vector<engine::Sprite>>& DailyRewards() const = 0;

    // --- Settings, labels and the economy ---
    virtual void ControlGameMusic(bool isOn) = 0;
    // Refreshes every coin label that shows.
    virtual void UpdateCoinsCount() = 0;
    virtual economy::Wallet& Wallet() = 0;

    // --- Dialogs (each opens only when none of its kind is open) and video flows ---
    virtual void ShowTheme() = 0;
    virtual void ShowOption() = 0;
    virtual void ShowTipRate(Callback<> afterCloseCallback) = 0;
    // The rating prompt of a win, after the win's interstitial when one is up.
    virtual void ShowTipRateAfterInterstitial() = 0;
    virtual void ShowPayConfirm(const std::string& desc, int price, Callback<> confirmCallback) = 0;
    virtual void ShowSkinPayConfirm(int id, const std::pair<std::string, int>& namePrice,
                                    Callback<> confirmCallback) = 0;
    // The not-enough-coins tip; it says how many coins the price asked is missing.
    virtual void ShowNoStars(int price) = 0;
    virtual void ShowVideoAddDiamonds() = 0;
    virtual void ShowVideoOpenIfReady() = 0;
    virtual void ShowVideoUnavailable() = 0;
    virtual void ShowGetHint(int hintNum) = 0;
    virtual void ShowVideoToPay(Callback<> videoFinishedCallback) = 0;
    virtual void PlayRewardedVideo(bool notice, const char* logName, Callback<> onRewarded,
                                   Callback<> onUnrewarded) = 0;
    virtual void ShowChallengeHelp() = 0;
    virtual void ShowGDPRDialog() = 0;
    virtual void ShowInterstitialBetweenLevels() = 0;

    // --- What a player hears ---
    // True for the game's full screens (home, level select, the daily calendar, the board, skins,
    // store, options, the win screens): on opening they are announced by their title and the
    // focused control, where a dialog is read out in full.
    virtual bool IsFullScreen(const Lumo::LumoView* view) const {
        (void)view;
        return false;
    }
};
