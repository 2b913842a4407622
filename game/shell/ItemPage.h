// One page of list items in a vertical scroll view (the skin screen and the store): bringing a row
// into view and telling each item whether it lies in or near the viewport.
#pragma once

#include "engine/Behaviour.h"
#include "engine/Object.h"
#include "engine/ui/ScrollRect.h"

namespace shell {

struct ItemPage {
    engine::ui::ScrollRect* scroll = nullptr;  // its content is the page, anchored at its top
    float rowHeight = 0;                       // height of one row of items
    float rowSpacing = 0;                      // gap between rows

    // Scrolls so that row `index` shows with up to preItemNum rows above it (never past the
    // page's end), then runs the visibility pass.
    void LocateTargetVerticalItem(int index, int preItemNum) const;
    // Calls UpdateState on every item of the page: shown when its centre lies within the
    // viewport widened by half a row at the top and a row at the bottom.
    void SetVerticalItemsVisible() const;
    // Runs the visibility pass whenever the scroll view moves the page. Call once.
    void FollowScrolling(engine::Handle<engine::Behaviour> owner) const;
    // How far the page can scroll (0 when it fits the viewport).
    float MaxOffset() const;
};

}  // namespace shell
