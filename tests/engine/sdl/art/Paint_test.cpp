// The software painter: compositing, anti-aliased coverage, resampling and blur.
#include "engine/sdl/art/Paint.h"

#include <gtest/gtest.h>

namespace engine::art {
namespace {

// Measures covered area in pixels: an opaque pixel counts 1, a half-covered one about 0.5. The sum
// for an opaque shape can thus be compared with its geometric area.
double AlphaSum(const Image& img) {
    double sum = 0;
    for (int y = 0; y < img.Height(); ++y)
        for (int x = 0; x < img.Width(); ++x) sum += img.At(x, y).a / 255.0;
    return sum;
}

TEST(Image, BlendIsSourceOverWithStraightAlpha) {
    struct Case {
        Color dst, src;
        float coverage;
        Pixel expected;
    };
    // Third case by hand: alpha is 0.5 + 0.5 * 0.5 = 0.75, or 191. Red is 0.5 / 0.75, or 170, and
    // blue 0.25 / 0.75, or 85. The division by the resulting alpha is what keeps the colour
    // straight.
    const Case cases[] = {
        {Color::Black(), Color::White(), 0.5f, {128, 128, 128, 255}},
        {Color::Clear(), Color{1, 0, 0, 1}, 0.5f, {255, 0, 0, 128}},  // colour kept, not darkened
        {Color{0, 0, 1, 0.5f}, Color{1, 0, 0, 0.5f}, 1.0f, {170, 0, 85, 191}},
        {Color::White(), Color::Black(), 0.0f, {255, 255, 255, 255}},
    };
    for (const Case& c : cases) {
        Image img(1, 1, c.dst);
        img.Blend(0, 0, c.src, c.coverage);
        Pixel p = img.At(0, 0);
        EXPECT_NEAR(p.r, c.expected.r, 1);
        EXPECT_NEAR(p.g, c.expected.g, 1);
        EXPECT_NEAR(p.b, c.expected.b, 1);
        EXPECT_NEAR(p.a, c.expected.a, 1);
    }
    // An image made without a colour starts fully transparent, so the sum stays 0 unless one of
    // the two blends writes somewhere.
    Image img(2, 2);
    img.Blend(-1, 0, Color::White());  // out of range is ignored, not a crash
    img.Blend(0, 5, Color::White());
    EXPECT_EQ(AlphaSum(img), 0);
}

TEST(Paint, FilledShapesCoverTheirArea) {
    Image img(100, 100);
    Fill(img, Circle{50, 50, 30}, Color::White());
    EXPECT_NEAR(AlphaSum(img), 3.14159 * 30 * 30, 30);
    // The edge is anti-aliased: some pixels are partly covered.
    int partial = 0;
    for (int x = 0; x < 100; ++x) partial += img.At(x, 50).a > 0 && img.At(x, 50).a < 255;
    EXPECT_GE(partial, 1);

    Image rect(100, 100);
    // The left edge falls in mid-pixel: columns 10 and 50 are each half covered, and with the 39
    // full columns between them the width still adds up to 40.
    Fill(rect, RoundRect{10.5f, 20, 40, 30, 0}, Color::White());
    EXPECT_NEAR(AlphaSum(rect), 40 * 30, 2);
    Image ring(100, 100);
    Fill(ring, Subtract<Circle, Circle>{{50, 50, 30}, {50, 50, 20}}, Color::White());
    EXPECT_NEAR(AlphaSum(ring), 3.14159 * (30 * 30 - 20 * 20), 30);
    Image tri(100, 100);
    Fill(tri, Polygon{{{0, 0}, {80, 0}, {0, 60}}}, Color::White());
    EXPECT_NEAR(AlphaSum(tri), 80 * 60 / 2.0, 40);
}

TEST(Image, ScalingKeepsCoverageAndColour) {
    Image src(40, 40, Color{0.2f, 0.6f, 0.4f, 1});
    Image down(100, 100);
    // The 40 x 40 source lands on 20 x 20 pixels, so 400 is the expected area. Green 0.6 is 153 of
    // 255.
    BlitScaled(down, src, 10, 10, 20, 20);
    EXPECT_NEAR(AlphaSum(down), 400, 25);
    Pixel mid = down.At(20, 20);
    EXPECT_NEAR(mid.g, 153, 2);
    EXPECT_EQ(mid.a, 255);

    Image up = Resize(src, 120, 120);
    // Exact equality is fair because the source has one colour throughout, so any weighted average
    // of its pixels is that colour again.
    EXPECT_EQ(up.At(60, 60), src.At(20, 20));
    // A half-transparent picture shrunk stays half-transparent and keeps its colour.
    Image ghost(10, 10, Color{1, 0, 0, 0.5f});
    Image small = Resize(ghost, 3, 3);
    EXPECT_NEAR(small.At(1, 1).a, 128, 2);
    EXPECT_EQ(small.At(1, 1).r, 255);
}

TEST(Image, BlurSpreadsWithoutDarkeningOrLosingCoverage) {
    Image img(60, 60);
    Fill(img, RoundRect{20, 20, 20, 20, 0}, Color{1, 0.5f, 0, 1});
    double before = AlphaSum(img);
    Blur(img, 3);
    EXPECT_NEAR(AlphaSum(img), before, before * 0.02);
    // Three pixels left of the square's edge at x = 20, so this pixel was transparent before and
    // all its alpha comes from the blur. Averaging colours without weighting them by alpha would
    // pull its red below 255.
    Pixel fringe = img.At(17, 30);
    EXPECT_GT(fringe.a, 0);
    EXPECT_LT(fringe.a, 255);
    EXPECT_NEAR(fringe.r, 255, 2);  // no dark halo from the transparent surroundings
    EXPECT_NEAR(fringe.g, 128, 2);
}

TEST(Image, OpaqueBoundsAndCrop) {
    Image img(30, 20);
    EXPECT_TRUE(OpaqueBounds(img).Empty());
    img.Set(4, 3, Color::White());
    img.Set(20, 15, Color::White());
    PixelRect b = OpaqueBounds(img);
    // Both end pixels count: the width is 20 - 4 + 1 = 17 and the height 15 - 3 + 1 = 13.
    EXPECT_EQ(b, (PixelRect{4, 3, 17, 13}));
    Image c = Crop(img, b);
    EXPECT_EQ(c.Width(), 17);
    EXPECT_EQ(c.At(0, 0).a, 255);
    // The last pixel of the crop is (4 + 16, 3 + 12) = (20, 15) in the source, the second point
    // set above.
    EXPECT_EQ(c.At(16, 12).a, 255);
    EXPECT_TRUE(Crop(img, {40, 40, 5, 5}).Empty());
}

}  // namespace
}  // namespace engine::art
