// Non-blocking, regular-file-only, size-capped reads and appends; atomic whole-file writes.
#include "engine/SafeFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace engine {

namespace {

// Opens path with flags plus O_NONBLOCK (so a FIFO or a device never stalls the open) and keeps
// the descriptor only when it is a regular file. Returns -1 and sets error otherwise.
int OpenRegular(const std::string& path, int flags, FileError& error, struct stat& st) {
    // Links are followed here. The mode 0644 matters only when flags include O_CREAT, and O_NOCTTY
    // keeps a terminal opened by mistake from becoming the controlling one.
    const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) {
        // ENXIO: a FIFO with no reader, opened for writing.
        error = errno == ENOENT  ? FileError::Missing
                : errno == ENXIO ? FileError::NotRegular
                                 : FileError::Failed;
        return -1;
    }
    // The check is made on the open descriptor, not the path, so it describes the very file that
    // will be read or written. A directory opened for reading gets this far and is turned away
    // here. On success st is left filled for the caller's size checks.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        error = FileError::NotRegular;
        return -1;
    }
    return fd;
}

// write may take only part of the text, so the loop goes on from the bytes already done. Empty
// text succeeds without a write.
bool WriteAll(int fd, std::string_view text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A signal that interrupts the call before any byte is written is no failure; the same
        // range is tried again.
        if (n < 0 && errno == EINTR) continue;
        // Zero counts as failure too, since retrying without progress could loop forever.
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

const char* FileErrorText(FileError error) {
    switch (error) {
        case FileError::None:
            return "";
        case FileError::Missing:
            return "missing";
        case FileError::NotRegular:
            return "not a regular file";
        case FileError::TooLarge:
            return "too large";
        case FileError::Failed:
            break;
    }
    // Reached by Failed, and by any value outside the enum.
    return "cannot be read or written";
}

std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                           FileError* error) {
    // Stands in when the caller passes no error pointer, so the code below can write to err
    // unconditionally.
    FileError local = FileError::None;
    FileError& err = error ? *error : local;
    err = FileError::None;
    struct stat st {};
    const int fd = OpenRegular(path, O_RDONLY, err, st);
    if (fd < 0) return std::nullopt;
    // The size is checked before the buffer is allocated, so an oversized file costs no memory.
    if (st.st_size < 0 || static_cast<std::uintmax_t>(st.st_size) > maxBytes) {
        ::close(fd);
        err = FileError::TooLarge;
        return std::nullopt;
    }
    // Read what the size promised, and one byte more to see a file that grew meanwhile.
    std::string data(static_cast<std::size_t>(st.st_size) + 1, '\0');
    std::size_t done = 0;
    bool failed = false;
    // With a size and a cap of 10 the buffer holds 11 bytes. A file that grew after the fstat
    // fills the eleventh, done becomes 11, and the cap check after the loop refuses it.
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) failed = true;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    if (failed) {
        err = FileError::Failed;
        return std::nullopt;
    }
    if (done > maxBytes) {
        err = FileError::TooLarge;
        return std::nullopt;
    }
    // Cuts the spare byte, and more if the file shrank while it was read.
    data.resize(done);
    return data;
}

std::optional<std::string> ReadRegularFileHead(const std::string& path, std::size_t headBytes,
                                               std::uintmax_t* size, FileError* error) {
    FileError local = FileError::None;
    FileError& err = error ? *error : local;
    err = FileError::None;
    struct stat st {};
    const int fd = OpenRegular(path, O_RDONLY, err, st);
    if (fd < 0) return std::nullopt;
    // Set from the fstat result before any read, so the caller learns the full size even when only
    // a head is returned.
    if (size) *size = static_cast<std::uintmax_t>(st.st_size);
    // The smaller of the two sizes: a 5-byte file with headBytes 100 allocates 5 bytes, not 100.
    std::string data(std::min<std::uintmax_t>(headBytes, static_cast<std::uintmax_t>(st.st_size)),
                     '\0');
    std::size_t done = 0;
    while (done < data.size()) {
        const ssize_t n = ::read(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        // End of file and a read error both end the loop, and what was read so far is returned.
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    ::close(fd);
    data.resize(done);
    return data;
}

// The name is used as given; no suffix is added here. The caller owns the returned stream and must
// close it before renaming the file.
std::FILE* CreatePartFile(const std::string& part) {
    ::unlink(part.c_str());
    const int fd =
        ::open(part.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return nullptr;
    std::FILE* file = ::fdopen(fd, "wb");
    // On success the stream owns the descriptor and fclose closes it; only when fdopen fails must
    // it be closed here.
    if (file == nullptr) ::close(fd);
    return file;
}

bool AppendToRegularFile(const std::string& path, std::string_view text, std::size_t maxBytes,
                         FileError* error) {
    FileError local = FileError::None;
    FileError& err = error ? *error : local;
    err = FileError::None;
    struct stat st {};
    // O_APPEND places each write at the current end of the file, wherever that has moved since the
    // open.
    const int fd = OpenRegular(path, O_WRONLY | O_APPEND | O_CREAT, err, st);
    if (fd < 0) return false;
    // Checked against the size after the append: 90 bytes plus 20 with a cap of 100 is refused
    // before anything is written.
    if (static_cast<std::uintmax_t>(st.st_size) + text.size() > maxBytes) {
        ::close(fd);
        err = FileError::TooLarge;
        return false;
    }
    const bool wrote = WriteAll(fd, text);
    // close stands first in the condition so that it runs even when the write failed; swapping the
    // operands would leak the descriptor on that path.
    if (::close(fd) != 0 || !wrote) {
        err = FileError::Failed;
        return false;
    }
    return true;
}

// Uses stat instead of an open, so a FIFO or a device is never opened just to learn that it is not
// a regular file.
std::optional<std::uintmax_t> RegularFileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    return static_cast<std::uintmax_t>(st.st_size);
}

bool WriteFileAtomically(const std::string& path, std::string_view text) {
    const std::string tmp = path + ".tmp";
    // Whatever lies at the temporary name (a torn write, a FIFO) goes; O_EXCL then makes sure the
    // file written is the one just created.
    ::unlink(tmp.c_str());
    const int fd =
        ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC | O_NOCTTY, 0644);
    if (fd < 0) return false;
    bool ok = WriteAll(fd, text);
    // The call comes before "&& ok" here and in the close below, so both run even after a failure.
    // The sync must precede the rename, or a crash could leave the new name on data that never
    // reached the disk.
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    // The temporary file lies in the same folder, so the rename stays within one directory and
    // replaces path in a single step. It is skipped after any failure, which leaves the old file
    // as it was.
    if (ok) ok = std::rename(tmp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace engine
