// The board from the keyboard: the tiles as one focus group whose cursor visits the free tiles (or
// all, as the options say) and is kept clear of the bars; Ctrl+N asks to restart; a pause hides the
// board.
#pragma once

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"

class UIGame;

class UIBoardKeys : public engine::Behaviour {
public:
    static constexpr const char* kRestartTitle = "Restart";
    static constexpr const char* kRestartText = "Start this level again from the beginning?";

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // Whether the keyboard's cursor may rest on the tile picture go (not a tile of this board:
    // yes). Free tiles only, unless the options let it visit every tile; never a flying tile.
    bool CursorMayVisit(engine::GameObject* go) const;
    // Ctrl+N: the restart confirmation over the board; its Ok restarts the level.
    void AskRestart();

    const char* TypeName() const override { return "UIBoardKeys"; }

private:
    // The tile picture just focused, moved out from under the bars (the board area's edges).
    void KeepClearOfTheBars(engine::GameObject* focused);
    UIGame* mGame = nullptr;
    int mFilter = 0;
    int mFocusListener = 0;
    int mComfortRevision = -1;
    bool mAllTiles = false;
    bool mHidden = false;
    float mZoomSeen = 1;
    engine::Vec2 mPanSeen{0, 0};
    engine::Handle<engine::GameObject> mConfirm;
};
