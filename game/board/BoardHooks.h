// What the board needs from widgets, sound and prefabs, reached through replaceable functions.
//
// The board draws through these so that it runs headless and in tests; the game wires them to
// the UI widgets, the sound pool and the prefab loader at start-up. Every hook may be left
// unset: the board then keeps its own state and skips the visual step.
#pragma once

#include <functional>
#include <string>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "game/board/Define.h"

struct BoardHooks {
    // Pictures in the current tile skin (the divisor of the face wrap); unset means 42.
    std::function<int()> faceCount;
    // Shows face picture `face` of the current skin on a tile picture.
    std::function<void(engine::GameObject* image, int face)> showFace;
    std::function<void(engine::GameObject* image, engine::Color color)> setColor;
    // Whether a picture receives clicks.
    std::function<void(engine::GameObject* image, bool on)> setRaycastTarget;
    // Makes clicks on target call onClick (the tile picture's button).
    std::function<void(engine::GameObject* target, std::function<void()> onClick)> bindClick;
    // Plays a clip once from time 0 at speed 1, adding it to the player when it is missing.
    std::function<void(engine::GameObject* animationPlayer, const std::string& clip)> playClip;
    // Plays a sound effect by file name ("pickup.mp3").
    std::function<void(const std::string& file)> playSound;
    std::function<void(engine::GameObject* text, const std::string& value)> setText;
    // Makes the object tree of a prefab ("Prefabs/ParticalMatch") under parent; may return
    // null, in which case the board makes a bare object of that name.
    std::function<engine::GameObject*(const std::string& path, engine::GameObject* parent)>
        instantiate;
    // Sets a switch widget without calling its change handler.
    std::function<void(engine::GameObject* toggle, bool on)> setToggle;
    // Reports an analytics event with its value ("DoShuffle", "Normal_12").
    std::function<void(const std::string& event, const std::string& value)> onEvent;

    // The game controller's state and openers (unset: a normal game of level id 0).
    std::function<Define::GameMode()> gameMode;
    std::function<int()> presentLevelId;    // 0-based normal level id
    std::function<int()> dailyChallengeId;  // 1-based line of the daily file
    std::function<void()> showNoMatch;      // opens the no-match offer
};

// The hooks the board uses; the game and tests set them.
BoardHooks& GetBoardHooks();
