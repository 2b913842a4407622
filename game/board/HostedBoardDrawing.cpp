// The tiles' drawing, handed on to the screen's host of the moment.
#include "game/board/HostedBoardDrawing.h"

#include <utility>

// Passes every drawing request to the drawing of the host the screen holds at that moment, or to
// the plain widgets when it holds none. The target is looked up anew on each call and never
// stored, so a change of host shows from the next call. A skin pointer obtained earlier still
// comes from the former target, so ask again instead of keeping it.
const std::vector<engine::Sprite>* HostedBoardDrawing::CurrentSkin() {
    return Target().CurrentSkin();
}

int HostedBoardDrawing::CurrentSkinId() const {
    return Target().CurrentSkinId();
}

// Resolved separately from ShowFace: a face number worked out from this count may not fit if the
// host changes in between.
int HostedBoardDrawing::FaceCount() {
    return Target().FaceCount();
}

void HostedBoardDrawing::ShowFace(engine::GameObject* image, int face) {
    Target().ShowFace(image, face);
}

void HostedBoardDrawing::SetColor(engine::GameObject* image, engine::Color color) {
    Target().SetColor(image, color);
}

void HostedBoardDrawing::SetRaycastTarget(engine::GameObject* image, bool on) {
    Target().SetRaycastTarget(image, on);
}

bool HostedBoardDrawing::MarksThroughWidgets() const {
    return Target().MarksThroughWidgets();
}

// The handler is bound by the current target only; a later change of host does not bind it again.
void HostedBoardDrawing::BindClick(engine::GameObject* target, std::function<void()> onClick) {
    Target().BindClick(target, std::move(onClick));
}

void HostedBoardDrawing::PlayClip(engine::GameObject* animationPlayer,
                                  const std::shared_ptr<const engine::ui::AnimationClip>& clip) {
    Target().PlayClip(animationPlayer, clip);
}

void HostedBoardDrawing::PlaySound(const std::string& file) {
    Target().PlaySound(file);
}

void HostedBoardDrawing::SetText(engine::GameObject* text, const std::string& value) {
    Target().SetText(text, value);
}

// A null from the target reaches the caller unchanged.
engine::GameObject* HostedBoardDrawing::Instantiate(const std::string& path,
                                                    engine::GameObject* parent) {
    return Target().Instantiate(path, parent);
}

void HostedBoardDrawing::SetToggle(engine::GameObject* toggle, bool on) {
    Target().SetToggle(toggle, on);
}

void HostedBoardDrawing::BindToggle(engine::GameObject* toggle,
                                    std::function<void(bool)> onChange) {
    Target().BindToggle(toggle, std::move(onChange));
}
