/*
 * Checks where the engine puts its data by default and how a lock keeps a second process out of a
 * directory in use. The path test runs a table of environment values, each pair held in place by
 * scoped overrides while the directory is asked for. The lock tests work in directories named
 * after the process id, so that test runs side by side do not meet, and clear them before and
 * after. One of them forks a child that holds the lock while the parent tries for it.
 */
#include "engine/platform/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>

#include <csignal>
#include <filesystem>
#include <sys/wait.h>
#include <unistd.h>

namespace
{

// Sets or clears a variable for one scope and puts the old value back.
class EnvOverride
{
public:
    // Keeps the name pointer without copying it, so the name must outlive this object; the tests
    // pass literals. A null value unsets the variable, which is a different case from setting it
    // to an empty string.
    EnvOverride(const char* name, const char* value) : m_name(name)
    {
        // Copied at once, since changing the variable may invalidate what getenv returned.
        if (const char* old = std::getenv(name))
            m_old = old;
        if (value != nullptr)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~EnvOverride()
    {
        if (m_old)
            ::setenv(m_name, m_old->c_str(), 1);
        else
            ::unsetenv(m_name);
    }

private:
    const char* m_name;
    // Empty means the variable was not set before, so the destructor removes it again and does not
    // leave an empty one behind.
    std::optional<std::string> m_old;
};

TEST(DataDirectory, FollowsXdgThenHomeThenTheWorkingDirectory)
{
    struct Case
    {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    // An empty or relative XDG value counts as missing and HOME decides. With neither, the result
    // is a relative path.
    const Case cases[] = {
        {"/xdg/data", "/home/p", "/xdg/data/kerbside"},
        {"", "/home/p", "/home/p/.local/share/kerbside"},
        {nullptr, "/home/p", "/home/p/.local/share/kerbside"},
        {"relative/data", "/home/p", "/home/p/.local/share/kerbside"},
        {nullptr, nullptr, "kerbside-data"},
        {"", "", "kerbside-data"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") +
                     " HOME=" + (c.home ? c.home : "(unset)"));
        // These need names: an unnamed temporary would restore the variable before the directory
        // is asked for.
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDirectory(), std::filesystem::path(c.expected));
    }
}

} // namespace

namespace
{

// Two processes on one data directory: the second is refused, and told who holds it, until the
// first is gone, however it went.
TEST(DataDirectoryLock, OneProcessPerDirectoryUntilItDies)
{
    const std::filesystem::path dir =
        std::filesystem::path(KERBSIDE_TEST_TMP) / "lock" / std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    int pipeEnds[2];
    ASSERT_EQ(::pipe(pipeEnds), 0);
    // Output still buffered here would be copied into the child and could be printed twice.
    std::fflush(nullptr);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        engine::DataDirectoryLock::Outcome outcome;
        std::string why;
        auto lock = engine::DataDirectoryLock::Acquire(dir, outcome, why);
        // One byte tells the parent how the attempt went.
        const char held = lock ? 'h' : 'x';
        if (::write(pipeEnds[1], &held, 1) != 1)
            ::_exit(2);
        // The child must neither return into the test runner nor drop its lock. pause comes back
        // after a handled signal, hence the loop.
        for (;;)
            ::pause();
    }
    ::close(pipeEnds[1]);
    char held = 0;
    // Blocks until the child has made its attempt, so the parent cannot get to the lock first.
    // With the parent's own write end closed, a child that dies early ends the read instead of
    // hanging it.
    ASSERT_EQ(::read(pipeEnds[0], &held, 1), 1);
    ::close(pipeEnds[0]);
    ASSERT_EQ(held, 'h');

    // Starts as the opposite of what is expected, so Busy can only have come from Acquire.
    engine::DataDirectoryLock::Outcome outcome = engine::DataDirectoryLock::Outcome::Held;
    std::string why;
    EXPECT_EQ(engine::DataDirectoryLock::Acquire(dir, outcome, why), nullptr);
    EXPECT_EQ(outcome, engine::DataDirectoryLock::Outcome::Busy);
    EXPECT_NE(why.find("process " + std::to_string(child)), std::string::npos) << why;

    ::kill(child, SIGKILL);
    int status = 0;
    // SIGKILL lets no cleanup run in the child, so its end alone has to free the lock. Waiting
    // makes sure it has ended before the next attempt.
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    auto lock = engine::DataDirectoryLock::Acquire(dir, outcome, why);
    EXPECT_NE(lock, nullptr);
    EXPECT_EQ(outcome, engine::DataDirectoryLock::Outcome::Held);
    std::filesystem::remove_all(dir);
}

// A lock file that has another name elsewhere (a hard link) still locks, but the game's id is not
// written into it: the other name keeps what it held.
TEST(DataDirectoryLock, AHardLinkedLockFileLocksWithoutBeingWritten)
{
    const std::filesystem::path dir =
        std::filesystem::path(KERBSIDE_TEST_TMP) / "lock-link" / std::to_string(::getpid());
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "data");
    {
        // The unnamed stream closes at the end of the statement, so the text is in the file before
        // it is linked.
        std::ofstream(dir / "notes.txt") << "precious";
    }
    // Both names now lead to the same file, so anything written through the lock file would show
    // up in notes.txt.
    std::filesystem::create_hard_link(dir / "notes.txt", dir / "data" / "kerbside.lock");
    engine::DataDirectoryLock::Outcome outcome;
    std::string why;
    auto lock = engine::DataDirectoryLock::Acquire(dir / "data", outcome, why);
    EXPECT_NE(lock, nullptr);
    EXPECT_EQ(outcome, engine::DataDirectoryLock::Outcome::Held);
    std::ifstream in(dir / "notes.txt");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "precious");
    lock.reset();
    std::filesystem::remove_all(dir);
}

} // namespace
