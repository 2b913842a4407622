// Level select: a recycling grid of every normal level, opened on the current one.
#pragma once

#include <string>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Routine.h"
#include "engine/TweenComponent.h"
#include "engine/ui/LoopGridView.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIDialog.h"
#include "game/records/DataGameProgress.h"

class UILevel : public UIDialog {
public:
    static constexpr int kColumns = 3;
    static constexpr float kCellSize = 180;  // across the scrolling direction

    // Current level number, "/", number of levels.
    engine::ui::Text* mAchievement = nullptr;
    engine::ui::Text* mCoinsText = nullptr;
    engine::ui::LoopGridView* mScrollController = nullptr;
    // Id of the open level, -1 when every level is won.
    int mCurrentLevelIndex = 0;
    // Buttons of the screen, wired when it is created; any may be missing.
    UIButton* mBackButton = nullptr;
    UIButton* mCoinsButton = nullptr;
    // The short notice a tap on a locked level shows.
    engine::TweenComponent* mNotice = nullptr;
    engine::ui::Text* mNoticeText = nullptr;

    // Wires the buttons and asks the controller for the map pictures.
    void Awake() override;
    void SetScreenHost(IScreenHost* host) override;
    // Leaves the screen built and inactive; the start-up then runs InitWidgetsRoutine.
    void InitWidgets() override;
    // Lays out the grid (3 columns of 180 units, one cell per level), then waits one frame.
    engine::Routine InitWidgetsRoutine();
    // A filled cell for index, or null for an index outside the level list.
    engine::GameObject* OnGetItemByIndex(engine::ui::LoopGridView& listView, int index);
    // Starts the board screen with the tapped level.
    void SelectGameLevel(DataGameLevelSave* gameLevel);
    void AddDiamonds();
    void UpdateCoinsNum();
    // A locked level was tapped: says so, and what opens it.
    void ShowLocked(int number);
    // "Stage 5 is locked\nWin Stage 4 to open it"
    static std::string LockedText(int number);

    // The last open entry of the level list, -1 when none.
    static int FindCurrentLevel(const std::vector<DataGameLevelSave>& levels);

    const char* TypeName() const override { return "UILevel"; }
    void BindFields(engine::FieldBinder& binder) override;

protected:
    void BeforeShow() override;

private:
    engine::Routine DoNotice();
    int mNoticeRun = 0;
};
