// Small files of the configuration clients in the data folder: bounded reads, atomic writes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace services {

// The file's bytes, or none when it is missing, unreadable, not a regular file (never waited on)
// or larger than maxBytes.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes);
// Writes beside path, flushes, then renames over it (making the folder first); false on failure.
bool WriteFileAtomically(const std::string& path, std::string_view content);

}  // namespace services
