/*
 * Checks DefaultDataDirectory against combinations of XDG_DATA_HOME and HOME, where a null stands
 * for an unset variable. Each case holds two scoped overrides that end with the loop pass, so the
 * next case starts from the original environment.
 */
#include "engine/store/DataDirectory.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

namespace
{

// Sets or clears a variable for one scope and puts the old value back.
class EnvOverride
{
public:
    EnvOverride(const char* name, const char* value) : m_name(name)
    {
        // Copied into a string, since changing the variable may invalidate the pointer getenv
        // returned.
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
    // Only the pointer is kept, so the name must outlive this object; string literals do.
    const char* m_name;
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
    // An empty or relative XDG_DATA_HOME counts as unset, and so does an empty HOME.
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
        SCOPED_TRACE(std::string("XDG_DATA_HOME=") + (c.xdg ? c.xdg : "(unset)") + " HOME=" + (c.home ? c.home : "(unset)"));
        EnvOverride xdg("XDG_DATA_HOME", c.xdg);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(engine::DefaultDataDirectory(), std::filesystem::path(c.expected));
    }
}

} // namespace
