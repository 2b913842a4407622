// What each build's platform file gives the shared platform calls (engine/Platform.cpp).
#pragma once

#include <string>

namespace engine::platform_native {

// The data folder when none was set.
std::string DefaultDataDir();
// Hands a checked link (an allowed scheme, no control characters) to the system; false when no
// handler could be started.
bool OpenLink(const std::string& url);

}  // namespace engine::platform_native
