// The paged scroll controller: pages, titles and markers from samples, glides, drag handling,
// automatic paging and the vertical list's visibility pass.
#include "game/dialogs/UIScrollRectController.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Prefab.h"
#include "game/dialogs/UIItem.h"

// Builds a row of pages, titles and markers from one sample of each and moves between the pages by
// glide, drag or timer. SetMaxPageNum measures through Init and makes the clones; SetPageNum then
// changes how many of them show. One scroll rect serves both directions: UseStrip gives it the
// strip of pages, UsePage the current page's own list. The paths share currentPageIndex, which a
// glide changes only when it ends. In a vertical list, scrolling starts a pass that tells the
// items whether they are in view.
void UIScrollRectController::Init() {
    // SetMaxPageNum comes through here on every call; the flag keeps the first measurements and
    // prevents a second listener.
    if (isInited) return;
    isInited = true;
    if (viewPort != nullptr) {
        viewPortX = viewPort->Size().x;
        viewPortY = viewPort->Size().y;
    }
    if (pageSample != nullptr) {
        pageSampleX = pageSample->Size().x;
        pageSampleY = pageSample->Size().y;
    }
    // The marker layout counts in the sample's own width, which the row does not change.
    if (toggleSample != nullptr) toggleSampleWidth_ = toggleSample->Size().x;
    if (verticalScroll && mScrollRect != nullptr) {
        // The listener holds a handle instead of this, so a scroll event after the controller is
        // gone does nothing.
        engine::Handle<UIScrollRectController> self(this);
        valueChangedListener_ = mScrollRect->onValueChanged.AddListener([self](engine::Vec2 pos) {
            if (UIScrollRectController* c = self.Get()) c->SetVerticalItemsVisible(pos);
        });
    }
}

void UIScrollRectController::OnDisable() {
    // Routines stop with the object; a drag in progress is over too.
    isReady = false;
    beginDragPosition = currentDragPosition = {0, 0};
    // A glide cut off here has not reached its last lines, so currentPageIndex still names the
    // page it set out from.
    glides_.clear();
}

// The sample itself serves as page 0, so four pages are the sample and three clones. A clone that
// fails ends its loop, which can leave a list shorter than num; code that indexes a list therefore
// checks that list's own size and not pageNum.
void UIScrollRectController::SetMaxPageNum(int num, const std::vector<std::string>& titlesStr) {
    Init();
    num = std::max(0, num);
    pageNum = num;
    if (horizontalScrollArea != nullptr) horizontalScrollArea->rect().sizeDelta.x = StripWidth();

    pages.clear();
    if (pageSample != nullptr && num > 0) {
        pages.push_back(pageSample);
        for (int i = 1; i < num; ++i) {
            engine::GameObject* page = engine::Prefab::Clone(pageSample, pageSample->parent());
            if (page == nullptr) break;
            page->SetName(pageSample->name() + " " + std::to_string(i));
            pages.push_back(page);
        }
        for (size_t i = 0; i < pages.size(); ++i)
            pages[i]->rect().anchoredPosition = {pageSampleX * static_cast<float>(i), 0};
    }

    titles.clear();
    if (titleSample != nullptr && num > 0) {
        titles.push_back(titleSample);
        engine::GameObject* sample = titleSample->gameObject();
        for (int i = 1; i < num; ++i) {
            engine::GameObject* copy = engine::Prefab::Clone(sample, sample->parent());
            // A copy without a Text counts as a failed clone, so no null gets into titles.
            auto* text = copy != nullptr ? copy->GetComponent<engine::ui::Text>() : nullptr;
            if (text == nullptr) break;
            copy->SetName(sample->name() + " " + std::to_string(i));
            titles.push_back(text);
        }
        // Pages beyond the strings given get an empty title; otherwise they would keep the text
        // cloned from the sample.
        for (size_t i = 0; i < titles.size(); ++i)
            titles[i]->text = i < titlesStr.size() ? titlesStr[i] : std::string();
    }

    toggles.clear();
    if (toggleSample != nullptr && num > 0) {
        toggles.push_back(toggleSample);
        for (int i = 1; i < num; ++i) {
            engine::GameObject* copy = engine::Prefab::Clone(toggleSample, toggleSample->parent());
            if (copy == nullptr) break;
            copy->SetName(toggleSample->name() + " " + std::to_string(i));
            toggles.push_back(copy);
        }
    }

    LayoutToggles(num);
    RefreshTitlesAndToggles();
}

// Shows the first num pages and only deactivates the others, so a later call can bring them back.
// The count is held to the pages that exist: with five built, 8 becomes 5.
void UIScrollRectController::SetPageNum(int num) {
    num = std::clamp(num, 0, static_cast<int>(pages.size()));
    for (size_t i = 0; i < pages.size(); ++i) pages[i]->SetActive(static_cast<int>(i) < num);
    pageNum = num;
    if (horizontalScrollArea != nullptr) horizontalScrollArea->rect().sizeDelta.x = StripWidth();
    LayoutToggles(num);
    RefreshTitlesAndToggles();
}

// Each marker counts 1.5 sample widths with 0.2 widths between markers; the row's equal left and
// right padding centre them.
void UIScrollRectController::LayoutToggles(int num) {
    if (togglesLayout == nullptr || num <= 0) return;
    const float w = toggleSampleWidth_;
    const float rowWidth = togglesLayout->gameObject()->Size().x;
    const float n = static_cast<float>(num);
    // Five markers 20 wide take 150 plus 16 for the four gaps, 166 in all; a row of 400 then has
    // 234 free and gets a padding of 117 on each side.
    const float free = rowWidth - (1.5f * w * n + 0.2f * w * (n - 1));
    const int padding = static_cast<int>(free) / 2;
    togglesLayout->padding.left = padding;
    togglesLayout->padding.right = padding;
    togglesLayout->Apply();
}

// Switches everything off before lighting the current page, so the result does not depend on which
// page was lit before. The first child of a marker is its lit state; a marker without children
// only shows or hides.
void UIScrollRectController::RefreshTitlesAndToggles() {
    for (engine::ui::Text* title : titles) title->gameObject()->SetActive(false);
    if (currentPageIndex >= 0 && currentPageIndex < static_cast<int>(titles.size()))
        titles[currentPageIndex]->gameObject()->SetActive(true);
    for (size_t i = 0; i < toggles.size(); ++i) {
        engine::GameObject* marker = toggles[i];
        marker->SetActive(static_cast<int>(i) < pageNum);
        if (marker->ChildCount() > 0) marker->Child(0)->SetActive(false);
    }
    if (currentPageIndex >= 0 && currentPageIndex < static_cast<int>(toggles.size()) &&
        toggles[currentPageIndex]->ChildCount() > 0)
        toggles[currentPageIndex]->Child(0)->SetActive(true);
}

void UIScrollRectController::UseStrip() {
    if (mScrollRect == nullptr) return;
    mScrollRect->vertical = false;
    mScrollRect->horizontal = true;
    mScrollRect->content = horizontalScrollArea;
}

// Vertical scrolling moves the current page itself, so the content has to be chosen again after a
// page change. The sample stands in while the index lies outside the list.
void UIScrollRectController::UsePage() {
    if (mScrollRect == nullptr) return;
    mScrollRect->vertical = true;
    mScrollRect->horizontal = false;
    if (currentPageIndex >= 0 && currentPageIndex < static_cast<int>(pages.size()))
        mScrollRect->content = pages[currentPageIndex];
    else
        mScrollRect->content = pageSample;
}

void UIScrollRectController::LocateTargetHorizontalItem(int index, int preItemNum, bool playAnim,
                                                        bool longer) {
    if (mScrollRect != nullptr && !mScrollRect->horizontal) UseStrip();
    if (pageNum <= 0 || horizontalScrollArea == nullptr) return;
    // Drags and automatic paging may ask for a page one beyond either end. The clamp turns that
    // into a glide back to the edge page.
    index = std::clamp(index, 0, pageNum - 1);
    // preItemNum pages stay visible before the target: with pages 700 wide, index 3 and preItemNum
    // 1 give 1400, which puts page 2 at the left edge.
    float offset = pageSampleX * static_cast<float>(std::max(0, index - std::max(0, preItemNum)));
    // The upper limit stops the strip at its last page. It is negative when the strip is narrower
    // than the viewport, so the limit at 0 has to be applied last.
    offset = std::max(0.0f, std::min(offset, StripWidth() - viewPortX));
    engine::Vec2& pos = horizontalScrollArea->rect().anchoredPosition;
    if (playAnim && isActiveAndEnabled()) {
        glides_.push_back(StartRoutine(DoGlide(pos.x, -offset, longer, index)));
        return;
    }
    pos.x = -offset;
    if (playAnim) {
        // Not in view: no glide, but the animated move's rule for the callback.
        if (index != currentPageIndex) movePageCallback(index);
    } else {
        // A direct move reports the page even when it is already the current one. The callback
        // runs before currentPageIndex changes, so a handler still finds the old page there.
        movePageCallback(index);
    }
    currentPageIndex = index;
    RefreshTitlesAndToggles();
}

engine::Routine UIScrollRectController::DoGlide(float start, float end, bool longer, int index) {
    // The glide makes two steps per frame: 10 steps spend five frames after the first wait, 25
    // steps spend twelve.
    const int steps = longer ? 25 : 10;
    co_await engine::NextFrame{};
    for (int i = 1; i <= steps; ++i) {
        // Each position is worked out from start, so rounding does not add up. From -700 to -1400
        // in 10 steps, the third step stands at -910.
        if (horizontalScrollArea != nullptr)
            horizontalScrollArea->rect().anchoredPosition.x =
                start + (end - start) / static_cast<float>(steps) * static_cast<float>(i);
        if (i % 2 == 0) co_await engine::NextFrame{};
    }
    if (index != currentPageIndex) movePageCallback(index);
    currentPageIndex = index;
    RefreshTitlesAndToggles();
}

// Finished glides stay in the list until the object is disabled, so each one is asked whether it
// still runs; a list with entries proves nothing.
bool UIScrollRectController::IsGliding() const {
    return std::any_of(glides_.begin(), glides_.end(),
                       [](const engine::RoutineRef& g) { return g.Running(); });
}

void UIScrollRectController::LocateTargetVerticalItem(int index, int preItemNum, bool playAnim,
                                                      bool longer) {
    if (mScrollRect != nullptr && !mScrollRect->vertical) UsePage();
    engine::GameObject* page =
        currentPageIndex >= 0 && currentPageIndex < static_cast<int>(pages.size())
            ? pages[currentPageIndex]
            : pageSample;
    if (page == nullptr) return;
    const int row = std::max(0, index);
    // The rows kept above the target cannot exceed those that exist: row 5 with preItemNum 2
    // scrolls three rows, row 1 with preItemNum 2 scrolls none.
    const int rows = row - std::min(row, std::max(0, preItemNum));
    float offset = (verticalItemHeight + verticalitemHeightSpacing) * static_cast<float>(rows);
    offset = std::max(0.0f, std::min(offset, page->Size().y - viewPortY));
    if (playAnim && isActiveAndEnabled()) {
        StartRoutine(DoVerticalGlide(page->rect().anchoredPosition.y, offset, longer));
        return;
    }
    page->rect().anchoredPosition.y = offset;
    // The position was set directly, so the items are told their state here without waiting for a
    // scroll event.
    SetVerticalItemsVisible({0, 0});
}

engine::Routine UIScrollRectController::DoVerticalGlide(float start, float end, bool longer) {
    const int steps = longer ? 25 : 10;
    co_await engine::NextFrame{};
    for (int i = 1; i <= steps; ++i) {
        if (mScrollRect != nullptr && mScrollRect->content)
            mScrollRect->content->rect().anchoredPosition.y =
                start + (end - start) / static_cast<float>(steps) * static_cast<float>(i);
        // Asks for a pass at each step, so that rows appear while the list glides and not only
        // once it stops.
        SetVerticalItemsVisible({0, 0});
        if (i % 2 == 0) co_await engine::NextFrame{};
    }
}

void UIScrollRectController::SetVerticalItemsVisible(engine::Vec2 pos) {
    (void)pos;
    // A new request replaces the pass before it, so that at most one is held. An inactive object
    // starts none.
    visibilityPass_.Stop();
    if (isActiveAndEnabled()) visibilityPass_ = StartRoutine(DoVisibilityPass());
}

// An item is in view while its top is less than half a row above the viewport's top and more
// than half a row (and a gap) below its bottom.
engine::Routine UIScrollRectController::DoVisibilityPass() {
    engine::GameObject* page =
        currentPageIndex >= 0 && currentPageIndex < static_cast<int>(pages.size())
            ? pages[currentPageIndex]
            : pageSample;
    if (page != nullptr) {
        const float pageY = page->rect().anchoredPosition.y;
        // With rows 100 high, a gap of 10 and a viewport of 600, the bounds are 50 and -660. On a
        // page scrolled up by 200, an item at -800 sits at -600 and is in view; one at -900 sits
        // at -700 and is not.
        const float above = verticalItemHeight / 2;
        const float below = -(verticalItemHeight / 2 + viewPortY + verticalitemHeightSpacing);
        for (const auto& child : page->Children()) {
            UIItem* item = child->GetComponent<UIItem>();
            if (item == nullptr) continue;
            const float y = child->LocalPosition().y + pageY;
            item->UpdateState(y < above && y > below);
        }
    }
    co_return;
}

// Keeps the page object but moves it behind the others, where the lowered count leaves it hidden:
// removing B from A B C D gives A C D B with three shown. Titles and markers are not reordered;
// they belong to positions, not to pages.
void UIScrollRectController::RemovePage(engine::GameObject* page) {
    auto it = std::find(pages.begin(), pages.end(), page);
    if (it == pages.end()) return;
    page->SetActive(false);
    pages.erase(it);
    pages.push_back(page);
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i]->rect().anchoredPosition.x = pageSampleX * static_cast<float>(i);
    SetPageNum(pageNum - 1);
}

void UIScrollRectController::StartAutoScroll(float time) {
    autoScrollTime = time;
    autoScroll = true;
    autoScrollOrder = true;
    StartAutoScrollRoutine();
}

// Leaves autoScroll set, so the end of a paged drag can start the timer again.
void UIScrollRectController::StopAutoScroll() {
    autoScrollRoutine_.Stop();
}

// Stopping the old routine first keeps a single timer and begins a full new wait.
void UIScrollRectController::StartAutoScrollRoutine() {
    autoScrollRoutine_.Stop();
    if (isActiveAndEnabled()) autoScrollRoutine_ = StartRoutine(DoAutoScroll());
}

engine::Routine UIScrollRectController::DoAutoScroll() {
    if (!autoScroll) co_return;
    for (;;) {
        co_await engine::Seconds{autoScrollTime};
        int direction = 0;
        if (autoScrollOrder) {
            direction = 1;
            // Paging turns round at the ends: three pages run 0, 1, 2, 1, 0. With a single page
            // the target is -1 or 1, which the clamp brings back to 0.
            if (currentPageIndex + 1 > pageNum - 1) {
                autoScrollOrder = false;
                direction = -1;
            }
        } else {
            direction = -1;
            if (currentPageIndex - 1 < 0) {
                autoScrollOrder = true;
                direction = 1;
            }
        }
        // Keeps inertia from an earlier drag from working against the glide; the next drag puts
        // the bound rate back.
        if (mScrollRect != nullptr) mScrollRect->decelerationRate = 0;
        LocateTargetHorizontalItem(currentPageIndex + direction, 0, true, true);
    }
}

void UIScrollRectController::OnBeginDrag(engine::ui::PointerEventData& eventData) {
    isReady = false;
    // From where the pointer went down: a drag starts once the pointer has already moved, and
    // a flick may arrive as that one move.
    beginDragPosition = eventData.pressPosition;
    // No timed move may start under the player's finger.
    StopAutoScroll();
}

void UIScrollRectController::OnDrag(engine::ui::PointerEventData& eventData) {
    currentDragPosition = eventData.position;
    if (mScrollRect == nullptr) return;
    if (!isReady) {
        const engine::Vec2 d = currentDragPosition - beginDragPosition;
        // Without movement there is no direction to choose yet, so the decision waits for the next
        // event.
        if (d.x * d.x + d.y * d.y < 1e-10f) return;
        // The larger movement picks the direction, and a tie goes to the vertical list: a first
        // move of (-12, 5) takes the strip. isReady then holds that choice until the drag ends.
        if (std::fabs(d.x) > std::fabs(d.y)) {
            if (!mScrollRect->horizontal) UseStrip();
        } else {
            if (!mScrollRect->vertical) UsePage();
        }
        isReady = true;
        mScrollRect->decelerationRate = decelerationRate;
        // The scroll rect hears of the drag only now, since its direction and content had to be
        // set first.
        mScrollRect->OnBeginDrag(eventData);
    }
    mScrollRect->OnDrag(eventData);
}

void UIScrollRectController::OnEndDrag(engine::ui::PointerEventData& eventData) {
    // A drag that never got a direction was not begun on the scroll rect, so it is not ended there
    // either.
    if (isReady && mScrollRect != nullptr) {
        mScrollRect->OnEndDrag(eventData);
        if (mScrollRect->horizontal && horizontalScrollPage) {
            mScrollRect->decelerationRate = 0;
            // Only the sign counts, not the distance: from 500 to 420 gives -80 and the next page.
            // With no sideways difference the strip glides back to the current page.
            const float dx = currentDragPosition.x - beginDragPosition.x;
            int target = currentPageIndex;
            if (dx < 0) target = currentPageIndex + 1;
            if (dx > 0) target = currentPageIndex - 1;
            LocateTargetHorizontalItem(target, 0, true, false);
            StartAutoScrollRoutine();
        }
    }
    isReady = false;
    beginDragPosition = currentDragPosition = {0, 0};
}

// Binds the layout and paging settings only; the page, title and marker lists and the current
// index are run-time state.
void UIScrollRectController::BindFields(engine::FieldBinder& binder) {
    binder.Bind("mScrollRect", mScrollRect);
    binder.Bind("decelerationRate", decelerationRate);
    binder.Bind("viewPort", viewPort);
    binder.Bind("titleSample", titleSample);
    binder.Bind("horizontalScrollArea", horizontalScrollArea);
    binder.Bind("pageSample", pageSample);
    binder.Bind("togglesLayout", togglesLayout);
    binder.Bind("toggleSample", toggleSample);
    binder.Bind("verticalScroll", verticalScroll);
    binder.Bind("horizontalScrollPage", horizontalScrollPage);
    binder.Bind("verticalItemHeight", verticalItemHeight);
    binder.Bind("verticalitemHeightSpacing", verticalitemHeightSpacing);
    binder.Bind("autoScroll", autoScroll);
    binder.Bind("autoScrollTime", autoScrollTime);
    binder.Bind("autoScrollOrder", autoScrollOrder);
}
