// Tests of one tile: placement, faces, marks, clicks and the removal flight.
#include "game/board/UIMahjong.h"

#include <gtest/gtest.h>

#include "BoardTestUtil.h"
#include "engine/TestHost.h"
#include "engine/ui/Animation.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"

namespace {

using boardtest::FakeBoardHost;

// Exercises a single tile's state changes through its public members, with a fake board host
// recording the faces, clips and sounds the tile asks for. The fixture gives each test an empty
// layer, and its helper creates, fills and places a tile on it, so tests start from a shown tile.
// The flight test also steps the scene clock, which the timed moves and callbacks run on. The last
// test leaves the fixture aside and checks the real image, button and animation widgets, supplying
// only the skin.
class UIMahjongTest : public ::testing::Test {
protected:
    void SetUp() override {
        layer = engine::GameObject::Create("Layer");
        // Pivot and both anchors sit at the top left corner and the size is zero, so positions to
        // the right are positive in x and those further down are negative in y.
        layer->rect().pivot = {0, 1};
        layer->rect().anchorMin = layer->rect().anchorMax = {0, 1};
        layer->rect().sizeDelta = {0, 0};
    }
    // Tiles become children of the layer in the order of these calls, since showing a tile makes
    // it the last child. Without a callback the tile gets a null one.
    UIMahjong* Tile(int row, int column, UIMahjong::ClickCallback cb = nullptr) {
        UIMahjong* tile = UIMahjong::Create(layer, &fake);
        tile->SetData(layer, 0, row, column, std::move(cb));
        tile->ShowPosition();
        return tile;
    }
    // Declared before the fake, so it is built first and destroyed last.
    engine::TestHost host;
    FakeBoardHost fake;
    engine::GameObject* layer = nullptr;
};

TEST_F(UIMahjongTest, SetDataAndPlacementOnTheHalfTileGrid) {
    UIMahjong* other = Tile(0, 0);
    UIMahjong* tile = Tile(2, 5);
    EXPECT_EQ(tile->mCoordinate, 77);
    // No face has been set yet, so this is the suit a tile holds before SetMjSuit.
    EXPECT_EQ(tile->mSuit, 1);
    EXPECT_TRUE(tile->mCanMatch);
    EXPECT_FALSE(tile->isHinting || tile->isMoving);
    EXPECT_TRUE(tile->uiMjPartner.empty());
    EXPECT_EQ(tile->gameObject()->rect().anchoredPosition, engine::Vec2(200, -114));
    EXPECT_EQ(tile->gameObject()->parent(), layer);
    EXPECT_EQ(tile->gameObject()->SiblingIndex(), 1);
    // Showing a tile again makes it the last child.
    other->ShowPosition();
    EXPECT_EQ(other->gameObject()->SiblingIndex(), 1);
}

TEST_F(UIMahjongTest, FaceWrapUsesTheLastIndexAsDivisor) {
    UIMahjong* tile = Tile(0, 0);
    // Ids up to the last index, 41, stay as they are. Larger ones are taken modulo 41, not 42: 42
    // gives 1, and 82 gives 0.
    const std::pair<int, int> cases[] = {{0, 0}, {41, 41}, {42, 1}, {82, 0}, {83, 1}};
    for (auto [suitid, face] : cases) {
        tile->SetMjSuit(suitid);
        EXPECT_EQ(tile->mSuit, face) << suitid;
        EXPECT_EQ(fake.faces[tile->mImage], face);
    }
    fake.faceCount = 1;  // a one-picture skin must not divide by zero
    tile->SetMjSuit(3);
    EXPECT_EQ(tile->mSuit, 0);
}

TEST_F(UIMahjongTest, MasksTintAndPartners) {
    UIMahjong* tile = Tile(0, 0);
    UIMahjong* blocker = Tile(0, 2);
    tile->OpenBlackMask();
    EXPECT_FALSE(tile->mCanMatch);
    EXPECT_EQ(tile->tint(), (engine::Color{135 / 255.0f, 135 / 255.0f, 135 / 255.0f, 1}));
    tile->SetMjPartner({blocker});
    // The tile adds itself after its blockers, so one pass over the list covers the whole group
    // that shakes.
    EXPECT_EQ(tile->uiMjPartner, (std::vector<UIMahjong*>{blocker, tile}));
    tile->CloseColorMask();
    EXPECT_TRUE(tile->mCanMatch);
    EXPECT_EQ(tile->tint(), engine::Color::White());
    EXPECT_TRUE(tile->uiMjPartner.empty());
    tile->SetMjPartner({blocker});
    // Unlike CloseColorMask, this empties only the list; the mark was already cleared above and
    // must stay so.
    tile->ReSetMjPartner();
    EXPECT_TRUE(tile->uiMjPartner.empty());
    EXPECT_TRUE(tile->mCanMatch) << "forgetting the blockers leaves the mark alone";
    tile->OpenHintMask();
    EXPECT_TRUE(tile->isHinting && tile->mHintMask->activeSelf());
    tile->CloseHintMask();
    EXPECT_FALSE(tile->isHinting || tile->mHintMask->activeSelf());
}

TEST_F(UIMahjongTest, ClickShakesABlockedTileWithItsBlockersAndReportsAFreeOne) {
    std::vector<UIMahjong*> clicked;
    auto cb = [&](UIMahjong* t) { clicked.push_back(t); };
    UIMahjong* left = Tile(0, 0);
    UIMahjong* middle = Tile(0, 2, cb);
    UIMahjong* right = Tile(0, 4);
    middle->ApplyMask(false, std::vector<UIMahjong*>{left, right});
    middle->Onclick();
    EXPECT_TRUE(clicked.empty());
    // Two blockers and the tile itself make three clips, with the clicked tile last.
    ASSERT_EQ(fake.clips.size(), 3u);
    EXPECT_EQ(fake.clips[0].first, left->mMahjongAnimation);
    EXPECT_EQ(fake.clips[2].first, middle->mMahjongAnimation);
    EXPECT_EQ(fake.clips[0].second, "MahjongShake");

    // A free tile never shakes, even with a recorded side blocker.
    fake.clips.clear();
    middle->ApplyMask(true, std::vector<UIMahjong*>{left});
    middle->Onclick();
    EXPECT_EQ(clicked, (std::vector<UIMahjong*>{middle}));
    EXPECT_TRUE(fake.clips.empty());
    EXPECT_EQ(fake.sounds, (std::vector<std::string>{"pickup.mp3", "pickup.mp3"}));

    // A flying tile plays the sound and does nothing else.
    middle->isMoving = true;
    // The flight check comes before both outcomes: this click would otherwise report a free tile,
    // and the next would shake a blocked one.
    middle->Onclick();
    middle->mCanMatch = false;
    middle->Onclick();
    EXPECT_EQ(clicked.size(), 1u);
    EXPECT_TRUE(fake.clips.empty());
    EXPECT_EQ(fake.sounds.size(), 4u);
}

// The value is row - column + 35. The larger value compares as less, so an ascending sort puts 37
// before 25.
TEST_F(UIMahjongTest, DrawOrderValueAndComparison) {
    UIMahjong* a = Tile(4, 2);   // 4 - 2 + 35 = 37
    UIMahjong* b = Tile(0, 10);  // 25
    EXPECT_EQ(a->GetValue(), 37);
    EXPECT_EQ(b->GetValue(), 25);
    EXPECT_EQ(a->CompareTo(*b), -1);
    EXPECT_EQ(b->CompareTo(*a), 1);
    EXPECT_EQ(a->CompareTo(*a), 0);
}

TEST_F(UIMahjongTest, RemovalFlightTimesAndCallbacks) {
    UIMahjong* tile = Tile(0, 0);
    // Both marks are opened first so that the checks below prove the flight takes them down.
    tile->OpenSelectMask();
    tile->OpenHintMask();
    tile->gameObject()->rect().localScale = {0.5f, 0.5f};
    tile->gameObject()->SetLocalPosition({100, -50});
    // A callback that never fires leaves -1 and fails the time checks. Nothing steps the scene
    // before the flight, so scene time equals flight time.
    double strikeAt = -1, drawerAt = -1;
    tile->MoveToTop(
        false, {236, -100, 0}, {140, -100, 0}, [&] { strikeAt = host.scene().time(); },
        [&] { drawerAt = host.scene().time(); });
    EXPECT_TRUE(tile->isMoving);
    EXPECT_FALSE(tile->receivesClicks());
    EXPECT_FALSE(tile->isHinting || tile->mSelectMask->activeSelf());
    engine::GameObject* go = tile->gameObject();
    // The extra millisecond carries the clock past the end of the sideways leg at 0.3 s.
    host.StepSeconds(0.3 + 1e-3, 0.01);
    EXPECT_NEAR(go->LocalPosition().x, 236, 1e-3);
    host.StepSeconds(0.06, 0.01);
    EXPECT_NEAR(go->LocalPosition().y, -100, 1e-3);
    EXPECT_NEAR(go->rect().localScale.x, 1, 1e-5);
    // About 0.96 s in, the tile has gone back from x 236 to the second point at 140.
    host.StepSeconds(0.6, 0.01);
    EXPECT_NEAR(go->LocalPosition().x, 140, 1e-3);
    // Callbacks fire on whole steps of 0.01 s, so the tolerance allows a couple of steps of lag.
    EXPECT_NEAR(strikeAt, 0.4, 0.025);
    EXPECT_NEAR(drawerAt, 0.7, 0.035);
}

// The view's own steps are the engine widgets: only the skin is given.
struct SkinOnlyDrawing : BoardDrawing {
    std::vector<engine::Sprite> skin;
    const std::vector<engine::Sprite>* CurrentSkin() override { return &skin; }
};

TEST(UIMahjongWidgetTest, WidgetsCarryTheTileStateThroughTheDefaultView) {
    engine::TestHost host;
    SkinOnlyDrawing view;
    // A reference, not a copy: pictures pushed here are the ones CurrentSkin hands to the tile.
    std::vector<engine::Sprite>& skin = view.skin;
    for (int i = 0; i < 5; ++i) {
        auto sprite = std::make_shared<engine::SpriteData>();
        sprite->name = "face" + std::to_string(i);
        skin.push_back(sprite);
    }
    UIMahjong* tile = UIMahjong::Create(nullptr, &view);
    int clicks = 0;
    tile->SetData(nullptr, 0, 0, 0, [&](UIMahjong*) { ++clicks; });
    auto* image = tile->mImage->GetComponent<engine::ui::Image>();
    ASSERT_NE(image, nullptr);

    tile->SetMjSuit(6);  // five pictures: 6 wraps to 6 mod 4 = 2
    EXPECT_EQ(image->sprite, skin[2]);
    tile->OpenBlackMask();
    EXPECT_EQ(image->color, UIMahjong::kBlockedTint);
    tile->mImage->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(clicks, 0);
    tile->CloseColorMask();
    tile->mImage->GetComponent<engine::ui::Button>()->Press();
    EXPECT_EQ(clicks, 1);
    // Clicks must be off as soon as the flight starts, as no step runs before the check.
    tile->MoveToTop(false, {}, {}, nullptr, nullptr);
    EXPECT_FALSE(image->raycastTarget);

    // A blocked tile shakes through its animation player.
    UIMahjong* blocked = UIMahjong::Create(nullptr, &view);
    // A second tile is needed because the first is now in flight and would not shake.
    blocked->SetData(nullptr, 0, 0, 4, nullptr);
    // With no blockers given, the tile still shakes alone.
    blocked->ApplyMask(false, std::vector<UIMahjong*>{});
    blocked->Onclick();
    auto* player = blocked->mMahjongAnimation->GetComponent<engine::ui::AnimationPlayer>();
    EXPECT_TRUE(player->IsPlaying("MahjongShake"));
}

}  // namespace
