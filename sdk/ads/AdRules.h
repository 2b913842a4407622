// The orchestration's rules as plain functions: the interstitial frequency rule and the two
// weighted draws, with the random number passed in.
#pragma once

#include <span>

namespace Lumo::adrules {

// The frequency rule of an interstitial asked for with the caller's counter `times`.
// fullMode 1 (cool-down): allowed unless showCd > 0 and fewer than showCd seconds have passed
// since the last interstitial started (secondsSinceLast, fractions compared). Any other mode
// (counting): allowed when showInterval > 0 and times is a multiple of it (0 included).
bool AllowSmartInterstitial(int fullMode, int showCd, int showInterval, int times,
                            double secondsSinceLast);

// The engagement hold (full_hold): true while an interstitial must wait, because the player has
// finished fewer than holdLevels levels or played fewer than holdMinutes minutes (fractions
// compared). A bound of 0 or less holds nothing, so 0 and 0 never hold.
bool HoldInterstitial(int holdLevels, int holdMinutes, int levelsFinished, double minutesPlayed);

// The interstitial draw over the candidates' weights (every weight above 0), in list order, with
// r drawn uniformly from 0 to total - 1: the first candidate whose cumulative weight is at least r.
// -1 when there is no candidate.
int InterstitialDraw(std::span<const int> weights, int r);

// The rewarded draw over every loaded item's weight (0 allowed), with r drawn uniformly from 0 to
// total - 1 (0 when the total is 0): the walk from the last candidate to the first stops at the
// first one whose cumulative weight is at most r; the result is the last one visited before it
// (-1 when the very first visited stops the walk). With positive weights this is the candidate
// with the smallest cumulative weight above r; a weight of 0 is never chosen.
int RewardedDraw(std::span<const int> weights, int r);

// The sum of the weights, the bound of r for both draws.
int TotalWeight(std::span<const int> weights);

}  // namespace Lumo::adrules
