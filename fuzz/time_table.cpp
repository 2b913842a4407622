// The level time table: every line read as integers, as the level tables load it.
#include "fuzz/FuzzSupport.h"
#include "game/rules/BoardRules.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::QuietLogs();
    for (const std::string& line : board::SplitLines(fuzz::AsText(data, size), true))
        (void)board::ParseTimeLine(line);
    return 0;
}
