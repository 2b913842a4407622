// The draw list: sibling order, skipped objects, group alpha, mask clipping, quads and slices.
#include <gtest/gtest.h>

#include "engine/Platform.h"
#include "engine/ui/DrawList.h"
#include "tests/engine/ui/UiTestSupport.h"

using namespace engine;
using namespace engine::ui;
using uitest::MakeImage;
using uitest::MakeRect;

namespace {

class DrawListTest : public uitest::UiFixture {
protected:
    // Rebuilds the shared command list from the scene as it is now and returns the names in
    // drawing order. Call it after each change and before Cmd(), which only searches the list
    // built last.
    std::vector<std::string> Order() {
        BuildDrawList(host.scene(), cmds);
        std::vector<std::string> names;
        for (auto& c : cmds) names.push_back(c.source->name());
        return names;
    }
    // Returns the first command with that source name. A miss is recorded as a failure and the
    // first command is returned so the test can go on, which needs a list that is not empty. The
    // reference is good only until the next Order().
    const DrawCmd& Cmd(const std::string& name) {
        for (auto& c : cmds)
            if (c.source->name() == name) return c;
        ADD_FAILURE() << "no command for " << name;
        return cmds.front();
    }
    std::vector<DrawCmd> cmds;
};

TEST_F(DrawListTest, ParentFirstThenChildrenInSiblingOrder) {
    // MakeImage returns the image component and MakeRect the object itself, hence gameObject()
    // here and the plain a2 as a parent below.
    auto* a = MakeImage("A", canvas, {0, 0}, {100, 100});
    MakeImage("A1", a->gameObject(), {0, 0}, {10, 10});
    auto* a2 = MakeRect("A2", a->gameObject(), {0, 0}, {10, 10});  // no graphic of its own
    MakeImage("A2x", a2, {0, 0}, {10, 10});
    MakeImage("B", canvas, {0, 0}, {100, 100});
    EXPECT_EQ(Order(), (std::vector<std::string>{"A", "A1", "A2x", "B"}));
    // Moving a sibling last draws it on top.
    a->gameObject()->SetAsLastSibling();
    EXPECT_EQ(Order(), (std::vector<std::string>{"B", "A", "A1", "A2x"}));
}

TEST_F(DrawListTest, InactiveSubtreesAndDisabledGraphicsAreSkipped) {
    auto* a = MakeImage("A", canvas, {0, 0}, {100, 100});
    MakeImage("A1", a->gameObject(), {0, 0}, {10, 10});
    auto* b = MakeImage("B", canvas, {0, 0}, {100, 100});
    MakeImage("B1", b->gameObject(), {0, 0}, {10, 10});
    auto* c = MakeImage("C", canvas, {0, 0}, {100, 100});
    a->gameObject()->SetActive(false);
    b->SetEnabled(false);  // its children still draw
    c->color.a = 0;        // invisible: nothing to draw
    // Deactivating A removes its child as well, while disabling B's image removes that image
    // alone.
    EXPECT_EQ(Order(), (std::vector<std::string>{"B1"}));
}

TEST_F(DrawListTest, CanvasGroupAlphaMultipliesDown) {
    auto* dialog = MakeImage("Dialog", canvas, {0, 0}, {100, 100});
    dialog->color = {1, 0, 0, 0.8f};
    dialog->gameObject()->AddComponent<CanvasGroup>()->alpha = 0.5f;
    auto* inner = MakeRect("Inner", dialog->gameObject(), {0, 0}, {50, 50});
    inner->AddComponent<CanvasGroup>()->alpha = 0.5f;
    MakeImage("Deep", inner, {0, 0}, {10, 10});
    auto* own = MakeRect("Own", dialog->gameObject(), {0, 0}, {50, 50});
    auto* ownGroup = own->AddComponent<CanvasGroup>();
    ownGroup->SetIgnoreParentGroups(true);
    ownGroup->alpha = 0.9f;
    MakeImage("Free", own, {0, 0}, {10, 10});
    Order();
    // The image's own 0.8 times its group's 0.5.
    EXPECT_FLOAT_EQ(Cmd("Dialog").color.a, 0.4f);
    EXPECT_FLOAT_EQ(Cmd("Dialog").color.r, 1);
    // Two groups of 0.5 give 0.25. The dialog image's own 0.8 is not passed down, or this would be
    // 0.2.
    EXPECT_FLOAT_EQ(Cmd("Deep").color.a, 0.25f);
    EXPECT_FLOAT_EQ(Cmd("Free").color.a, 0.9f);
    // The list is expected to be empty, Free included, although its group ignores its parents'
    // alpha. A group at zero drops the whole subtree instead of multiplying through it.
    dialog->gameObject()->GetComponent<CanvasGroup>()->alpha = 0;
    EXPECT_TRUE(Order().empty());
}

TEST_F(DrawListTest, MasksClipTheirChildrenNotThemselves) {
    auto* view = MakeImage("View", canvas, {100, 0}, {200, 100});
    view->gameObject()->AddComponent<RectMask>();
    auto* inner = MakeRect("Inner", view->gameObject(), {50, 0}, {200, 200});
    inner->AddComponent<RectMask>();
    MakeImage("Item", inner, {0, 0}, {10, 10});
    // Added after the masked subtree, to show that the clip ends with the mask's children and does
    // not leak to the next sibling.
    MakeImage("After", canvas, {0, 0}, {10, 10});
    Order();
    EXPECT_FALSE(Cmd("View").clipped);
    EXPECT_TRUE(Cmd("Item").clipped);
    // View spans x 0..200, y -50..50; Inner spans x 50..250, y -100..100.
    EXPECT_EQ(Cmd("Item").clip, (Rect{50, -50, 150, 100}));
    EXPECT_FALSE(Cmd("After").clipped);
}

TEST_F(DrawListTest, QuadCornersFollowTheTransformChain) {
    // At half scale the 400-unit board covers 200 units around (100, 50): x 0..200 and y -50..150.
    auto* board = MakeRect("Board", canvas, {100, 50}, {400, 400});
    board->rect().localScale = {0.5f, 0.5f};
    // A tile anchored at the board's top-left, pivot at its own top-left, 80 x 114.
    auto* tile = MakeImage("Tile", board, {40, -57}, {80, 114});
    // Both anchors are set to the parent's top-left and the pivot to the tile's own, so the
    // position (40, -57) becomes the distance between those two corners, measured in the board's
    // unscaled units.
    tile->gameObject()->rect().anchorMin = tile->gameObject()->rect().anchorMax = {0, 1};
    tile->gameObject()->rect().pivot = {0, 1};
    Order();
    const DrawCmd& c = Cmd("Tile");
    // Board's top-left is (100 - 100, 50 + 100); the tile starts 20 right and 28.5 down of it.
    EXPECT_FLOAT_EQ(c.corners[3].x, 20);
    EXPECT_FLOAT_EQ(c.corners[3].y, 121.5f);
    // Corner 1 is the bottom-right: 20 + 80 * 0.5 = 60 and 121.5 - 114 * 0.5 = 64.5. Corner 3
    // above is the top-left.
    EXPECT_FLOAT_EQ(c.corners[1].x, 60);
    EXPECT_FLOAT_EQ(c.corners[1].y, 64.5f);
    // The origin of the local rectangle, taken through the world transform, must land on corner 0,
    // the bottom-left. This ties the two forms of the quad in the command together.
    Vec2 viaWorld = c.world.Apply({c.local.x, c.local.y});
    EXPECT_FLOAT_EQ(viaWorld.x, c.corners[0].x);
    EXPECT_FLOAT_EQ(viaWorld.y, c.corners[0].y);
}

// The rectangle is in atlas pixels with y running down, while the border is ordered left, bottom,
// right, top.
Sprite MakeSprite(Rect rect, std::array<float, 4> border = {0, 0, 0, 0}) {
    auto s = std::make_shared<SpriteData>();
    s->name = "s";
    s->atlasPath = "atlas.png";
    s->rect = rect;
    s->border = border;
    return s;
}

TEST_F(DrawListTest, SlicedSpritesSplitIntoNinePieces) {
    auto* panel = MakeImage("Panel", canvas, {0, 0}, {100, 60});
    panel->sprite = MakeSprite({10, 20, 30, 30}, {10, 5, 10, 8});  // left, bottom, right, top
    panel->type = ImageType::Sliced;
    Order();
    const DrawCmd& c = Cmd("Panel");
    ASSERT_TRUE(c.sliced);
    std::array<SliceQuad, 9> q;
    // Pieces run row by row from the bottom-left, so 0, 4 and 8 are the bottom-left corner, the
    // centre and the top-right corner. The assert stops the test before unfilled entries of q are
    // read.
    ASSERT_EQ(SliceQuads(c, q), 9);
    // Bottom-left corner: 10 x 5 units from the atlas's bottom-left 10 x 5 pixels (y down).
    EXPECT_EQ(q[0].local, (Rect{-50, -30, 10, 5}));
    // The sprite covers atlas rows 20..50, so its bottom 5 rows start at 50 - 5 = 45.
    EXPECT_EQ(q[0].src, (Rect{10, 45, 10, 5}));
    // Centre: stretched.
    EXPECT_EQ(q[4].local, (Rect{-40, -25, 80, 47}));
    EXPECT_EQ(q[4].src, (Rect{20, 28, 10, 17}));
    // Top-right corner comes from the atlas rectangle's top.
    EXPECT_EQ(q[8].local, (Rect{40, 22, 10, 8}));
    EXPECT_EQ(q[8].src, (Rect{30, 20, 10, 8}));
    panel->fillCenter = false;
    Order();
    // Looked up afresh, because Order() has rebuilt the list that c refers to.
    EXPECT_EQ(SliceQuads(Cmd("Panel"), q), 8);
}

TEST_F(DrawListTest, FilledAndAspectKeepingImagesShrinkTheQuad) {
    auto* bar = MakeImage("Bar", canvas, {0, 0}, {200, 20});
    bar->sprite = MakeSprite({0, 0, 100, 10});
    bar->type = ImageType::Filled;
    bar->fillAmount = 0.25f;
    auto* icon = MakeImage("Icon", canvas, {0, 0}, {100, 100});
    icon->sprite = MakeSprite({0, 0, 50, 25});
    icon->preserveAspect = true;
    Order();
    // A quarter of the width, from the left: 200 becomes 50 on screen and 100 becomes 25 in the
    // atlas, so the picture is cut off and not squeezed.
    EXPECT_EQ(Cmd("Bar").local, (Rect{-100, -10, 50, 20}));
    EXPECT_EQ(Cmd("Bar").src, (Rect{0, 0, 25, 10}));
    // The sprite is twice as wide as high, so in a 100 x 100 box it becomes 100 x 50, centred
    // vertically.
    EXPECT_EQ(Cmd("Icon").local, (Rect{-50, -25, 100, 50}));
    // An empty bar yields no command at all, not one with zero width.
    bar->fillAmount = 0;
    EXPECT_EQ(Order(), (std::vector<std::string>{"Icon"}));
}

TEST_F(DrawListTest, TextAndRawTextureCommands) {
    auto* label = MakeRect("Label", canvas, {0, 0}, {200, 40})->AddComponent<Text>();
    label->text = "<color=#FF0000FF>3</color> : 05";
    auto* raw = MakeRect("Raw", canvas, {0, 0}, {64, 64})->AddComponent<RawImage>();
    auto tex = std::make_shared<TextureData>();
    tex->path = "x.png";
    raw->texture = tex;
    raw->uvRect = {0, 0.25f, 1, 0.5f};
    Order();
    const DrawCmd& t = Cmd("Label");
    EXPECT_EQ(t.kind, DrawKind::Text);
    ASSERT_NE(t.text, nullptr);
    // The colour tag splits the label in two: the red "3" and the rest in the label's own colour.
    ASSERT_EQ(t.text->runs.size(), 2u);
    EXPECT_EQ(t.text->runs[0].color, Color::FromHex(0xFF0000FF, true));
    EXPECT_EQ(Cmd("Raw").kind, DrawKind::Texture);
    // The command holds a plain pointer, so the texture must outlive the draw list.
    EXPECT_EQ(Cmd("Raw").texture, tex.get());
    // For a raw texture the source rectangle is the uvRect in fractions, not in pixels as it is
    // for sprites.
    EXPECT_EQ(Cmd("Raw").src, (Rect{0, 0.25f, 1, 0.5f}));
}

TEST(ScreenMappingTest, PixelsAndUnitsRoundTrip) {
    ScreenMapping m{{1080, 1920}, 1.5f};
    // Canvas units start at the screen's centre with y up, pixels at the top-left with y down. For
    // (-360, 640): 540 - 360 * 1.5 = 0 and 960 - 640 * 1.5 = 0.
    EXPECT_EQ(m.ToPixels({0, 0}), (Vec2{540, 960}));
    EXPECT_EQ(m.ToPixels({-360, 640}), (Vec2{0, 0}));
    EXPECT_EQ(m.FromPixels({1080, 1920}), (Vec2{360, -640}));
}

struct ScaleCase {
    Vec2 window;
    float match, scale;
};
class CanvasScalerTest : public ::testing::TestWithParam<ScaleCase> {};

TEST_P(CanvasScalerTest, ScaleFromTheReferencePortrait) {
    EXPECT_NEAR(CanvasScaler::ScaleFor(GetParam().window, {720, 1280}, GetParam().match),
                GetParam().scale, 1e-5f);
}

// Match 0 follows the width and 1 the height. In the last case the ratios are 1440 / 720 = 2 and
// 1280 / 1280 = 1, and halfway between them is the geometric mean, the root of 2, not 1.5.
INSTANTIATE_TEST_SUITE_P(Windows, CanvasScalerTest,
                         ::testing::Values(ScaleCase{{720, 1280}, 0, 1},
                                           ScaleCase{{1080, 1920}, 0, 1.5f},
                                           ScaleCase{{1440, 1920}, 1, 1.5f},  // a tablet, height
                                           ScaleCase{{1440, 1920}, 0, 2},     // a tablet, width
                                           ScaleCase{{1440, 1280}, 0.5f, std::sqrt(2.0f)}));

TEST_F(DrawListTest, ScalerSetsTheScreenSizeInCanvasUnits) {
    Platform::SetScreenSize(1440, 1920);
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->SetMatchWidthOrHeight(1);
    EXPECT_FLOAT_EQ(scaler->scaleFactor(), 1.5f);
    // The window divided by the scale: 1440 / 1.5 = 960 and 1920 / 1.5 = 1280. The height matches
    // the reference and the width takes up the difference.
    EXPECT_EQ(host.scene().screenSize, (Vec2{960, 1280}));
    EXPECT_EQ(CurrentScreenMapping().pixelSize, (Vec2{1440, 1920}));
    // The canvas fills the screen.
    EXPECT_EQ(canvas->Size(), (Vec2{960, 1280}));
    Platform::SetScreenSize(720, 1280);
    // A later change of window size is checked only after a frame has run, which gives the scaler
    // its chance to pick it up.
    host.Step();
    EXPECT_EQ(host.scene().screenSize, (Vec2{720, 1280}));
}

}  // namespace
