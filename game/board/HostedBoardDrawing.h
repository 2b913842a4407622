// The drawing the board's tiles are made with: whatever the screen's host draws with now.
#pragma once

#include "game/dialogs/BoardDrawing.h"
#include "game/dialogs/ScreenContracts.h"

// Follows the host the screen holds (a tile may outlive the host it was made under): the host's
// drawing while there is one, else the engine widgets.
class HostedBoardDrawing final : public BoardDrawing {
public:
    // host: the screen's own host field, which outlives this object.
    explicit HostedBoardDrawing(IBoardHost* const& host) : mHost(host) {}
    const std::vector<engine::Sprite>* CurrentSkin() override;
    int CurrentSkinId() const override;
    int FaceCount() override;
    void ShowFace(engine::GameObject* image, int face) override;
    void SetColor(engine::GameObject* image, engine::Color color) override;
    void SetRaycastTarget(engine::GameObject* image, bool on) override;
    bool MarksThroughWidgets() const override;
    void BindClick(engine::GameObject* target, std::function<void()> onClick) override;
    void PlayClip(engine::GameObject* animationPlayer,
                  const std::shared_ptr<const engine::ui::AnimationClip>& clip) override;
    void PlaySound(const std::string& file) override;
    void SetText(engine::GameObject* text, const std::string& value) override;
    engine::GameObject* Instantiate(const std::string& path, engine::GameObject* parent) override;
    void SetToggle(engine::GameObject* toggle, bool on) override;
    void BindToggle(engine::GameObject* toggle, std::function<void(bool)> onChange) override;

private:
    BoardDrawing& Target() const {
        return mHost != nullptr ? mHost->Drawing() : BoardDrawing::Widgets();
    }
    IBoardHost* const& mHost;
};
