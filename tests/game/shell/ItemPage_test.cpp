// A vertical page of list items: which row comes into view, and which items are told to show.
#include "game/shell/ItemPage.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/GameObject.h"
#include "engine/TestHost.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollRect.h"
#include "game/shell/UIItem.h"

namespace {

struct ProbeItem : UIItem {
    int shown = -1;  // -1: never told
    void UpdateState(bool show) override { shown = show ? 1 : 0; }
};

// A viewport 100 high over a page of 8 rows of one item, 40 high with 10 between rows.
class ItemPageTest : public ::testing::Test {
protected:
    void SetUp() override {
        viewport = engine::GameObject::Create("Viewport");
        viewport->rect().sizeDelta = {200, 100};
        scroll = viewport->AddComponent<engine::ui::ScrollRect>();
        scroll->horizontal = false;
        page = engine::GameObject::Create("Page", viewport);
        auto& r = page->rect();
        r.anchorMin = {0, 1};
        r.anchorMax = {1, 1};
        r.pivot = {0.5f, 1};
        r.sizeDelta = {0, 390};
        auto* grid = page->AddComponent<engine::ui::GridLayoutGroup>();
        grid->cellSize = {200, 40};
        grid->spacing = {0, 10};
        grid->constraint = engine::ui::GridLayoutGroup::Constraint::FixedColumnCount;
        grid->constraintCount = 1;
        for (int i = 0; i < 8; ++i) {
            items.push_back(engine::GameObject::Create("Item", page)->AddComponent<ProbeItem>());
        }
        scroll->content = page;
        scroll->viewport = viewport;
    }
    std::vector<int> Shown() const {
        std::vector<int> shown;
        for (auto* item : items) shown.push_back(item->shown);
        return shown;
    }

    engine::TestHost host;
    engine::GameObject* viewport = nullptr;
    engine::GameObject* page = nullptr;
    engine::ui::ScrollRect* scroll = nullptr;
    std::vector<ProbeItem*> items;
    shell::ItemPage list;
};

TEST_F(ItemPageTest, ARowComesIntoViewWithTwoRowsAboveItAndNeverPastTheEnd) {
    list = {scroll, 40, 10};
    struct Case {
        int row;
        float offset;
    };
    for (const Case c :
         {Case{0, 0}, Case{2, 0}, Case{3, 50}, Case{5, 150}, Case{7, 250}, Case{-4, 0}}) {
        list.LocateTargetVerticalItem(c.row, 2);
        EXPECT_FLOAT_EQ(page->rect().anchoredPosition.y, c.offset) << "row " << c.row;
    }
    EXPECT_FLOAT_EQ(list.MaxOffset(), 290);
}

TEST_F(ItemPageTest, ItemsInOrNearTheViewportAreShownTheOthersDropped) {
    list = {scroll, 40, 10};
    list.LocateTargetVerticalItem(0, 2);
    // Rows 0 and 1 lie in the 100-unit viewport, row 2 just below it.
    EXPECT_EQ(Shown(), (std::vector<int>{1, 1, 1, 0, 0, 0, 0, 0}));
    list.FollowScrolling(engine::Handle<engine::Behaviour>(scroll));
    host.Step();
    // Scrolled by 200: rows 4 and 5 in view, row 6 just below; row 3 lies wholly above.
    page->rect().anchoredPosition.y = 200;
    host.Step(2);
    EXPECT_EQ(Shown(), (std::vector<int>{0, 0, 0, 0, 1, 1, 1, 0}));
}

}  // namespace
