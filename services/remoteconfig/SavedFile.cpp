// Bounded reads and atomic writes of the configuration clients' files.
#include "services/remoteconfig/SavedFile.h"

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace services {

// Reads a file whole within a size limit, and replaces a file through a temporary one so that a
// failed write leaves the old content in place.
std::optional<std::string> ReadSmallFile(const std::string& path, std::size_t maxBytes) {
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    if (ec || size > maxBytes) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text(static_cast<std::size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Keeps only the bytes actually read, in case the file shrank after its size was taken.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path target(path);
    if (target.has_parent_path()) fs::create_directories(target.parent_path(), ec);
    const std::string temp = path + ".tmp";
    std::FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    // Each call stands before "&& ok", so later steps, fclose above all, still run after a
    // failure.
    bool ok = std::fwrite(content.data(), 1, content.size(), f) == content.size();
    ok = std::fflush(f) == 0 && ok;
    // The data is synced before the rename, so the final name does not come to refer to unwritten
    // content after a crash.
    ok = ::fsync(::fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    if (!ok) {
        fs::remove(temp, ec);
        return false;
    }
    fs::rename(temp, target, ec);
    if (ec) {
        fs::remove(temp, ec);
        return false;
    }
    return true;
}

}  // namespace services
