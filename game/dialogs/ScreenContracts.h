// What the controller and the dialogs call on the screens beside the controller (the board
// screen, the daily screens), which implement these.
#pragma once

#include <array>
#include <functional>
#include <string>

#include "engine/Sprite.h"
#include "game/economy/Wallet.h"
#include "game/rules/Define.h"

namespace engine {
class GameObject;
}
namespace Lumo {
class LumoView;
}

class BoardDrawing;
class DataCalendarChallenge;
class DataGameProgress;
class DataLevelCsv;
class DataStatistics;
class GameSaveData;

// The records and level tables the board reads and writes, as its host hands them out. A null
// entry is one the board goes without: no level tables deal an empty board (which is skipped),
// no progress reads no best time and stores no level, no statistics count no game, no calendar
// marks no day, no store keeps the fit switch at its default.
struct BoardRecords {
    const DataLevelCsv* levels = nullptr;
    DataGameProgress* progress = nullptr;
    DataStatistics* statistics = nullptr;
    DataCalendarChallenge* calendar = nullptr;
    GameSaveData* store = nullptr;
};

// What the board screen needs from what hosts it: the game's mode and level, how it draws and
// sounds, the records it reads and writes, the dialogs it opens and what it reports. The
// controller hosts the board in the game; tests hand in their own. A board without a host plays
// a normal game of level id 0 on the engine widgets with no records (its settings at their
// defaults), opens nothing and has nothing over it.
class IBoardHost {
public:
    virtual ~IBoardHost() = default;
    virtual Define::GameMode BoardGameMode() const = 0;
    // 0-based normal level id, and the 1-based line of the daily file.
    virtual int BoardLevelId() const = 0;
    virtual int BoardDailyChallengeId() const = 0;
    // The calendar day of the daily challenge played (page, month, date and its year, 0 when
    // unknown): stored with the win and with an unfinished game, so that either marks that day.
    virtual void BoardDailyDay(int& page, int& month, int& date, int& year) const = 0;
    // The tile pictures are needed (the board is about to show).
    virtual void PrepareSkins() = 0;
    // An interstitial, an ad break or a full-screen self-promotion is over the game: its clock
    // stands still.
    virtual bool FullScreenAdvertShowing() const = 0;
    // The one owner of the player's coins and hints: the hints the board spends and the bonus its
    // win pays go through it.
    virtual economy::Wallet& BoardWallet() = 0;
    // True once after the player chose to continue the stored unfinished game: the game about
    // to start is that one, to be put back where it was rather than dealt.
    virtual bool TakeResume() = 0;
    // How the board and its tiles draw and sound.
    virtual BoardDrawing& Drawing() = 0;
    // The records and level tables the board reads and writes.
    virtual BoardRecords Records() = 0;
    // The view on top of every other (the last one shown), or null: the board takes keys and
    // gestures only while it is that view.
    virtual const Lumo::LumoView* TopView() const = 0;
    // The pause dialog is over the board (which then hides its tiles).
    virtual bool PauseShowing() const = 0;
    // --- Dialogs the board opens ---
    // A question with Ok and Cancel over parent; ok runs on Ok. The question's object, or null
    // when none opened.
    virtual engine::GameObject* AskConfirm(const std::string& title, const std::string& text,
                                           std::function<void()> ok,
                                           engine::GameObject* parent) = 0;
    virtual void ShowNoMatch() = 0;
    virtual void ShowPause() = 0;
    virtual void ShowStore() = 0;
    virtual void ShowVideoAddDiamonds() = 0;
    // A normal level won: the win dialog with the stars, the time and the best time before.
    virtual void ShowLevelWin(int stars, int currentTime, int lastBestTime) = 0;
    // The daily challenge won in `time` seconds (the day is already stored): its win dialog.
    virtual void DailyChallengeWon(int time) = 0;
    // --- Reports ---
    // An analytics event with its value ("DoShuffle", "Normal_12").
    virtual void ReportEvent(const std::string& event, const std::string& value) = 0;
    // A normal level (0-based id) started, given up or restarted unfinished, and won.
    virtual void ReportLevelStart(int levelId) = 0;
    virtual void ReportLevelFail(int levelId) = 0;
    virtual void ReportLevelFinish(int levelId) = 0;
};

// The board screen's game operations.
class IBoardScreen {
public:
    virtual ~IBoardScreen() = default;
    // Hands the screen what hosts it (null: none).
    virtual void SetHost(IBoardHost* host) = 0;
    // Re-deals the faces of the tiles still on the board (not a shuffle: no stars are lost).
    virtual void ReDealMj() = 0;
    // Stops the game: the timer stops and the board hides.
    virtual void GiveUpGame() = 0;
    // Plays the same level again.
    virtual void ReStartGame() = 0;
    // Plays the level the controller now holds.
    virtual void NextGame() = 0;
    // Refreshes the hint counter from the player's stock.
    virtual void UpdateHintsNum() = 0;
    // Refreshes the coin label from the player's wallet.
    virtual void UpdateCoinsNum() = 0;
};

// A screen beside the controller with a coin label that follows the player's coins.
class ICoinsScreen {
public:
    virtual ~ICoinsScreen() = default;
    virtual void UpdateCoinsNum() = 0;
};

// The daily login reward dialog: day states 0 to come, 1 today's, 2 collected.
class IDailyLoginDialog {
public:
    virtual ~IDailyLoginDialog() = default;
    virtual void SetStates(const std::array<int, 7>& states) = 0;
};

// The challenge-win dialog: the reward piece won and the time taken in seconds.
class IChallengeWinDialog {
public:
    virtual ~IChallengeWinDialog() = default;
    virtual void SetData(engine::Sprite image, int time) = 0;
};
