/*
 * Checks reading a file under a size cap and overwriting one, using real files on disk. Each test
 * works in an empty directory that the fixture creates and removes, writes what it needs there,
 * and then compares the returned status and bytes. A last test repeats successful and failing
 * calls and compares the number of open descriptors before and after.
 */
#include "engine/serialization/RecordFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace
{
using namespace engine::serialization;
namespace fs = std::filesystem;

class RecordFileTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id keeps test processes running side by side out of each other's directory.
        // Removing it first clears what an aborted run with the same id left behind.
        m_dir = fs::path(KERBSIDE_TEST_TMP) / ("record-file-" + std::to_string(::getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }

    // Counts the entries Linux lists for this process. The listing itself holds a descriptor open
    // while counting, so the result is only meaningful compared with another call.
    static std::size_t OpenDescriptors()
    {
        return static_cast<std::size_t>(
            std::distance(fs::directory_iterator("/proc/self/fd"), fs::directory_iterator()));
    }

    fs::path m_dir;
};

TEST_F(RecordFileTest, OverwriteCreatesThenReplacesAndTrimsAStaleTail)
{
    fs::path path = m_dir / "car.bin";
    // Writing 100 bytes and then 3 shows the truncation: without it the read would return the 3
    // new bytes followed by 97 old ones.
    const std::vector<std::uint8_t> longer(100, 0xAA);
    const std::vector<std::uint8_t> shorter = {1, 2, 3};
    ASSERT_TRUE(OverwriteFile(path, longer));
    ASSERT_TRUE(OverwriteFile(path, shorter));
    FileReadResult read = ReadFileCapped(path, 1024);
    ASSERT_EQ(read.status, FileStatus::Ok) << read.reason;
    EXPECT_EQ(read.bytes, shorter);
}

TEST_F(RecordFileTest, RefusesWhatIsNotAReadableSmallFile)
{
    fs::path big = m_dir / "big.bin";
    // One byte over the cap of 64 used below; the same file passes with a cap of 65, so the cap is
    // inclusive.
    std::ofstream(big) << std::string(65, 'x');
    fs::path pipe = m_dir / "pipe";
    // Nothing ever writes to this pipe, so an ordinary blocking open for reading would hang the
    // test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);

    EXPECT_EQ(ReadFileCapped(m_dir / "missing.bin", 64).status, FileStatus::NotFound);
    EXPECT_EQ(ReadFileCapped(m_dir, 64).status, FileStatus::NotRegular);
    EXPECT_EQ(ReadFileCapped(pipe, 64).status, FileStatus::NotRegular); // and it did not block
    FileReadResult tooBig = ReadFileCapped(big, 64);
    EXPECT_EQ(tooBig.status, FileStatus::TooLarge);
    EXPECT_TRUE(tooBig.bytes.empty());
    EXPECT_EQ(ReadFileCapped(big, 65).bytes.size(), 65u);

    std::string error;
    EXPECT_FALSE(OverwriteFile(m_dir / "no-such-dir" / "x.bin", std::vector<std::uint8_t>{1}, &error));
    EXPECT_FALSE(error.empty());
}

TEST_F(RecordFileTest, ClosesTheFileOnEveryPath)
{
    fs::path big = m_dir / "big.bin";
    std::ofstream(big) << std::string(100, 'x');
    std::size_t before = OpenDescriptors();
    // The rounds cover a good read, one over the cap, a directory, a missing file, a good write
    // and a write onto a directory. Repeating them makes a leak in any one show up as 20 extra
    // descriptors.
    for (int i = 0; i < 20; ++i)
    {
        ReadFileCapped(big, 1024);
        ReadFileCapped(big, 10);
        ReadFileCapped(m_dir, 10);
        ReadFileCapped(m_dir / "missing", 10);
        OverwriteFile(m_dir / "out.bin", std::vector<std::uint8_t>{1, 2});
        OverwriteFile(m_dir, std::vector<std::uint8_t>{1, 2});
    }
    EXPECT_EQ(OpenDescriptors(), before);
}
} // namespace
