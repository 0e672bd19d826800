#pragma once
// File access for record files: a bounded whole-file read and an in-place overwrite. Every path,
// success or failure, closes the file before returning.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine::serialization
{

enum class FileStatus
{
    Ok,
    NotFound,   ///< nothing at the path
    NotRegular, ///< a directory, device or pipe
    TooLarge,   ///< more bytes than the caller's cap
    IoError     ///< could not open, read or write; `reason` says why
};

struct FileReadResult
{
    FileStatus status = FileStatus::IoError;
    std::vector<std::uint8_t> bytes; ///< the whole file when status is Ok
    std::string reason;              ///< for the log when status is not Ok
};

/// Reads the whole regular file at `path`, refusing one of more than `maxBytes` bytes without
/// reading it all. Never blocks on a pipe or device, and never follows a symbolic link (NotRegular).
FileReadResult ReadFileCapped(const std::filesystem::path& path, std::size_t maxBytes);

/// Writes `bytes` over the file at `path` from its first byte, creating it when absent. The open
/// does not truncate, so a reader never sees an empty file for a moment; any tail left from a
/// longer older content is cut off after the write so the file holds exactly `bytes`. A symbolic
/// link or anything but a regular file at the path is refused and left untouched.
bool OverwriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes,
                   std::string* error = nullptr);

} // namespace engine::serialization
