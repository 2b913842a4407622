// Base of every screen and dialog: show and close hooks, son/parent hand-over, jumps, floating
// dialogs registered over a view, the safe-area fit and the back key.
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "sdk/core/Callback.h"

namespace engine::ui {
class Button;
class CanvasGroup;
}  // namespace engine::ui

namespace Lumo {

class LumoView : public engine::Behaviour {
public:
    // The view that made this one its son; shown again when this one closes without a son.
    engine::Handle<LumoView> parentDialog;
    // The view to show next when this one closes; cleared every time this view shows.
    engine::Handle<LumoView> sonDialog;
    // Floating dialogs open over this view, in opening order; cleared every time it shows.
    std::vector<engine::Handle<LumoView>> floatSonDialog;
    // The pending step of a jump that shows the target.
    Callback<> JumpToCallback;
    // One-shot callbacks: each is cleared when it runs.
    Callback<> beforeShowCallback;
    Callback<> afterShowCallback;
    Callback<> afterCloseCallback;
    Callback<> afterJumpToCallback;
    // The safe-area fit has been done; later shows keep the first fit.
    bool isAdaptive = false;

    virtual void SignInFloatParentDialog(LumoView* parent);
    virtual void SignInFloatSonDialog(LumoView* floatson);
    virtual void SignOutFloatSonDialog(LumoView* floatson);
    // Activates the view, fits it, clears its son and floating dialogs, makes it the top view,
    // runs beforeShowCallback and afterShowCallback at once and BeforeShow/AfterShow a frame later.
    virtual void Show(bool playAnim);
    virtual void Close(bool playAnim);
    // Closes the view when no floating dialog is open over it.
    virtual void BackKey();
    // Shows targetdialog and closes this view, ignoring son and parent.
    virtual void JumpTo(LumoView* targetdialog);
    virtual void CloseToJump(bool playAnim);
    virtual void DoClose();
    // Deactivates the view; screens that build their content once override it.
    virtual void InitWidgets();

    void SetSonDialog(LumoView* son);
    std::vector<engine::Handle<LumoView>>& GetFloatSonDialog() { return floatSonDialog; }
    void ClearFloatSonDialog() { floatSonDialog.clear(); }
    // Whether a floating dialog that still exists is registered over this view.
    bool HasFloatSonDialog() const;
    bool GetDialogActiveSelf() const;
    bool IsShow() const { return GetDialogActiveSelf(); }
    // Adds onclik to the button's click listeners when there is a button.
    static void SetBtnOnClick(engine::ui::Button* btn, Callback<> onclik);

    // The back key: when it went down this frame, calls BackKey() on the topmost view only (one
    // with no floating dialog over it). Views that override Update call this one too.
    void Update() override;

    // "name (Type)", the view's text form in log lines.
    std::string ToString() const;

protected:
    virtual void MakeRelationship();
    // Full-screen views: anchors the rectangle to the screen's safe area, once.
    virtual void AdaptiveScreen();
    virtual void BeforeShow() {}
    virtual void AfterShow() {}
    // Shows the son (or else the parent) and hands it the floating dialogs still open over this
    // view, runs afterCloseCallback, AfterClose, deactivates.
    virtual void DoAfterClose();
    // Registers the floating dialogs still open over this view over next, keeping their order,
    // moves them to the front and makes the last of them the top view.
    void HandFloatSonsTo(LumoView* next);
    virtual void AfterClose() {}
    // Whether the view shows only its backdrop (its first child) while a floating dialog is open
    // over it: a pop-up under a pop-up, whose title and close button would show behind the upper
    // one's. Full screens stay drawn.
    virtual bool HidesWhenCovered() const { return false; }
    // Runs JumpToCallback and afterJumpToCallback once, AfterClose, deactivates.
    virtual void DoCloseToJump();

    // Each runs its one-shot callback at once and its hook one frame later.
    engine::Routine DoBeforeShow();
    engine::Routine DoAfterShow();
    // Starts the two show routines (what Show does after the relationships are set).
    void StartShowRoutines();

    // Clears cb, then runs what it held: a callback that sets itself again for a later show keeps
    // that new target.
    static void RunOnce(Callback<>& cb);

private:
    // Hides (by a canvas group's alpha, so nothing stops) what lies over the backdrop while a
    // floating dialog is open over the view, and shows it again once none is.
    void KeepCoveredContentHidden();
    long long floatSonLeftFrame_ = -1;  // the frame in which a floating dialog last signed out
    bool coveredHidden_ = false;
    std::vector<engine::Handle<engine::ui::CanvasGroup>> coveredGroups_;
};

}  // namespace Lumo
