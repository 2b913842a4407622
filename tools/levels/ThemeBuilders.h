// The builders of the figure families, grouped in ThemeX.cpp files; Themes.cpp lists them.
#pragma once

#include "tools/levels/Themes.h"

namespace levels::themes {

// Each builder turns a variant number into a finished Figure, with random proportions drawn from
// rng and heights guided by style. They share one signature, so callers can treat the families
// alike. The classic, pyramid, animal, flower and star builders reduce the variant with a modulo,
// so a number past the last design starts again at the first.
Figure BuildSimple(int variant, double scale, Rng& rng, const Style& style);
Figure BuildClassic(int variant, double scale, Rng& rng, const Style& style);
Figure BuildRainbow(int variant, double scale, Rng& rng, const Style& style);
Figure BuildPyramid(int variant, double scale, Rng& rng, const Style& style);
Figure BuildTower(int variant, double scale, Rng& rng, const Style& style);
Figure BuildBridge(int variant, double scale, Rng& rng, const Style& style);
Figure BuildFrame(int variant, double scale, Rng& rng, const Style& style);
// Ignores scale, because glyph pixels are set straight on the cell grid. The variant wraps at
// LetterTextCount().
Figure BuildLetter(int variant, double scale, Rng& rng, const Style& style);
Figure BuildAnimal(int variant, double scale, Rng& rng, const Style& style);
Figure BuildFlower(int variant, double scale, Rng& rng, const Style& style);
Figure BuildStar(int variant, double scale, Rng& rng, const Style& style);
Figure BuildCastle(int variant, double scale, Rng& rng, const Style& style);
Figure BuildGem(int variant, double scale, Rng& rng, const Style& style);
Figure BuildMosaic(int variant, double scale, Rng& rng, const Style& style);
Figure BuildGrand(int variant, double scale, Rng& rng, const Style& style);

// Number of texts the letter builder knows (variant indexes them).
int LetterTextCount();

}  // namespace levels::themes
