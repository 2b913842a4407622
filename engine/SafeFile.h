// Files in the data folder, where anything may stand in a file's place (a FIFO, a device, a link
// to one, a file far larger than any the game writes): reads and appends open without blocking,
// take regular files only, and stop at a size cap; whole-file writes go through a fresh temporary
// file and a rename.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class FileError { None, Missing, NotRegular, TooLarge, Failed };

// "missing", "not a regular file", "too large", "cannot be read or written"; "" for None.
const char* FileErrorText(FileError error);

// The whole content of the regular file at path (links followed) when it holds at most maxBytes.
// A FIFO, a device or a socket is never waited on and never read.
std::optional<std::string> ReadRegularFile(const std::string& path, std::size_t maxBytes,
                                           FileError* error = nullptr);

// The first headBytes (or fewer) of the regular file at path, whatever its size; size, when
// given, receives the whole file's size.
std::optional<std::string> ReadRegularFileHead(const std::string& path, std::size_t headBytes,
                                               std::uintmax_t* size = nullptr,
                                               FileError* error = nullptr);

// Opens "<path>.part" afresh for writing (whatever lay there is removed first, and the file is
// created exclusively), for a writer that renames it over path when done. nullptr on failure.
std::FILE* CreatePartFile(const std::string& part);

// Appends text in one write to the regular file at path, created when missing. Fails at once
// for anything that is not a regular file, and when the file would grow past maxBytes.
bool AppendToRegularFile(const std::string& path, std::string_view text,
                         std::size_t maxBytes = SIZE_MAX, FileError* error = nullptr);

// The size of the regular file at path (links followed); none when missing or not regular.
std::optional<std::uintmax_t> RegularFileSize(const std::string& path);

// Writes text to path through a synced temporary file beside it ("<path>.tmp", made afresh, so
// nothing already lying there is opened) and a rename: path holds the old text or the new, never
// a torn one.
bool WriteFileAtomically(const std::string& path, std::string_view text);

}  // namespace engine
