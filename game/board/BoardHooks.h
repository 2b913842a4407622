// How the board draws and sounds, reached through replaceable functions (the game's mode, level,
// dialogs and reports come from the screen's host instead: IBoardHost).
//
// Drawing hooks, when unset, fall back to the engine widgets on the objects (Image, Button,
// Toggle, Text, AnimationPlayer); when set they replace that step (tests record through them).
// The game sets the skin and sound hooks at start-up; every hook may be left unset, and the
// board then goes on with the documented default.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"
#include "game/rules/Define.h"

namespace engine::ui {
struct AnimationClip;
}

struct BoardHooks {
    // The pictures of the current tile skin (the controller's mSkins entry for the skin in use).
    std::function<const std::vector<engine::Sprite>*()> currentSkin;
    // Pictures in the current tile skin (the divisor of the face wrap); unset: the size of
    // currentSkin, or 42 without one.
    std::function<int()> faceCount;
    // Shows face picture `face` of the current skin on a tile picture.
    std::function<void(engine::GameObject* image, int face)> showFace;
    std::function<void(engine::GameObject* image, engine::Color color)> setColor;
    // Whether a picture receives clicks.
    std::function<void(engine::GameObject* image, bool on)> setRaycastTarget;
    // Makes clicks on target call onClick (the tile picture's button).
    std::function<void(engine::GameObject* target, std::function<void()> onClick)> bindClick;
    // Plays a clip once from time 0 at speed 1, adding it to the player when it is missing.
    std::function<void(engine::GameObject* animationPlayer,
                       const std::shared_ptr<const engine::ui::AnimationClip>& clip)>
        playClip;
    // Plays a sound effect by file name ("pickup.mp3").
    std::function<void(const std::string& file)> playSound;
    std::function<void(engine::GameObject* text, const std::string& value)> setText;
    // Makes the object tree of a prefab ("Prefabs/ParticalMatch") under parent; may return
    // null, in which case the board makes a bare object of that name.
    std::function<engine::GameObject*(const std::string& path, engine::GameObject* parent)>
        instantiate;
    // Sets a switch widget without calling its change handler.
    std::function<void(engine::GameObject* toggle, bool on)> setToggle;
    // Makes changes of a switch widget call onChange.
    std::function<void(engine::GameObject* toggle, std::function<void(bool)> onChange)> bindToggle;
};

// The hooks the board uses; the game and tests set them.
BoardHooks& GetBoardHooks();

// Lets prefabs name "UIGame" and "UIMahjong" and bind their fields. Idempotent.
void RegisterBoardComponents();

// The drawing steps with their widget fallbacks; each does nothing for a null object or when
// neither a hook nor a widget is there.
namespace boardview {
int FaceCount();
void ShowFace(engine::GameObject* image, int face);
void SetColor(engine::GameObject* image, engine::Color color);
void SetRaycastTarget(engine::GameObject* image, bool on);
void BindClick(engine::GameObject* target, std::function<void()> onClick);
void PlayClip(engine::GameObject* animationPlayer,
              const std::shared_ptr<const engine::ui::AnimationClip>& clip);
void PlaySound(const std::string& file);
void SetText(engine::GameObject* text, const std::string& value);
void SetToggle(engine::GameObject* toggle, bool on);
void BindToggle(engine::GameObject* toggle, std::function<void(bool)> onChange);
engine::GameObject* Instantiate(const std::string& path, engine::GameObject* parent);
}  // namespace boardview
