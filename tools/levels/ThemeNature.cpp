// Living things and the sky: animals, flowers and stars.
#include <algorithm>
#include <cmath>

#include "tools/levels/ThemeBuilders.h"

namespace levels::themes {

namespace {

// Draws animals, flowers and stars as unions, cuts and intersections of simple shapes, placed in
// tile widths and heights round x = 0 with y growing downward. Each builder first draws its random
// proportions, then picks a design by variant, collects Parts with their own layer counts and
// hands the list to kit::BuildParts. Layer counts are set relative to the picked height, so bodies
// and hearts stand above limbs and petals, with floors where a subtraction could go too low. The
// order of the random draws decides what a seed produces, so a new draw alters existing figures.
constexpr double TW = 80.0;
constexpr double TH = 114.0;

using kit::Part;

// Petals round a centre: n turned ellipses whose inner ends touch the centre disc.
Shape Petals(double cx, double cy, int n, double length, double width, double turn, double rin) {
    // The caller's disc must be wider than rin to hide the inner ends. The shapes are merged at
    // the end, so petals may overlap freely.
    std::vector<Shape> petals;
    for (int i = 0; i < n; ++i) {
        // 360.0 makes this floating-point division, so a count such as 7 still spreads the petals
        // evenly. The same angle places the petal and tilts it, which keeps its long axis pointing
        // outward.
        const double angle = turn + 360.0 * i / n;
        const auto [dx, dy] = Direction(angle);
        // Distance to the petal's middle, which puts its inner end at rin. With rin = 128 and
        // length = 304, d is 280 and the petal runs from 128 to 432. The y stretch below is 114 /
        // 80 * 0.75, about 1.07, so upright petals start slightly farther out.
        const double d = rin + length / 2;
        // Screen aspect: a tile is taller than wide, so y distances are stretched.
        petals.push_back(
            TurnedEllipse(cx + dx * d, cy + dy * d * TH / TW * 0.75, width / 2, length / 2, angle));
    }
    return Union(petals);
}

}  // namespace

Figure BuildAnimal(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.9, 1.1);
    const double b = rng.Real(0.9, 1.1);
    const int dy = rng.Chance(0.5) ? 1 : 2;
    // Drawn for every animal, including those that never read it, so all variants use the same
    // sequence of draws.
    const bool open = rng.Chance(0.5);  // eyes as holes rather than raised
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    std::vector<Part> parts;
    // Cleared by a design whose left and right halves differ; it decides below whether the figure
    // is mirrored.
    bool symmetric = true;
    // Variant 14 is the cat again. Remainder 13 has no case of its own and reaches the default.
    switch (variant % 14) {
        case 0: {  // cat's face: round head, pointed ears, whiskers
            const Shape head = Ellipse(0, 0.4 * TH, 4.6 * TW * a, 3.0 * TH * b);
            const Shape ears = Symmetric(Polygon(
                {{1.4 * TW, -1.6 * TH}, {4.4 * TW * a, -3.6 * TH}, {4.4 * TW * a, -0.6 * TH}}));
            const Shape eyes = Symmetric(Ellipse(1.8 * TW, 0.0, 0.9 * TW, 0.6 * TH));
            // Nothing() is the empty shape, so subtracting it leaves the head whole. It lets one
            // expression cover both values of open.
            parts.push_back({M(head - (open ? eyes : Nothing())), layers, 2, dy});
            parts.push_back({M(ears), std::max(1, layers - 1)});
            // The whiskers start at a point that moves with the head's width but end at fixed
            // distances, 7.0 and 6.6 tiles, so a wider head shortens them.
            parts.push_back({M(Symmetric(Box(4.2 * TW * a, 0.9 * TH, 7.0 * TW, 1.3 * TH) |
                                         Box(4.2 * TW * a, 2.0 * TH, 6.6 * TW, 2.4 * TH))),
                             1});
            break;
        }
        case 1: {  // owl: a tall body, ear tufts, two great eyes and folded wings
            const Shape body = Ellipse(0, 0.3 * TH, 3.6 * TW * a, 3.8 * TH * b);
            const Shape eyes = Symmetric(Circle(1.6 * TW, -1.2 * TH, 1.3 * TW));
            // The pupils are cut from the body here and from the eye discs in the next part. Both
            // cuts need the same centre and radius, or one part would fill the other's hole.
            parts.push_back(
                {M(body - Symmetric(Circle(1.6 * TW, -1.2 * TH, 0.55 * TW))), layers, 2, dy});
            // The eye discs reach in to 0.3 tiles from the middle, which keeps the two rings 0.6
            // tiles apart.
            parts.push_back(
                {M(eyes - Symmetric(Circle(1.6 * TW, -1.2 * TH, 0.55 * TW))), layers + 1});
            parts.push_back(
                {M(Symmetric(Polygon(
                       {{1.8 * TW, -3.0 * TH}, {3.6 * TW, -4.2 * TH}, {3.2 * TW, -2.2 * TH}})) |
                   Symmetric(Ellipse(4.2 * TW * a, 0.8 * TH, 1.2 * TW, 2.6 * TH))),
                 std::max(1, layers - 2)});
            break;
        }
        case 2: {  // butterfly: four wings on a slim body
            const Shape upper =
                Symmetric(TurnedEllipse(3.6 * TW * a, -1.4 * TH, 3.2 * TW * a, 2.0 * TH, -25));
            const Shape lower =
                Symmetric(TurnedEllipse(2.8 * TW * a, 2.0 * TH * b, 2.2 * TW, 1.5 * TH, 30));
            // With layers = 3 the wings get 2 layers and the slim body 4, so the body stands out
            // as a ridge between them.
            parts.push_back({M(upper | lower), std::max(2, layers - 1), 2, dy});
            parts.push_back({M(Capsule(0, -2.4 * TH, 0, 3.0 * TH, 0.9 * TW)), layers + 1});
            parts.push_back(
                {M(Symmetric(Capsule(0.3 * TW, -2.6 * TH, 2.2 * TW, -4.2 * TH, 0.45 * TW))), 1});
            break;
        }
        case 3: {  // crab: wide shell, two claws, six legs
            const Shape shell = Ellipse(0, 0.6 * TH, 3.8 * TW * a, 2.0 * TH * b);
            // The tilted ellipse bites the pincer's opening out of the circle. The arm is added
            // after that cut, so the bite cannot shorten it.
            const Shape claws =
                Symmetric((Circle(5.2 * TW * a, -2.4 * TH, 1.7 * TW) -
                           TurnedEllipse(5.6 * TW * a, -3.0 * TH, 0.5 * TW, 0.9 * TW, 45)) |
                          Capsule(2.6 * TW, -0.4 * TH, 4.6 * TW * a, -1.8 * TH, 0.55 * TW));
            std::vector<Shape> legs;
            // Each leg starts lower and reaches farther than the one before: hips at 0.6, 1.5 and
            // 2.4 tile heights, feet at 1.8, 2.8 and 3.8.
            for (int i = 0; i < 3; ++i) {
                legs.push_back(Capsule(3.0 * TW, (0.6 + 0.9 * i) * TH, (6.2 + 0.3 * i) * TW * a,
                                       (1.8 + 1.0 * i) * TH, 0.5 * TW));
            }
            parts.push_back({M(shell), layers, 2, dy});
            parts.push_back({M(claws), std::max(2, layers - 1)});
            parts.push_back({M(Symmetric(Union(legs))), 1});
            break;
        }
        case 4: {  // turtle from above: shell, head, four legs and a tail
            const Shape shell = Ellipse(0, 0.2 * TH, 4.4 * TW * a, 2.7 * TH * b);
            parts.push_back({M(shell), layers, 2, dy});
            // Head and tail positions scale with b as the shell does, so they keep overlapping its
            // ends. The leg angles 50 and 130 are mirror tilts, which splays front and hind legs
            // in opposite directions.
            parts.push_back(
                {M(Ellipse(0, -3.2 * TH * b, 1.3 * TW, 1.0 * TH) |
                   Symmetric(TurnedEllipse(4.0 * TW * a, -2.0 * TH, 1.0 * TW, 1.6 * TW, 50)) |
                   Symmetric(TurnedEllipse(4.0 * TW * a, 2.4 * TH, 1.0 * TW, 1.6 * TW, 130)) |
                   Box(-0.5 * TW, 2.6 * TH * b, 0.5 * TW, 3.9 * TH * b)),
                 2});
            break;
        }
        case 5: {  // frog: broad head, bulging eyes, folded legs
            const Shape body = Ellipse(0, 0.6 * TH, 4.4 * TW * a, 2.6 * TH * b);
            const Shape eyes = Symmetric(Circle(2.4 * TW, -1.8 * TH, 1.3 * TW));
            parts.push_back({M(body), std::max(2, layers - 1), 2, dy});
            // The eyes use the full layer count and the body one less, so they bulge by a layer
            // when layers is 3 or more. With layers = 2 the body's floor makes both 2 high.
            parts.push_back(
                {M(eyes - (open ? Symmetric(Circle(2.4 * TW, -1.9 * TH, 0.5 * TW)) : Nothing())),
                 layers});
            parts.push_back({M(Symmetric(Ellipse(5.0 * TW * a, 2.6 * TH, 2.2 * TW, 1.2 * TH))), 2});
            break;
        }
        case 6: {  // bat: scalloped wings, small body and ears
            const double w = 8.0 * TW * a;
            // The outline lists both halves itself, so only the bites below need Symmetric. The
            // middle of the upper edge lies lower than the wing tips, which leaves room for the
            // ears.
            Shape wings = Polygon({{0, -1.6 * TH},
                                   {w, -2.6 * TH},
                                   {w * 0.9, 1.0 * TH},
                                   {0, 2.0 * TH},
                                   {-w * 0.9, 1.0 * TH},
                                   {-w, -2.6 * TH}});
            // Two circles on each side, centred below the lower edge, bite into it and leave the
            // scallops.
            wings = wings - Symmetric(Circle(w * 0.72, 1.8 * TH, 1.5 * TW) |
                                      Circle(w * 0.42, 2.3 * TH, 1.4 * TW));
            parts.push_back({M(wings), std::max(2, layers - 2), 2, 0});
            parts.push_back(
                {M(Ellipse(0, 0.0, 1.6 * TW, 2.6 * TH * b) |
                   Symmetric(Polygon(
                       {{0.3 * TW, -2.0 * TH}, {1.4 * TW, -3.6 * TH}, {1.6 * TW, -1.6 * TH}}))),
                 layers + 1, 0, 1});
            break;
        }
        case 7: {  // ladybird: round back with spots, head and legs
            const Shape back = Circle(0, 0.6 * TH, 4.0 * TW * a);
            const Shape spots = Symmetric(Circle(1.8 * TW, -0.4 * TH, 0.7 * TW) |
                                          Circle(2.2 * TW, 1.8 * TH, 0.7 * TW));
            // The central slit is 0.4 tiles wide and is cut whatever open says. Its 1e4 ends lie
            // far beyond any body size, so it always splits the back from top to bottom.
            parts.push_back(
                {M(back - (open ? spots : Nothing()) - Box(-0.2 * TW, -1e4, 0.2 * TW, 1e4)), layers,
                 2, dy});
            parts.push_back(
                {M(Ellipse(0, -2.5 * TH, 2.0 * TW, 1.0 * TH)), std::max(1, layers - 1)});
            std::vector<Shape> legs;
            for (int i = 0; i < 3; ++i) {
                // The legs start at a fixed 3.0 tiles, but their outer ends move with a, so they
                // follow the width of the back.
                legs.push_back(Capsule(3.0 * TW, (-0.6 + 1.3 * i) * TH, 5.6 * TW * a,
                                       (-1.4 + 1.8 * i) * TH, 0.45 * TW));
            }
            parts.push_back({M(Symmetric(Union(legs))), 1});
            break;
        }
        case 8: {  // fish: body, forked tail, fins
            // The fish faces left, so a mirrored figure would lose the difference between its head
            // and its tail.
            symmetric = false;
            const Shape body = Ellipse(-1.2 * TW, 0.0, 4.6 * TW * a, 2.4 * TH * b);
            // The tail's root scales with a and stays inside the body: at a = 1 it lies at 2.8
            // tiles and the body ends at 3.4. The inner point at 5.8, between tips at 6.8, makes
            // the fork.
            const Shape tail = Polygon({{2.8 * TW * a, 0.0},
                                        {6.8 * TW, -2.6 * TH},
                                        {5.8 * TW, 0.0},
                                        {6.8 * TW, 2.6 * TH}});
            const Shape fins =
                Polygon({{-2.6 * TW, -1.8 * TH}, {0.6 * TW, -3.8 * TH}, {1.6 * TW, -1.6 * TH}}) |
                Polygon({{-1.0 * TW, 1.8 * TH}, {1.0 * TW, 3.4 * TH}, {1.6 * TW, 1.6 * TH}});
            parts.push_back(
                {M(body - (open ? Circle(-4.0 * TW * a, -0.4 * TH, 0.6 * TW) : Nothing())), layers,
                 2, dy});
            parts.push_back({M(tail | fins), 2});
            break;
        }
        case 9: {  // bird with spread wings
            const Shape wings = Symmetric(Polygon({{0.8 * TW, -0.6 * TH},
                                                   {7.6 * TW * a, -3.4 * TH},
                                                   {6.6 * TW * a, -1.2 * TH},
                                                   {1.2 * TW, 1.2 * TH}}));
            parts.push_back({M(wings), std::max(2, layers - 2), 2, 0});
            parts.push_back(
                {M(Ellipse(0, 0.4 * TH, 1.8 * TW, 2.4 * TH * b) | Circle(0, -2.2 * TH, 1.2 * TW)),
                 layers, 0, 1});
            // The tail's tip begins at 2.0 tile heights, inside the body, which ends at 2.56 even
            // for b = 0.9, so the two stay joined.
            parts.push_back(
                {M(Polygon({{0, 2.0 * TH}, {1.8 * TW, 4.0 * TH}, {-1.8 * TW, 4.0 * TH}})), 2});
            break;
        }
        case 10: {  // spider: two-part body and eight jointed legs
            parts.push_back({M(Circle(0, 1.0 * TH, 2.2 * TW * a) | Circle(0, -1.4 * TH, 1.4 * TW)),
                             layers + 1, 2, dy});
            std::vector<Shape> legs;
            // Each leg is two capsules meeting at the knee. The first rises from -1.6 to -3.4 and
            // drops to -2.4; the last goes from 1.1 through 1.4 down to 4.2, so the feet fan out
            // more than the hips.
            for (int i = 0; i < 4; ++i) {
                const double y0 = (-1.6 + 0.9 * i) * TH;
                const double kneeY = (-3.4 + 1.6 * i) * TH;
                const double footY = (-2.4 + 2.2 * i) * TH;
                legs.push_back(Capsule(1.2 * TW, y0, 4.4 * TW * a, kneeY, 0.5 * TW));
                legs.push_back(Capsule(4.4 * TW * a, kneeY, 7.0 * TW * a, footY, 0.5 * TW));
            }
            parts.push_back({M(Symmetric(Union(legs))), 1});
            break;
        }
        case 11: {  // bee: striped body, two pairs of wings, a sting
            const Shape body = Ellipse(0, 0.8 * TH, 2.6 * TW * a, 3.0 * TH * b);
            // The bands are far wider than the body, so each cuts right across it. With open set,
            // two gaps of 0.4 tile heights leave the body in three pieces.
            const Shape stripes =
                Box(-1e4, -0.2 * TH, 1e4, 0.2 * TH) | Box(-1e4, 1.4 * TH, 1e4, 1.8 * TH);
            parts.push_back({M(body - (open ? stripes : Nothing())), layers, 0, dy});
            parts.push_back(
                {M(Symmetric(TurnedEllipse(4.2 * TW * a, -1.2 * TH, 2.6 * TW, 1.3 * TH, -20) |
                             TurnedEllipse(3.8 * TW * a, 1.2 * TH, 1.8 * TW, 0.9 * TH, 20))),
                 std::max(1, layers - 2)});
            parts.push_back({M(Circle(0, -2.8 * TH, 1.2 * TW)), std::max(1, layers - 1)});
            break;
        }
        case 12: {  // elephant's face: big ears, trunk, tusks
            parts.push_back({M(Circle(0, -0.8 * TH, 2.8 * TW * a)), layers, 2, dy});
            parts.push_back({M(Symmetric(Ellipse(4.4 * TW * a, -0.8 * TH, 2.6 * TW, 2.8 * TH * b))),
                             std::max(2, layers - 2), 2, 0});
            // The trunk starts inside the head, whose lower edge is at about 1.16 tile heights for
            // a = 1, so it hangs from the face without a gap.
            parts.push_back(
                {M(Capsule(0, 0.8 * TH, 0, 3.8 * TH, 0.9 * TW) |
                   Symmetric(Capsule(1.6 * TW, 1.4 * TH, 2.4 * TW, 3.0 * TH, 0.5 * TW))),
                 2});
            break;
        }
        default: {  // mouse's face: round ears, pointed snout
            // The snout's base is hidden in the face, and its tip passes the face's lower edge by
            // one tile height at b = 1.
            parts.push_back(
                {M(Ellipse(0, 0.6 * TH, 3.4 * TW * a, 2.4 * TH * b) |
                   Polygon({{-2.2 * TW, 1.4 * TH}, {2.2 * TW, 1.4 * TH}, {0, 4.0 * TH}})),
                 layers, 2, dy});
            // The hole is cut inside Symmetric, so both ears get it from one expression.
            parts.push_back(
                {M(Symmetric(Circle(3.8 * TW * a, -2.0 * TH, 2.4 * TW) -
                             (open ? Circle(3.8 * TW * a, -2.0 * TH, 1.0 * TW) : Nothing()))),
                 std::max(2, layers - 1)});
            break;
        }
    }
    // Must follow the flag rather than a constant, since the fish is not its own mirror image.
    Figure f(symmetric);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildFlower(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.9, 1.1);
    const int n = rng.Range(5, 8);
    // Half the angle between n petals: for n = 6, petals stand 60 degrees apart and the turn is
    // 30, which puts a gap where a petal would be.
    const double turn = rng.Chance(0.5) ? 0.0 : 180.0 / n;
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    // Round flowers are drawn a little wider than tall to use the wide board.
    auto Wide = [](const Shape& s) { return Scaled(s, 1.3, 1.0); };
    std::vector<Part> parts;
    switch (variant % 8) {
        case 0: {  // petal ring round a raised heart
            // The petals' inner ends lie at about 1.6 tile widths and the heart below has radius
            // 2.2, so it covers them and closes the middle.
            parts.push_back({M(Wide(Petals(0, 0, n, 3.8 * TW * a, 2.8 * TW, turn, 1.6 * TW))),
                             std::max(2, layers - 1), 0, 1});
            parts.push_back({M(Wide(Circle(0, 0, 2.2 * TW))), layers + 1, 1, 1});
            break;
        }
        case 1: {  // tulip: a cup of three petals on a stem with two leaves
            // The box cuts the ellipse flat at -2.0 tile heights, and three pointed petals then
            // stand on that line. Without the cut, the rounded top would fill the spaces between
            // the points.
            const Shape cup =
                (Ellipse(0, -1.2 * TH, 3.2 * TW * a, 2.4 * TH) & Box(-1e4, -2.0 * TH, 1e4, 1e4)) |
                Symmetric(Polygon(
                    {{0.6 * TW, -2.0 * TH}, {2.0 * TW, -3.8 * TH}, {3.2 * TW * a, -1.4 * TH}})) |
                Polygon({{-1.0 * TW, -2.0 * TH}, {0, -4.0 * TH}, {1.0 * TW, -2.0 * TH}});
            parts.push_back({M(cup), layers + 1, 0, 1});
            // The stem starts 0.2 tile heights inside the cup, whose lowest point is at 1.2, so
            // the two connect.
            parts.push_back({M(Box(-0.6 * TW, 1.0 * TH, 0.6 * TW, 4.2 * TH)), 3});
            parts.push_back(
                {M(Symmetric(TurnedEllipse(3.0 * TW, 2.7 * TH, 3.0 * TW, 1.1 * TH, -25))), 3, 0,
                 1});
            break;
        }
        case 2: {  // daisy: many slim petals and a big heart
            // Twice the petals, so each is slimmer: n = 6 gives 12 of them, 30 degrees apart and
            // 1.7 tiles wide rather than 2.8.
            parts.push_back({M(Wide(Petals(0, 0, 2 * n, 3.6 * TW * a, 1.7 * TW, turn, 2.2 * TW))),
                             std::max(2, layers - 1)});
            parts.push_back({M(Wide(Circle(0, 0, 2.8 * TW))), layers + 1, 1, 1});
            break;
        }
        case 3: {  // four-leaf clover on a curved stem
            // Two leaves on the right; Symmetric supplies the left pair.
            const Shape leaf =
                Circle(1.5 * TW, -1.0 * TH, 1.9 * TW) | Circle(1.5 * TW, 1.0 * TH, 1.9 * TW);
            parts.push_back(
                {M(Symmetric(leaf) | Circle(0, -2.2 * TH, 1.8 * TW)), layers + 1, 0, 1});
            parts.push_back({M(Symmetric(Capsule(0, 2.0 * TH, 1.4 * TW, 3.6 * TH, 0.7 * TW))), 2});
            break;
        }
        case 4: {  // lotus: a fan of petals over the water
            // Petals draws a full ring of nine, and the box keeps what lies above y = 2.0 tile
            // heights, leaving a fan. The water strip starts at that same height, so the two
            // limits must move together.
            parts.push_back({M(Wide(Petals(0, 1.8 * TH, 9, 4.4 * TW * a, 2.6 * TW, -90, 0.8 * TW) &
                                    Box(-1e4, -1e4, 1e4, 2.0 * TH))),
                             layers + 1, 0, 1});
            parts.push_back({M(Box(-7.4 * TW, 2.0 * TH, 7.4 * TW, 3.0 * TH)), 2});
            break;
        }
        case 5: {  // sunflower: a wide heart standing tall in a ring of petals
            // The ring is fixed at 3 layers while the heart follows the picked height. The heart's
            // radius of 3.2 tiles just covers the petal ends at about 2.9.
            parts.push_back(
                {M(Wide(Petals(0, 0, 2 * n, 2.4 * TW * a, 1.8 * TW, turn, 2.9 * TW))), 3});
            parts.push_back({M(Wide(Circle(0, 0, 3.2 * TW))), layers + 1, 1, 1});
            break;
        }
        case 6: {  // rose: rings within rings, rising to the middle
            // The rings have radii 4.6, 3.2 and 1.8 tiles times a, and 1, 3 and 5 layers. At a = 1
            // there are 0.3 tiles between neighbours, so the steps read as separate rings. These
            // heights do not depend on the picked layer count.
            for (int i = 0; i < 3; ++i) {
                const double r = (4.6 - 1.4 * i) * TW * a;
                parts.push_back({M(Circle(0, 0, r) - Circle(0, 0, r - 1.1 * TW)), 1 + i * 2});
            }
            // Wider than the innermost ring's hole, which is 0.7 tiles in radius at a = 1, so the
            // middle is filled.
            parts.push_back({M(Circle(0, 0, 0.9 * TW)), layers + 1});
            break;
        }
        default: {  // bouquet: three small flowers on crossing stems
            // Drawn once at the origin so that Moved can place copies; the disc of 1.3 tiles
            // covers the petal ends at about 1.0.
            const Shape flower =
                Petals(0, 0, 5, 2.0 * TW, 1.6 * TW, 0, 1.0 * TW) | Circle(0, 0, 1.3 * TW);
            parts.push_back(
                {M(Moved(flower, 0, -1.5 * TH) | Symmetric(Moved(flower, 4.8 * TW * a, -0.3 * TH))),
                 layers + 1, 0, 0});
            // The side stems run inward, from 4.0 tiles out under the side flowers to 0.8 at the
            // foot, where they gather round the middle stem.
            parts.push_back(
                {M(Capsule(0, -0.4 * TH, 0, 3.4 * TH, 0.7 * TW) |
                   Symmetric(Capsule(4.0 * TW, 1.2 * TH, 0.8 * TW, 3.4 * TH, 0.7 * TW))),
                 2});
            break;
        }
    }
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

Figure BuildStar(int variant, double scale, Rng& rng, const Style& style) {
    const int layers = kit::PickLayers(style, rng);
    const double a = rng.Real(0.9, 1.1);
    // Inner radius as a share of the outer one. An outer radius of 7.2 tiles gives an inner one of
    // about 3.2 to 4.2. A straight-lined pentagram has about 0.38, so these points are fatter and
    // hold more tiles.
    const double depth = rng.Real(0.45, 0.58);
    auto M = [&](const Shape& shape) { return kit::Raster(shape, scale); };
    // Stars are drawn in tile-width units and flattened a little to fill the wide board.
    auto Flat = [](const Shape& s) { return Scaled(s, 1.0, 0.8); };
    std::vector<Part> parts;
    switch (variant % 6) {
        case 0:  // five-pointed star
            parts.push_back(
                {M(Flat(Star(0, 0.3 * TW, 5, 7.2 * TW * a, 7.2 * TW * a * depth))), layers, 1, 1});
            break;
        // The inner ratio is fixed at 0.56, close to the 0.577 of two crossed triangles, and so
        // ignores depth.
        case 1:  // six-pointed star
            parts.push_back(
                {M(Flat(Star(0, 0, 6, 7.0 * TW * a, 7.0 * TW * a * 0.56))), layers, 1, 1});
            break;
        case 2:  // compass rose: four long points over four short ones
            // With layers = 3 the long points get 2 layers, the short ones 1 and the hub 4.
            // Turning the short star by 45 degrees puts its points midway between the long ones.
            parts.push_back(
                {M(Flat(Star(0, 0, 4, 8.2 * TW * a, 2.4 * TW))), std::max(2, layers - 1)});
            parts.push_back(
                {M(Flat(Star(0, 0, 4, 5.0 * TW * a, 2.0 * TW, 45))), std::max(1, layers - 2)});
            parts.push_back({M(Flat(Circle(0, 0, 2.2 * TW))), layers + 1, 1, 1});
            break;
        case 3: {  // snowflake: six arms with side branches
            std::vector<Shape> arms;
            for (int k = 0; k < 6; ++k) {
                const auto [dx, dy] = Direction(60.0 * k);
                // The arms at 0 and 180 degrees are shorter because they run up and down, where
                // the board has less room.
                const double r = (k % 3 == 0 ? 5.6 : 7.4) * TW * a;
                arms.push_back(Capsule(0, 0, dx * r, dy * r, 0.85 * TW));
                // Branches leave the arm at half and three quarters of its length, one on each
                // side, 40 degrees off its direction. That makes four per arm, all 1.8 tile widths
                // long even on the short arms.
                for (double t : {0.5, 0.75}) {
                    const double bx = dx * r * t, by = dy * r * t;
                    for (double side : {-40.0, 40.0}) {
                        const auto [ex, ey] = Direction(60.0 * k + side);
                        arms.push_back(
                            Capsule(bx, by, bx + ex * 1.8 * TW, by + ey * 1.8 * TW, 0.5 * TW));
                    }
                }
            }
            parts.push_back({M(Flat(Union(arms))), std::max(2, layers - 1)});
            // Turned by 30 degrees so that the hub's points fall between the arms, which are 60
            // degrees apart.
            parts.push_back({M(Flat(Star(0, 0, 6, 3.4 * TW, 2.4 * TW, 30))), layers + 1, 1, 1});
            break;
        }
        case 4: {  // sun: a raised disc and its rays
            // The valleys between the rays lie at 4.2 tiles times a and the disc ends at 4.0 times
            // a. Both scale together, so the disc never covers the rays.
            parts.push_back({M(Flat(Star(0, 0, 12, 7.4 * TW * a, 4.2 * TW * a))), 1});
            parts.push_back({M(Flat(Circle(0, 0, 4.0 * TW * a))), layers, 1, 1});
            break;
        }
        default: {  // a great star and two small ones
            parts.push_back(
                {M(Flat(Star(0, 0.6 * TW, 5, 6.0 * TW * a, 6.0 * TW * a * depth))), layers, 1, 1});
            // One small star is drawn at the upper right, turned by 15 degrees; Symmetric adds the
            // left one, leaning the other way.
            parts.push_back(
                {M(Flat(Symmetric(Star(6.6 * TW, -3.0 * TW, 5, 2.6 * TW, 1.3 * TW, 15)))),
                 std::max(2, layers - 1)});
            break;
        }
    }
    // Every star design is its own mirror image, so the figure can be built mirrored.
    Figure f(true);
    kit::BuildParts(f, parts, style, rng);
    return f;
}

}  // namespace levels::themes
