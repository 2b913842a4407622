// Zoom on the board: the + and - keys and the wheel zoom over the fit within its bounds, a drag
// pans the zoomed board no further than its fitted place, a tap on a zoomed tile selects it and a
// drag selects nothing, a new deal starts at fit, and the zoom lives in the comfort record.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/GameObject.h"
#include "engine/PlayerPrefs.h"
#include "engine/ui/EventSystem.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/records/DataComfort.h"

namespace {

using e2e::NormalModeE2E;

// Plays the board through a running game host: tests queue key presses, wheel turns, drags and
// finger moves, step frames so the board handles them, then compare three views of the result.
// These are the zoom and pan the board reports, the world transform it is drawn with, and the
// stored comfort record. Each test opens a board or the game first, and input has no effect to
// check until the host has stepped.
class BoardZoomE2E : public NormalModeE2E {
protected:
    // Read from the world transform, so the scales of the parents are included. Tests therefore
    // compare it with a value measured at fit, not with a fixed number.
    float BoardScale() const { return Board()->mBoard->LocalToWorld().a; }
    // Taken from the parent because panning moves the board itself; the aim of later drags must
    // not wander with it.
    engine::Vec2 AreaCentre() const { return Board()->mBoard->parent()->WorldPosition(); }
    // Steps a frame after each press so that repeats are handled one by one, then one more to let
    // the last result settle.
    void Press(char key, int times = 1) {
        for (int i = 0; i < times; ++i) {
            host_->PressShortcut(key);
            host_->Step(1);
        }
        host_->Step(1);
    }
    // Positive notches zoom in and negative ones zoom out, one zoom step of 1.25 per notch.
    void Wheel(engine::Vec2 at, float notches) {
        engine::ui::PointerInput in;
        in.action = engine::ui::PointerAction::Scroll;
        in.position = at;
        in.scrollDelta = {0, 60 * notches};
        engine::ui::PushPointerEvent(in);
        host_->Step(2);
    }
};

TEST_F(BoardZoomE2E, KeysAndWheelZoomWithinBoundsAndTheZoomIsStored) {
    StartAtBoard(0);
    EXPECT_FLOAT_EQ(Board()->zoom(), 1);
    EXPECT_EQ(Stored(DataComfort::kKey), "") << "a deal at fit writes nothing";
    const float fit = BoardScale();

    Press('+');
    EXPECT_FLOAT_EQ(Board()->zoom(), 1.25f);
    EXPECT_NEAR(BoardScale(), fit * 1.25f, 1e-3f);
    EXPECT_FLOAT_EQ(DataComfort::Load().zoom, 1.25f);
    EXPECT_FALSE(DataComfort::Load().cornerIndices) << "the other setting kept";

    Press('+', 10);
    EXPECT_FLOAT_EQ(Board()->zoom(), DataComfort::kMaxZoom);
    EXPECT_NEAR(BoardScale(), fit * DataComfort::kMaxZoom, 1e-3f);

    // The wheel zooms about the pointer: the board point under it stays there.
    const engine::Vec2 at = AreaCentre() + engine::Vec2{80, -60};
    // Found before the wheel turns, in the board's own coordinates. Mapping the same point forward
    // afterwards must give the pointer position again, within half a unit.
    const engine::Vec2 boardPoint = Board()->mBoard->LocalToWorld().Inverse().Apply(at);
    Wheel(at, -1);
    EXPECT_NEAR(Board()->zoom(), DataComfort::kMaxZoom / 1.25f, 1e-4f);
    const engine::Vec2 still = Board()->mBoard->LocalToWorld().Apply(boardPoint);
    EXPECT_NEAR(still.x, at.x, 0.5f);
    EXPECT_NEAR(still.y, at.y, 0.5f);

    Wheel(at, -20);
    EXPECT_FLOAT_EQ(Board()->zoom(), 1) << "never below fit";
    EXPECT_FLOAT_EQ(Board()->pan().x, 0) << "back at fit the board is where the fit put it";
    EXPECT_FLOAT_EQ(Board()->pan().y, 0);
    EXPECT_NEAR(BoardScale(), fit, 1e-4f);
    // Two notches up from fit multiply: 1 x 1.25 x 1.25 = 1.5625.
    Wheel(at, 2);
    EXPECT_NEAR(Board()->zoom(), 1.5625f, 1e-4f);
    // Two presses bring 1.5625 down to 1.25 and then 1; the other three must leave it at 1.
    Press('-', 5);
    EXPECT_FLOAT_EQ(Board()->zoom(), 1);
    EXPECT_FLOAT_EQ(DataComfort::Load().zoom, 1);
}

TEST_F(BoardZoomE2E, DragsPanWithinTheFittedPlaceAndTapsStillSelectZoomedTiles) {
    StartAtBoard(0);
    UIGame* board = Board();
    // At fit a drag moves nothing.
    engine::ui::TestDrag(*host_, AreaCentre(), AreaCentre() + engine::Vec2{150, 0}, 0.3);
    host_->Step(2);
    EXPECT_FLOAT_EQ(board->pan().x, 0);
    EXPECT_EQ(board->mGame.Board().Selected(), -1);

    Press('+', 4);
    const float zoom = board->zoom();
    // A zoomed board outgrows its fitted size by (zoom - 1) times that size, half on each side,
    // and that half is how far it may pan. At zoom 2 a fitted width of 700 gives a reach of 350.
    const float reachX = (zoom - 1) * board->mFit.width * board->mFit.scale / 2;
    const float reachY = (zoom - 1) * board->mFit.height * board->mFit.scale / 2;
    const engine::Vec2 before = board->mBoard->WorldPosition();
    // A short drag follows the pointer.
    engine::ui::TestDrag(*host_, AreaCentre(), AreaCentre() + engine::Vec2{40, 0}, 0.3);
    host_->Step(2);
    EXPECT_NEAR(board->mBoard->WorldPosition().x - before.x, 40, 1);
    EXPECT_EQ(board->mGame.Board().Selected(), -1) << "a drag that began on the board is no tap";
    // Far drags stop at the reach, each way.
    const engine::Vec2 cases[] = {{3000, 0}, {-6000, 0}, {0, 5000}, {0, -9000}};
    for (const engine::Vec2 delta : cases) {
        engine::ui::TestDrag(*host_, AreaCentre(), AreaCentre() + delta, 0.3);
        host_->Step(2);
        EXPECT_NEAR(std::abs(board->pan().x), reachX, 0.5f) << delta.x << "," << delta.y;
        if (delta.y != 0) {
            EXPECT_NEAR(std::abs(board->pan().y), reachY, 0.5f);
        }
    }
    EXPECT_EQ(board->mGame.Board().Selected(), -1);

    // A tap on a free tile in view selects that tile.
    UIMahjong* target = nullptr;
    // The last drags left the board in a corner, so the free tile nearest the centre of the area
    // is taken as one likely to be in view.
    float nearest = 1e9f;
    for (UIMahjong* tile : board->uiMjList) {
        const float d = (tile->mImage->WorldPosition() - AreaCentre()).Length();
        if (tile->mCanMatch && d < nearest) {
            nearest = d;
            target = tile;
        }
    }
    ASSERT_NE(target, nullptr);
    ASSERT_TRUE(engine::ui::TapShownPart(target->mImage));
    host_->Step(3);
    EXPECT_EQ(board->mGame.Board().Selected(), target->mId);
}

TEST_F(BoardZoomE2E, TwoFingersSpreadingZoomInAndPinchingZoomOut) {
    StartAtBoard(0);
    const engine::Vec2 mid = AreaCentre();
    // Only queues the event, so both fingers can move within the same frame.
    auto push = [&](engine::ui::PointerAction action, int id, engine::Vec2 at) {
        engine::ui::PointerInput in;
        in.action = action;
        in.pointerId = id;
        in.position = at;
        engine::ui::PushPointerEvent(in);
    };
    // Fingers from 100 units apart to `to` apart, in steps, on a horizontal line through mid.
    auto pinch = [&](float from, float to) {
        push(engine::ui::PointerAction::Down, 1, mid - engine::Vec2{from / 2, 0});
        push(engine::ui::PointerAction::Down, 2, mid + engine::Vec2{from / 2, 0});
        host_->Step(1);
        for (int step = 1; step <= 10; ++step) {
            const float spread = from + (to - from) * static_cast<float>(step) / 10;
            push(engine::ui::PointerAction::Move, 1, mid - engine::Vec2{spread / 2, 0});
            push(engine::ui::PointerAction::Move, 2, mid + engine::Vec2{spread / 2, 0});
            host_->Step(1);
        }
        push(engine::ui::PointerAction::Up, 1, mid - engine::Vec2{to / 2, 0});
        push(engine::ui::PointerAction::Up, 2, mid + engine::Vec2{to / 2, 0});
        host_->Step(2);
    };
    pinch(100, 200);
    // The first moves only reach the drag threshold, so the spread counted is a little less.
    EXPECT_GT(Board()->zoom(), 1.6f);
    // The spread doubles from 100 to 200, so 2 is the most the zoom can reach from fit.
    EXPECT_LE(Board()->zoom(), 2.0f);
    EXPECT_FLOAT_EQ(DataComfort::Load().zoom, Board()->zoom()) << "stored when the fingers lift";
    EXPECT_EQ(Board()->mGame.Board().Selected(), -1) << "a pinch is no tap";
    // A spread shrinking to a fifth asks for far less than fit, so the zoom must stop at 1 and the
    // pan return to 0.
    pinch(300, 60);
    EXPECT_FLOAT_EQ(Board()->zoom(), 1);
    EXPECT_FLOAT_EQ(Board()->pan().x, 0);
}

TEST_F(BoardZoomE2E, ANewDealStartsAtFit) {
    StartAtBoard(0);
    Press('+', 3);
    ASSERT_GT(Board()->zoom(), 1);
    Board()->ReStartGame();
    // Waits for both tiles and fit, since either alone could hold partway through the restart.
    ASSERT_TRUE(
        host_->StepUntil([&] { return !Board()->uiMjList.empty() && Board()->zoom() == 1; }, 5));
    // A further second shows that nothing later in the deal brings the old zoom back.
    host_->StepSeconds(1);
    EXPECT_FLOAT_EQ(Board()->zoom(), 1);
    EXPECT_FLOAT_EQ(Board()->pan().x, 0);
    EXPECT_FLOAT_EQ(DataComfort::Load().zoom, 1);
}

TEST_F(BoardZoomE2E, TheComfortRecordReadsOldAndDamagedZooms) {
    StartGame();
    // A missing or mistyped zoom reads as 1 without losing the other setting, and a number out of
    // range is brought to the nearer bound: 40 to the maximum, 0.2 to 1.
    const struct {
        const char* stored;
        bool indices;
        float zoom;
    } cases[] = {
        {R"({"cornerIndices":true})", true, 1},  // from before the zoom
        {R"({"cornerIndices":true,"zoom":2})", true, 2},
        {R"({"cornerIndices":true,"zoom":"big"})", true, 1},
        {R"({"cornerIndices":false,"zoom":40})", false, DataComfort::kMaxZoom},
        {R"({"zoom":0.2})", false, 1},
    };
    for (const auto& c : cases) {
        engine::PlayerPrefs::SetString(DataComfort::kKey, c.stored);
        const DataComfort comfort = DataComfort::Load();
        EXPECT_EQ(comfort.cornerIndices, c.indices) << c.stored;
        EXPECT_FLOAT_EQ(comfort.zoom, c.zoom) << c.stored;
    }
    DataComfort written;
    written.zoom = 1.5f;
    written.Save();
    // The whole text is compared, so adding, renaming or reordering a stored field changes the
    // expected string here.
    EXPECT_EQ(
        Stored(DataComfort::kKey),
        R"({"cornerIndices":false,"cursorAllTiles":false,"largeText":false,"reducedMotion":false,"speech":false,"zoom":1.5})");
}

}  // namespace
