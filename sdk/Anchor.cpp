// Keeps the SDK library non-empty until its parts land.
namespace jl_sdk_anchor { int anchor = 0; }
