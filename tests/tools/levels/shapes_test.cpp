// The shape kit: masks, mirrored placement, support and the even-count fix.
#include "tools/levels/Shapes.h"

#include <gtest/gtest.h>

#include "tools/levels/Themes.h"

namespace levels {
namespace {

TEST(Mask, FromAShapeIsMirrorSymmetricAboutTheAxis) {
    const Mask m = Mask::From(Symmetric(Box(60, -100, 300, 100)) | Circle(0, 0, 150));
    EXPECT_GT(m.Count(), 0);
    for (int r = 0; r < Mask::kH; ++r) {
        for (int c = 0; c < 34; ++c) EXPECT_EQ(m.Get(r, c), m.Get(r, 33 - c)) << r << "," << c;
    }
    EXPECT_EQ(m.Mirrored().Count(), m.Count());
}

TEST(Mask, ErodeShrinksByWholeCells) {
    Mask m;
    for (int r = 2; r < 8; ++r) {
        for (int c = 4; c < 12; ++c) m.Set(r, c, true);
    }
    EXPECT_EQ(m.Eroded(1, 0).Count(), 6 * 6);
    EXPECT_EQ(m.Eroded(2, 1).Count(), 4 * 4);
    EXPECT_EQ(m.Eroded(0, 0).Count(), m.Count());
    EXPECT_EQ(m.Eroded(1, 1).Dilated(1, 1).Count(), m.Count());
}

TEST(Figure, SymmetricFiguresPlaceMirrorPairs) {
    Figure f(true);
    EXPECT_TRUE(f.Place({0, 3, 10}));
    EXPECT_EQ(f.Count(), 2);
    EXPECT_EQ(f.Tiles()[1], (Tile{0, 3, 22}));
    EXPECT_TRUE(f.Place({0, 3, kAxisColumn}));  // its own mirror
    EXPECT_EQ(f.Count(), 3);
    EXPECT_FALSE(f.Place({0, 3, 33}));  // its mirror would lie at column -1
    EXPECT_FALSE(f.Place({0, 4, 11}));  // overlaps the tile at row 3, column 10
}

TEST(Figure, UpperTilesNeedFullSupport) {
    Figure f(false);
    ASSERT_TRUE(f.Place({0, 0, 0}));
    ASSERT_TRUE(f.Place({0, 0, 2}));
    EXPECT_TRUE(f.Place({1, 0, 1}));   // over the right half of one and the left of the other
    EXPECT_FALSE(f.Place({1, 0, 3}));  // hangs over column 4, where nothing lies
    Figure g(false);
    ASSERT_TRUE(g.Place({0, 0, 0}));
    EXPECT_FALSE(g.Place({1, 1, 0}));  // row 2 below is empty
}

TEST(Figure, MakeEvenTakesAnUncoveredAxisTileOrAddsOne) {
    Figure f(true);
    f.Place({0, 0, 14});           // and its mirror at 18
    f.Place({0, 0, kAxisColumn});  // 3 tiles
    ASSERT_EQ(f.Count(), 3);
    ASSERT_TRUE(f.MakeEven());
    EXPECT_EQ(f.Count(), 2);

    Figure g(true);
    g.Place({0, 0, 14});
    g.Place({0, 0, kAxisColumn});
    g.Place({1, 0, 15});  // a mirror pair over the axis tile, which can no longer be taken
    g.Place({0, 4, 15});  // a pair side by side with room for an axis tile on top
    ASSERT_EQ(g.Count(), 7);
    ASSERT_TRUE(g.MakeEven());
    EXPECT_EQ(g.Count(), 8);
    EXPECT_EQ(g.Layers(), 2);  // the added tile stays within the figure's height
    EXPECT_EQ(g.Tiles().back(), (Tile{1, 4, kAxisColumn}));
}

TEST(Kit, StraightLayersStackOnTilesOfAnyParity) {
    Figure f(false);
    f.Place({0, 1, 3});
    f.Place({0, 6, 8});
    EXPECT_EQ(kit::AddLay(f, 1, kit::Full(), kit::Lay::Straight), 2);
    EXPECT_EQ(kit::AddLay(f, 2, kit::Full(), kit::Lay::OffsetColumns), 0);  // nothing under it
}

}  // namespace
}  // namespace levels
