// What each build's platform file gives the shared platform calls (engine/Platform.cpp).
#pragma once

#include <string>

#include "engine/Platform.h"

namespace engine::platform_native {

// The data folder when none was set.
std::string DefaultDataDir();
// Hands a checked link (an allowed scheme, no control characters) to the system; false when no
// handler could be started.
bool OpenLink(const std::string& url);
// The same, reporting into watch how it fared: failed when no handler could be started or the
// handler gave up on the link (no program for it) within a few seconds, else opened.
void OpenLinkWatched(const std::string& url, const Platform::LinkWatch& watch);

}  // namespace engine::platform_native
