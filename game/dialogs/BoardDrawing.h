// How the board draws and sounds: the steps its screen and tiles take on their objects, each
// defaulting to the engine widget on the object, handed to the board by its host.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Sprite.h"

namespace engine::ui {
struct AnimationClip;
}

// Each step does nothing for a null object or when the object has no widget for it. The
// controller gives the tile skin in use and plays clips and sounds through the game's sound; tests
// record through a view of their own.
class BoardDrawing {
public:
    virtual ~BoardDrawing() = default;

    // The pictures of the tile skin in use; none by default.
    virtual const std::vector<engine::Sprite>* CurrentSkin();
    // The id of the tile skin in use (names and corner labels follow it); 0 by default.
    virtual int CurrentSkinId() const { return 0; }
    // Pictures in the skin in use (the divisor of the face wrap): the size of CurrentSkin, or 42
    // without one.
    virtual int FaceCount();
    // Shows face picture `face` of the skin in use on a tile picture.
    virtual void ShowFace(engine::GameObject* image, int face);
    virtual void SetColor(engine::GameObject* image, engine::Color color);
    // Whether a picture receives clicks.
    virtual void SetRaycastTarget(engine::GameObject* image, bool on);
    // True while SetColor and SetRaycastTarget are the widget steps above, so that a tile may
    // write the widget it keeps at hand instead of looking it up on every mark.
    virtual bool MarksThroughWidgets() const { return true; }
    // Makes clicks on target call onClick (the tile picture's button).
    virtual void BindClick(engine::GameObject* target, std::function<void()> onClick);
    // Plays a clip once from time 0 at speed 1, adding it to the player when it is missing.
    virtual void PlayClip(engine::GameObject* animationPlayer,
                          const std::shared_ptr<const engine::ui::AnimationClip>& clip);
    // Plays a sound effect by file name ("pickup.mp3"); silent by default.
    virtual void PlaySound(const std::string& file);
    virtual void SetText(engine::GameObject* text, const std::string& value);
    // Makes the object tree of a prefab ("Prefabs/ParticalMatch") under parent; null when the
    // layout is missing, in which case the board makes a bare object of that name.
    virtual engine::GameObject* Instantiate(const std::string& path, engine::GameObject* parent);
    // Sets a switch widget without calling its change handler.
    virtual void SetToggle(engine::GameObject* toggle, bool on);
    // Makes changes of a switch widget call onChange.
    virtual void BindToggle(engine::GameObject* toggle, std::function<void(bool)> onChange);

    // The view of a board without a host: the engine widgets, no skin, no sound.
    static BoardDrawing& Widgets();
};
