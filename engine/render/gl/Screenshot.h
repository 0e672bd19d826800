#pragma once
// Writing a frame to disk as PNG.
#include <cstdint>
#include <string>
#include <vector>

namespace engine
{

/// Writes RGBA8 pixels (top row first) as a PNG file; false, logged, when it cannot.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);

} // namespace engine
