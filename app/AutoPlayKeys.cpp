// The automatic player's keyboard: it reaches a control with Tab and the arrow keys, as a player
// who sees the focus ring would, and presses it with Enter. No pointer event is made.
#include <algorithm>
#include <deque>
#include <map>

#include "app/AutoPlay.h"
#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Focus.h"
#include "engine/ui/LoopGridView.h"
#include "game/screens/UILevel.h"
#include "sdk/ads/ConsentViews.h"

namespace {

using engine::GameObject;
using engine::ui::FocusItem;

// The control that takes the focus for target: itself, or the nearest ancestor that is one.
GameObject* ControlOf(GameObject* target) {
    // The climb starts at the target itself, so a label inside a button leads to the button, while
    // a button is its own control. When nothing up to the root is selectable or focusable, the
    // target is handed back as it is and FocusByKeys looks for that among the candidates.
    for (GameObject* p = target; p; p = p->parent())
        if (p->GetComponent<engine::ui::Selectable>() != nullptr ||
            p->GetComponent<engine::ui::Focusable>() != nullptr)
            return p;
    return target;
}

// The two tables share one index: direction 0 is up, with y growing upwards, and arrow 0 is the Up
// key. ArrowsTo records indices into the first and FocusByKeys presses the same indices from the
// second, so reordering one means reordering both.
constexpr engine::Vec2 kDirections[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
constexpr engine::Key kArrows[4] = {engine::Key::Up, engine::Key::Down, engine::Key::Left,
                                    engine::Key::Right};

// The arrows of the shortest way from `from` to `to` inside their group, moving as the focus
// moves (the nearest control of the group ahead); empty when the arrows cannot get there.
std::vector<int> ArrowsTo(const std::vector<FocusItem>& items, size_t from, size_t to) {
    // A breadth-first search over the controls, where one arrow press is one edge. Both indices
    // must be valid in items, and only controls of the group of `from` take part.
    GameObject* group = items[from].group;
    std::vector<engine::Rect> rects;
    for (const FocusItem& item : items) rects.push_back(item.bounds);
    // This map also marks what has been reached. The start points to itself with arrow -1, which
    // is never pressed because the walk back stops there.
    std::map<size_t, std::pair<size_t, int>> cameFrom;  // node -> (previous node, arrow)
    std::deque<size_t> open{from};
    cameFrom[from] = {from, -1};
    while (!open.empty()) {
        const size_t node = open.front();
        open.pop_front();
        if (node == to) {
            std::vector<int> arrows;
            // The way is read from the end, so it comes out backwards. Going from 0 right to 1 and
            // down to 2 collects {1, 3}, and reversing gives {3, 1}: Right, then Down.
            for (size_t at = to; at != from; at = cameFrom[at].first)
                arrows.push_back(cameFrom[at].second);
            std::reverse(arrows.begin(), arrows.end());
            return arrows;
        }
        std::vector<bool> skip(items.size());
        // The control itself must be left out, or it could be its own nearest neighbour; other
        // groups are left out because the arrows stay inside one.
        for (size_t i = 0; i < items.size(); ++i) skip[i] = i == node || items[i].group != group;
        for (int d = 0; d < 4; ++d) {
            const int next =
                engine::ui::NearestInDirection(rects, rects[node], kDirections[d], skip);
            // The first arrival used the fewest presses, so a control reached before keeps its
            // entry. This also ends the search, as each control enters the queue once.
            if (next < 0 || cameFrom.count(static_cast<size_t>(next)) != 0) continue;
            cameFrom[static_cast<size_t>(next)] = {node, d};
            open.push_back(static_cast<size_t>(next));
        }
    }
    return {};
}

}  // namespace

// Enter goes to whatever has the focus, so it may follow only a successful FocusByKeys. That
// success also means there is a scene with a navigator, which is why neither is checked again
// here.
bool AutoPlay::PressByKeys(GameObject* target) {
    if (!FocusByKeys(target)) return false;
    ++mKeysPressed;
    engine::ui::FocusNavigator::Get(*engine::Scene::Current())->HandleKey({engine::Key::Enter});
    return true;
}

// Works in rounds: see where the focus is, press towards the control, look again. It succeeds only
// on seeing the focus there, never on the mere count of keys sent.
bool AutoPlay::FocusByKeys(GameObject* target) {
    engine::Scene* scene = engine::Scene::Current();
    engine::ui::FocusNavigator* nav = scene ? engine::ui::FocusNavigator::Get(*scene) : nullptr;
    if (target == nullptr || nav == nullptr || !target->activeInHierarchy()) return false;
    GameObject* control = ControlOf(target);
    auto press = [&](engine::Key key, bool shift = false) {
        ++mKeysPressed;
        nav->HandleKey({key, shift});
    };
    GameObject* lastFocus = nullptr;
    int still = 0;
    for (int step = 0; step < 600; ++step) {
        GameObject* focused = nav->ResolveFocus();
        // Having the focus is not enough: the ring must be visible too, since the player is meant
        // to act on what it shows.
        if (focused == control && nav->ringShown()) return true;
        const std::vector<FocusItem> items = nav->Candidates();
        auto indexOf = [&](GameObject* go) {
            for (size_t i = 0; i < items.size(); ++i)
                if (items[i].object == go) return static_cast<int>(i);
            return -1;
        };
        const int to = indexOf(control);
        if (to < 0) return false;  // not something a player could press now
        const int from = indexOf(focused);
        // Gives up when keys no longer move the focus. A control focused in the first round may be
        // seen again three times; the fourth repeat makes still 4 and ends the attempt.
        if (focused == lastFocus && ++still > 3) return false;
        if (focused != lastFocus) still = 0;
        lastFocus = focused;
        GameObject* group = items[static_cast<size_t>(to)].group;
        if (from >= 0 && group != nullptr && items[static_cast<size_t>(from)].group == group) {
            // The whole way at once, then a look whether it led there.
            const std::vector<int> arrows =
                ArrowsTo(items, static_cast<size_t>(from), static_cast<size_t>(to));
            if (arrows.empty()) return false;
            // The indices in items describe the screen before these presses, so the loop goes
            // round to fetch a new list instead of using them further.
            for (int arrow : arrows) press(kArrows[arrow]);
            continue;
        }
        // Tab to the target's stop: forward or back, whichever is shorter.
        std::vector<int> stopOf(items.size(), -1);
        int stops = 0;
        // Neighbouring items of one group share a single Tab stop, and an item without a group has
        // its own. Groups none, A, A, none give the stops 0, 1, 1, 2 and a count of 3. This relies
        // on the members of a group standing next to each other in items.
        for (size_t i = 0; i < items.size(); ++i) {
            const bool sameAsBefore =
                i > 0 && items[i].group != nullptr && items[i].group == items[i - 1].group;
            stopOf[i] = sameAsBefore ? stops - 1 : stops++;
        }
        const int here = from >= 0 ? stopOf[static_cast<size_t>(from)] : -1;
        const int there = stopOf[static_cast<size_t>(to)];
        // Distances run round the ring of stops; adding stops keeps the remainder from going
        // negative. With 5 stops, here 1 and there 4, back is 2 and forward is 3, so Shift+Tab is
        // pressed. A tie, or no known focus, goes forward.
        const bool back =
            here >= 0 && (here - there + stops) % stops < (there - here + stops) % stops;
        press(engine::Key::Tab, back);
    }
    return false;
}

// The gate must not be null. True means the slider got the focus; the presses after that are
// limited to 200, so a caller needing the exact age has to compare it itself.
bool AutoPlay::SetAgeByKeys(Lumo::LumoAgeGate* gate) {
    if (gate->uiSlider == nullptr || !FocusByKeys(gate->uiSlider->gameObject())) return false;
    engine::ui::FocusNavigator* nav = engine::ui::FocusNavigator::Get(*engine::Scene::Current());
    // The age is read again before each press, so the direction follows the slider's actual value.
    for (int i = 0; i < 200 && gate->age != playerAge; ++i) {
        ++mKeysPressed;
        nav->HandleKey({gate->age < playerAge ? engine::Key::Right : engine::Key::Left});
    }
    return true;
}

// Presses one page key per call and leaves it to the caller to look again and repeat. False means
// there is no grid or it shows nothing yet.
bool AutoPlay::PageToLevelByKeys(UILevel* levels, int index) {
    engine::ui::LoopGridView* grid = levels->mScrollController;
    if (grid == nullptr || grid->ShownItemCount() == 0) return false;
    // Starting from index makes "nothing found" fall to Page Up. Otherwise the first shown item
    // decides: wanted 40 with 12 on top pages down, wanted 5 with 12 on top pages up.
    int firstShown = index;
    for (int i = 0; i < grid->ItemCount(); ++i)
        if (grid->GetShownItemByItemIndex(i) != nullptr) {
            firstShown = i;
            break;
        }
    ++mKeysPressed;
    engine::ui::FocusNavigator::Get(*engine::Scene::Current())
        ->HandleKey({firstShown < index ? engine::Key::PageDown : engine::Key::PageUp});
    return true;
}

// Prints the pointer count beside the key count so that a keys-only run can be checked for pointer
// events. Without a scene or event system the count reads 0.
void AutoPlay::ReportKeys() {
    if (!useKeys) return;
    engine::Scene* scene = engine::Scene::Current();
    engine::ui::EventSystem* events = scene ? engine::ui::EventSystem::Get(*scene) : nullptr;
    Emit("autoplay: " + std::to_string(mKeysPressed) + " keys pressed, " +
         std::to_string(events != nullptr ? events->eventsProcessed : 0) + " pointer events");
}
