// Temporary file, fsync, rename.
#include "services/AtomicFile.h"

#include <unistd.h>

#include <cstdio>

namespace services {

// Writes and syncs the whole text under a temporary name before renaming it over path, so a
// failure before the rename leaves the old file untouched.
bool WriteAtomically(const std::filesystem::path& path, const std::string& text) {
    namespace fs = std::filesystem;
    const fs::path tmp = path.string() + ".tmp";
    std::FILE* file = std::fopen(tmp.c_str(), "wb");
    if (file == nullptr) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), file) == text.size();
    ok = std::fflush(file) == 0 && ok;
    ok = ::fsync(::fileno(file)) == 0 && ok;
    // The close stands before "&& ok", so the handle is released even after an earlier failure.
    ok = std::fclose(file) == 0 && ok;
    std::error_code ec;
    if (ok) fs::rename(tmp, path, ec);
    if (!ok || ec) {
        fs::remove(tmp, ec);
        return false;
    }
    return true;
}

}  // namespace services
