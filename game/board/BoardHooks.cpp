// The board's hooks: one set for the program.
#include "game/board/BoardHooks.h"

BoardHooks& GetBoardHooks() {
    static BoardHooks hooks;
    return hooks;
}
