/*
 * Rasterises a course into an RGBA pixel buffer and writes such a buffer out as a PNG.
 * DrawCourseMap sizes the image from the ground, paints the floor, then lays footprints over it
 * through a Canvas, which borrows the image and converts between metres and pixels. There is no
 * depth, so whatever is filled later covers what came before and the order of the passes is the
 * layering. Rims come from filling one footprint twice, first in the line colour and then smaller
 * in the inner colour.
 */
#include "tools/coursecheck/CourseMap.h"

#include "autopilot/ParkingPlanner.h"
#include "level/course/CourseGeometry.h"

#include <algorithm>
#include <cmath>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#pragma GCC diagnostic ignored "-Wunused-function"
#include <stb/stb_image_write.h>
#pragma GCC diagnostic pop

namespace kerbside::coursecheck
{
namespace
{

using engine::Color;
using engine::Vec2;

struct Canvas
{
    // Borrowed, not owned: width, height and rgba must be set before the first Put, which indexes
    // straight into the buffer.
    MapImage& image;
    Vec2 half; ///< metres, half the ground

    // World point of a pixel's centre.
    Vec2 World(int x, int y) const
    {
        // Row 0 is the north edge, so y is flipped. On ground 20 m wide, pixel 0 is centred at -10
        // + 0.5 / 12, about -9.96 m.
        return {-half.x + (x + 0.5f) / kMapScale, half.y - (y + 0.5f) / kMapScale};
    }
    void Put(int x, int y, const Color& c, float alpha = 1.0f)
    {
        // Clipping here lets Dot pass pixels beyond the edge of the image.
        if (x < 0 || y < 0 || x >= image.width || y >= image.height)
            return;
        uint8_t* p = &image.rgba[(static_cast<size_t>(y) * image.width + x) * 4];
        const float a = std::clamp(alpha * c.a, 0.0f, 1.0f);
        const float rgb[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<uint8_t>(std::clamp(p[i] * (1.0f - a) + rgb[i] * 255.0f * a, 0.0f, 255.0f));
        // The picture stays opaque; alpha only sets how much of the old colour shows through.
        p[3] = 255;
    }
    // Fills the footprint grown by grow metres (negative shrinks it).
    void Fill(const Footprint& f, const Color& c, float grow = 0.0f, float alpha = 1.0f)
    {
        // Only growth widens the search box. A shrunk footprint lies inside the plain one, so the
        // unshrunk reach already covers it.
        const Vec2 reach = FootprintReach(f) + Vec2(std::max(grow, 0.0f));
        const int x0 = static_cast<int>(std::floor((f.centre.x - reach.x + half.x) * kMapScale));
        const int x1 = static_cast<int>(std::ceil((f.centre.x + reach.x + half.x) * kMapScale));
        // Rows count downwards, so the north edge gives the smaller one: with half.y 10, centre 2
        // and reach 1 the rows run from 84 to 108.
        const int y0 = static_cast<int>(std::floor((half.y - f.centre.y - reach.y) * kMapScale));
        const int y1 = static_cast<int>(std::ceil((half.y - f.centre.y + reach.y) * kMapScale));
        for (int y = std::max(y0, 0); y <= std::min(y1, image.height - 1); ++y)
        {
            for (int x = std::max(x0, 0); x <= std::min(x1, image.width - 1); ++x)
            {
                const Vec2 p = World(x, y);
                // Growing compares the pixel centre's distance with grow; shrinking tests against
                // a reduced footprint, with the sign turned so that the amount is positive.
                if (grow >= 0.0f ? DistanceTo(f, p) <= grow : InsideShrunk(f, p, -grow))
                    Put(x, y, c, alpha);
            }
        }
    }
    void Dot(Vec2 p, const Color& c, int radius)
    {
        const int cx = static_cast<int>((p.x + half.x) * kMapScale);
        const int cy = static_cast<int>((half.y - p.y) * kMapScale);
        for (int y = -radius; y <= radius; ++y)
            for (int x = -radius; x <= radius; ++x)
                if (x * x + y * y <= radius * radius)
                    Put(cx + x, cy + y, c);
    }

private:
    static bool InsideShrunk(const Footprint& f, Vec2 p, float by)
    {
        Footprint inner = f;
        // Held at zero, as a thin footprint would otherwise get negative extents: 0.1 by 1 m
        // shrunk by 0.15 becomes 0 by 0.85, and the rim colour beneath stays visible.
        inner.halfExtents = glm::max(f.halfExtents - Vec2(by), Vec2(0.0f));
        return DistanceTo(inner, p) <= 0.0f;
    }
};

// The look picks a base colour and the ground's own colour multiplies it, so white leaves the base
// as it is. The ground's alpha is ignored.
Color Floor(const Ground& ground)
{
    Color base{0.32f, 0.33f, 0.35f, 1};
    switch (ground.floor)
    {
    case FloorLook::Asphalt:
        break;
    case FloorLook::Concrete:
        base = {0.58f, 0.57f, 0.54f, 1};
        break;
    case FloorLook::Tiles:
        base = {0.62f, 0.5f, 0.42f, 1};
        break;
    case FloorLook::Grass:
        base = {0.3f, 0.5f, 0.25f, 1};
        break;
    }
    return {base.r * ground.color.r, base.g * ground.color.g, base.b * ground.color.b, 1};
}

Color Darker(const Color& c, float k)
{
    return {c.r * k, c.g * k, c.b * k, 1};
}

} // namespace

MapImage DrawCourseMap(const CourseData& course, bool plan)
{
    MapImage image;
    // Rounded up so that a part pixel at the edge is kept: 20.05 m gives 240.6, hence 241 pixels.
    image.width = static_cast<int>(std::ceil(course.ground.size.x * kMapScale));
    image.height = static_cast<int>(std::ceil(course.ground.size.y * kMapScale));
    image.rgba.assign(static_cast<size_t>(image.width) * image.height * 4, 255);
    Canvas canvas{image, course.ground.size * 0.5f};
    const Color floor = Floor(course.ground);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
        {
            // A 4 m grid, faint, to read distances off the map.
            const Vec2 p = canvas.World(x, y);
            const bool grid = std::fmod(std::abs(p.x) + 0.04f, 4.0f) < 0.08f ||
                              std::fmod(std::abs(p.y) + 0.04f, 4.0f) < 0.08f;
            canvas.Put(x, y, grid ? Darker(floor, 0.9f) : floor);
        }
    // Flat dressing first, then the bay, then everything standing.
    for (const Decoration& d : course.decoration)
        if (!d.solid)
            canvas.Fill(DecorationFootprint(d), d.color);
    for (const ParkingBay& bay : course.practiceBays)
    {
        canvas.Fill(BayFootprint(bay), Color::White());
        // The inside is repainted in plain floor colour, which also hides any flat decoration
        // under the bay.
        canvas.Fill(BayFootprint(bay), floor, -bay.lineWidth);
    }
    const Color yellow{1.0f, 0.85f, 0.1f, 1};
    canvas.Fill(BayFootprint(course.spot), yellow);
    canvas.Fill(BayFootprint(course.spot), Color{0.75f, 0.65f, 0.2f, 1}, -course.spot.lineWidth);
    for (const Decoration& d : course.decoration)
        if (d.solid)
        {
            canvas.Fill(DecorationFootprint(d), Darker(d.color, 0.6f));
            canvas.Fill(DecorationFootprint(d), d.color, -0.15f);
        }
    for (const Obstacle& o : course.obstacles)
    {
        // A moving one shows faintly everywhere it passes and where it stands open, over which the
        // shut pose is drawn as usual.
        if (!o.motion.Moves())
            continue;
        const std::vector<Footprint> swept = SweptFootprints(o);
        for (const Footprint& f : swept)
            canvas.Fill(f, Color{0.55f, 0.55f, 0.6f, 1});
        // Filled after the whole sweep, or the grey would cover it. back() needs at least one
        // footprint in the list.
        canvas.Fill(swept.back(), Color{1.0f, 0.55f, 0.85f, 1}, 0.06f);
    }
    // A second loop, so that no obstacle's sweep is painted over another's standing pose.
    for (const Obstacle& o : course.obstacles)
    {
        // Small things grow to a few pixels so none vanishes; an outline tells neighbours apart.
        const Footprint f = ObstacleFootprint(o);
        canvas.Fill(f, Darker(o.color, 0.45f), 0.06f);
        // Kerbs and round things keep their full size in colour, with only the 0.06 m outside as
        // rim. The others give up 0.06 m inside too, for a rim of 0.12 m, about 1.4 pixels.
        canvas.Fill(f, o.color, o.kind == ObstacleKind::Kerb || IsRound(o.kind) ? 0.0f : -0.06f);
    }
    const Footprint car = CarFootprint(course.start);
    canvas.Fill(car, Color{0.1f, 0.45f, 0.95f, 1});
    // Forward takes radians, while the footprint below takes the yaw as stored, in degrees.
    const float yaw = course.start.yaw * engine::math::kDegToRad;
    const Vec2 ahead = Forward(yaw);
    canvas.Fill(
        {course.start.position + ahead * (kCarLength * 0.5f - 0.4f), {0.6f, 0.3f}, course.start.yaw, false},
        Color::White());
    if (plan)
    {
        // The truck's measurements: the largest car, the one a course is laid out for.
        const kerbside::CarGeometry truck = kLargestCar;
        // The planner works on axle poses, so the start goes in through AxleOf and each point
        // comes back through BodyOrigin before it is drawn.
        const autopilot::ParkingPlan p = autopilot::PlanParkingWithFallbacks(
            course, truck, kerbside::AxleOf(truck, course.start.position, yaw));
        for (const autopilot::PathSegment& s : p.segments)
            for (const autopilot::PathPoint& point : s.points)
                canvas.Dot(kerbside::BodyOrigin(truck, point.pose),
                           s.direction > 0 ? Color{0.15f, 0.35f, 1.0f, 1} : Color{0.95f, 0.2f, 0.2f, 1}, 2);
    }
    return image;
}

bool WriteMapPng(const MapImage& image, const std::string& path)
{
    // Rows are packed without padding, hence a stride of four bytes per pixel. The writer returns
    // 0 on failure.
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) !=
           0;
}

} // namespace kerbside::coursecheck
