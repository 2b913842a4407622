// The board's hooks and the widget steps they fall back to.
#include "game/board/BoardHooks.h"

#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

// Carries out the board's drawing and sound steps through one shared table of replaceable
// functions. Each step consults the table when it is called, so setting or clearing a hook takes
// effect from the next step on. A set hook takes over the step completely; otherwise the matching
// engine widget on the object is changed, and without such a widget the step does nothing. The
// table is a function-local static, so a hook set by one user stays in force for all others until
// it is cleared.
BoardHooks& GetBoardHooks() {
    static BoardHooks hooks;
    return hooks;
}

namespace boardview {

namespace {
constexpr int kDefaultFaceCount = 42;

// Accepts null and passes it on as "no widget", which lets PlayClip do without a check of its own.
template <class T>
T* Widget(engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}
}  // namespace

// Asks the count hook first, then the current skin, then the default. A skin of 36 pictures gives
// 36; a skin that is there but empty gives 0, not the default, which matters to a caller that
// divides by the result.
int FaceCount() {
    auto& hooks = GetBoardHooks();
    if (hooks.faceCount) return hooks.faceCount();
    if (hooks.currentSkin) {
        if (const auto* skin = hooks.currentSkin()) return static_cast<int>(skin->size());
    }
    return kDefaultFaceCount;
}

void ShowFace(engine::GameObject* image, int face) {
    if (image == nullptr) return;
    auto& hooks = GetBoardHooks();
    if (hooks.showFace) {
        // The hook gets the face number unchecked; the range test below guards the widget path
        // only.
        hooks.showFace(image, face);
        return;
    }
    auto* widget = Widget<engine::ui::Image>(image);
    // Two things can be absent here: the hook itself, and the skin it returns.
    const auto* skin = hooks.currentSkin ? hooks.currentSkin() : nullptr;
    // Valid faces run from 0 to size - 1: with 36 pictures, face 35 is shown, while 36 or -1
    // leaves the previous sprite in place.
    if (widget != nullptr && skin != nullptr && face >= 0 &&
        face < static_cast<int>(skin->size())) {
        widget->sprite = (*skin)[face];
    }
}

void SetColor(engine::GameObject* image, engine::Color color) {
    if (image == nullptr) return;
    auto& hooks = GetBoardHooks();
    if (hooks.setColor) {
        hooks.setColor(image, color);
    } else if (auto* widget = Widget<engine::ui::Graphic>(image)) {
        widget->color = color;
    }
}

void SetRaycastTarget(engine::GameObject* image, bool on) {
    if (image == nullptr) return;
    auto& hooks = GetBoardHooks();
    if (hooks.setRaycastTarget) {
        hooks.setRaycastTarget(image, on);
    } else if (auto* widget = Widget<engine::ui::Graphic>(image)) {
        widget->raycastTarget = on;
    }
}

void BindClick(engine::GameObject* target, std::function<void()> onClick) {
    if (target == nullptr) return;
    auto& hooks = GetBoardHooks();
    if (hooks.bindClick) {
        hooks.bindClick(target, std::move(onClick));
    } else if (auto* button = Widget<engine::ui::Button>(target)) {
        // The handler is added, not assigned, and nothing here takes an earlier one off, so bind a
        // target once.
        button->onClick.AddListener(std::move(onClick));
    }
}

// Unlike its neighbours this has no early return for a null object, so a playClip hook must cope
// with null itself.
void PlayClip(engine::GameObject* animationPlayer,
              const std::shared_ptr<const engine::ui::AnimationClip>& clip) {
    auto& hooks = GetBoardHooks();
    if (hooks.playClip) {
        hooks.playClip(animationPlayer, clip);
        return;
    }
    auto* player = Widget<engine::ui::AnimationPlayer>(animationPlayer);
    if (player != nullptr) player->PlayFromStart(clip);
}

// There is no widget to fall back to: without the hook the board is silent.
void PlaySound(const std::string& file) {
    auto& hooks = GetBoardHooks();
    if (hooks.playSound) hooks.playSound(file);
}

void SetText(engine::GameObject* text, const std::string& value) {
    if (text == nullptr) return;
    auto& hooks = GetBoardHooks();
    if (hooks.setText) {
        hooks.setText(text, value);
    } else if (auto* widget = Widget<engine::ui::Text>(text)) {
        widget->text = value;
    }
}

void SetToggle(engine::GameObject* toggle, bool on) {
    if (toggle == nullptr) return;
    auto& hooks = GetBoardHooks();
    if (hooks.setToggle) {
        hooks.setToggle(toggle, on);
    } else if (auto* widget = Widget<engine::ui::Toggle>(toggle)) {
        // Setting the switch quietly keeps a handler added by BindToggle from running as if the
        // player had changed it.
        widget->SetIsOnWithoutNotify(on);
    }
}

void BindToggle(engine::GameObject* toggle, std::function<void(bool)> onChange) {
    if (toggle == nullptr) return;
    auto& hooks = GetBoardHooks();
    if (hooks.bindToggle) {
        hooks.bindToggle(toggle, std::move(onChange));
    } else if (auto* widget = Widget<engine::ui::Toggle>(toggle)) {
        widget->onValueChanged.AddListener(std::move(onChange));
    }
}

engine::GameObject* Instantiate(const std::string& path, engine::GameObject* parent) {
    auto& hooks = GetBoardHooks();
    // The hook's result is returned as it is, null included, with no second try through the
    // prefab.
    if (hooks.instantiate) return hooks.instantiate(path, parent);
    // A missing layout is not an error here: the board builds a plain object instead.
    if (engine::Resources::Locate(path, {".json"}).empty()) return nullptr;
    // Must precede the prefab call so that board classes named in the layout can be created;
    // repeating it for each object is harmless.
    RegisterBoardComponents();
    return engine::Prefab::Instantiate(path, parent);
}

}  // namespace boardview
