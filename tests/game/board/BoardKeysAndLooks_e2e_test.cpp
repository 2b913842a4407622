// The board from a desktop keyboard and how its tiles read: P (or the Pause key) pauses, hiding the
// board, and resumes, H (or Ctrl+H) shows a hint; a higher tile casts a longer, darker shadow; a
// blocked tile carries a mark as well as its darker tint; the options' tile labels put a small
// corner index on every tile.
#include <gtest/gtest.h>

#include <set>

#include <map>

#include "engine/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Text.h"
#include "game/NormalModeFixture.h"
#include "game/board/UIGame.h"
#include "game/board/UIMahjong.h"
#include "game/controller/UIControl.h"
#include "game/records/DataComfort.h"
#include "game/records/DataGameUser.h"
#include "sdk/views/CurrentTopDialog.h"
#include "sdk/views/LumoCommonMsgDialog.h"

namespace {

using e2e::NormalModeE2E;

class BoardKeysE2E : public NormalModeE2E {
protected:
    // The cast to the view base makes both sides pointers of one type, so this compares the top
    // view with the board itself. The pause test waits on it to know that the dialog has given the
    // top place back.
    bool BoardOnTop() const {
        return Lumo::CurrentTopDialog::Get() == static_cast<Lumo::LumoView*>(Board());
    }
};

TEST_F(BoardKeysE2E, PPausesHidingTheBoardAndResumesAndHShowsAHint) {
    StartAtBoard(0);
    // A board without a CanvasGroup reads as fully visible, so a missing group fails the paused
    // check below instead of dereferencing null.
    auto boardAlpha = [&] {
        auto* group = Board()->mBoard->GetComponent<engine::ui::CanvasGroup>();
        return group != nullptr ? group->alpha : 1.0f;
    };
    // The second round proves that a resume leaves the board able to pause again.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        host_->PressShortcut('p');
        ASSERT_TRUE(host_->StepUntil([&] { return control_->uiPauseDialog() != nullptr; }, 2));
        // The extra second leaves time for the same key press to close the dialog again, which the
        // next check would catch.
        host_->StepSeconds(1);
        EXPECT_TRUE(Open("Canvas/UIPause")) << "the key that opened it did not also close it";
        EXPECT_EQ(boardAlpha(), 0) << "a paused board cannot be studied";
        host_->PressShortcut('p');
        ASSERT_TRUE(host_->StepUntil([&] { return BoardOnTop(); }, 2));
        host_->StepSeconds(0.5);
        EXPECT_FALSE(Open("Canvas/UIPause"));
        EXPECT_EQ(boardAlpha(), 1);
    }
    // Read before the key, since the last check compares against it; with no hint in stock there
    // would be nothing to spend.
    const int hints = DataGameUser::Instance()->GetUserHints();
    ASSERT_GT(hints, 0);
    host_->PressShortcut('h');
    host_->StepSeconds(1);
    // A hint marks a pair, so exactly two tiles must carry the flag, and it costs one hint.
    int shown = 0;
    for (UIMahjong* tile : Board()->uiMjList) shown += tile->isHinting ? 1 : 0;
    EXPECT_EQ(shown, 2);
    EXPECT_EQ(DataGameUser::Instance()->GetUserHints(), hints - 1);
}

TEST_F(BoardKeysE2E, CtrlNAsksBeforeRestartingAndItsOkRestarts) {
    StartAtBoard(0);
    // The clock has to be clearly past 1 before the restart, or the final check for at most 1
    // would also pass on a game that never restarted.
    host_->StepSeconds(3);
    ASSERT_GE(Board()->mGame.Time(), 2);
    // Searches the scene anew on each call, so it doubles as the test for open and closed and no
    // pointer to a closed dialog is kept.
    auto confirm = [&] {
        auto found = host_->scene().FindObjectsOfType<Lumo::LumoCommonMsgDialog>();
        return found.empty() ? nullptr : found.front();
    };
    host_->PressShortcut('n');
    ASSERT_TRUE(host_->StepUntil([&] { return confirm() != nullptr; }, 2));
    EXPECT_EQ(confirm()->uiTitle->text, "Restart");
    host_->StepSeconds(1);
    const int timeShown = Board()->mGame.Time();
    host_->StepSeconds(2);
    EXPECT_EQ(Board()->mGame.Time(), timeShown) << "the clock stands while it asks";
    // Escape answers no: the game goes on where it was.
    host_->PressBack();
    ASSERT_TRUE(host_->StepUntil([&] { return confirm() == nullptr; }, 2));
    // Longer than one full second, so a clock that counts whole seconds must have moved on.
    host_->StepSeconds(1.5);
    EXPECT_GT(Board()->mGame.Time(), timeShown);
    // Enter takes the focused answer, Ok: the level starts again from 00:00.
    host_->PressShortcut('n');
    ASSERT_TRUE(host_->StepUntil([&] { return confirm() != nullptr; }, 2));
    host_->StepSeconds(1);
    host_->scene().PressKey(engine::Key::Enter);
    ASSERT_TRUE(host_->StepUntil([&] { return confirm() == nullptr; }, 2));
    // The new deal has to finish before the clock is read; the limit of 1 leaves room for the
    // steps run while waiting.
    ASSERT_TRUE(host_->StepUntil([&] { return Board()->bottomToggleOn(); }, 5));
    EXPECT_LE(Board()->mGame.Time(), 1);
}

TEST_F(BoardKeysE2E, HigherTilesCastLongerShadowsAndBlockedTilesAreMarked) {
    // The first level with tiles on three layers or more.
    StartAtBoard(45);
    // Keyed by layer in ascending order, with the last tile visited on a layer supplying its
    // value, so neighbours in the map are neighbouring layers in use.
    std::map<int, float> dropOfLayer, alphaOfLayer;
    int blocked = 0, free = 0;
    for (UIMahjong* tile : Board()->uiMjList) {
        ASSERT_NE(tile->mShadow, nullptr);
        ASSERT_NE(tile->mBlockedMark, nullptr);
        // The shadow hangs below its tile at a negative y; negated, an offset of -6 becomes a drop
        // of 6 and longer means greater.
        dropOfLayer[tile->mLayer] = -tile->mShadow->rect().anchoredPosition.y;
        alphaOfLayer[tile->mLayer] = tile->mShadow->GetComponent<engine::ui::Image>()->color.a;
        EXPECT_EQ(tile->mBlockedMark->activeInHierarchy(), !tile->mCanMatch);
        (tile->mCanMatch ? free : blocked) += 1;
    }
    // With a single layer the loop below would compare nothing and pass; this also keeps std::next
    // within the map.
    ASSERT_GE(dropOfLayer.size(), 2u);
    for (auto it = std::next(dropOfLayer.begin()); it != dropOfLayer.end(); ++it) {
        EXPECT_GT(it->second, std::prev(it)->second) << "layer " << it->first;
        EXPECT_GT(alphaOfLayer[it->first], alphaOfLayer[std::prev(it)->first]);
    }
    // Both kinds must occur, or the mark would have been checked in one state only.
    EXPECT_GT(blocked, 0);
    EXPECT_GT(free, 0);
}

TEST(FaceIndexLabel, NamesEveryFaceOfTheSheetsOrder) {
    // The cases sit at the edges of the groups, where an offset slip shows: face 17 is the ninth
    // from 9, hence B9, and 18 starts again at D1. Faces outside 0 to 41 give an empty label.
    const struct {
        int face;
        const char* label;
    } cases[] = {{0, "C1"},  {8, "C9"},  {9, "B1"},  {17, "B9"}, {18, "D1"}, {26, "D9"},
                 {27, "E"},  {30, "N"},  {31, "Rd"}, {33, "Wh"}, {34, "F1"}, {37, "F4"},
                 {38, "S1"}, {41, "S4"}, {42, ""},   {-1, ""}};
    for (const auto& c : cases) EXPECT_EQ(FaceIndexLabel(c.face), c.label) << c.face;
}

// With the Character skin the corners read "B2" on signs that are no 2 of bamboo: every skin's
// labels name what its faces show, each face its own name.
TEST(FaceIndexLabel, NamesWhatEachSkinShows) {
    EXPECT_EQ(FaceIndexLabel(0, 2), "Luck");    // 福
    EXPECT_EQ(FaceIndexLabel(10, 2), "Calm");   // 平
    EXPECT_EQ(FaceIndexLabel(41, 2), "Heart");  // 心
    EXPECT_EQ(FaceIndexLabel(0, 3), "Grape");
    EXPECT_EQ(FaceIndexLabel(7, 3), "Apple");
    EXPECT_EQ(FaceIndexLabel(33, 4), "Owl");
    EXPECT_EQ(FaceIndexLabel(13, 4), "Sun");
    EXPECT_EQ(FaceIndexLabel(10, 1), "B2") << "the classic skins keep their codes";
    for (int skin = 0; skin < 5; ++skin) {
        std::set<std::string> names;
        // The set drops duplicates, so 42 distinct names are needed to reach the size checked
        // after the loop.
        for (int face = 0; face < 42; ++face) {
            const std::string name = FaceIndexLabel(face, skin);
            EXPECT_FALSE(name.empty()) << skin << "/" << face;
            // The length is counted in bytes, not in letters.
            EXPECT_LE(name.size(), 7u) << name;
            names.insert(name);
        }
        EXPECT_EQ(names.size(), 42u) << "skin " << skin << ": two faces share a name";
        EXPECT_EQ(FaceIndexLabel(42, skin), "");
    }
}

TEST_F(BoardKeysE2E, TileLabelsFromTheOptionsShowOnEveryTileAndAreStoredInTheirOwnRecord) {
    StartGame();
    CollectDailyReward();
    EXPECT_EQ(Stored(DataComfort::kKey), "") << "a save from before the setting has no record";
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Bottom/Options/Button"));
    host_->StepSeconds(1);
    ASSERT_TRUE(host_->Tap("Canvas/UIOption/Panel/Indices/Toggle"));
    host_->Step(2);
    // The whole record is compared as text, so this also shows that the toggle changed no other
    // setting. A field added to the record has to be added here too.
    EXPECT_EQ(
        Stored(DataComfort::kKey),
        R"({"cornerIndices":true,"cursorAllTiles":false,"largeText":false,"reducedMotion":false,"speech":false,"zoom":1.0})");
    host_->PressBack();
    host_->StepSeconds(1);
    ASSERT_TRUE(host_->Tap("Canvas/UIHome/Menu/Play"));
    host_->StepSeconds(1);
    TapLevelCell(0);
    host_->Step(2);
    // An empty board would let the loop below pass without checking a tile.
    ASSERT_FALSE(Board()->uiMjList.empty());
    for (UIMahjong* tile : Board()->uiMjList) {
        ASSERT_TRUE(tile->mIndex->activeInHierarchy());
        // The expected text comes from the same function the label tests pin down, so this checks
        // that each tile shows the label of its own suit, not the wording.
        EXPECT_EQ(tile->mIndex->GetComponent<engine::ui::Text>()->text,
                  FaceIndexLabel(tile->mSuit));
    }
}

}  // namespace
