#pragma once
// The independent reader of car save files (CarDataTool.cs, run on Mono), for tests that check what
// the game wrote: built once with mcs, then asked to read a file, which it prints as its nine fields
// ("speed power brake handling NAMEHEX paint rim unlocked sensor"; the name in hex, "-" when absent).
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace monotool
{

struct ProcessResult
{
    int exitCode = -1;
    std::string output; ///< standard output
};

/// Runs a program found on PATH with the arguments, no shell, and collects its output.
inline ProcessResult Run(const std::vector<std::string>& args)
{
    ProcessResult result;
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return result;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    std::vector<char*> argv;
    for (const std::string& arg : args)
        argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[1]);
    char buffer[4096];
    ssize_t got = 0;
    while ((got = ::read(pipeFds[0], buffer, sizeof buffer)) > 0)
        result.output.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeFds[0]);
    int status = 0;
    if (spawned == 0 && ::waitpid(pid, &status, 0) == pid && WIFEXITED(status))
        result.exitCode = WEXITSTATUS(status);
    return result;
}

inline bool OnPath(const std::string& program)
{
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "");
    std::string dir;
    while (std::getline(dirs, dir, ':'))
        if (!dir.empty() && ::access((std::filesystem::path(dir) / program).c_str(), X_OK) == 0)
            return true;
    return false;
}

/// The text as upper-case hex digits, "-" for none (the tool's spelling of a name).
inline std::string Hex(const std::optional<std::string>& text)
{
    if (!text)
        return "-";
    std::string hex;
    char digits[3];
    for (unsigned char c : *text)
    {
        std::snprintf(digits, sizeof digits, "%02X", c);
        hex += digits;
    }
    return hex;
}

/// Builds the reader into workDir; its path, or nothing (with the reason) when Mono is missing or
/// the build fails.
inline std::optional<std::string> BuildReader(const std::filesystem::path& workDir, std::string& why)
{
    if (!OnPath("mono") || !OnPath("mcs"))
    {
        why = "mono and mcs are not installed (apt-get install mono-devel)";
        return std::nullopt;
    }
    std::filesystem::create_directories(workDir);
    const std::string tool = (workDir / "CarDataTool.exe").string();
    ProcessResult built =
        Run({"mcs", "-nologo", "-out:" + tool, std::string(KERBSIDE_INTEROP_SOURCE_DIR) + "/CarDataTool.cs"});
    if (built.exitCode != 0)
    {
        why = "mcs failed: " + built.output;
        return std::nullopt;
    }
    return tool;
}

} // namespace monotool
