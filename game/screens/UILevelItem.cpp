// Level select cells.
#include "game/screens/UILevelItem.h"

#include <string>

#include "engine/Prefab.h"

// Fills one grid cell with a level's number, picture, look and stars, and passes its taps on.
// SetData stores the entry and the callback, picks the picture, then raises mCanUpdate and calls
// UpdateState, which redraws the cell and lowers the flag again. A later UpdateState(true) alone
// therefore only shows the content; a changed level state appears after the next SetData.
void UILevelItem::Awake() {
    engine::Handle<UILevelItem> self(this);
    if (mButton != nullptr) {
        mButton->onClick.AddListener([self] {
            if (UILevelItem* item = self.Get()) item->OnClick();
        });
    }
    if (mLockButton != nullptr) {
        mLockButton->onClick.AddListener([self] {
            if (UILevelItem* item = self.Get()) item->OnLockedClick();
        });
    }
}

void UILevelItem::SetData(int id, DataGameLevelSave* level,
                          Callback<DataGameLevelSave*> onClickCallback) {
    mId = id;
    mGamelevel = level;
    mOnClickCallback = std::move(onClickCallback);
    // Reads mId to find the picture, so the id must be stored first.
    SetMapImage();
    // Must be set before UpdateState, which otherwise returns before it touches the labels and
    // looks.
    mCanUpdate = true;
    UpdateState(true);
}

void UILevelItem::SetMapImage() {
    if (mMap == nullptr) return;
    IScreenHost* host = ScreenHost();
    // Number 5 uses map 4. With no host, or a list too short for the index, the sprite becomes
    // null, which also clears the picture a reused cell had before.
    const int index = mId - 1;
    const bool known =
        host != nullptr && index >= 0 && index < static_cast<int>(host->Maps().size());
    mMap->sprite = known ? host->Maps()[static_cast<size_t>(index)] : nullptr;
    // Without a picture an image draws a plain quad, so a missing map is hidden instead.
    mMap->gameObject()->SetActive(mMap->sprite != nullptr);
    if (mMap->sprite) mMap->SetNativeSize();
}

void UILevelItem::UpdateState(bool show) {
    if (mContent != nullptr) mContent->SetActive(show);
    if (!show || !mCanUpdate) return;
    const std::string number = std::to_string(mId);
    for (engine::ui::Text* label : mTextLevelId)
        if (label != nullptr) label->text = number;
    // A missing entry counts as locked, so the finished case below can read the rank without a
    // null check.
    const Define::LevelState state =
        mGamelevel ? mGamelevel->levelState : Define::LevelState::isLock;
    if (mLevelComplete) mLevelComplete->SetActive(state == Define::LevelState::isFinish);
    if (mLevelNormal) mLevelNormal->SetActive(state == Define::LevelState::unLock);
    if (mLevelLock) mLevelLock->SetActive(state == Define::LevelState::isLock);
    if (state == Define::LevelState::isFinish) ShowStars(mGamelevel->rank);
    // The keyboard's focus starts on the level to play next.
    if (mButton != nullptr) mButton->defaultFocus = state == Define::LevelState::unLock;
    mCanUpdate = false;
}

void UILevelItem::ShowStars(int rank) {
    // The two lists may differ in length, so the loop runs to the longer one and checks each
    // index. Rank 2 with three marks lights indices 0 and 1 and shows the unlit mark at index 2.
    for (size_t i = 0; i < mStarsOn.size() || i < mStarsOff.size(); ++i) {
        const bool lit = static_cast<int>(i) < rank;
        if (i < mStarsOn.size() && mStarsOn[i]) mStarsOn[i]->SetActive(lit);
        if (i < mStarsOff.size() && mStarsOff[i]) mStarsOff[i]->SetActive(!lit);
    }
}

void UILevelItem::OnClick() {
    // A cell that has no entry yet ignores the tap.
    if (mOnClickCallback && mGamelevel != nullptr) mOnClickCallback(mGamelevel);
}

void UILevelItem::OnLockedClick() {
    if (mShake != nullptr) mShake->Play("shake");
    // Sends the number counted from 1, which UILevel::LockedText prints as it is.
    if (mOnLockedCallback) mOnLockedCallback(mId);
}

void UILevelItem::BindFields(engine::FieldBinder& binder) {
    UIItem::BindFields(binder);
    binder.Bind("mTextLevelId", mTextLevelId);
    binder.Bind("mMap", mMap);
    binder.Bind("mStarsOn", mStarsOn);
    binder.Bind("mStarsOff", mStarsOff);
    binder.Bind("mLevelNormal", mLevelNormal);
    binder.Bind("mLevelComplete", mLevelComplete);
    binder.Bind("mLevelLock", mLevelLock);
    binder.Bind("mButton", mButton);
    binder.Bind("mLockButton", mLockButton);
    binder.Bind("mShake", mShake);
}
