#pragma once
// A course drawn from above as a PNG, north (+Z) up: the floor, grass and buildings, every obstacle in
// its own colour, the bay in yellow with its lines, the car at its start (a white nose shows its
// heading) and the way the autopilot plans for the largest car, blue forwards and red in reverse.
// It is how a designer sees a layout at a glance.
#include "level/course/CourseData.h"

#include <cstdint>
#include <string>
#include <vector>

namespace kerbside::coursecheck
{

struct MapImage
{
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; ///< top row first
};

/// Pixels per metre of the drawn map.
inline constexpr float kMapScale = 12.0f;

/// Draws the course; with plan true the autopilot's way for the largest car is drawn over it.
MapImage DrawCourseMap(const CourseData& course, bool plan = true);
/// Writes the map as a PNG; false when the file cannot be written.
bool WriteMapPng(const MapImage& image, const std::string& path);

} // namespace kerbside::coursecheck
