// The board's drawing steps on the engine widgets.
#include "game/dialogs/BoardDrawing.h"

#include "engine/Prefab.h"
#include "engine/Resources.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"

namespace {

// Keeps the face wrap's divisor above zero on a board without a skin.
constexpr int kDefaultFaceCount = 42;

// Gives null for a null object as well as for a missing widget, so one test in each step covers
// both cases.
template <class T>
T* Widget(engine::GameObject* go) {
    return go != nullptr ? go->GetComponent<T>() : nullptr;
}

}  // namespace

// Built on the first call and shared by every caller after that. The class has no data members, so
// boards using it can't affect one another through it.
BoardDrawing& BoardDrawing::Widgets() {
    static BoardDrawing widgets;
    return widgets;
}

const std::vector<engine::Sprite>* BoardDrawing::CurrentSkin() {
    return nullptr;
}

int BoardDrawing::FaceCount() {
    // Asked through the virtual call, as in ShowFace, so a view that overrides only CurrentSkin
    // changes the count and the pictures together.
    const auto* skin = CurrentSkin();
    return skin != nullptr ? static_cast<int>(skin->size()) : kDefaultFaceCount;
}

void BoardDrawing::ShowFace(engine::GameObject* image, int face) {
    auto* widget = Widget<engine::ui::Image>(image);
    if (widget == nullptr) return;
    const auto* skin = CurrentSkin();
    // A face outside the skin leaves the present picture in place: with 42 pictures, 0 to 41 are
    // drawn, while 42 and -1 change nothing.
    if (skin != nullptr && face >= 0 && face < static_cast<int>(skin->size()))
        widget->sprite = (*skin)[static_cast<size_t>(face)];
}

// A view that overrides this or SetRaycastTarget must also return false from MarksThroughWidgets,
// or tiles may write to the widget directly and bypass the override.
void BoardDrawing::SetColor(engine::GameObject* image, engine::Color color) {
    if (auto* widget = Widget<engine::ui::Graphic>(image)) widget->color = color;
}

void BoardDrawing::SetRaycastTarget(engine::GameObject* image, bool on) {
    if (auto* widget = Widget<engine::ui::Graphic>(image)) widget->raycastTarget = on;
}

void BoardDrawing::BindClick(engine::GameObject* target, std::function<void()> onClick) {
    // The listener is added to those already there, so binding the same target twice makes one
    // click call both.
    if (auto* button = Widget<engine::ui::Button>(target))
        button->onClick.AddListener(std::move(onClick));
}

void BoardDrawing::PlayClip(engine::GameObject* animationPlayer,
                            const std::shared_ptr<const engine::ui::AnimationClip>& clip) {
    if (auto* player = Widget<engine::ui::AnimationPlayer>(animationPlayer))
        player->PlayFromStart(clip);
}

void BoardDrawing::PlaySound(const std::string& file) {
    (void)file;
}

void BoardDrawing::SetText(engine::GameObject* text, const std::string& value) {
    if (auto* widget = Widget<engine::ui::Text>(text)) widget->text = value;
}

engine::GameObject* BoardDrawing::Instantiate(const std::string& path, engine::GameObject* parent) {
    // A missing layout is not an error here: the board builds a plain object instead.
    if (engine::Resources::Locate(path, {".json"}).empty()) return nullptr;
    return engine::Prefab::Instantiate(path, parent);
}

void BoardDrawing::SetToggle(engine::GameObject* toggle, bool on) {
    // Lets the switch be brought in line with a stored value without running the onChange given to
    // BindToggle, as if the player had flipped it.
    if (auto* widget = Widget<engine::ui::Toggle>(toggle)) widget->SetIsOnWithoutNotify(on);
}

void BoardDrawing::BindToggle(engine::GameObject* toggle, std::function<void(bool)> onChange) {
    if (auto* widget = Widget<engine::ui::Toggle>(toggle))
        widget->onValueChanged.AddListener(std::move(onChange));
}
