/*
 * Turns the command line into an AppOptions in two stages. CLI11 first fills the plain fields and
 * gathers the repeatable KEY=VALUE texts as raw strings; loops then split and convert those texts,
 * stopping at the first bad one. On each failure the caller gets nullopt with exitCode set, so it
 * must check the result before using any option.
 */
#include "app/AppOptions.h"

#include <CLI/CLI.hpp>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <iostream>

// Later equals signs belong to the value: "A=B=C" gives key "A" and value "B=C", and "A=" gives an
// empty value. On false, key and value are left untouched.
bool SplitAssignment(const std::string& text, std::string& key, std::string& value)
{
    size_t eq = text.find('=');
    if (eq == std::string::npos || eq == 0)
        return false;
    key = text.substr(0, eq);
    value = text.substr(eq + 1);
    return true;
}

namespace
{
// The whole text has to be the number: "12x" stops at the x and is refused. from_chars also
// refuses leading spaces, a leading plus sign and values outside the range of int.
bool ParseInt(const std::string& text, int& out)
{
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && !text.empty();
}

bool ParseFloat(const std::string& text, float& out)
{
    // strtof converts nothing in an empty text and leaves end at its start, which is also its end,
    // so the comparison below would accept it as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    out = std::strtof(text.c_str(), &end);
    return end == text.c_str() + text.size();
}
} // namespace

std::optional<AppOptions> ParseAppOptions(int argc, char** argv, int& exitCode)
{
    // The options below are bound to these fields by reference, so one that is missing from the
    // command line keeps the default from the struct.
    AppOptions o;
    std::vector<std::string> ints;
    std::vector<std::string> floats;
    std::vector<std::string> strings;
    CLI::App app{"Kerbside: park the car in the marked spot without touching anything."};
    app.add_flag("--headless", o.headless, "Run with no window and no audio, at a fixed frame time");
    app.add_option("--scene", o.scene, "Scene to start in, by name or build index");
    app.add_option("--frames", o.frames, "Frames to run, then exit");
    app.add_option("--data-dir", o.dataDir, "Directory for the progress store and car save files");
    app.add_option("--log-level", o.logLevel, "debug, info, warning, error or off");
    app.add_option("--set-int", ints, "KEY=VALUE written to the store before the first scene (repeatable)");
    app.add_option("--set-float", floats,
                   "KEY=VALUE written to the store before the first scene (repeatable)");
    app.add_option("--set-string", strings,
                   "KEY=VALUE written to the store before the first scene (repeatable)");
    app.add_flag("--dump-store", o.dumpStore,
                 "Print every stored key with its type and value as JSON at exit");
    app.add_option("--screenshot", o.screenshot, "Write the last frame as a PNG file");
    app.add_option("--width", o.width, "Window width in pixels");
    app.add_option("--height", o.height, "Window height in pixels");
    app.add_flag("--fullscreen", o.fullscreen, "Start fullscreen (F11 toggles)");
    app.add_flag("--night", o.night, "Night look for the showcase scene");
    app.add_flag("--show-fps", o.showFps, "Show the frame rate in a corner of every screen");
    app.add_option("--demo", o.demoLevel, "Let the autopilot park this level");
    app.add_option("--input", o.inputFile,
                   "Replay input from FILE: one JSON object a line, t in seconds from the start, e.g. "
                   "{\"t\": 1.0, \"key\": \"Up\", \"down\": true}, "
                   "{\"t\": 2.5, \"touch\": [x, y], \"phase\": \"down\"} (1920 x 1080 reference units, "
                   "origin bottom-left; optional \"finger\"), {\"t\": 3.0, \"click\": \"NAME\"}");
    app.add_option("--dump-state", o.dumpStateFile,
                   "Write the game's state at exit to FILE as JSON: scene, frame, time; the level, mode, "
                   "result, hits, lives and car while a level is loaded; the active panels and buttons");
    try
    {
        // A request for --help also leaves by an exception, with an exit code of 0, so it ends the
        // program without counting as an error.
        app.parse(argc, argv);
    }
    catch (const CLI::ParseError& e)
    {
        // The parser prints why (or the help); every bad command line exits 2, as the game's own
        // checks of the values do, rather than one code per kind of parse error.
        exitCode = app.exit(e) == 0 ? 0 : 2;
        return std::nullopt;
    }
    for (const std::string& text : ints)
    {
        std::string key, value;
        int v = 0;
        // The order matters: value is filled in by the split, and the conversion runs only if that
        // succeeded. "LEVEL=" splits well but fails here, because an empty text is no integer.
        if (!SplitAssignment(text, key, value) || !ParseInt(value, v))
        {
            std::cerr << "--set-int needs KEY=INTEGER, got \"" << text << "\"\n";
            exitCode = 2;
            return std::nullopt;
        }
        // Pairs keep their command-line order and repeated keys are not merged: "A=1" then "A=2"
        // leaves both in the list.
        o.setInts.emplace_back(key, v);
    }
    for (const std::string& text : floats)
    {
        std::string key, value;
        float v = 0;
        if (!SplitAssignment(text, key, value) || !ParseFloat(value, v))
        {
            std::cerr << "--set-float needs KEY=NUMBER, got \"" << text << "\"\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.setFloats.emplace_back(key, v);
    }
    for (const std::string& text : strings)
    {
        std::string key, value;
        // There is no conversion to fail here, so "NAME=" is accepted and stands for an empty
        // string.
        if (!SplitAssignment(text, key, value))
        {
            std::cerr << "--set-string needs KEY=VALUE, got \"" << text << "\"\n";
            exitCode = 2;
            return std::nullopt;
        }
        o.setStrings.emplace_back(key, value);
    }
    exitCode = 0;
    return o;
}
