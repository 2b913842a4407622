// One cell of the level select grid: the level's map, number, state and stars.
#pragma once

#include <vector>

#include "engine/GameObject.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIItem.h"
#include "game/records/DataGameProgress.h"
#include "sdk/core/Callback.h"

class UILevelItem : public UIItem {
public:
    // Every label shows the level number.
    std::vector<engine::ui::Text*> mTextLevelId;
    engine::ui::Image* mMap = nullptr;
    // Three lit and three unlit marks, star 1 first.
    std::vector<engine::GameObject*> mStarsOn;
    std::vector<engine::GameObject*> mStarsOff;
    // The looks of an open, a finished and a locked level; exactly one is active.
    engine::GameObject* mLevelNormal = nullptr;
    engine::GameObject* mLevelComplete = nullptr;
    engine::GameObject* mLevelLock = nullptr;
    // The tap target; its clicks call OnClick. Whether a locked cell takes taps is up to the
    // layout (a locked look that covers the button swallows them).
    UIButton* mButton = nullptr;
    // The locked look's tap target: a tap shakes the cell and reports the level locked.
    UIButton* mLockButton = nullptr;
    // Plays "shake" on a tap of a locked cell.
    engine::ui::AnimationPlayer* mShake = nullptr;
    // What a tap on a locked cell reports: the number shown.
    Callback<int> mOnLockedCallback;

    // What a tap does, with the level's entry.
    Callback<DataGameLevelSave*> mOnClickCallback;
    int mId = 0;  // the number shown: level id + 1
    // The live entry of the progress list.
    DataGameLevelSave* mGamelevel = nullptr;
    // The look is refreshed at the next UpdateState(true).
    bool mCanUpdate = false;

    void Awake() override;

    void SetData(int id, DataGameLevelSave* level, Callback<DataGameLevelSave*> onClickCallback);
    // The controller's map of level id mId - 1, at its native size; none when it has no such map.
    void SetMapImage();
    void UpdateState(bool show) override;
    // Runs the callback with the entry; the state is not checked here.
    void OnClick();
    void OnLockedClick();

    const char* TypeName() const override { return "UILevelItem"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    void ShowStars(int rank);
};
