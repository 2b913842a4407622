// Temporary.
#include "tools/levels/ThemeBuilders.h"
namespace levels::themes {
// These builders let the theme table link before each theme has a design: all of them pass their
// arguments unchanged to BuildSimple. Until one gets its own body, its theme yields what "simple"
// would for the same variant, scale, style and random state. Their signatures must stay equal to
// BuildFn, because Themes() stores them as plain function pointers.
Figure BuildClassic(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildRainbow(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildPyramid(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildTower(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildBridge(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildFrame(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildLetter(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildAnimal(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildFlower(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildStar(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildCastle(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildGem(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildMosaic(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
Figure BuildGrand(int v, double s, Rng& r, const Style& st) { return BuildSimple(v, s, r, st); }
// Themes() uses this as the variant count of "letter", reading it once, when the table is first
// built.
int LetterTextCount() { return 60; }
}
