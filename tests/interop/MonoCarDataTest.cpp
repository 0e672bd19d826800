// Car save files exchanged with Mono's binary formatter, an implementation of the format written
// by other people: what it writes we must load field for field, and what we write it must read.
#include "engine/base/Log.h"
#include "progress/CarItem.h"
#include "progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Both tests send the same table of cars between two processes: a C# program, built with mcs and
// run through mono as a child, and SaveSystem in this one. They meet at the path SaveSystem gives
// for a car's name; one test lets the program write and SaveSystem load, the other lets SaveSystem
// save and the program print. The suite set-up builds the program once and leaves its path and any
// build error in statics. Each test's set-up reads those first, skips or fails on them, and only
// then points SaveSystem at a folder of the test's own.
extern char** environ;

namespace
{
namespace fs = std::filesystem;
using kerbside::CarData;
using kerbside::CarItem;
using kerbside::SaveSystem;

struct ProcessResult
{
    // Stays -1 when the pipe or the spawn fails or a signal ends the child, so a caller that
    // expects 0 sees those as failures too.
    int exitCode = -1;
    std::string output; ///< standard output
};

// Runs a program found on PATH with the given arguments, no shell, and collects its output.
ProcessResult RunProgram(const std::vector<std::string>& args)
{
    ProcessResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output goes into the pipe; the child's standard error stays that of the test
    // process and is not part of the result.
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    // The pointers borrow the characters of args, which must stay unchanged until the spawn has
    // returned.
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t got = 0;
    // Read returns 0 only once no write end is open: the parent closed its own just above, and the
    // child's goes when it exits. With the parent's left open this loop would never end.
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    // The wait comes after the output is drained, because a child facing a full pipe blocks and
    // would never exit. The pid is meaningful only when the spawn returned 0.
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

// Tries each directory of PATH for an executable of that name. Empty entries are passed over, and
// an unset PATH counts as an empty one, which gives false.
bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
    {
        if (!dir.empty() && ::access((fs::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    }
    return false;
}

// Keeps an absent name ("-") apart from an empty one (no digits at all) and keeps the command line
// plain ASCII whatever the name holds. "Jeep" becomes 4A656570.
std::string Hex(const std::optional<std::string>& text)
{
    if (!text)
        return "-";
    std::string hex;
    char digits[3];
    // The bytes are taken as unsigned: a negative char would widen to FFFFFFxx, and the
    // three-character buffer would cut that to FF.
    for (unsigned char c : *text)
    {
        std::snprintf(digits, sizeof digits, "%02X", c);
        hex += digits;
    }
    return hex;
}

struct Car
{
    const char* what;
    int speed, power, brake, handling;
    // Absent and empty are different values here, and each has its own row in the table.
    std::optional<std::string> name;
    int paint, rim;
    bool unlocked;
    int sensor;
};

// The Jeep row is also looked up by name after the loop of the reading test, so it has to stay.
// The last row's 200-byte name is past 127, the most that a one-byte length prefix holds in .NET's
// binary format.
const Car cars[] = {
    {"plain", 1, 2, 3, 4, "Jeep", 2, 1, true, 4},
    {"absent name", 7, 8, 9, 10, std::nullopt, 4, 0, false, 0},
    {"empty name, not absent", 1, 1, 1, 1, std::string(), 0, 0, true, 0},
    {"non-ASCII name", 0, 0, 0, 0, "Škoda Fabia 车 🚗", 3, 2, true, 6},
    {"extremes", INT_MIN, INT_MAX, -1, 0, std::string(200, 'n'), -5, INT_MAX, false, INT_MIN},
};

// Sets the nine fields that the program prints. One left out here would be saved with whatever a
// new CarItem holds and break the comparison of the printed line.
void Fill(CarItem& item, const Car& car)
{
    item.CarSpeed = car.speed;
    item.CarPower = car.power;
    item.CarBreak = car.brake;
    item.CarHandling = car.handling;
    item.CarName = car.name;
    item.Paint = car.paint;
    item.Rim = car.rim;
    item.Unlocked = car.unlocked;
    item.Sensor = car.sensor;
}

class MonoInterop : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Leaving here keeps s_tool empty, which is how SetUp knows to skip.
        if (!OnPath("mono") || !OnPath("mcs"))
            return;
        // The process id keeps two test runs at the same time out of each other's folder.
        s_workDir = fs::path(KERBSIDE_TEST_TMP) / ("mono-interop-" + std::to_string(::getpid()));
        fs::create_directories(s_workDir);
        s_tool = (s_workDir / "CarDataTool.exe").string();
        ProcessResult built = RunProgram({"mcs", "-nologo", "-out:" + s_tool,
                                          std::string(KERBSIDE_INTEROP_SOURCE_DIR) + "/CarDataTool.cs"});
        s_buildError = built.exitCode == 0 ? "" : "mcs failed: " + built.output;
    }
    static void TearDownTestSuite()
    {
        // The path is still empty when the tools were not found, and then there is no folder to
        // remove.
        if (!s_workDir.empty())
            fs::remove_all(s_workDir);
    }

    void SetUp() override
    {
        if (s_tool.empty())
            GTEST_SKIP()
                << "mono and mcs are not installed (apt-get install mono-devel); interop not checked";
        ASSERT_TRUE(s_buildError.empty()) << s_buildError;
        // The two tests use the same car names, so each gets a folder named after itself; a file
        // left by one can't stand in for a file the other failed to produce.
        m_dataDir = s_workDir / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_dataDir);
        SaveSystem::Configure({m_dataDir, nullptr, nullptr});
    }
    // The configuration is static and outlives the fixture, so it is reset here.
    void TearDown() override { SaveSystem::Configure({}); }

    // Relies on the folder that SetUp configured, and gives the program the very path that
    // SaveSystem itself uses.
    fs::path FileOf(const std::optional<std::string>& name) const { return *SaveSystem::PathFor(name); }

    static inline fs::path s_workDir;
    static inline std::string s_tool;
    static inline std::string s_buildError;
    fs::path m_dataDir;
};

TEST_F(MonoInterop, OurReaderLoadsWhatMonoWrote)
{
    for (const Car& car : cars)
    {
        ProcessResult written =
            RunProgram({"mono", s_tool, "write", FileOf(car.name).string(), std::to_string(car.speed),
                        std::to_string(car.power), std::to_string(car.brake), std::to_string(car.handling),
                        Hex(car.name), std::to_string(car.paint), std::to_string(car.rim),
                        car.unlocked ? "1" : "0", std::to_string(car.sensor)});
        ASSERT_EQ(written.exitCode, 0) << car.what;

        // Starts before the load, so that the last captured message can explain a failed one.
        engine::LogCapture log;
        std::optional<CarData> data = SaveSystem::LoadData(car.name);
        ASSERT_TRUE(data) << car.what << ": " << (log.Lines().empty() ? "" : log.Lines().back().message);
        EXPECT_EQ(data->CarSpeed, car.speed) << car.what;
        EXPECT_EQ(data->CarPower, car.power) << car.what;
        EXPECT_EQ(data->CarBreak, car.brake) << car.what;
        EXPECT_EQ(data->CarHandling, car.handling) << car.what;
        // Compares the optionals themselves, so an absent name read back as an empty one fails.
        EXPECT_EQ(data->CarName, car.name) << car.what;
        EXPECT_EQ(data->Paint, car.paint) << car.what;
        EXPECT_EQ(data->Rim, car.rim) << car.what;
        EXPECT_EQ(data->Unlocked, car.unlocked) << car.what;
        EXPECT_EQ(data->Sensor, car.sensor) << car.what;
    }
    // Mono names its own library, not ours: the reader took a stranger's file.
    std::ifstream in(FileOf("Jeep"), std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    EXPECT_NE(bytes.find("CarDataTool, Version="), std::string::npos);
}

TEST_F(MonoInterop, MonoReadsWhatWeWrote)
{
    for (const Car& car : cars)
    {
        CarItem item;
        Fill(item, car);
        ASSERT_TRUE(SaveSystem::SaveCarData(item)) << car.what;
        ProcessResult read = RunProgram({"mono", s_tool, "read", FileOf(car.name).string()});
        ASSERT_EQ(read.exitCode, 0) << car.what;
        std::ostringstream expected;
        // The whole output is compared, line end included, so stray text fails as well. The Jeep
        // row expects "1 2 3 4 4A656570 2 1 1 4".
        expected << car.speed << ' ' << car.power << ' ' << car.brake << ' ' << car.handling << ' '
                 << Hex(car.name) << ' ' << car.paint << ' ' << car.rim << ' ' << (car.unlocked ? 1 : 0)
                 << ' ' << car.sensor << '\n';
        EXPECT_EQ(read.output, expected.str()) << car.what;
    }
}
} // namespace
