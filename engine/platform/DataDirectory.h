#pragma once
// Where the game keeps its files on this device, and the lock that keeps a second copy of the game
// from writing there at the same time.
#include <filesystem>
#include <memory>
#include <string>

namespace engine
{

/// Where the game keeps its data (progress store, car save files, analytics): $XDG_DATA_HOME/kerbside
/// when that is an absolute path, else $HOME/.local/share/kerbside, else ./kerbside-data.
std::filesystem::path DefaultDataDirectory();

/// One game per data directory. Two copies writing the same store and save files would each keep
/// their own picture of the progress in memory and overwrite the other's writes, so the second copy
/// must not run on it. The lock is an advisory lock on "<dir>/kerbside.lock", held for as long as this
/// object lives and let go by the system however the process ends (a kill included).
class DataDirectoryLock
{
public:
    enum class Outcome
    {
        Held,       ///< this process has the directory
        Busy,       ///< another process has it
        Unavailable ///< no lock file can be made (a read-only directory): nothing can be written anyway
    };
    /// Tries once, without waiting; why says what stands in the way (with the other process's id).
    static std::unique_ptr<DataDirectoryLock> Acquire(const std::filesystem::path& dir, Outcome& outcome,
                                                      std::string& why);
    ~DataDirectoryLock();
    DataDirectoryLock(const DataDirectoryLock&) = delete;
    DataDirectoryLock& operator=(const DataDirectoryLock&) = delete;

private:
    explicit DataDirectoryLock(int fd) : m_fd(fd) {}
    int m_fd;
};

} // namespace engine
