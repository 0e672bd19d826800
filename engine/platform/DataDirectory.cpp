#include "engine/platform/DataDirectory.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace engine
{
namespace
{
// An unset or empty variable counts as absent; a relative XDG path is ignored, as the XDG base
// directory rules ask, so the data never lands wherever the game happened to be started.
std::filesystem::path AbsoluteFromEnv(const char* name)
{
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0')
        return {};
    std::filesystem::path path(value);
    return path.is_absolute() ? path : std::filesystem::path();
}
} // namespace

std::filesystem::path DefaultDataDirectory()
{
    if (auto xdg = AbsoluteFromEnv("XDG_DATA_HOME"); !xdg.empty())
        return xdg / "kerbside";
    if (auto home = AbsoluteFromEnv("HOME"); !home.empty())
        return home / ".local" / "share" / "kerbside";
    return std::filesystem::path("kerbside-data");
}

} // namespace engine

namespace engine
{

std::unique_ptr<DataDirectoryLock> DataDirectoryLock::Acquire(const std::filesystem::path& dir,
                                                              Outcome& outcome, std::string& why)
{
    const std::filesystem::path file = dir / "kerbside.lock";
    std::error_code ignored;
    std::filesystem::create_directories(dir, ignored);
    // Not through a link: the lock must be ours, in this directory.
    const int fd = ::open(file.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd < 0)
    {
        outcome = Outcome::Unavailable;
        why = "cannot make " + file.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    {
        const int error = errno;
        char pid[32] = {};
        const ssize_t got = ::pread(fd, pid, sizeof pid - 1, 0);
        ::close(fd);
        if (error == EWOULDBLOCK)
        {
            outcome = Outcome::Busy;
            std::string holder = got > 0 ? std::string(pid, static_cast<std::size_t>(got)) : std::string();
            while (!holder.empty() && (holder.back() == '\n' || holder.back() == '\0'))
                holder.pop_back();
            why = "another copy of the game" +
                  (holder.empty() ? std::string() : " (process " + holder + ")") + " is using " +
                  dir.string();
        }
        else
        {
            outcome = Outcome::Unavailable;
            why = "cannot lock " + file.string() + ": " + std::strerror(error);
        }
        return nullptr;
    }
    // Only for the message of a second copy; the lock itself is what counts. Written over the last
    // holder's id and then cut to length: cutting a file with data to nothing first makes ext4 flush
    // it to disk on close, a wait of milliseconds at every start.
    // Not into a file that has another name too (a hard link): that name would lose what it held.
    const std::string pid = std::to_string(::getpid()) + "\n";
    struct stat info
    {
    };
    const bool ownFile = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && info.st_nlink == 1;
    if (!ownFile || ::pwrite(fd, pid.data(), pid.size(), 0) < 0 ||
        ::ftruncate(fd, static_cast<off_t>(pid.size())) != 0)
    {
        // A lock without the id still locks.
    }
    outcome = Outcome::Held;
    why.clear();
    return std::unique_ptr<DataDirectoryLock>(new DataDirectoryLock(fd));
}

DataDirectoryLock::~DataDirectoryLock()
{
    ::close(m_fd);
}

} // namespace engine
