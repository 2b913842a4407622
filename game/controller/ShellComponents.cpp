// The prefab classes of the controller, the screens and the dialogs.
#include "game/controller/ShellComponents.h"

#include "engine/Prefab.h"
#include "game/controller/UIControl.h"
#include "game/dialogs/UIButton.h"
#include "game/dialogs/UIDialog.h"
#include "game/dialogs/UIFloatDialog.h"
#include "game/dialogs/UIItem.h"
#include "game/dialogs/UIScrollRectController.h"
#include "game/dialogs/UITipGetGift.h"
#include "game/dialogs/UITipGetHint.h"
#include "game/dialogs/UITipNoMatch.h"
#include "game/dialogs/UITipNoStars.h"
#include "game/dialogs/UITipPayConfirm.h"
#include "game/dialogs/UITipRate.h"
#include "game/dialogs/UITipSkinPayConfirm.h"
#include "game/dialogs/UITipVideoAddHints.h"
#include "game/dialogs/UITipVideoOpen.h"
#include "game/dialogs/UITipVideoUnavailable.h"
#include "game/screens/UIHome.h"
#include "game/screens/UILevel.h"
#include "game/screens/UILevelItem.h"
#include "game/screens/UILevelKeys.h"
#include "game/screens/UILevelWin.h"
#include "game/screens/UILoadingScene.h"
#include "game/screens/UIOption.h"
#include "game/screens/UIPause.h"
#include "game/screens/UISkin.h"
#include "game/screens/UISkinItem.h"
#include "game/screens/UIStore.h"
#include "game/screens/UIStoreItem.h"
#include "game/sound/Speaker.h"

namespace {

// Ties class names to component types in the engine's prefab registry, so that prefabs can refer
// to them by name. The work is split into two sets, one for the shared shell and one for the
// normal mode's screens. The shell set goes through this helper, which leaves a name alone once it
// is registered, so the first registration stands and repeated calls change nothing. Name and type
// are given separately and nothing checks that they agree.
template <class T>
void Register(const char* name) {
    if (!engine::PrefabRegistry::IsRegistered(name)) engine::PrefabRegistry::Register<T>(name);
}

}  // namespace

// Can be called more than once, since each entry is tested by name first. A new shell class needs
// its own line here, with the same name its prefabs use.
void RegisterShellComponents() {
    Register<UIDialog>("UIDialog");
    Register<UIFloatDialog>("UIFloatDialog");
    Register<UIButton>("UIButton");
    Register<UILevelKeys>("UILevelKeys");
    Register<UIItem>("UIItem");
    Register<UIControl>("UIControl");
    Register<UILoadingScene>("UILoadingScene");
    Register<UIPause>("UIPause");
    Register<UIScrollRectController>("UIScrollRectController");
    Register<UISkin>("UISkin");
    Register<UISkinItem>("UISkinItem");
    Register<UIStore>("UIStore");
    Register<UIStoreItem>("UIStoreItem");
    Register<UITipGetGift>("UITipGetGift");
    Register<UITipGetHint>("UITipGetHint");
    Register<UITipNoMatch>("UITipNoMatch");
    Register<UITipNoStars>("UITipNoStars");
    Register<UITipPayConfirm>("UITipPayConfirm");
    Register<UITipSkinPayConfirm>("UITipSkinPayConfirm");
    Register<UITipVideoAddHints>("UITipVideoAddHints");
    Register<UITipVideoOpen>("UITipVideoOpen");
    Register<UITipVideoUnavailable>("UITipVideoUnavailable");
    // Speaker registers itself through its own function, so the name test is written out here
    // instead of coming from the helper.
    if (!engine::PrefabRegistry::IsRegistered("Speaker")) Speaker::RegisterComponent();
}

// These go to the registry directly, without the name test used for the shell set, so every call
// registers all of them again.
void RegisterNormalModeComponents() {
    using engine::PrefabRegistry;
    PrefabRegistry::Register<UIHome>("UIHome");
    PrefabRegistry::Register<UIOption>("UIOption");
    PrefabRegistry::Register<UITipRate>("UITipRate");
    PrefabRegistry::Register<UILevel>("UILevel");
    PrefabRegistry::Register<UILevelItem>("UILevelItem");
    PrefabRegistry::Register<UILevelWin>("UILevelWin");
}
