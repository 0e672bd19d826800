#pragma once
// The command line of the game, parsed into plain values.
#include <optional>
#include <string>
#include <utility>
#include <vector>

struct AppOptions
{
    bool headless = false;
    std::string scene;   ///< name or build index; empty for the first scene
    int frames = -1;     ///< -1: until quit (windowed) or the headless default
    std::string dataDir; ///< overrides the per-app data directory
    std::string logLevel = "info";
    std::vector<std::pair<std::string, int>> setInts;
    std::vector<std::pair<std::string, float>> setFloats;
    std::vector<std::pair<std::string, std::string>> setStrings;
    bool dumpStore = false;
    std::string screenshot;
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool night = false;
    bool showFps = false;      ///< a frame-rate label on every screen
    int demoLevel = 0;         ///< the autopilot parks this level when above 0
    std::string inputFile;     ///< a timeline of input to replay (see app/InputScript.h)
    std::string dumpStateFile; ///< where the game's state is written as JSON at exit
};

/// Parses argv; returns nullopt and prints why (or the help) when the program should stop, with the
/// exit code in exitCode.
std::optional<AppOptions> ParseAppOptions(int argc, char** argv, int& exitCode);

/// Splits "KEY=VALUE" at the first '='; false when there is none or the key is empty.
bool SplitAssignment(const std::string& text, std::string& key, std::string& value);
