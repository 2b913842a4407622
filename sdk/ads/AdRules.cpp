// The interstitial frequency rule and the weighted draws.
#include "sdk/ads/AdRules.h"

#include <vector>

namespace Lumo::adrules {

bool AllowSmartInterstitial(int fullMode, int showCd, int showInterval, int times,
                            double secondsSinceLast) {
    // A cool-down of 30 refuses at 29.5 seconds and allows at exactly 30.
    if (fullMode == 1) return !(showCd > 0 && secondsSinceLast < showCd);
    // Returning here also keeps the remainder below from dividing by zero.
    if (showInterval <= 0) return false;
    return times % showInterval == 0;
}

bool HoldInterstitial(int holdLevels, int holdMinutes, int levelsFinished, double minutesPlayed) {
    if (holdLevels > 0 && levelsFinished < holdLevels) return true;
    return holdMinutes > 0 && minutesPlayed < holdMinutes;
}

int TotalWeight(std::span<const int> weights) {
    int total = 0;
    for (int w : weights) total += w;
    return total;
}

int InterstitialDraw(std::span<const int> weights, int r) {
    int cumulative = 0;
    for (size_t i = 0; i < weights.size(); ++i) {
        // Weights 2 and 3 give sums 2 and 5, so r of 0 to 2 takes index 0 and r of 3 or 4 takes
        // index 1.
        cumulative += weights[i];
        if (cumulative >= r) return static_cast<int>(i);
    }
    return -1;
}

int RewardedDraw(std::span<const int> weights, int r) {
    std::vector<int> cumulative(weights.size());
    int sum = 0;
    for (size_t i = 0; i < weights.size(); ++i) cumulative[i] = sum += weights[i];
    int chosen = -1;
    // Weights 2 and 3 again: r = 1 passes both sums and ends at index 0, while r = 2 stops at the
    // sum 2 and leaves index 1.
    for (size_t i = weights.size(); i-- > 0;) {
        if (cumulative[i] <= r) break;
        chosen = static_cast<int>(i);
    }
    return chosen;
}

}  // namespace Lumo::adrules
