// One tile skin on the skin screen: its icon and title, and the look of its state (owned, in use,
// or locked with its price in coins or a video to watch).
#pragma once

#include <functional>

#include <string>
#include <utility>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Object.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIItem.h"

class UISkinItem : public UIItem {
public:
    engine::ui::Image* mIconImage = nullptr;
    engine::ui::Text* mTitleText = nullptr;
    engine::ui::Text* mPriceText = nullptr;
    engine::GameObject* mOpen = nullptr;       // owned
    engine::GameObject* mSelected = nullptr;   // in use
    engine::GameObject* mLock = nullptr;       // locked; holds one of the two below
    engine::GameObject* mPriceItem = nullptr;  // bought with coins
    engine::GameObject* mVideoItem = nullptr;  // unlocked by a video
    engine::Handle<UIButton> mSelectBtn;       // the owned look's button
    engine::Handle<UIButton> mUnlockBtn;       // the locked look's button

    int mId = 0;
    int mState = 0;  // 0 locked, 1 owned, 2 in use, as stored
    int mPrice = 0;
    bool mCanUpdate = false;
    bool mVideoUnlock = false;
    // Title and price in coins of every skin, by skin id; price 0: unlocked by a video.
    std::vector<std::pair<std::string, int>> mPrices;
    // Tells the screen that this item is now the skin in use (set by the screen that makes it).
    std::function<void(UISkinItem*)> onSelected;

    static std::vector<std::pair<std::string, int>> SkinPrices();

    void Awake() override;
    void SetData(int id);
    // The controller's icon of skin mId.
    void SetSuit();
    void UpdateState(bool show) override;
    // The locked look's button: the unlock confirmation.
    void UnlockSkin();
    // Makes this skin the one in use.
    void Select();
    void Unselect();

    const char* TypeName() const override { return "UISkinItem"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    // What a confirmed unlock does once the confirmation has closed.
    void ConfirmUnlock();
    // Shows the skin as the one in use (the record already says so) and tells the screen.
    void ShowSelected();
};
