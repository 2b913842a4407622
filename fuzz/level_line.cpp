// Level files: the whole text split into lines, each line parsed as a layout, its tiles laid
// out, the free-tile rule applied and the level dealt.
#include "fuzz/FuzzSupport.h"
#include "game/rules/BoardRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const auto lines = board::SplitLines(fuzz::AsText(data, size), false);
    for (const std::string& line : lines) {
        const board::LevelRows rows = board::ParseLevelLine(line);
        const std::vector<board::TilePos> tiles = board::LayoutTiles(rows);
        (void)board::CheckMask(tiles);
        (void)board::Bounds(tiles);
        if (board::UnplayableLayout(tiles)) continue;
        board::SeededRandom random(static_cast<uint32_t>(size));
        int redealTimes = 10;
        const board::DealResult dealt = board::DealFaces(tiles, nullptr, redealTimes, random);
        (void)board::PairFaces(dealt.faces);
        if (dealt.restartGame) continue;
        // A deal that got through leaves no lone tile: every tile but the odd one is paired.
        const size_t paired = dealt.pairs.size() * 2 + (dealt.oddTile >= 0 ? 1 : 0);
        if (tiles.size() >= 2 && paired != tiles.size()) __builtin_trap();
    }
    return 0;
}
