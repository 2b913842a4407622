// Level select.
#include "game/screens/UILevel.h"

#include <algorithm>
#include <string>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "game/records/DataGameUser.h"
#include "game/rules/GameFlowRules.h"
#include "game/screens/UILevelItem.h"

// Fills the grid of level cells from the progress list and turns taps into a board start or a
// locked notice. InitWidgetsRoutine gives the grid its cell count and OnGetItemByIndex as the
// source of cells; that method fills a cell through UILevelItem::SetData and leads its taps back
// to SelectGameLevel or ShowLocked. BeforeShow then refreshes the cells and scrolls to the level
// FindCurrentLevel picks. Callbacks hold a handle to the screen, so one that fires late finds null
// and does nothing.
void UILevel::Awake() {
    engine::Handle<UILevel> self(this);
    SetBtnOnClick(mBackButton, [self] {
        if (UILevel* l = self.Get()) l->BackKey();
    });
    SetBtnOnClick(mCoinsButton, [self] {
        if (UILevel* l = self.Get()) l->AddDiamonds();
    });
}

void UILevel::SetScreenHost(IScreenHost* host) {
    UIDialog::SetScreenHost(host);
    // The level maps are asked for as soon as the screen has its host.
    if (host != nullptr) host->LoadAllMaps([] { engine::Log("LoadAllMaps Finished!"); });
}

void UILevel::InitWidgets() {
    gameObject()->SetActive(false);
}

engine::Routine UILevel::InitWidgetsRoutine() {
    if (mScrollController != nullptr) {
        DataGameProgress* progress = DataGameProgress::Instance();
        // The count is taken here, and BeforeShow refreshes cells without changing it. With no
        // progress record the grid gets 0 cells.
        const int count = progress ? static_cast<int>(progress->GetAllLevels().size()) : 0;
        mScrollController->columnCount = kColumns;
        // Only the width is set; the height stays as the grid has it, and BeforeShow uses it as
        // the scroll offset.
        mScrollController->cellSize.x = kCellSize;
        mScrollController->padding = {};
        engine::Handle<UILevel> self(this);
        mScrollController->InitGridView(
            count, [self](engine::ui::LoopGridView& view, int index) -> engine::GameObject* {
                UILevel* level = self.Get();
                return level ? level->OnGetItemByIndex(view, index) : nullptr;
            });
    }
    co_await engine::NextFrame{};
}

engine::GameObject* UILevel::OnGetItemByIndex(engine::ui::LoopGridView& listView, int index) {
    DataGameProgress* progress = DataGameProgress::Instance();
    if (index < 0 || progress == nullptr) return nullptr;
    std::vector<DataGameLevelSave>& levels = progress->GetAllLevels();
    if (index >= static_cast<int>(levels.size())) return nullptr;
    engine::GameObject* cell = listView.NewListViewItem("UILevelItem");
    if (cell == nullptr) return nullptr;
    if (auto* gridItem = cell->GetComponent<engine::ui::LoopGridViewItem>())
        gridItem->isInitHandlerCalled = true;
    UILevelItem* item = cell->GetComponent<UILevelItem>();
    // The component may sit on the cell itself or on one of its children.
    if (item == nullptr) item = cell->GetComponentInChildren<UILevelItem>(true);
    if (item != nullptr) {
        engine::Handle<UILevel> self(this);
        // Index 4 is shown as number 5. The cell receives the address of the list's own entry, so
        // the vector must not reallocate while cells hold such pointers. Filling a reused cell
        // replaces both callbacks, so none pile up.
        item->SetData(index + 1, &levels[static_cast<size_t>(index)],
                      [self](DataGameLevelSave* entry) {
                          if (UILevel* level = self.Get()) level->SelectGameLevel(entry);
                      });
        item->mOnLockedCallback = [self](int number) {
            if (UILevel* level = self.Get()) level->ShowLocked(number);
        };
    }
    // A cell without a UILevelItem is still returned, only unfilled.
    return cell;
}

// Searches from the back, so of several open levels the last wins: finished, open, open, locked
// gives the third entry's id. Testing i before lowering it lets the unsigned index reach 0 and
// stop, and an empty list gives -1.
int UILevel::FindCurrentLevel(const std::vector<DataGameLevelSave>& levels) {
    for (size_t i = levels.size(); i-- > 0;)
        if (levels[i].levelState == Define::LevelState::unLock) return levels[i].id;
    return -1;
}

void UILevel::BeforeShow() {
    UpdateCoinsNum();
    DataGameProgress* progress = DataGameProgress::Instance();
    if (progress == nullptr) return;
    const std::vector<DataGameLevelSave>& levels = progress->GetAllLevels();
    const int current = FindCurrentLevel(levels);
    if (mAchievement != nullptr)
        mAchievement->text = std::to_string(current + 1) + "/" + std::to_string(levels.size());
    mCurrentLevelIndex = current;
    if (mScrollController == nullptr) return;
    // Levels may have been won or opened since the last showing, so the cells already placed are
    // refreshed before the list moves.
    mScrollController->RefreshAllShownItems();
    // The list opens on the current level, whatever was scrolled to before: its row a row below
    // the top edge, so the levels before it show too (the first row at the top).
    mScrollController->MovePanelToItemIndex(std::max(current, 0), mScrollController->cellSize.y);
}

std::string UILevel::LockedText(int number) {
    // Stage 1 has no stage before it, so the hint about what to win is left out.
    if (number <= 1) return "Stage " + std::to_string(number) + " is locked";
    return "Stage " + std::to_string(number) + " is locked\nWin Stage " +
           std::to_string(number - 1) + " to open it";
}

void UILevel::ShowLocked(int number) {
    if (mNoticeText != nullptr) mNoticeText->text = LockedText(number);
    if (mNotice == nullptr) return;
    // Raised before the routine starts, because DoNotice copies the number to know which tap it
    // belongs to.
    ++mNoticeRun;
    StartRoutine(DoNotice());
}

engine::Routine UILevel::DoNotice() {
    // A tap at 0 s takes run 1 and another at 1 s takes run 2. At 1.6 s run 1 sees that the
    // counter is 2 and leaves the notice up; run 2 hides it at 2.6 s.
    const int run = mNoticeRun;
    if (mNotice == nullptr) co_return;
    mNotice->PlayForward();
    co_await engine::Seconds{1.6f};
    // A later tap restarted the notice: that one hides it.
    if (run == mNoticeRun && mNotice != nullptr) mNotice->PlayReverse();
}

void UILevel::SelectGameLevel(DataGameLevelSave* gameLevel) {
    IScreenHost* host = ScreenHost();
    if (host == nullptr || gameLevel == nullptr) return;
    // The level id is handed to the host before the board is named as the next screen and this one
    // closes.
    host->SetPresentLevelId(gameLevel->id);
    SetSonDialog(host->BoardView());
    Close(true);
}

void UILevel::AddDiamonds() {
    if (IScreenHost* host = ScreenHost()) host->ShowVideoAddDiamonds();
}

void UILevel::UpdateCoinsNum() {
    if (mCoinsText == nullptr) return;
    DataGameUser* user = DataGameUser::Instance();
    // Without a user record the label shows 0 coins.
    mCoinsText->text = rules::CoinsLabel(user ? user->GetUserCoins() : 0);
}

void UILevel::BindFields(engine::FieldBinder& binder) {
    UIDialog::BindFields(binder);
    binder.Bind("mAchievement", mAchievement);
    binder.Bind("mCoinsText", mCoinsText);
    binder.Bind("mScrollController", mScrollController);
    binder.Bind("mBackButton", mBackButton);
    binder.Bind("mCoinsButton", mCoinsButton);
    binder.Bind("mNotice", mNotice);
    binder.Bind("mNoticeText", mNoticeText);
}
