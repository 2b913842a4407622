// The paged scroll controller: drives a scroll view as a strip of equal pages turned one per drag
// (with titles, page markers, page buttons and automatic paging), or as a vertical list inside
// the current page that tells its items whether they are in view.
#pragma once

#include <string>
#include <vector>

#include "engine/Behaviour.h"
#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Routine.h"
#include "engine/ui/Event.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "sdk/core/Callback.h"

// Sits on the scroll view's object and takes its drags: the scroll view is set to take only the
// drags this controller forwards (forwardedDragsOnly), so the controller decides each drag's
// direction first and takes over when a horizontal drag ends.
//
// Geometry: the strip and the pages are anchored at their top-left corner; page i lies at
// (i * pageSampleX, 0) in the strip, and the strip's horizontal position is minus the offset of
// the page in view.
class UIScrollRectController : public engine::Behaviour,
                               public engine::ui::IBeginDragHandler,
                               public engine::ui::IDragHandler,
                               public engine::ui::IEndDragHandler {
public:
    // --- Set on the screen object ---
    engine::ui::ScrollRect* mScrollRect = nullptr;
    float decelerationRate = 0.168f;
    engine::GameObject* viewPort = nullptr;
    engine::ui::Text* titleSample = nullptr;
    engine::GameObject* horizontalScrollArea = nullptr;
    engine::GameObject* pageSample = nullptr;
    engine::ui::HorizontalLayoutGroup* togglesLayout = nullptr;
    engine::GameObject* toggleSample = nullptr;
    bool verticalScroll = false;
    bool horizontalScrollPage = true;
    float verticalItemHeight = 0;
    float verticalitemHeightSpacing = 0;
    bool autoScroll = false;
    float autoScrollTime = 3;
    bool autoScrollOrder = true;

    // --- Read at initialisation ---
    float viewPortX = 0, viewPortY = 0;
    float pageSampleX = 0, pageSampleY = 0;

    // --- Built by SetMaxPageNum ---
    std::vector<engine::ui::Text*> titles;
    std::vector<engine::GameObject*> pages;
    std::vector<engine::GameObject*> toggles;
    int pageNum = 0;

    // --- State ---
    int currentPageIndex = 0;
    // Told the page reached (see LocateTargetHorizontalItem for when).
    Callback<int> movePageCallback;
    // The current drag's direction has been decided.
    bool isReady = false;
    // Pointer positions at the start of the drag and now; zero between drags.
    engine::Vec2 beginDragPosition, currentDragPosition;
    bool isInited = false;

    void Awake() override { Init(); }
    void OnDisable() override;

    // Reads the viewport's and the sample page's sizes, once; with verticalScroll, the visibility
    // pass follows every position change of the scroll view.
    void Init();
    // Builds num pages, titles and markers from the samples (call once). Title i shows entry i of
    // titlesStr, or nothing when there is none.
    void SetMaxPageNum(int num, const std::vector<std::string>& titlesStr = {});
    // Uses the first num pages.
    void SetPageNum(int num);
    std::vector<engine::GameObject*>& GetPages() { return pages; }
    void SetMovePageCallback(Callback<int> afterMovePage) {
        movePageCallback = std::move(afterMovePage);
    }

    // Moves to page index (clamped). preItemNum pages stay visible before it. Without animation
    // the callback is told the index even when it is the current page; with one, only when the
    // page changes, when the glide ends (so a move asked for during a glide counts from the old
    // page). longer: a long glide (25 steps rather than 10).
    void LocateTargetHorizontalItem(int index, int preItemNum, bool playAnim, bool longer);
    // Moves row index of the current page into view with preItemNum rows above it.
    void LocateTargetVerticalItem(int index, int preItemNum, bool playAnim, bool longer);
    void LastPage() { LocateTargetHorizontalItem(currentPageIndex - 1, 0, true, false); }
    void NextPage() { LocateTargetHorizontalItem(currentPageIndex + 1, 0, true, false); }
    // Deactivates page and moves it to the end of the page list (titles and markers stay).
    void RemovePage(engine::GameObject* page);

    void StartAutoScroll(float time);
    void StopAutoScroll();
    // Stops a visibility pass in progress and runs a new one (pos is not used).
    void SetVerticalItemsVisible(engine::Vec2 pos);

    void OnBeginDrag(engine::ui::PointerEventData& eventData) override;
    void OnDrag(engine::ui::PointerEventData& eventData) override;
    void OnEndDrag(engine::ui::PointerEventData& eventData) override;

    // Whether a glide is running (tests and the automatic player wait for it).
    bool IsGliding() const;

    const char* TypeName() const override { return "UIScrollRectController"; }
    void BindFields(engine::FieldBinder& binder) override;

private:
    void UseStrip();
    void UsePage();
    void LayoutToggles(int num);
    void RefreshTitlesAndToggles();
    void StartAutoScrollRoutine();
    float StripWidth() const { return pageSampleX * static_cast<float>(pageNum); }

    engine::Routine DoGlide(float start, float end, bool longer, int index);
    engine::Routine DoVerticalGlide(float start, float end, bool longer);
    engine::Routine DoVisibilityPass();
    engine::Routine DoAutoScroll();

    float toggleSampleWidth_ = 0;
    int valueChangedListener_ = 0;
    engine::RoutineRef visibilityPass_;
    engine::RoutineRef autoScrollRoutine_;
    std::vector<engine::RoutineRef> glides_;
};
