// Keeps the SDL back end non-empty until it lands.
namespace jl_sdl_anchor { int anchor = 0; }
