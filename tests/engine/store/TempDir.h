/*
 * Builds a directory path from the running test's name and the process id and ties the directory's
 * life to one object; two free helpers write and read whole files as raw bytes.
 */
#pragma once
// A fresh directory per test, removed afterwards, so tests never see each other's files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

namespace storetest
{

class TempDir
{
public:
    TempDir()
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "." + info->name();
        for (char& c : name)
        {
            // Parameterised tests have slashes in their names; left in, "P/Suite.Case/3" would
            // turn into nested directories.
            if (c == '/')
                c = '_';
        }
        m_path =
            std::filesystem::path(KERBSIDE_TEST_TMP) / "store" / (name + "-" + std::to_string(::getpid()));
        // A killed run can leave its directory behind and process ids get reused, so old contents
        // go first.
        std::filesystem::remove_all(m_path);
        std::filesystem::create_directories(m_path);
    }
    ~TempDir()
    {
        std::error_code ignored;
        // The throwing overload would end the program if it failed inside a destructor.
        std::filesystem::remove_all(m_path, ignored);
    }
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::filesystem::path& Path() const { return m_path; }
    std::filesystem::path operator/(const std::string& name) const { return m_path / name; }

private:
    std::filesystem::path m_path;
};

inline void WriteFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

inline std::string ReadFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace storetest
