// Keeps the services library non-empty until its clients land.
namespace jl_services_anchor { int anchor = 0; }
