// The paged scroll controller's vertical item mode (rows moved into view, the visibility pass on
// every move), automatic paging and page removal, on a small list; the horizontal paging of the
// shipped daily layout is tested with that screen.
#include "game/dialogs/UIScrollRectController.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Prefab.h"
#include "engine/ui/EventSystem.h"
#include "game/dialogs/UIItem.h"
#include "tests/game/ScreenFixture.h"

namespace {

// A row that remembers whether it was last told it is in view.
class RowItem : public UIItem {
public:
    int shown = -1;  // -1: never told
    void UpdateState(bool show) override { shown = show ? 1 : 0; }
};

// A 600 x 400 viewport over pages of ten rows of 100 units with 20 between them.
constexpr const char* kList = R"({
  "name": "List", "rect": {"size": [600, 400]},
  "components": [
    {"type": "Image", "color": "#00000000"}, {"type": "RectMask"},
    {"type": "ScrollRect", "content": "Strip", "horizontal": true, "vertical": false,
     "movementType": "Elastic", "forwardedDragsOnly": true},
    {"type": "UIScrollRectController", "mScrollRect": ".", "viewPort": ".",
     "horizontalScrollArea": "Strip", "pageSample": "Strip/Page", "verticalScroll": true,
     "horizontalScrollPage": true, "verticalItemHeight": 100, "verticalitemHeightSpacing": 20}],
  "children": [
    {"name": "Strip", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [600, 400]},
     "children": [
       {"name": "Page", "rect": {"anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "size": [600, 1200]}}]}]
})";

class ScrollControllerTest : public ScreenTest {
protected:
    void SetUp() override {
        ScreenTest::SetUp();
        engine::GameObject* go = engine::Prefab::InstantiateFromText(kList, "list", canvas_);
        ASSERT_NE(go, nullptr);
        list_ = go->GetComponent<UIScrollRectController>();
        ASSERT_NE(list_, nullptr);
    }
    // Ten rows on the page, row r centred at -(120 r + 50).
    std::vector<RowItem*> FillPage(engine::GameObject* page) {
        std::vector<RowItem*> rows;
        for (int r = 0; r < 10; ++r) {
            engine::GameObject* row = engine::GameObject::Create("Row " + std::to_string(r), page);
            row->rect().anchorMin = row->rect().anchorMax = {0, 1};
            row->rect().sizeDelta = {600, 100};
            row->rect().anchoredPosition = {300, -120.0f * static_cast<float>(r) - 50};
            rows.push_back(row->AddComponent<RowItem>());
        }
        return rows;
    }
    static std::string Visible(const std::vector<RowItem*>& rows) {
        std::string out;
        for (RowItem* row : rows) out += row->shown == 1 ? '1' : row->shown == 0 ? '0' : '-';
        return out;
    }
    UIScrollRectController* list_ = nullptr;
};

TEST_F(ScrollControllerTest, RowsMovedIntoViewKeepTwoRowsAboveAndStopAtTheEnd) {
    list_->SetMaxPageNum(1);
    const auto rows = FillPage(list_->pages[0]);
    engine::GameObject* page = list_->pages[0];

    list_->LocateTargetVerticalItem(5, 2, false, false);
    EXPECT_TRUE(list_->mScrollRect->vertical);
    EXPECT_EQ(list_->mScrollRect->content.Get(), page);
    EXPECT_EQ(page->rect().anchoredPosition.y, 360);  // row 3 at the top
    EXPECT_EQ(Visible(rows), "0001111000");
    for (int row : {0, 1, 2}) {
        list_->LocateTargetVerticalItem(row, 2, false, false);
        EXPECT_EQ(page->rect().anchoredPosition.y, 0) << row;
    }
    EXPECT_EQ(Visible(rows), "1111000000");
    list_->LocateTargetVerticalItem(9, 0, false, false);
    EXPECT_EQ(page->rect().anchoredPosition.y, 800);  // the page's height less the viewport's
    EXPECT_EQ(Visible(rows), "0000001111");

    // Animated: ten steps, the pass after each.
    list_->LocateTargetVerticalItem(0, 0, true, false);
    host_.Step(6);
    EXPECT_EQ(page->rect().anchoredPosition.y, 0);
    EXPECT_EQ(Visible(rows), "1111000000");
}

TEST_F(ScrollControllerTest, EveryMoveOfTheListRunsTheVisibilityPass) {
    list_->SetMaxPageNum(1);
    const auto rows = FillPage(list_->pages[0]);
    list_->LocateTargetVerticalItem(0, 0, false, false);
    ASSERT_TRUE(engine::ui::TestDrag(host_, list_->gameObject()->WorldPosition(),
                                     list_->gameObject()->WorldPosition() + engine::Vec2{0, 250},
                                     0.3));
    Settle(1);
    const float y = list_->pages[0]->rect().anchoredPosition.y;
    EXPECT_GT(y, 200);
    EXPECT_EQ(rows[0]->shown, 0);
    EXPECT_EQ(rows[5]->shown, 1);
    EXPECT_EQ(list_->currentPageIndex, 0);
}

TEST_F(ScrollControllerTest, AutomaticPagingSwingsBetweenTheEnds) {
    list_->SetMaxPageNum(3);
    std::vector<int> moved;
    list_->SetMovePageCallback([&](int page) { moved.push_back(page); });
    list_->StartAutoScroll(1);
    host_.StepSeconds(6.8);
    EXPECT_EQ(moved, (std::vector<int>{1, 2, 1, 0, 1, 2}));
    // A drag stops it; it goes on after the drag only while automatic paging is on.
    list_->autoScroll = false;
    ASSERT_TRUE(engine::ui::TestDrag(host_, list_->gameObject()->WorldPosition(),
                                     list_->gameObject()->WorldPosition() + engine::Vec2{80, 0},
                                     0.2));
    host_.StepSeconds(3);
    EXPECT_EQ(moved, (std::vector<int>{1, 2, 1, 0, 1, 2, 1}));
}

// A flick that arrives as one pointer move (press, one move, release) turned no page; a drag of
// any length, in one move or many, now turns exactly one.
TEST_F(ScrollControllerTest, FlickInASinglePointerMoveTurnsOnePage) {
    list_->SetMaxPageNum(4);
    const engine::Vec2 at = list_->gameObject()->WorldPosition();
    struct Case {
        float dx;
        double seconds;  // 0: one move
        int page;
    };
    const Case cases[] = {{-200, 0, 1}, {-40, 0, 2},  {-500, 0.3, 3},
                          {60, 0, 2},   {30, 0.2, 1}, {420, 0, 0}};
    for (const Case& c : cases) {
        ASSERT_TRUE(engine::ui::TestDrag(host_, at, at + engine::Vec2{c.dx, 0}, c.seconds));
        host_.StepSeconds(1.5);
        EXPECT_EQ(list_->currentPageIndex, c.page) << c.dx << " in " << c.seconds << " s";
    }
}

TEST_F(ScrollControllerTest, ARemovedPageGoesToTheEndAndOutOfUse) {
    list_->SetMaxPageNum(3);
    engine::GameObject* first = list_->pages[0];
    list_->RemovePage(first);
    EXPECT_EQ(list_->pageNum, 2);
    EXPECT_EQ(list_->pages.back(), first);
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(list_->pages[0]->rect().anchoredPosition.x, 0);
    EXPECT_EQ(list_->pages[1]->rect().anchoredPosition.x, 600);
    EXPECT_EQ(list_->horizontalScrollArea->rect().sizeDelta.x, 1200);
    list_->LocateTargetHorizontalItem(5, 0, false, false);
    EXPECT_EQ(list_->currentPageIndex, 1);
}

}  // namespace
