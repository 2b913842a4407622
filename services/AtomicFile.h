// Whole-file writes that leave either the old file or the new one, never a torn one.
#pragma once

#include <filesystem>
#include <string>

namespace services {

// Writes text to path through a synced temporary file beside it and a rename.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text);

}  // namespace services
