// What the controller and the shell's dialogs call on screens and dialogs of the layers above
// the shell (the board screen, the daily screens), which implement these.
#pragma once

#include <array>

#include "engine/Sprite.h"

// The board screen's game operations.
class IBoardScreen {
public:
    virtual ~IBoardScreen() = default;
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

// A screen of the layers above the shell with a coin label that follows the player's coins.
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
