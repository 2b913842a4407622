// The decoding scale of pictures: the canvas's scale at least, in eighths, never above the file.
#include "engine/sdl/PictureScale.h"

#include <gtest/gtest.h>

namespace engine::sdl {
namespace {

TEST(PictureScale, DecodeScaleFollowsTheLargerOfDrawAndCanvasInEighths) {
    struct Case {
        float drawn, canvas, scale;
    };
    const Case cases[] = {
        {0, 0.75f, 0.75f},        // 540 x 960 window: the canvas's own scale
        {0.3f, 0.5625f, 0.625f},  // 1280 x 720: 0.5625 rounded up to five eighths
        {0.9f, 0.75f, 1},         // a picture drawn larger than the canvas
        {2, 0.5f, 1},             // never above the file
        {0, 1.5f, 1},             // a large window: the file as it is
        {0, 0.05f, 0.125f},       // the smallest scale
        {0.5f, 0.5f, 0.5f},       // exactly an eighth: not rounded up
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(DecodeScale(c.drawn, c.canvas), c.scale)
            << "drawn " << c.drawn << ", canvas " << c.canvas;
}

TEST(PictureScale, DrawnScaleOfAStretchedBarIsItsUnstretchedSide) {
    SpriteData sprite;
    sprite.rect = {0, 0, 64, 32};
    ui::DrawCmd cmd;
    cmd.kind = ui::DrawKind::Sprite;
    cmd.sprite = &sprite;
    cmd.src = sprite.rect;
    // 640 units wide (stretched ten times), 32 high, on a canvas at 0.75.
    cmd.corners = {Vec2{0, 0}, Vec2{640, 0}, Vec2{640, 32}, Vec2{0, 32}};
    EXPECT_FLOAT_EQ(DrawnScale(cmd, 0.75f, {}), 0.75f);
    // A plain fill says nothing about the scale of its atlas.
    sprite.rect = cmd.src = {0, 0, 8, 8};
    EXPECT_FLOAT_EQ(DrawnScale(cmd, 0.75f, {}), 0);
}

}  // namespace
}  // namespace engine::sdl
