#include "engine/serialization/RecordFile.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine::serialization
{
namespace
{
// Owns a descriptor so that every return path closes it.
class FileHandle
{
public:
    explicit FileHandle(int fd) : m_fd(fd) {}
    ~FileHandle()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }

    // Closes now and reports a failed close, which on some file systems is where a write error shows.
    bool Close()
    {
        int fd = m_fd;
        // Cleared before closing so the destructor does not close the number again, by which time
        // it could belong to another file.
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

// Reads errno, so it must run straight after the failed call, before another system call can
// change it.
std::string ErrnoText(const char* what, const std::filesystem::path& path)
{
    return std::string(what) + " " + path.string() + ": " + std::strerror(errno);
}

FileReadResult Refuse(FileStatus status, std::string reason)
{
    FileReadResult result;
    result.status = status;
    result.reason = std::move(reason);
    return result;
}

// Reads until end of file, stopping one byte past the cap so that a file that grew after fstat
// is still caught as too large.
bool ReadUpTo(int fd, std::size_t cap, std::vector<std::uint8_t>& bytes)
{
    std::size_t used = 0;
    while (used <= cap)
    {
        // The buffer starts at 4096 bytes and doubles, but never passes cap + 1. With a cap of
        // 10000 it grows 4096, 8192, 10001. Room for at least one byte is thus left before each
        // read, so a result of 0 can only mean end of file.
        if (bytes.size() == used)
            bytes.resize(std::min(cap + 1, std::max<std::size_t>(used * 2, 4096)));
        ssize_t got = ::read(fd, bytes.data() + used, bytes.size() - used);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return false;
        if (got == 0)
            break;
        used += static_cast<std::size_t>(got);
    }
    // Drops the unused tail, so the size the caller checks against the cap is the count really
    // read.
    bytes.resize(used);
    return true;
}

bool WriteAll(int fd, std::span<const std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size())
    {
        // pwrite may take only part of the data; the explicit offset resumes where the last call
        // stopped, counted from the start of the file.
        ssize_t put = ::pwrite(fd, bytes.data() + done, bytes.size() - done, static_cast<off_t>(done));
        if (put < 0 && errno == EINTR)
            continue;
        // Zero progress counts as failure too, otherwise the loop might never end.
        if (put <= 0)
            return false;
        done += static_cast<std::size_t>(put);
    }
    return true;
}
} // namespace

FileReadResult ReadFileCapped(const std::filesystem::path& path, std::size_t maxBytes)
{
    // Non-blocking so that a pipe planted at the path cannot stall the open; never through a link,
    // which could make a save file of anything outside the data directory.
    FileHandle file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW));
    if (!file.IsOpen() && errno == ELOOP)
        return Refuse(FileStatus::NotRegular, path.string() + " is a symbolic link");
    if (!file.IsOpen())
        return Refuse(errno == ENOENT ? FileStatus::NotFound : FileStatus::IoError,
                      ErrnoText("cannot open", path));
    struct stat info
    {
    };
    if (::fstat(file.Get(), &info) != 0)
        return Refuse(FileStatus::IoError, ErrnoText("cannot stat", path));
    if (!S_ISREG(info.st_mode))
        return Refuse(FileStatus::NotRegular, path.string() + " is not a regular file");
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes)
        return Refuse(FileStatus::TooLarge, path.string() + " holds " + std::to_string(info.st_size) +
                                                " bytes, over the limit of " + std::to_string(maxBytes));
    FileReadResult result;
    if (!ReadUpTo(file.Get(), maxBytes, result.bytes))
        return Refuse(FileStatus::IoError, ErrnoText("cannot read", path));
    if (result.bytes.size() > maxBytes)
        return Refuse(FileStatus::TooLarge,
                      path.string() + " grew over the limit of " + std::to_string(maxBytes));
    result.status = FileStatus::Ok;
    return result;
}

namespace
{
// A file with another name elsewhere (a hard link) is replaced, never written into: the other name
// keeps what it held. Written beside and renamed over, so the save is whole or not there at all.
std::string ReplaceFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes)
{
    const std::filesystem::path beside = path.string() + ".new";
    ::unlink(beside.c_str());
    FileHandle file(::open(beside.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0644));
    if (!file.IsOpen())
        return ErrnoText("cannot make", beside);
    if (!WriteAll(file.Get(), bytes) || !file.Close())
    {
        const std::string reason = ErrnoText("cannot write", beside);
        ::unlink(beside.c_str());
        return reason;
    }
    if (::rename(beside.c_str(), path.c_str()) != 0)
    {
        const std::string reason = ErrnoText("cannot replace", path);
        ::unlink(beside.c_str());
        return reason;
    }
    return {};
}
} // namespace

bool OverwriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes, std::string* error)
{
    // Never through a link (it would truncate whatever it points to), and only into a regular file:
    // a pipe or device planted at the path is neither written nor waited on.
    FileHandle file(::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK, 0644));
    struct stat info
    {
    };
    std::string reason;
    if (!file.IsOpen() && errno == ELOOP)
        reason = path.string() + " is a symbolic link";
    else if (!file.IsOpen())
        reason = ErrnoText("cannot open", path);
    else if (::fstat(file.Get(), &info) != 0)
        reason = ErrnoText("cannot stat", path);
    else if (!S_ISREG(info.st_mode))
        reason = path.string() + " is not a regular file";
    else if (info.st_nlink > 1)
        reason = ReplaceFile(path, bytes);
    else if (!WriteAll(file.Get(), bytes))
        reason = ErrnoText("cannot write", path);
    else if (::ftruncate(file.Get(), static_cast<off_t>(bytes.size())) != 0)
        reason = ErrnoText("cannot trim", path);
    else if (!file.Close())
        reason = ErrnoText("cannot close", path);
    if (!reason.empty() && error)
        *error = reason;
    return reason.empty();
}

} // namespace engine::serialization
