// Bounded reads and atomic writes of the configuration clients' files.
#include "services/remoteconfig/SavedFile.h"

#include <filesystem>

#include "engine/SafeFile.h"

namespace services {

std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    return engine::ReadRegularFile(path, maxBytes);
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    std::error_code ec;
    const std::filesystem::path target(path);
    if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
    return engine::WriteFileAtomically(path, content);
}

}  // namespace services
