// The board screen's fields as its layout ("Prefabs/UIGame") binds them, and its prefab classes.
#include <string>

#include "engine/Prefab.h"
#include "game/board/UIBoardKeys.h"
#include "game/board/UIGame.h"

namespace {

// Connects the board screen's members to the names used in its layout, and makes the board's
// classes known to the prefab registry. Registration has to come before a layout naming those
// classes is built; BindFields then fills the members through the binder. Lists of fixed length
// take a detour through a temporary vector, so the layout may hold more or fewer items than the
// member has slots.
template <class T, size_t N>
void BindArray(engine::FieldBinder& binder, std::string_view name, std::array<T, N>& field) {
    // A name the layout lacks leaves the array untouched, whereas a name with an empty list resets
    // every slot.
    if (!binder.Has(name)) return;
    std::vector<T> items;
    binder.Bind(name, items);
    // With N = 3, two items fill slots 0 and 1 and slot 2 becomes T{}, so no stale value survives;
    // of five items the last two are dropped.
    for (size_t i = 0; i < N; ++i) field[i] = i < items.size() ? items[i] : T{};
}

}  // namespace

// The strings are the keys looked up in the layout, so renaming one here means renaming it there
// too.
void UIGame::BindFields(engine::FieldBinder& binder) {
    // The base class binds its own fields; without this call they would stay unbound on the board
    // screen.
    UIDialog::BindFields(binder);
    binder.Bind("mMahjongBox", mMahjongBox);
    binder.Bind("mMahjongDrawer", mMahjongDrawer);
    binder.Bind("mMahjongDrawerMove", mMahjongDrawerMove);
    binder.Bind("mMahjongDrawerMoveAnimation", mMahjongDrawerMoveAnimation);
    binder.Bind("mBoardLayerAnimations", mBoardLayerAnimations);
    BindArray(binder, "mLayer", mLayer);
    binder.Bind("mBoard", mBoard);
    binder.Bind("mBox", mBox);
    binder.Bind("mDrawer", mDrawer);
    binder.Bind("mAutoFitToggle", mAutoFitToggle);
    binder.Bind("mAutoFitText", mAutoFitText);
    binder.Bind("mAutoFitAnim", mAutoFitAnim);
    binder.Bind("mLevelID", mLevelID);
    binder.Bind("mBestRecordText", mBestRecordText);
    binder.Bind("mStarTitle", mStarTitle);
    binder.Bind("mLevel", mLevel);
    binder.Bind("mBestRecord", mBestRecord);
    binder.Bind("mStars", mStars);
    BindArray(binder, "mStarsOn", mStarsOn);
    BindArray(binder, "mStarsOff", mStarsOff);
    binder.Bind("mTime", mTime);
    binder.Bind("mCoinsText", mCoinsText);
    binder.Bind("mHintText", mHintText);
    binder.Bind("mBottomAnim", mBottomAnim);
    binder.Bind("mBottomToggle", mBottomToggle);
    binder.Bind("mShuffleOn", mShuffleOn);
    binder.Bind("mShuffleOff", mShuffleOff);
    binder.Bind("mPauseBtn", mPauseBtn);
    binder.Bind("mCoinsBtn", mCoinsBtn);
    binder.Bind("mHintBtn", mHintBtn);
    binder.Bind("mShuffleBtn", mShuffleBtn);
    binder.Bind("mShuffleDailyBtn", mShuffleDailyBtn);
    binder.Bind("mUndoBtn", mUndoBtn);
    binder.Bind("mUndoPenalty", mUndoPenalty);
    binder.Bind("mAddCoinsBtn", mAddCoinsBtn);
}

// Each class is tested separately, so one that is already registered keeps its entry and does not
// stop the others from being added.
void RegisterBoardComponents() {
    if (!engine::PrefabRegistry::IsRegistered("UIMahjong")) {
        engine::PrefabRegistry::Register<UIMahjong>("UIMahjong");
    }
    if (!engine::PrefabRegistry::IsRegistered("UIGame")) {
        engine::PrefabRegistry::Register<UIGame>("UIGame");
    }
    if (!engine::PrefabRegistry::IsRegistered("UIBoardKeys")) {
        engine::PrefabRegistry::Register<UIBoardKeys>("UIBoardKeys");
    }
}
