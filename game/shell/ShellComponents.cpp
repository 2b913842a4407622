// The shell's prefab classes.
#include "game/shell/ShellComponents.h"

#include "engine/Prefab.h"
#include "game/shell/Speaker.h"
#include "game/shell/UIButton.h"
#include "game/shell/UIControl.h"
#include "game/shell/UIDialog.h"
#include "game/shell/UIFloatDialog.h"
#include "game/shell/UIHome.h"
#include "game/shell/UIItem.h"
#include "game/shell/UILevel.h"
#include "game/shell/UILevelItem.h"
#include "game/shell/UILevelKeys.h"
#include "game/shell/UILevelWin.h"
#include "game/shell/UILoadingScene.h"
#include "game/shell/UIOption.h"
#include "game/shell/UIPause.h"
#include "game/shell/UIScrollRectController.h"
#include "game/shell/UISkin.h"
#include "game/shell/UISkinItem.h"
#include "game/shell/UIStore.h"
#include "game/shell/UIStoreItem.h"
#include "game/shell/UITipGetGift.h"
#include "game/shell/UITipGetHint.h"
#include "game/shell/UITipNoMatch.h"
#include "game/shell/UITipNoStars.h"
#include "game/shell/UITipPayConfirm.h"
#include "game/shell/UITipRate.h"
#include "game/shell/UITipSkinPayConfirm.h"
#include "game/shell/UITipVideoAddHints.h"
#include "game/shell/UITipVideoOpen.h"
#include "game/shell/UITipVideoUnavailable.h"

namespace {

// Binds the shell's C++ classes to the names under which the engine's prefab registry knows them.
// RegisterShellComponents goes through a local helper that skips names already taken, so it may
// run more than once, while RegisterNormalModeComponents calls the registry directly and covers
// the home, option, rating and level classes. Neither function keeps state of its own: what is
// registered lives in the registry alone.
template <class T>
void Register(const char* name) {
    // The check comes before the registration, so a class already standing under the name stays
    // there and a second call changes nothing.
    if (!engine::PrefabRegistry::IsRegistered(name)) engine::PrefabRegistry::Register<T>(name);
}

}  // namespace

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
    // Speaker brings its own registration function, so the check for its name is made here instead
    // of in the helper.
    if (!engine::PrefabRegistry::IsRegistered("Speaker")) Speaker::RegisterComponent();
}

// No name is looked up first here: each call goes straight to the registry, so a repeat call hands
// it the same six names again.
void RegisterNormalModeComponents() {
    using engine::PrefabRegistry;
    PrefabRegistry::Register<UIHome>("UIHome");
    PrefabRegistry::Register<UIOption>("UIOption");
    PrefabRegistry::Register<UITipRate>("UITipRate");
    PrefabRegistry::Register<UILevel>("UILevel");
    PrefabRegistry::Register<UILevelItem>("UILevelItem");
    PrefabRegistry::Register<UILevelWin>("UILevelWin");
}
