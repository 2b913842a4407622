// Keeps the game library non-empty until its parts land.
namespace jl_game_anchor { int anchor = 0; }
