// The store.
#include "game/shell/UIStore.h"

#include <string>

#include "engine/Prefab.h"
#include "game/shell/DataGameUser.h"

// Copies the user's coin balance into the store's label; BeforeShow triggers it, and without a
// label or a user the old text stays.
void UIStore::UpdateCoinsNum() {
    const DataGameUser* user = DataGameUser::Instance();
    if (mCoinsText != nullptr && user != nullptr) {
        mCoinsText->text = std::to_string(user->GetUserCoins());
    }
}

void UIStore::BindFields(engine::FieldBinder& binder) {
    UIFloatDialog::BindFields(binder);
    binder.Bind("mCoinsText", mCoinsText);
}
