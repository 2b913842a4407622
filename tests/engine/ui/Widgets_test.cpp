// Toggles, the scale transition, the animation player, the particle emitter and the recycling grid.
#include <gtest/gtest.h>

#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

using WidgetTest = uitest::UiFixture;

// Three toggles share one group and write to one log, index first and then + or -, so the test
// sees which toggle changed and in what order.
TEST_F(WidgetTest, ToggleGroupKeepsOneOn) {
    auto* groupObj = MakeRect("Tabs", canvas, {0, 0}, {600, 100});
    auto* group = groupObj->AddComponent<ToggleGroup>();
    std::vector<Toggle*> tabs;
    std::vector<std::string> changes;
    for (int i = 0; i < 3; ++i) {
        // Centres at x = -200, 0 and 200 with a width of 100 keep the tabs apart, so a tap on one
        // cannot land on another.
        auto* img = MakeImage(("Tab" + std::to_string(i)).c_str(), groupObj, {-200.0f + 200 * i, 0},
                              {100, 100});
        auto* mark = MakeRect("Mark", img->gameObject(), {0, 0}, {10, 10});
        auto* t = img->gameObject()->AddComponent<Toggle>();
        t->graphic = mark;
        t->SetGroup(group);
        // The index is captured by value because the loop variable is gone by the time a listener
        // runs; the log is captured by reference and outlives the taps.
        t->onValueChanged.AddListener(
            [&changes, i](bool on) { changes.push_back(std::to_string(i) + (on ? "+" : "-")); });
        tabs.push_back(t);
    }
    tabs[0]->SetIsOn(true);
    EXPECT_TRUE(host.Tap("Canvas/Tabs/Tab2"));
    EXPECT_FALSE(tabs[0]->isOn());
    EXPECT_TRUE(tabs[2]->isOn());
    EXPECT_EQ(group->ActiveToggle(), tabs[2]);
    // The toggle that loses its place reports before the new one does: "0-" comes ahead of "2+".
    EXPECT_EQ(changes, (std::vector<std::string>{"0+", "0-", "2+"}));
    EXPECT_FALSE(tabs[0]->graphic->activeSelf());
    EXPECT_TRUE(tabs[2]->graphic->activeSelf());
    // The one that is on stays on when tapped again, unless the group lets it go.
    host.Tap("Canvas/Tabs/Tab2");
    EXPECT_TRUE(tabs[2]->isOn());
    group->allowSwitchOff = true;
    host.Tap("Canvas/Tabs/Tab2");
    EXPECT_FALSE(group->AnyTogglesOn());
    tabs[1]->SetIsOnWithoutNotify(true);
    // Three entries from above plus "2-" from the tap that switched the last one off. Neither the
    // tap on the toggle already on nor the call without notify adds one.
    EXPECT_EQ(changes.size(), 4u);
}

// A button keeps what the canvas groups above it allow until the hierarchy or a group changes;
// every kind of change must reach it.
TEST_F(WidgetTest, CachedGroupAnswersFollowEveryChangeAbove) {
    auto* dialog = MakeRect("Dialog", canvas, {0, 0}, {400, 400});
    auto* panel = MakeRect("Panel", dialog, {0, 0}, {300, 300});
    auto* other = MakeRect("Other", canvas, {0, 0}, {400, 400});
    auto* button =
        MakeImage("Btn", panel, {0, 0}, {100, 100})->gameObject()->AddComponent<Button>();
    // Asking here, before there is a group, means an answer is already kept when the first one is
    // added. Each later check does the same for the change after it, so a change that failed to
    // reach the button would show as a stale answer.
    EXPECT_TRUE(button->IsInteractable());

    auto* group = dialog->AddComponent<CanvasGroup>();
    EXPECT_TRUE(button->IsInteractable());
    group->SetInteractable(false);
    EXPECT_FALSE(button->IsInteractable());
    // A disabled group counts as absent although it still holds interactable = false, which
    // applies again once it is enabled.
    group->SetEnabled(false);
    EXPECT_TRUE(button->IsInteractable());
    group->SetEnabled(true);
    EXPECT_FALSE(button->IsInteractable());
    // A group lower down that ignores the ones above frees its subtree.
    auto* own = panel->AddComponent<CanvasGroup>();
    own->SetIgnoreParentGroups(true);
    EXPECT_TRUE(button->IsInteractable());
    own->SetIgnoreParentGroups(false);
    EXPECT_FALSE(button->IsInteractable());
    // Moving the button, or an ancestor, out from under the group.
    button->gameObject()->SetParent(other);
    EXPECT_TRUE(button->IsInteractable());
    button->gameObject()->SetParent(panel);
    EXPECT_FALSE(button->IsInteractable());
    // Here the button's own parent stays the same and only an ancestor moves, so the change has to
    // travel down the subtree.
    panel->SetParent(other);
    EXPECT_TRUE(button->IsInteractable());
    panel->SetParent(dialog);
    EXPECT_FALSE(button->IsInteractable());
    // Removing the group.
    GameObject::Destroy(group);
    host.Step();
    EXPECT_TRUE(button->IsInteractable());
    EXPECT_TRUE(host.Tap("Canvas/Dialog/Panel/Btn"));
}

TEST_F(WidgetTest, ScaleTransitionShrinksWhileHeldAndRestores) {
    auto* img = MakeImage("Btn", canvas, {0, 0}, {100, 100});
    // Starting at 2 rather than 1 tells a factor from a fixed value: held, the scale is 2 * 0.5 =
    // 1, and release must bring back 2, not 1.
    img->gameObject()->rect().localScale = {2, 2};
    auto* b = img->gameObject()->AddComponent<Button>();
    b->transition = Transition::Scale;
    b->pressedScale = 0.5f;
    auto& es = *EventSystem::Get(host.scene());
    // Down and Up are sent separately so that the held state can be checked between them.
    es.Process({PointerAction::Down, 0, {0, 0}, {}});
    EXPECT_EQ(img->gameObject()->rect().localScale, (Vec2{1, 1}));
    EXPECT_EQ(img->tint, Color::White());
    es.Process({PointerAction::Up, 0, {0, 0}, {}});
    EXPECT_EQ(img->gameObject()->rect().localScale, (Vec2{2, 2}));
}

AnimationClip ShakeClip() {
    AnimationClip c;
    c.name = "shake";
    // Keys are pairs of seconds and offset. The last key's time, 0.3, is the clip's length, and
    // since the first and last offsets are 0 the tile ends where it stood.
    c.tracks.push_back({"", AnimProperty::OffsetX, {{0, 0}, {0.1f, -10}, {0.2f, 10}, {0.3f, 0}}});
    return c;
}

TEST_F(WidgetTest, ShakeClipOffsetsFromWhereTheTileStandsAndFinishes) {
    auto* tile = MakeImage("Tile", canvas, {200, 57}, {80, 114});
    auto* player = tile->gameObject()->AddComponent<AnimationPlayer>();
    player->AddClip(ShakeClip());
    std::vector<std::string> finished;
    player->onFinished = [&](const std::string& n) { finished.push_back(n); };
    ASSERT_TRUE(player->Play("shake"));
    EXPECT_FLOAT_EQ(player->GetClip("shake")->Length(), 0.3f);
    host.Step(3, 1.0 / 60);  // 0.05 s
    // Halfway to the key at 0.1 s the offset is half of -10, so x = 200 - 5 = 195: the track adds
    // to the tile's own position instead of replacing it.
    EXPECT_NEAR(tile->gameObject()->rect().anchoredPosition.x, 195, 0.01f);
    EXPECT_TRUE(player->IsPlaying("shake"));
    // 0.05 + 0.3 = 0.35 s, past the clip's 0.3 s, so it has ended and reported once.
    host.StepSeconds(0.3);
    EXPECT_FALSE(player->IsPlaying());
    EXPECT_FLOAT_EQ(tile->gameObject()->rect().anchoredPosition.x, 200);
    EXPECT_EQ(finished, (std::vector<std::string>{"shake"}));
    EXPECT_FALSE(player->Play("missing"));
}

TEST_F(WidgetTest, StoppingPutsThePoseBackAndLoopsWrap) {
    auto* star = MakeImage("Star", canvas, {0, 0}, {100, 100});
    star->gameObject()->rect().localScale = {0, 0};  // hidden until played
    auto* player = star->gameObject()->AddComponent<AnimationPlayer>();
    AnimationClip pop;
    pop.name = "pop";
    pop.tracks.push_back({"", AnimProperty::Scale, {{0, 0}, {0.2f, 1.2f}, {0.3f, 1}}});
    pop.tracks.push_back({"", AnimProperty::Alpha, {{0, 0}, {0.1f, 1}}});
    player->AddClip(pop);
    AnimationClip spin;
    spin.name = "spin";
    spin.loop = true;
    spin.tracks.push_back({"", AnimProperty::Rotation, {{0, 0}, {1, 360}}});
    player->AddClip(spin);
    player->defaultClip = "pop";
    player->Play("", 2);  // twice as fast
    // Six steps make 0.1 s on the clock, which at double speed is 0.2 s into the clip, the key
    // where the scale peaks at 1.2.
    host.Step(6, 0.1 / 6);
    EXPECT_NEAR(star->gameObject()->rect().localScale.x, 1.2f, 0.01f);
    player->Stop();
    // Stop returns to the scale held before playing, 0, and not to the clip's last key, 1.
    EXPECT_EQ(star->gameObject()->rect().localScale, (Vec2{0, 0}));
    EXPECT_FLOAT_EQ(star->color.a, 1);
    player->Play("spin");
    host.StepSeconds(1.25);
    EXPECT_TRUE(player->IsPlaying("spin"));
    // 1.25 s into a one-second loop is a quarter of the second turn: 0.25 * 360 = 90 degrees.
    EXPECT_NEAR(star->gameObject()->rect().localRotation, 90, 1);
}

TEST_F(WidgetTest, ParticlesBurstFallFadeAndDieOnTheVirtualClock) {
    auto make = [&](const char* name) {
        auto* p = MakeRect(name, canvas, {0, 0}, {10, 10})->AddComponent<ParticleEmitter>();
        p->burstCount = 20;
        p->lifetime = 0.5f;
        p->duration = 0.2f;
        p->seed = 7;
        return p;
    };
    auto* a = make("A");
    auto* b = make("B");
    a->Play();
    b->Play();
    // The burst is out as soon as Play returns, before any step.
    EXPECT_EQ(a->ParticleCount(), 20u);
    host.StepSeconds(0.25);
    std::vector<DrawCmd> cmds;
    BuildDrawList(host.scene(), cmds);
    // One command per particle, 2 * 20, with those of the first emitter in 0 to 19 and those of
    // the second from 20 on.
    ASSERT_EQ(cmds.size(), 40u);
    // The same seed gives the same particles; colours and sizes are halfway.
    EXPECT_EQ(cmds[0].corners, cmds[20].corners);
    // 0.25 s is half of the 0.5 s lifetime, so half of the alpha is left.
    EXPECT_NEAR(cmds[0].color.a, 0.5f, 0.05f);
    EXPECT_NEAR(cmds[0].local.width, 12, 1.5f);
    // 0.55 s in total outlasts both the 0.2 s duration and the 0.5 s lifetime, so no particle is
    // left and the emitter has stopped.
    host.StepSeconds(0.3);
    EXPECT_EQ(a->ParticleCount(), 0u);
    EXPECT_FALSE(a->IsPlaying());
    // A steady rate while looping.
    a->burstCount = 0;
    a->rate = 100;
    // Without the loop, emission would end at the 0.2 s duration. 100 a second for 0.3 s gives 30,
    // and none has yet reached its 0.5 s lifetime.
    a->loop = true;
    a->Play();
    host.StepSeconds(0.3);
    EXPECT_NEAR(static_cast<int>(a->ParticleCount()), 30, 2);
}

// A list of 1,200 cells in three columns of 180 x 180 inside a 540 x 720 view.
class GridViewTest : public uitest::UiFixture {
protected:
    GridViewTest() {
        auto* view = MakeImage("List", canvas, {0, 0}, {540, 720});
        view->gameObject()->AddComponent<RectMask>();
        auto* content = MakeRect("Content", view->gameObject(), {0, 0}, {0, 0});
        scroll = view->gameObject()->AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        grid = view->gameObject()->AddComponent<LoopGridView>();
        grid->columnCount = 3;
        grid->cellSize = {180, 180};
        // The template has to be there before InitGridView, which fills the view at once through a
        // source that asks for "Cell" by name.
        grid->AddTemplate("Cell", [this](GameObject* parent) {
            ++made;
            auto* cell = MakeImage("Cell", parent, {0, 0}, {1, 1});
            cell->gameObject()->AddComponent<Text>();
            return cell->gameObject();
        });
        grid->InitGridView(1200, [this](LoopGridView& g, int index) -> GameObject* {
            if (index < 0) return nullptr;
            GameObject* cell = g.NewListViewItem("Cell");
            cell->GetComponent<LoopGridViewItem>()->isInitHandlerCalled = true;
            cell->GetComponent<Text>()->text = std::to_string(index + 1);
            return cell;
        });
    }
    ScrollRect* scroll;
    LoopGridView* grid;
    // Counts runs of the template's factory only, so a recycled cell leaves it unchanged.
    int made = 0;
};

TEST_F(GridViewTest, OnlyCellsNearTheViewExist) {
    // Four rows show (720 / 180), one more below is kept: five rows of three.
    EXPECT_EQ(grid->ShownItemCount(), 15);
    // 1200 cells in 3 columns make 400 rows of 180.
    EXPECT_EQ(scroll->content->Size().y, 400 * 180);
    GameObject* fifth = grid->GetShownItemByItemIndex(4);
    ASSERT_NE(fifth, nullptr);
    EXPECT_EQ(fifth->GetComponent<Text>()->text, "5");
    EXPECT_EQ(host.Find("Canvas/List/Content/Cell_4"), fifth);
    // Index 4 is row 1, column 1, so its centre lies 1.5 * 180 = 270 right of and below the
    // content's top left corner, with y negative downwards.
    EXPECT_EQ(fifth->rect().anchoredPosition, (Vec2{270, -270}));
    EXPECT_EQ(grid->GetShownItemByItemIndex(30), nullptr);
}

TEST_F(GridViewTest, ScrollingRecyclesCellsInsteadOfMakingNew) {
    // Item 600 is in row 600 / 3 = 200, which comes to the top of the view.
    grid->MovePanelToItemIndex(600);
    EXPECT_EQ(scroll->content->rect().anchoredPosition.y, 200 * 180);
    // Cells of rows gone from view were reused; only the extra row above is new.
    EXPECT_EQ(made, 18);
    GameObject* cell = grid->GetShownItemByItemIndex(600);
    ASSERT_NE(cell, nullptr);
    // The new text shows that a reused cell is filled again by the source.
    EXPECT_EQ(cell->GetComponent<Text>()->text, "601");
    EXPECT_EQ(grid->GetShownItemByItemIndex(0), nullptr);
    // The last rows clamp to the end of the list.
    grid->MovePanelToItemIndex(1199);
    // Row 399 cannot reach the top: the offset stops at 72000 - 720 = 71280, where the list's end
    // meets the view's lower edge.
    EXPECT_EQ(scroll->content->rect().anchoredPosition.y, 400 * 180 - 720);
    ASSERT_NE(grid->GetShownItemByItemIndex(1199), nullptr);
    // Drags move through the list with cells following.
    grid->MovePanelToItemIndex(0);
    TestDrag(host, Vec2{0, -200}, Vec2{0, 300}, 0.1);
    host.StepSeconds(2);
    float y = scroll->content->rect().anchoredPosition.y;
    // How far the drag carries the list is left open, so the top row is worked out from the
    // offset: at 500 it would be row 2, whose first item is 6.
    int firstRow = static_cast<int>(y / 180);
    EXPECT_NE(grid->GetShownItemByItemIndex(firstRow * 3), nullptr);
    // Never more than the rows a view can touch (five, between rows) and one extra each side.
    EXPECT_LE(made, 21);
}

TEST_F(GridViewTest, RefreshAsksTheSourceAgain) {
    // A second call replaces the count and source given in the fixture, while the "Cell" template
    // stays registered.
    grid->InitGridView(5, [](LoopGridView& g, int index) -> GameObject* {
        GameObject* cell = g.NewListViewItem("Cell");
        cell->GetComponent<Text>()->text = "#" + std::to_string(index);
        return cell;
    });
    // Five items fill one row and part of a second; no cells are made for the empty places.
    EXPECT_EQ(grid->ShownItemCount(), 5);
    EXPECT_EQ(grid->GetShownItemByItemIndex(4)->GetComponent<Text>()->text, "#4");
    grid->SetListItemCount(2, false);
    EXPECT_EQ(grid->ShownItemCount(), 2);
}

}  // namespace
