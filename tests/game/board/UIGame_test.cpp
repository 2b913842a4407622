// Tests of the board screen: building, dealing, selection, pair flights, hints, shuffle, fitting.
#include "game/board/UIGame.h"

#include <gtest/gtest.h>

#include <map>

#include "BoardTestUtil.h"
#include "engine/PlayerPrefs.h"
#include "engine/TestHost.h"
#include "engine/ui/Canvas.h"
#include "game/board/UIBoardKeys.h"
#include "game/records/DataComfort.h"
#include "game/records/DataResumeGame.h"

namespace {

using boardtest::FakeBoardHost;
using boardtest::LogCapture;
using boardtest::Rows;
using P = board::TilePos;

// Counts the game-flow calls the board makes instead of running them.
class CountingGame : public UIGame {
public:
    int wins = 0;
    int restarts = 0;
    double winTime = -1;
    void GameWin() override {
        ++wins;
        winTime = engine::Time::time();
        UIGame::GameWin();
    }
    void ReStartGame() override { ++restarts; }
};

class UIGameTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::PlayerPrefs::OpenInMemory();
        game = boardtest::LoadBoardScreen<CountingGame>();
        ASSERT_NE(game, nullptr);
        game->SetHost(&fake);
        game->SetRandomSource(&random);
    }
    void TearDown() override { engine::PlayerPrefs::OpenInMemory(); }

    UIMahjong* At(int layer, int row, int column) const {
        for (UIMahjong* t : game->uiMjList) {
            if (t->mLayer == layer && t->mRowindex == row && t->mColumnindex == column) return t;
        }
        return nullptr;
    }
    // Gives the tiles of the board the faces listed, in uiMjList order, and marks them.
    void SetFaces(const std::vector<int>& faces) {
        ASSERT_EQ(faces.size(), game->uiMjList.size());
        game->SetFaces(faces);
    }
    std::map<int, int> FaceCounts() const {
        std::map<int, int> counts;
        for (UIMahjong* t : game->uiMjList) ++counts[t->mSuit];
        return counts;
    }

    LogCapture log;
    engine::TestHost host;
    FakeBoardHost fake;
    board::SeededRandom random{12345};
    CountingGame* game = nullptr;
};

TEST_F(UIGameTest, CreatBoardOrderDrawOrderAndMarks) {
    // Layer 0: a row of three at row 2 (columns 0, 2, 4) and one at row 6 column 2; layer 1: a
    // tile over the right half of the row and one on its own.
    game->CreatBoard(Rows({P::At(0, 2, 0), P::At(0, 2, 2), P::At(0, 2, 4), P::At(0, 6, 2),
                           P::At(1, 2, 3), P::At(1, 12, 30)}));
    std::vector<P> order;
    for (UIMahjong* t : game->uiMjList) order.push_back(t->Position());
    EXPECT_EQ(order, (std::vector<P>{P::At(0, 2, 4), P::At(0, 2, 2), P::At(0, 2, 0), P::At(0, 6, 2),
                                     P::At(1, 2, 3), P::At(1, 12, 30)}));
    EXPECT_EQ(game->mTotalLayers, 2);
    // Children of layer 0 in ascending row - column: (2,4) -2, (2,2) 0, (2,0) 2, (6,2) 4.
    engine::GameObject* layer0 = game->mLayer[0];
    ASSERT_EQ(layer0->ChildCount(), 4u);
    EXPECT_EQ(layer0->Child(0), At(0, 2, 4)->gameObject());
    EXPECT_EQ(layer0->Child(1), At(0, 2, 2)->gameObject());
    EXPECT_EQ(layer0->Child(3), At(0, 6, 2)->gameObject());
    // Marks: the middle of the row and the two tiles under the top one are blocked.
    EXPECT_TRUE(At(0, 2, 0)->mCanMatch);
    EXPECT_FALSE(At(0, 2, 2)->mCanMatch);
    EXPECT_FALSE(At(0, 2, 4)->mCanMatch);  // covered at -1 by the layer 1 tile
    EXPECT_EQ(At(0, 2, 4)->uiMjPartner,
              (std::vector<UIMahjong*>{At(0, 2, 2), At(1, 2, 3), At(0, 2, 4)}));
    EXPECT_EQ(At(0, 2, 2)->tint(), UIMahjong::kBlockedTint);
    EXPECT_TRUE(At(1, 2, 3)->mCanMatch);
}

TEST_F(UIGameTest, FreshDealGivesOnePairPerNumberAndShowsTheBoard) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 2)}));
    EXPECT_EQ(FaceCounts(), (std::map<int, int>{{0, 2}}));
    EXPECT_EQ(log.Count("mjlist.Count == 0 ---> mjlist.Count = 0"), 1);
    EXPECT_FALSE(game->bottomToggleOn());
    // The show sequence plays layer 0, then switches the bottom bar on.
    EXPECT_TRUE(host.StepUntil([&] { return game->bottomToggleOn(); }, 2));
    const auto* layer0 = dynamic_cast<engine::TweenPosition*>(game->mBoardLayerAnimations[0]);
    ASSERT_NE(layer0, nullptr);
    EXPECT_NEAR(game->mLayer[0]->LocalPosition().y, layer0->to.y, 1e-3) << "layer 0 is in place";
}

TEST_F(UIGameTest, OddTileIsTakenOffTheBoard) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 6, 10), P::At(0, 12, 20)}));
    ASSERT_EQ(game->uiMjList.size(), 2u);
    EXPECT_EQ(game->uiMjList[0]->mSuit, game->uiMjList[1]->mSuit);
    host.Step();
    size_t tiles = 0;
    for (int l = 0; l < board::kLayerCount; ++l) tiles += game->mLayer[l]->ChildCount();
    EXPECT_EQ(tiles, 2u);
}

TEST_F(UIGameTest, DeadEndsAreRetriedAndTheTenthRestartsTheGame) {
    game->CreatBoard(Rows({P::At(0, 3, 3), P::At(1, 3, 3)}));
    EXPECT_EQ(log.Count("Dead Way!!!"), 10);
    EXPECT_EQ(log.Count("ReDealMahjong!"), 9);
    EXPECT_EQ(log.Count("ReStartGame!"), 1);
    EXPECT_EQ(game->restarts, 1);
    EXPECT_EQ(game->mGame.RedealTimesLeft(), 0);
    // A restarting deal starts no show sequence of its own.
    host.StepSeconds(1);
    EXPECT_FALSE(game->bottomToggleOn());
}

TEST_F(UIGameTest, RetriesAreSharedWithinOneGame) {
    game->mGame.RedealTimes() = 3;
    game->CreatBoard(Rows({P::At(0, 3, 3), P::At(1, 3, 3)}));
    EXPECT_EQ(log.Count("Dead Way!!!"), 3);
    EXPECT_EQ(game->restarts, 1);
}

TEST_F(UIGameTest, ShuffleKeepsPlacesAndFaceCountsAndCostsStarsInNormalMode) {
    std::vector<P> layout;
    for (int c = 0; c < 12; ++c) layout.push_back(P::At(0, (c % 3) * 4, (c / 3) * 6));
    layout.push_back(P::At(1, 0, 0));
    layout.push_back(P::At(1, 4, 6));
    game->CreatBoard(Rows(layout));
    host.StepSeconds(1);
    SetFaces({3, 3, 7, 7, 7, 7, 1, 1, 9, 9, 3, 3, 5, 5});
    const auto before = FaceCounts();
    std::vector<P> places;
    for (UIMahjong* t : game->uiMjList) places.push_back(t->Position());

    game->Shuffle();
    EXPECT_EQ(game->mGame.Shuffles(), 1);
    EXPECT_EQ(game->mGame.Rank(), 1);
    // The faces are dealt at once and stored with the shuffle; the tiles show them once the
    // board has hidden, and take no tap meanwhile.
    const auto stored = DataResumeGame::Load();
    ASSERT_TRUE(stored.has_value());
    EXPECT_EQ(stored->board, game->mGame.Board().ToJson());
    EXPECT_EQ(stored->shuffles, 1);
    const int selected = game->mGame.Board().Selected();
    game->uiMjList[0]->Onclick();
    EXPECT_EQ(game->mGame.Board().Selected(), selected);
    EXPECT_FALSE(game->bottomToggleOn());
    EXPECT_EQ(fake.events.back(), (std::pair<std::string, std::string>{"DoShuffle", "Normal_0"}));
    EXPECT_EQ(log.Count("restmjlist.Count = 14suitlist.Count = 7"), 1);
    EXPECT_TRUE(host.StepUntil([&] { return game->bottomToggleOn(); }, 3));
    EXPECT_EQ(FaceCounts(), before);
    std::vector<P> after;
    for (UIMahjong* t : game->uiMjList) after.push_back(t->Position());
    EXPECT_EQ(after, places);
    EXPECT_EQ(game->mGame.RedealTimesLeft(), 10);

    // A daily game counts no shuffle and keeps its stars.
    fake.mode = Define::GameMode::daily;
    fake.dailyId = 17;
    game->ReSetTimeRecord();
    game->Shuffle();
    EXPECT_EQ(game->mGame.Shuffles(), 0);
    EXPECT_EQ(game->mGame.Rank(), 3);
    EXPECT_EQ(fake.events.back().second, "Daily_17");
}

TEST_F(UIGameTest, SelectionSequence) {
    // Four free tiles far apart: faces 4, 4, 6, 8.
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 0, 20), P::At(0, 8, 0)}));
    SetFaces({4, 4, 6, 8});
    UIMahjong* a = game->uiMjList[0];
    UIMahjong* b = game->uiMjList[1];
    UIMahjong* c = game->uiMjList[2];

    a->Onclick();
    EXPECT_TRUE(a->mSelectMask->activeSelf());
    ASSERT_EQ(game->mjPairList.size(), 1u);
    a->Onclick();  // the selected tile again: nothing selected
    EXPECT_FALSE(a->mSelectMask->activeSelf());
    EXPECT_TRUE(game->mjPairList.empty());

    c->Onclick();
    a->Onclick();  // another face: the selection moves
    EXPECT_FALSE(c->mSelectMask->activeSelf());
    EXPECT_TRUE(a->mSelectMask->activeSelf());
    EXPECT_EQ(game->mjPairList, (std::vector<std::vector<UIMahjong*>>{{a}}));

    b->Onclick();  // same face: a pair, off the board at once
    EXPECT_EQ(game->mjPairList, (std::vector<std::vector<UIMahjong*>>{{a, b}}));
    EXPECT_EQ(game->uiMjList.size(), 2u);
    EXPECT_TRUE(a->isMoving && b->isMoving);
    EXPECT_EQ(a->gameObject()->parent(), game->mMahjongBox);
    // The next click starts a new selection while the pair flies.
    c->Onclick();
    EXPECT_EQ(game->mjPairList.size(), 2u);
    EXPECT_EQ(game->mjPairList.back(), (std::vector<UIMahjong*>{c}));
}

TEST_F(UIGameTest, MatchFreesBlockedTilesAtOnce) {
    // A row of three on layer 0 (faces 2, 5, 2): the middle one is blocked until the pair of
    // ends goes. With faces 2 and 2 on the ends, removing them frees the middle tile.
    game->CreatBoard(Rows({P::At(0, 4, 4), P::At(0, 4, 6), P::At(0, 4, 8), P::At(0, 10, 20)}));
    SetFaces({2, 5, 2, 5});
    UIMahjong* middle = At(0, 4, 6);
    EXPECT_FALSE(middle->mCanMatch);
    At(0, 4, 4)->Onclick();
    At(0, 4, 8)->Onclick();
    EXPECT_TRUE(middle->mCanMatch);
    EXPECT_EQ(middle->tint(), engine::Color::White());
    EXPECT_EQ(fake.noMatch, 0);
}

// A wrong pick only moved the selection: both tiles now shake and the mismatch sounds, once.
TEST_F(UIGameTest, WrongPairShakesBothTilesWithTheMismatchSound) {
    game->CreatBoard(Rows({P::At(0, 4, 4), P::At(0, 4, 14), P::At(0, 10, 4), P::At(0, 10, 14)}));
    SetFaces({2, 5, 2, 5});
    UIMahjong* a = At(0, 4, 4);
    UIMahjong* b = At(0, 4, 14);
    fake.sounds.clear();
    fake.clips.clear();
    a->Onclick();
    EXPECT_TRUE(fake.clips.empty()) << "a first pick does not shake";
    b->Onclick();
    EXPECT_EQ(fake.sounds, (std::vector<std::string>{"pickup.mp3", "pickup.mp3", "mismatch.mp3"}));
    ASSERT_EQ(fake.clips.size(), 2u);
    EXPECT_EQ(fake.clips[0].first, a->mMahjongAnimation);
    EXPECT_EQ(fake.clips[1].first, b->mMahjongAnimation);
    EXPECT_EQ(fake.clips[0].second, "MahjongShake");
    EXPECT_EQ(game->mGame.Board().Selected(), b->mId) << "the new pick is the selection";
    // Picking the selection again only deselects it.
    b->Onclick();
    EXPECT_EQ(fake.clips.size(), 2u);
    EXPECT_EQ(fake.sounds.back(), "pickup.mp3");
}

TEST_F(UIGameTest, WinComesOnlyAfterTheLastPairReachesTheDisplay) {
    game->CreatBoard(Rows({P::At(0, 5, 4), P::At(0, 5, 14)}));
    host.StepSeconds(1);
    const double clickTime = host.scene().time();
    game->uiMjList[0]->Onclick();
    game->uiMjList[1]->Onclick();
    EXPECT_TRUE(game->uiMjList.empty());
    EXPECT_TRUE(game->GameOver()) << "won (and stored) the moment the last pair went";
    EXPECT_FALSE(game->bottomToggleOn());
    EXPECT_EQ(fake.noMatch, 0);  // an empty board is not a dead one
    host.StepSeconds(1.0);
    EXPECT_EQ(game->wins, 0);
    EXPECT_EQ(fake.sounds.back(), "match.mp3");
    EXPECT_EQ(game->mParticalList.size(), 1u);
    host.StepSeconds(0.5);
    EXPECT_EQ(game->wins, 1);
    EXPECT_NEAR(game->winTime - clickTime, 1.2, 0.1);
    // Both tiles rest side by side in the display, 80 units apart.
    const auto& pair = game->mjPairList.back();
    EXPECT_EQ(pair[0]->gameObject()->parent(), game->mMahjongDrawerMove);
    const float gap = std::abs(pair[1]->gameObject()->WorldPosition().x -
                               pair[0]->gameObject()->WorldPosition().x);
    EXPECT_NEAR(gap, 80 * game->mScale, 0.5);
}

TEST_F(UIGameTest, TwoPairsInQuickSuccessionSlideTheDisplayOutOnce) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10)}));
    SetFaces({1, 1, 2, 2});
    host.StepSeconds(1);
    auto* display = game->mMahjongDrawerMoveAnimation;
    UIMahjong* first = game->uiMjList[0];
    UIMahjong* second = game->uiMjList[1];
    UIMahjong* third = game->uiMjList[2];
    UIMahjong* fourth = game->uiMjList[3];
    first->Onclick();
    second->Onclick();
    host.StepSeconds(0.3);
    third->Onclick();
    fourth->Onclick();
    EXPECT_TRUE(display->forward());
    // The first pair's right tile arrives at about 1.2 s: the display must stay in.
    host.StepSeconds(1.0);
    EXPECT_TRUE(display->forward());
    EXPECT_EQ(game->wins, 0);
    host.StepSeconds(0.5);
    EXPECT_FALSE(display->forward());
    EXPECT_EQ(game->wins, 1);
}

TEST_F(UIGameTest, MatchLeavingNoFreePairOpensTheNoMatchOffer) {
    // Row of three (faces 1, 2, 1) plus a lone tile with face 2: after the ends go, the middle
    // 2 and the lone 2 are free: a pair. With the lone tile 3 instead there is none.
    game->CreatBoard(Rows({P::At(0, 4, 4), P::At(0, 4, 6), P::At(0, 4, 8), P::At(0, 10, 20)}));
    SetFaces({1, 2, 1, 3});
    At(0, 4, 4)->Onclick();
    At(0, 4, 8)->Onclick();
    EXPECT_EQ(fake.noMatch, 1);
    EXPECT_TRUE(game->CheckDead());
    EXPECT_GE(log.Count("No Pair Exist!"), 1);
}

TEST_F(UIGameTest, HintsMarkDifferentPairsUntilNoneIsLeft) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10),
                           P::At(0, 14, 30), P::At(0, 12, 20)}));
    SetFaces({6, 6, 8, 8, 6, 9});
    const auto& l = game->uiMjList;
    int paid = 0;
    game->ShowPairTip([&] { ++paid; });
    EXPECT_TRUE(l[0]->isHinting && l[1]->isHinting);
    EXPECT_TRUE(l[0]->mHintMask->activeSelf());
    game->ShowPairTip([&] { ++paid; });
    EXPECT_TRUE(l[2]->isHinting && l[3]->isHinting);
    // The third 6 has no unmarked partner: nothing is marked and nothing is paid.
    game->ShowPairTip([&] { ++paid; });
    EXPECT_EQ(paid, 2);
    EXPECT_FALSE(l[4]->isHinting || l[5]->isHinting);
    EXPECT_EQ(log.Count("No Pair Exist!"), 1);

    // A shuffle deals new faces: the marks go with the old ones.
    host.StepSeconds(1);
    game->Shuffle();
    EXPECT_TRUE(host.StepUntil([&] { return game->bottomToggleOn(); }, 3));
    for (UIMahjong* tile : l) {
        EXPECT_FALSE(tile->isHinting);
        EXPECT_FALSE(tile->mHintMask->activeSelf());
    }
}

TEST_F(UIGameTest, GetPairAndFindOnePairOrder) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10)}));
    SetFaces({5, 7, 7, 5});
    const auto& l = game->uiMjList;
    EXPECT_EQ(game->GetPair(l), (std::vector<UIMahjong*>{l[0], l[3]}));
    EXPECT_EQ(game->FindOnePair(l), (std::vector<UIMahjong*>{l[0], l[3]}));
    EXPECT_EQ(game->FindOnePair({l[1], l[0]}), (std::vector<UIMahjong*>{l[1]}));
    EXPECT_TRUE(game->GetPair({l[0], l[1]}).empty());
}

// Drawing a pair: two tiles give both and leave none; more give two different ones of the list
// and take them out of it; fewer than two give none and leave the list as it was.
TEST_F(UIGameTest, GetTowItemsTakesTwoTilesOutOfTheList) {
    game->CreatBoard(
        Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10), P::At(0, 12, 20)}));
    const std::vector<UIMahjong*> all = game->uiMjList;
    ASSERT_EQ(all.size(), 4u);
    const struct {
        size_t size, drawn, left;
    } cases[] = {{2, 2, 0}, {3, 2, 1}, {4, 2, 2}, {1, 0, 1}, {0, 0, 0}};
    for (const auto& c : cases) {
        std::vector<UIMahjong*> list(all.begin(), all.begin() + static_cast<long>(c.size));
        const std::vector<UIMahjong*> pair = game->GetTowItems(list);
        ASSERT_EQ(pair.size(), c.drawn) << c.size << " tiles";
        EXPECT_EQ(list.size(), c.left) << c.size << " tiles";
        if (c.drawn == 2) {
            EXPECT_NE(pair[0], pair[1]);
        }
        for (UIMahjong* tile : pair) {
            EXPECT_NE(std::find(all.begin(), all.begin() + static_cast<long>(c.size), tile),
                      all.begin() + static_cast<long>(c.size));
            EXPECT_EQ(std::find(list.begin(), list.end(), tile), list.end());
        }
    }
}

TEST_F(UIGameTest, FitWithoutAnimationScalesBoardBoxAndDisplay) {
    // Rows 0 to 14, columns 0 to 30, top layer 2: s = 720 / 1311.
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 14, 30), P::At(2, 6, 14), P::At(1, 6, 16)}));
    EXPECT_NEAR(game->mScale, 0.5492, 1e-4);
    for (engine::GameObject* go : {game->mBoard, game->mBox, game->mDrawer}) {
        EXPECT_NEAR(go->rect().localScale.x, 0.5492, 1e-4);
    }
    EXPECT_NEAR(game->mBoard->LocalPosition().x, -162.29, 0.01);
    EXPECT_NEAR(game->mBoard->LocalPosition().y, -43.66, 0.01);
}

TEST_F(UIGameTest, AnimatedFitOnlyWithAutoFitOn) {
    game->CreatBoard(Rows({P::At(0, 4, 10), P::At(0, 6, 12), P::At(0, 0, 0), P::At(0, 14, 30)}));
    const float scale = game->mBoard->rect().localScale.x;
    // Leave the pair at rows 4 to 6, columns 10 to 12: s capped at 1.15.
    std::erase_if(game->uiMjList,
                  [](UIMahjong* t) { return t->mRowindex == 0 || t->mRowindex == 14; });
    game->AutoFitMahjong(true);
    host.StepSeconds(0.6);
    EXPECT_FLOAT_EQ(game->mBoard->rect().localScale.x, scale);
    EXPECT_FLOAT_EQ(game->mScale, 1.15f);

    game->AutoFit(true);
    game->AutoFitMahjong(true);
    host.StepSeconds(0.6);
    EXPECT_NEAR(game->mBoard->rect().localScale.x, 1.15, 1e-4);
    EXPECT_NEAR(game->mBoard->LocalPosition().x, -145.48, 0.01);
    EXPECT_NEAR(game->mBoard->LocalPosition().y, -232.88, 0.01);
    EXPECT_NEAR(game->mBox->rect().localScale.x, scale, 1e-6);
}

TEST_F(UIGameTest, WideWindowSmallBoardNoLongerSitsSmallAndAResizeRefits) {
    engine::Scene* scene = game->gameObject()->scene();
    const engine::Vec2 portrait = scene->screenSize;
    // A 1280x720 window: the screen is 2275.6 units wide. Rows 0 to 4, columns 0 to 10: the cap
    // of a square area, 1.15 x 1000 / 720, where the portrait column allowed 1.15.
    scene->screenSize = {2275.56f, 1280};
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 4, 10)}));
    EXPECT_NEAR(game->mBoard->rect().localScale.x, 1.5972, 1e-4);
    // Made narrow again, the next frame fits it to the portrait column, at once.
    scene->screenSize = portrait;
    host.Step(1);
    EXPECT_NEAR(game->mBoard->rect().localScale.x, 1.15, 1e-4);
    EXPECT_NEAR(game->mScale, 1.15, 1e-4);
}

TEST_F(UIGameTest, AutoFitSwitchSavesAndShowsANoticeOnlyOnChange) {
    EXPECT_EQ(engine::PlayerPrefs::GetString("DataAutoFit"), R"({"autoFit":false})");
    fake.texts.clear();
    game->AutoFit(false);
    EXPECT_TRUE(fake.texts.empty());
    game->SetBottomToggle(true);
    game->AutoFit(true);
    EXPECT_EQ(engine::PlayerPrefs::GetString("DataAutoFit"), R"({"autoFit":true})");
    EXPECT_EQ(fake.texts[game->mAutoFitText], "Auto Fit : ON");
    EXPECT_FALSE(game->bottomToggleOn());
    host.StepSeconds(0.5);
    EXPECT_TRUE(game->mAutoFitAnim->forward());
    host.StepSeconds(1.0);
    EXPECT_FALSE(game->mAutoFitAnim->forward());
    game->AutoFit(false);
    EXPECT_EQ(fake.texts[game->mAutoFitText], "Auto Fit : OFF");
}

TEST(UIGameRecordTest, StoredSwitchIsReadWhenTheScreenIsHostedAndABadRecordIsKeptAside) {
    engine::PlayerPrefs::OpenInMemory();
    LogCapture log;
    engine::TestHost host;
    FakeBoardHost fake;
    engine::PlayerPrefs::SetString("DataAutoFit", R"({"autoFit":true})");
    UIGame* screen = boardtest::LoadBoardScreen();
    EXPECT_FALSE(screen->mDataAutoFit.autoFit) << "no host, no store: the default";
    screen->SetHost(&fake);
    EXPECT_TRUE(screen->mDataAutoFit.autoFit);
    engine::PlayerPrefs::SetString("DataAutoFit", R"({"autoFit":"yes"})");
    screen = boardtest::LoadBoardScreen();
    screen->SetHost(&fake);
    EXPECT_FALSE(screen->mDataAutoFit.autoFit);
    EXPECT_EQ(engine::PlayerPrefs::GetString("DataAutoFit.bad"), R"({"autoFit":"yes"})");
    engine::PlayerPrefs::OpenInMemory();
}

TEST_F(UIGameTest, HideThenShowPlaysTheLayersAndRecycleClearsEverything) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 2), P::At(1, 0, 1), P::At(1, 4, 20)}));
    host.StepSeconds(1);
    bool hidden = false;
    game->HideBoard([&] { hidden = true; });
    EXPECT_TRUE(host.StepUntil([&] { return hidden; }, 2));
    EXPECT_FALSE(game->mBoardLayerAnimations[0]->forward());
    EXPECT_FALSE(game->mBoardLayerAnimations[1]->forward());
    EXPECT_FALSE(game->mMahjongDrawerMoveAnimation->forward());
    bool shown = false;
    game->ShowBoard([&] { shown = true; });
    EXPECT_TRUE(host.StepUntil([&] { return shown; }, 2));
    EXPECT_TRUE(game->mBoardLayerAnimations[1]->forward());

    game->uiMjList[0]->Onclick();
    game->RecycleAllMj();
    EXPECT_TRUE(game->uiMjList.empty() && game->mjPairList.empty());
    host.Step();
    EXPECT_EQ(game->mLayer[0]->ChildCount() + game->mLayer[1]->ChildCount(), 0u);
}

}  // namespace

namespace {

// Undo: the last pair comes back where it was, blocks again what it blocked, and costs a star.
TEST_F(UIGameTest, UndoPutsTheLastPairBackAsOftenAsThereArePairs) {
    // A row of three (faces 2, 5, 2) and a lone 5: the ends go first, then the middle and the
    // lone tile.
    game->CreatBoard(Rows({P::At(0, 4, 4), P::At(0, 4, 6), P::At(0, 4, 8), P::At(0, 10, 20)}));
    SetFaces({2, 5, 2, 5});
    host.StepSeconds(1);
    UIMahjong* left = At(0, 4, 4);
    UIMahjong* middle = At(0, 4, 6);
    const engine::Vec2 home = left->gameObject()->rect().anchoredPosition;
    left->Onclick();
    At(0, 4, 8)->Onclick();
    host.StepSeconds(1.5);
    ASSERT_EQ(game->pairsInFlight(), 0);
    EXPECT_TRUE(middle->mCanMatch);

    game->Undo();
    EXPECT_EQ(game->uiMjList.size(), 4u) << "the state has the pair back at once";
    EXPECT_TRUE(game->mjPairList.empty());
    EXPECT_FALSE(middle->mCanMatch) << "the ends block the middle again";
    EXPECT_EQ(game->mGame.Undos(), 1);
    EXPECT_EQ(game->mGame.Rank(), 2);
    EXPECT_EQ(fake.texts[game->mStarTitle], "No Shuffle\n& In 04 : 00");
    EXPECT_EQ(fake.events.back(), (std::pair<std::string, std::string>{"DoUndo", "Normal_0"}));
    EXPECT_TRUE(left->isMoving) << "flying back";
    EXPECT_TRUE(host.StepUntil([&] { return game->pairsInFlight() == 0; }, 2));
    EXPECT_FALSE(left->isMoving);
    EXPECT_EQ(left->gameObject()->parent(), game->mLayer[0]);
    EXPECT_EQ(left->gameObject()->rect().anchoredPosition, home);
    EXPECT_TRUE(left->receivesClicks());

    // Played again with the middle and the lone tile left: the ends' pair is put back while
    // it is still flying off, at once and from where it is.
    left->Onclick();
    At(0, 4, 8)->Onclick();
    host.StepSeconds(0.2);
    ASSERT_EQ(game->pairsInFlight(), 1);
    game->Undo();
    EXPECT_EQ(game->uiMjList.size(), 4u) << "no undo waits for a flight";
    EXPECT_EQ(game->mGame.Undos(), 2);
    EXPECT_TRUE(host.StepUntil([&] { return game->pairsInFlight() == 0; }, 5));
    for (UIMahjong* tile : game->uiMjList) {
        EXPECT_FALSE(tile->isMoving);
        EXPECT_EQ(tile->gameObject()->parent(), game->mLayer[0]);
    }
    EXPECT_EQ(left->gameObject()->rect().anchoredPosition, home);

    // The last pair taken wins at once: nothing is put back after it.
    left->Onclick();
    At(0, 4, 8)->Onclick();
    middle->Onclick();
    At(0, 10, 20)->Onclick();
    EXPECT_TRUE(game->GameOver());
    game->Undo();
    EXPECT_EQ(game->mGame.Undos(), 2);
    EXPECT_EQ(game->mGame.Board().TilesLeft(), 0);
    EXPECT_TRUE(host.StepUntil([&] { return game->wins == 1; }, 5));
}

// Redo (Ctrl+Shift+Z): the pair put back last goes off again, a new match forgets what there
// was to redo, and redoing the last pair wins.
TEST_F(UIGameTest, RedoTakesThePairPutBackOffAgainUntilANewMove) {
    game->CreatBoard(Rows({P::At(0, 4, 4), P::At(0, 4, 6), P::At(0, 4, 8), P::At(0, 10, 20)}));
    SetFaces({2, 5, 2, 5});
    host.StepSeconds(1);
    UIMahjong* left = At(0, 4, 4);
    UIMahjong* middle = At(0, 4, 6);
    left->Onclick();
    At(0, 4, 8)->Onclick();
    game->Undo();
    EXPECT_EQ(game->uiMjList.size(), 4u);
    game->Redo();
    EXPECT_EQ(game->uiMjList.size(), 2u) << "off again at once, though it was flying back";
    EXPECT_TRUE(middle->mCanMatch);
    EXPECT_EQ(game->mGame.Undos(), 1) << "the undo still counts";
    EXPECT_EQ(game->mGame.Rank(), 2);
    game->Redo();  // nothing more to redo
    EXPECT_EQ(game->uiMjList.size(), 2u);
    EXPECT_TRUE(host.StepUntil([&] { return game->pairsInFlight() == 0; }, 5));

    // Undo, then a new match: the redo is forgotten.
    game->Undo();
    EXPECT_TRUE(host.StepUntil([&] { return game->pairsInFlight() == 0; }, 5));
    left->Onclick();
    At(0, 4, 8)->Onclick();
    EXPECT_FALSE(game->mGame.CanRedo());

    // The last pair wins.
    host.StepSeconds(1.5);
    middle->Onclick();
    At(0, 10, 20)->Onclick();
    EXPECT_TRUE(game->GameOver());
    EXPECT_TRUE(host.StepUntil([&] { return game->wins == 1; }, 5));
}

// The board asks its host, not the SDK, whether it is on top, whether the pause is over it and
// to put the restart question; and reads its settings from the store its host hands it.
TEST_F(UIGameTest, KeysPauseAndSettingsGoThroughTheHost) {
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10)}));
    host.StepSeconds(1);
    ASSERT_TRUE(game->IsShow());
    fake.topView = game;
    host.PressShortcut('n');
    host.Step();
    EXPECT_EQ(fake.confirms, (std::vector<std::string>{UIBoardKeys::kRestartTitle}));
    fake.topView = nullptr;  // another view is on top: the keys are not the board's
    host.PressShortcut('n');
    host.Step();
    EXPECT_EQ(fake.confirms.size(), 1u);

    const auto boardAlpha = [&] {
        auto* group = game->mBoard->GetComponent<engine::ui::CanvasGroup>();
        return group != nullptr ? group->alpha : 1.0f;
    };
    fake.pauseShowing = true;
    host.Step();
    EXPECT_EQ(boardAlpha(), 0) << "a paused board is hidden";
    fake.pauseShowing = false;
    host.Step();
    EXPECT_EQ(boardAlpha(), 1);

    // Corner indices switched on in the host's store reach the tiles at the next frame.
    DataComfort comfort;
    comfort.cornerIndices = true;
    comfort.Save(*fake.Records().store);
    host.Step();
    EXPECT_TRUE(game->Comfort().cornerIndices);
    for (UIMahjong* tile : game->uiMjList)
        EXPECT_TRUE(tile->mIndex != nullptr && tile->mIndex->activeSelf());
}

// A board without a host has no store: its settings are the defaults whatever the game stored.
TEST(UIGameRecordTest, ABoardWithoutAHostReadsNoStoredSettings) {
    engine::PlayerPrefs::OpenInMemory();
    engine::TestHost host;
    engine::PlayerPrefs::SetString(DataComfort::kKey, R"({"cornerIndices":true,"zoom":2})");
    UIGame* screen = boardtest::LoadBoardScreen();
    EXPECT_EQ(screen->Comfort(), DataComfort{});
    FakeBoardHost fake;
    screen->SetHost(&fake);
    EXPECT_TRUE(screen->Comfort().cornerIndices);
    EXPECT_FLOAT_EQ(screen->Comfort().zoom, 2);
    engine::PlayerPrefs::OpenInMemory();
}

TEST_F(UIGameTest, UndoInADailyGameCostsNoStarsAndHidesTheStarBadge) {
    fake.mode = Define::GameMode::daily;
    game->ReSetTimeRecord();
    EXPECT_FALSE(game->mUndoPenalty->activeSelf());
    game->CreatBoard(Rows({P::At(0, 0, 0), P::At(0, 0, 10), P::At(0, 8, 0), P::At(0, 8, 10)}));
    SetFaces({1, 1, 2, 2});
    host.StepSeconds(1);
    game->uiMjList[0]->Onclick();
    game->uiMjList[1]->Onclick();
    host.StepSeconds(1.5);
    game->Undo();
    EXPECT_EQ(game->mGame.Rank(), 3);
    EXPECT_EQ(game->uiMjList.size(), 4u);
}

}  // namespace
