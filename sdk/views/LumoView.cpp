// The view base: show, close, hand-over, jump, floating dialogs, safe area and back key.
#include "sdk/views/LumoView.h"

#include <algorithm>

#include "engine/Platform.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "sdk/core/TypeName.h"
#include "sdk/views/CurrentTopDialog.h"

namespace Lumo {

// Runs the life of a view: showing it, closing it, passing the screen on and keeping track of the
// dialogs floating over it. Show makes the view the top one and starts two routines, each running
// a callback and, a frame later, the matching hook. Close brings back the son or else the parent
// and moves active floating dialogs over to it, while JumpTo ignores those links and shows a
// chosen target. The single top record is shared between views, and Update lets the back key close
// a view only when nothing floats over it.
LumoView* CurrentTopDialog::Get() {
    CurrentTopDialog* top = Instance();
    return top ? top->mCurrentTopDialog.Get() : nullptr;
}

void CurrentTopDialog::Set(LumoView* view) {
    if (CurrentTopDialog* top = Instance()) top->mCurrentTopDialog = view;
}

void LumoView::RunOnce(Callback<>& cb) {
    if (!cb) return;
    Callback<> pending = cb;
    // Cleared before the call, so a callback that sets the same field again for the next time does
    // not have its new value wiped.
    cb = nullptr;
    pending();
}

// A plain view floats over nothing and ignores this; LumoFloatDialog overrides it to remember the
// parent.
void LumoView::SignInFloatParentDialog(LumoView* parent) {
    (void)parent;
}

void LumoView::SignInFloatSonDialog(LumoView* floatson) {
    if (!floatson) return;
    floatson->SignInFloatParentDialog(this);
    floatSonDialog.emplace_back(floatson);
}

void LumoView::SignOutFloatSonDialog(LumoView* floatson) {
    auto it = std::find_if(floatSonDialog.begin(), floatSonDialog.end(),
                           [floatson](const engine::Handle<LumoView>& h) { return h == floatson; });
    if (it == floatSonDialog.end()) return;
    floatSonDialog.erase(it);
    // Update compares this frame number with the current one to leave alone a back key the
    // departing dialog has used.
    if (gameObject() && gameObject()->scene())
        floatSonLeftFrame_ = gameObject()->scene()->frameCount();
}

// Entries whose dialog has been destroyed read as null and do not count; a dialog that is merely
// inactive still does.
bool LumoView::HasFloatSonDialog() const {
    return std::any_of(floatSonDialog.begin(), floatSonDialog.end(),
                       [](const engine::Handle<LumoView>& h) { return h != nullptr; });
}

void LumoView::MakeRelationship() {
    CurrentTopDialog::Set(this);
}

// Turns the safe area into anchor fractions, once per view. On a screen 2000 high, a safe area
// with y 100 and height 1800 gives anchors from 0.05 to 0.95.
void LumoView::AdaptiveScreen() {
    if (isAdaptive || !gameObject()) return;
    const engine::Rect safe = engine::Platform::SafeArea();
    const float w = static_cast<float>(engine::Platform::ScreenWidth());
    const float h = static_cast<float>(engine::Platform::ScreenHeight());
    // Returning before the flag is set lets the next Show try again.
    if (w <= 0 || h <= 0) return;
    engine::RectTransform& rect = gameObject()->rect();
    rect.anchorMin = {safe.x / w, safe.y / h};
    rect.anchorMax = {(safe.x + safe.width) / w, (safe.y + safe.height) / h};
    isAdaptive = true;
}

void LumoView::Show(bool playAnim) {
    (void)playAnim;
    gameObject()->SetActive(true);
    AdaptiveScreen();
    // Links from an earlier showing are dropped here, so SetSonDialog has to be called after Show
    // to count at the next Close.
    sonDialog.Reset();
    floatSonDialog.clear();
    MakeRelationship();
    StartShowRoutines();
}

void LumoView::StartShowRoutines() {
    StartRoutine(DoBeforeShow());
    StartRoutine(DoAfterShow());
}

engine::Routine LumoView::DoBeforeShow() {
    RunOnce(beforeShowCallback);
    co_await engine::NextFrame{};
    BeforeShow();
}

// Does not wait for DoBeforeShow; both routines pause for the same single frame.
engine::Routine LumoView::DoAfterShow() {
    RunOnce(afterShowCallback);
    co_await engine::NextFrame{};
    AfterShow();
}

void LumoView::Close(bool playAnim) {
    (void)playAnim;
    DoAfterClose();
}

void LumoView::DoAfterClose() {
    if (LumoView* son = sonDialog.Get()) {
        son->Show(true);
        // Must follow Show, which clears the next view's list of floating dialogs and makes that
        // view the top one.
        HandFloatSonsTo(son);
    } else if (LumoView* parent = parentDialog.Get()) {
        parent->Show(true);
        HandFloatSonsTo(parent);
    }
    RunOnce(afterCloseCallback);
    AfterClose();
    gameObject()->SetActive(false);
}

// A floating dialog opened over this view while it was closing (its opening raced the tap that
// closed the view) would be left registered over a hidden view and drawn under the next one. It
// moves over to the view shown next instead, in its order, and stays on top.
void LumoView::HandFloatSonsTo(LumoView* next) {
    if (next == nullptr || next == this) return;
    // The loop runs over a copy because SignOutFloatSonDialog erases from the member list.
    const std::vector<engine::Handle<LumoView>> sons = floatSonDialog;
    LumoView* top = nullptr;
    for (const engine::Handle<LumoView>& handle : sons) {
        LumoView* floatson = handle.Get();
        if (floatson == nullptr || !floatson->GetDialogActiveSelf()) continue;
        SignOutFloatSonDialog(floatson);
        next->SignInFloatSonDialog(floatson);
        // Raising them in list order keeps their stacking: for A then B, B ends up in front and
        // becomes the top view.
        floatson->gameObject()->SetAsLastSibling();
        top = floatson;
    }
    if (top != nullptr) CurrentTopDialog::Set(top);
}

void LumoView::BackKey() {
    if (!HasFloatSonDialog()) Close(true);
}

void LumoView::JumpTo(LumoView* targetdialog) {
    engine::Handle<LumoView> target(targetdialog);
    // If the target no longer exists, nothing is shown, but this view is still hidden.
    JumpToCallback = [target] {
        if (LumoView* view = target.Get()) view->Show(true);
    };
    CloseToJump(true);
}

void LumoView::CloseToJump(bool playAnim) {
    (void)playAnim;
    DoCloseToJump();
}

// Unlike DoAfterClose, this shows neither son nor parent, hands over no floating dialogs and
// leaves afterCloseCallback pending.
void LumoView::DoCloseToJump() {
    RunOnce(JumpToCallback);
    RunOnce(afterJumpToCallback);
    AfterClose();
    gameObject()->SetActive(false);
}

// Goes through BackKey, so it does nothing while a dialog floats over the view.
void LumoView::DoClose() {
    BackKey();
}

void LumoView::InitWidgets() {
    gameObject()->SetActive(false);
}

// Links both ways, so that closing the son finds its way back here. Passing null clears only this
// side.
void LumoView::SetSonDialog(LumoView* son) {
    sonDialog = son;
    if (son) son->parentDialog = this;
}

bool LumoView::GetDialogActiveSelf() const {
    return gameObject() && gameObject()->activeSelf();
}

void LumoView::SetBtnOnClick(engine::ui::Button* btn, Callback<> onclik) {
    if (!btn) return;
    btn->onClick.AddListener([onclik] { onclik(); });
}

// An object named "Quit" of type Lumo::LumoQuitWindow gives "Quit (LumoQuitWindow)"; typeid on
// *this yields the derived class.
std::string LumoView::ToString() const {
    std::string type = TypeNameOf(typeid(*this));
    if (auto pos = type.rfind("::"); pos != std::string::npos) type = type.substr(pos + 2);
    return (gameObject() ? gameObject()->name() : std::string("?")) + " (" + type + ")";
}

// Only a view with no floating dialog over it takes the key, and not one whose floating dialog
// left during this frame: that dialog took the key, whichever of the two updated first.
void LumoView::KeepCoveredContentHidden() {
    if (!HidesWhenCovered() || gameObject() == nullptr) return;
    const bool covered = HasFloatSonDialog();
    // The children are touched only when the covered state changes, not on each frame.
    if (covered == coveredHidden_) return;
    coveredHidden_ = covered;
    if (!covered) {
        for (const engine::Handle<engine::ui::CanvasGroup>& handle : coveredGroups_) {
            if (engine::ui::CanvasGroup* group = handle.Get()) group->alpha = 1;
        }
        coveredGroups_.clear();
        return;
    }
    engine::GameObject* go = gameObject();
    // The first child is the backdrop (the dim) by the layouts' convention; it stays.
    for (size_t i = 1; i < go->ChildCount(); ++i) {
        engine::GameObject* child = go->Child(i);
        auto* group = child->GetComponent<engine::ui::CanvasGroup>();
        if (group == nullptr) group = child->AddComponent<engine::ui::CanvasGroup>();
        // A group already at zero was hidden by something else; leaving it out of the list keeps
        // it hidden when the cover goes.
        if (group->alpha == 0) continue;
        group->alpha = 0;
        coveredGroups_.emplace_back(group);
    }
}

void LumoView::Update() {
    // Comes first because the key checks below return early on frames without a back key.
    KeepCoveredContentHidden();
    engine::Scene* scene = gameObject() ? gameObject()->scene() : nullptr;
    if (!scene || !scene->BackKeyDown()) return;
    if (HasFloatSonDialog() || floatSonLeftFrame_ == scene->frameCount()) return;
    BackKey();
}

}  // namespace Lumo
