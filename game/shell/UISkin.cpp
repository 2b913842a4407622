// The skin screen.
#include "game/shell/UISkin.h"

#include <string>

#include "engine/Prefab.h"
#include "game/shell/DataGameUser.h"
#include "game/shell/UIControl.h"

// Loads the skin icons and refreshes the coin label before the skin screen is shown. Without user
// data the label keeps its old text, unlike the home screen, which falls back to 0.
void UISkin::BeforeShow() {
    if (UIControl* control = UIControl::gUIControl) control->LoadAllSkinIcons();
    UpdateCoinsNum();
}

void UISkin::UpdateCoinsNum() {
    const DataGameUser* user = DataGameUser::Instance();
    if (mCoinsText != nullptr && user != nullptr) {
        mCoinsText->text = std::to_string(user->GetUserCoins());
    }
}

void UISkin::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mCoinsText", mCoinsText);
}
