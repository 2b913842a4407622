// Keyboard focus: which control the keys act on, how Tab and the arrow keys move it (by where the
// controls are on the screen), Enter and Space pressing it, and the ring that shows it.
//
// The controls that take the focus are exactly those a pointer could press now: an active,
// interactable Button or Toggle (or an object carrying a Focusable) that a ray cast reaches at some
// point of its rectangle. A dialog over a screen therefore owns the keys as it owns the taps.
#pragma once

#include <functional>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/Math.h"
#include "engine/Scene.h"
#include "engine/ui/Event.h"

namespace engine::ui {

// Takes the focus though it is no button (a slider): Enter and Space send it a click when it has a
// click handler; the keys first go to the IKeyHandlers on it and above it.
class Focusable : public Behaviour {
public:
    // The control a screen's focus starts on when nothing was focused on it before.
    bool defaultFocus = false;
    const char* TypeName() const override { return "Focusable"; }
    void BindFields(FieldBinder& binder) override;
};

// A subtree whose controls are one stop of the Tab order (a board of tiles, a calendar, a grid of
// levels): Tab enters it at the control focused in it last, the arrow keys move inside it and
// leave it only where no control of it lies in their direction.
class FocusGroup : public Behaviour {
public:
    // With no control marked default on the screen, the focus starts in this group (a board: on
    // a tile rather than on the pause button).
    bool defaultFocus = false;
    const char* TypeName() const override { return "FocusGroup"; }
    void BindFields(FieldBinder& binder) override;

private:
    friend class FocusNavigator;
    Handle<GameObject> last_;
};

// On a dialog whose question the player must answer for themself (consent): when it opens, no
// control of it is focused until a key asks for one. Elsewhere, with no default marked, the first
// control in reading order takes the focus.
class FocusNoPreselect : public Behaviour {
public:
    const char* TypeName() const override { return "FocusNoPreselect"; }
};

// A behaviour on the focused object or one of its ancestors that uses a key itself (a slider's
// Left and Right, a list's paging keys, a calendar's months). True when it used the key.
class IKeyHandler {
public:
    virtual ~IKeyHandler() = default;
    virtual bool OnKey(const KeyPress& key) = 0;
};

// The rules, on rectangles in scene-root units (y up).
// The reading order: rows from the top down, left to right in a row. Two rectangles share a row
// when their centres are less than half the lower one's height apart vertically.
std::vector<size_t> ReadingOrder(const std::vector<Rect>& rects);
// The rectangle nearest to `from` in the arrow's direction (dir: one of (±1, 0), (0, ±1)): among
// those whose centre lies ahead of from's centre, the least distance ahead plus twice the distance
// aside. -1 when none lies ahead. Entries in `skip` are not considered.
int NearestInDirection(const std::vector<Rect>& rects, const Rect& from, Vec2 dir,
                       const std::vector<bool>& skip = {});

// One control that can take the focus now.
struct FocusItem {
    GameObject* object = nullptr;
    Rect bounds;                  // scene-root units
    GameObject* group = nullptr;  // the object of its FocusGroup, if any
    bool isDefault = false;
};

// Lives on a root object "FocusNavigator" (made with the canvas). Takes the scene's focus keys in
// the Input phase; draws the ring on a root object of its own, over everything.
class FocusNavigator : public Behaviour {
public:
    static FocusNavigator* Get(Scene& scene);
    // Null when the scene has none yet.
    static FocusNavigator* Find(Scene& scene);

    // The focused control (null: none).
    GameObject* Focused() const { return focused_.Get(); }
    // The ring is shown from the first focus key until a pointer goes down.
    bool ringShown() const { return keyboard_ && focused_.Get() != nullptr; }

    // Handles one key now, as the queue does for the keys pressed: true when it was used.
    bool HandleKey(const KeyPress& key);
    // The controls that can take the focus now, in Tab order (groups' members together at their
    // first member's place).
    std::vector<FocusItem> Candidates();
    // Moves the focus (null: none), as the keys do.
    void SetFocus(GameObject* go);
    // The focus as it will be when a key comes now: the focused control when it can still take
    // the focus; else, when it was in a group that still has controls, the one nearest to where
    // it was (a matched tile's neighbour); else the one focused before that still can; else the
    // default of what is shown.
    GameObject* ResolveFocus();
    // A pointer went down: the ring goes until the next focus key.
    void NotePointerDown() { keyboard_ = false; }

    // Extra rules of what may take the focus (false: not this object).
    int AddFilter(std::function<bool(GameObject*)> filter);
    void RemoveFilter(int id);

    // Runs after every change of the focus with the newly focused control.
    Event<GameObject*> onFocusChanged;
    // Keys handled since the start (tests and the automatic player report it).
    long long keysHandled = 0;

    // Half the ring's thickness in units, and how far it stands off the control.
    static constexpr float kRingMargin = 6;
    static constexpr float kRingLine = 4;

    const char* TypeName() const override { return "FocusNavigator"; }
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    void TakeQueuedKeys();
    bool CanFocus(GameObject* go, bool checkReach = true) const;
    bool Move(Vec2 dir);
    bool Tab(bool back);
    void Submit(GameObject* go);
    void PlaceRing();
    void ScrollIntoView(GameObject* go);
    GameObject* GroupOf(GameObject* go) const;

    Handle<GameObject> focused_;
    // Where the focus was last seen, and its group: a lost focus goes to the nearest of the group.
    Rect lastBounds_;
    Handle<GameObject> lastGroup_;
    std::vector<Handle<GameObject>> history_;
    // Focused controls that lost the focus because something came over them: the ways back.
    std::vector<Handle<GameObject>> covered_;
    bool keyboard_ = false;
    // The focus went to the first control for want of a default; a default that shows later
    // takes it (reconsider_: look again now).
    bool fallback_ = false;
    bool reconsider_ = false;
    uint64_t scannedRevision_ = 0;
    long long scannedFrame_ = -100;
    int systemId_ = 0;
    Handle<GameObject> ring_;
    struct Filter {
        int id;
        std::function<bool(GameObject*)> fn;
    };
    std::vector<Filter> filters_;
    int nextFilter_ = 1;
    Rect ringPlaced_{0, 0, -1, -1};
};

}  // namespace engine::ui
