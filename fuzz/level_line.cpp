// Level files: the whole text split into lines, each line parsed as a layout, its tiles laid
// out, the free-tile rule applied and the level dealt.
#include "fuzz/FuzzSupport.h"
#include "game/board/BoardRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    const auto lines = board::SplitLines(fuzz::AsText(data, size), false);
    for (const std::string& line : lines) {
        const board::LevelRows rows = board::ParseLevelLine(line);
        const std::vector<board::TilePos> tiles = board::LayoutTiles(rows);
        (void)board::CheckMask(tiles);
        (void)board::Bounds(tiles);
        board::SeededRandom random(static_cast<uint32_t>(size));
        int redealTimes = 3;
        const board::DealResult dealt = board::DealFaces(tiles, nullptr, redealTimes, random);
        (void)board::PairFaces(dealt.faces);
    }
    return 0;
}
