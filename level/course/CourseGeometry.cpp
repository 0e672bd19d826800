#include "level/course/CourseGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kerbside
{
namespace
{

using engine::Vec2;

// The ground-plane images of the local +X and +Z axes for a yaw: a positive yaw turns +Z to +X.
Vec2 AxisX(float yawDegrees)
{
    const float r = yawDegrees * engine::math::kDegToRad;
    return {std::cos(r), -std::sin(r)};
}

Vec2 AxisZ(float yawDegrees)
{
    const float r = yawDegrees * engine::math::kDegToRad;
    return {std::sin(r), std::cos(r)};
}

// Half the length of the footprint's shadow on a unit axis. A car footprint (0.95 by 2.2 m half
// extents) at yaw 90 lies along world x, so its radius on that axis is 2.2.
float ProjectedRadius(const Footprint& f, Vec2 axis)
{
    return f.halfExtents.x * std::abs(glm::dot(AxisX(f.yaw), axis)) +
           f.halfExtents.y * std::abs(glm::dot(AxisZ(f.yaw), axis));
}

// Separating axes: two rectangles overlap unless one of their four edge normals keeps them apart.
bool BoxesOverlap(const Footprint& a, const Footprint& b, float tolerance)
{
    const Vec2 d = b.centre - a.centre;
    const Vec2 axes[4] = {AxisX(a.yaw), AxisZ(a.yaw), AxisX(b.yaw), AxisZ(b.yaw)};
    for (const Vec2& axis : axes)
    {
        // How far the two shadows overlap on this axis. Two unturned cars 1.8 m apart in x give
        // 0.95 + 0.95 - 1.8 = 0.1 m; at 1.9 m the depth is 0 and this axis separates them.
        const float depth = ProjectedRadius(a, axis) + ProjectedRadius(b, axis) - std::abs(glm::dot(d, axis));
        if (depth <= tolerance)
            return false;
    }
    return true;
}

// A grid cell from a position in cells, clamped before the conversion: a decoration may stand any
// distance off the ground, and a float beyond an int's range does not convert.
int CellIndex(float at, int count)
{
    if (!(at > 0.0f))
        return 0;
    return at >= static_cast<float>(count - 1) ? count - 1 : static_cast<int>(at);
}

} // namespace

std::vector<Footprint> CourseBlockers(const CourseData& course)
{
    std::vector<Footprint> out;
    out.reserve(course.obstacles.size() + course.decoration.size());
    for (const Obstacle& o : course.obstacles)
        out.push_back(ObstacleFootprint(o.motion.Moves() ? ObstacleAt(o, 1.0f) : o));
    for (const Decoration& d : course.decoration)
    {
        if (d.solid)
            out.push_back(DecorationFootprint(d));
    }
    return out;
}

engine::Vec2 FootprintReach(const Footprint& footprint)
{
    return {ProjectedRadius(footprint, {1.0f, 0.0f}), ProjectedRadius(footprint, {0.0f, 1.0f})};
}

Footprint CarFootprint(const GroundPose& pose)
{
    return {pose.position, {kCarWidth * 0.5f, kCarLength * 0.5f}, pose.yaw, false};
}

Footprint BayFootprint(const ParkingBay& bay)
{
    return {bay.pose.position, {bay.width * 0.5f, bay.length * 0.5f}, bay.pose.yaw, false};
}

Footprint ObstacleFootprint(const Obstacle& obstacle)
{
    if (IsRound(obstacle.kind))
    {
        // A circle has one radius, so the larger side is used and the footprint covers the object
        // even if the designer gave unequal sides.
        const float radius = std::max(obstacle.size.x, obstacle.size.z) * 0.5f;
        return {obstacle.pose.position, {radius, radius}, 0.0f, true};
    }
    return {
        obstacle.pose.position, {obstacle.size.x * 0.5f, obstacle.size.z * 0.5f}, obstacle.pose.yaw, false};
}

Obstacle ObstacleAt(const Obstacle& obstacle, float openness)
{
    Obstacle moved = obstacle;
    const ObstacleMotion& m = obstacle.motion;
    if (!m.Moves())
        return moved;
    moved.pose.position += m.slide * openness;
    if (m.lift > 0.0f)
    {
        // The arm turns about its left end on the ground; from above it runs from a little behind
        // the hinge (its thickness, tipped back) to the hinge plus its length's shadow.
        const float a = m.lift * openness * engine::math::kDegToRad;
        const float w = obstacle.size.x, h = obstacle.size.y;
        const float from = -h * std::sin(a), to = w * std::cos(a);
        const float yaw = obstacle.pose.yaw * engine::math::kDegToRad;
        const engine::Vec2 right{std::cos(yaw), -std::sin(yaw)};
        moved.pose.position += right * (-w * 0.5f + (from + to) * 0.5f);
        moved.size.x = std::max(to - from, 0.05f);
    }
    return moved;
}

std::vector<Footprint> SweptFootprints(const Obstacle& obstacle)
{
    if (!obstacle.motion.Moves())
        return {ObstacleFootprint(obstacle)};
    // Eighths of the way are close enough: a gate moves less than its own thickness between them only
    // when it is slow, and the checks that use this keep room to spare anyway.
    constexpr int kSteps = 8;
    std::vector<Footprint> out;
    for (int i = 0; i <= kSteps; ++i)
        out.push_back(ObstacleFootprint(ObstacleAt(obstacle, static_cast<float>(i) / kSteps)));
    return out;
}

Footprint DecorationFootprint(const Decoration& decoration)
{
    // Trees and lamps only block with their trunk or post, not with their crown.
    if (decoration.kind == DecorationKind::Tree || decoration.kind == DecorationKind::Lamp)
    {
        const float radius = decoration.kind == DecorationKind::Tree ? 0.2f : 0.15f;
        return {decoration.pose.position, {radius, radius}, 0.0f, true};
    }
    return {decoration.pose.position,
            {decoration.size.x * 0.5f, decoration.size.z * 0.5f},
            decoration.pose.yaw,
            false};
}

float DistanceTo(const Footprint& footprint, Vec2 point)
{
    const Vec2 d = point - footprint.centre;
    if (footprint.round)
        return std::max(0.0f, glm::length(d) - footprint.halfExtents.x);
    // Turning the offset into the rectangle's own axes allows it to be compared with the half
    // extents directly.
    const Vec2 local{glm::dot(d, AxisX(footprint.yaw)), glm::dot(d, AxisZ(footprint.yaw))};
    // Negative parts mean the point is within that side and become 0, so a point inside yields 0
    // and one beyond a corner yields the diagonal distance.
    const Vec2 outside = glm::max(glm::abs(local) - footprint.halfExtents, Vec2(0.0f));
    return glm::length(outside);
}

bool Overlaps(const Footprint& a, const Footprint& b, float tolerance)
{
    if (a.round && b.round)
        return glm::length(b.centre - a.centre) < a.halfExtents.x + b.halfExtents.x - tolerance;
    // A circle meets a rectangle when its centre is nearer to the rectangle than its radius; this
    // also covers a centre inside, where the distance is 0.
    if (a.round)
        return DistanceTo(b, a.centre) < a.halfExtents.x - tolerance;
    if (b.round)
        return DistanceTo(a, b.centre) < b.halfExtents.x - tolerance;
    return BoxesOverlap(a, b, tolerance);
}

bool InsideGround(const Ground& ground, Vec2 point)
{
    const Vec2 half = ground.size * 0.5f;
    return std::abs(point.x) <= half.x && std::abs(point.y) <= half.y;
}

bool InsideGround(const Ground& ground, const Footprint& footprint)
{
    const Vec2 half = ground.size * 0.5f;
    const Vec2 reach{ProjectedRadius(footprint, {1.0f, 0.0f}), ProjectedRadius(footprint, {0.0f, 1.0f})};
    // The small slack keeps rounding from refusing a footprint that lies flush with the edge.
    return std::abs(footprint.centre.x) + reach.x <= half.x + 1e-4f &&
           std::abs(footprint.centre.y) + reach.y <= half.y + 1e-4f;
}

PathSearch FindDrivablePath(const CourseData& course, float clearance, float cellSize)
{
    PathSearch result;
    result.clearance = clearance;
    const float keepOff = clearance * 0.5f;
    const Vec2 half = course.ground.size * 0.5f;
    const int columns = std::max(1, static_cast<int>(std::ceil(course.ground.size.x / cellSize)));
    const int rows = std::max(1, static_cast<int>(std::ceil(course.ground.size.y / cellSize)));
    const std::vector<Footprint> blockers = CourseBlockers(course);

    auto cellCentre = [&](int c, int r) {
        return Vec2{-half.x + (c + 0.5f) * cellSize, -half.y + (r + 0.5f) * cellSize};
    };
    auto column = [&](float x) { return CellIndex((x + half.x) / cellSize, columns); };
    auto row = [&](float z) { return CellIndex((z + half.y) / cellSize, rows); };
    auto nearEdge = [&](Vec2 p)
    { return std::abs(p.x) > half.x - keepOff || std::abs(p.y) > half.y - keepOff; };
    auto isFree = [&](Vec2 p)
    {
        if (nearEdge(p))
            return false;
        for (const Footprint& f : blockers)
        {
            if (DistanceTo(f, p) < keepOff)
                return false;
        }
        return true;
    };

    // The exact start and bay centre must have the room too, not only their grid cells.
    if (!isFree(course.start.position))
    {
        result.reason = "the start has less than the car's clearance around it";
        return result;
    }
    if (!isFree(course.spot.pose.position))
    {
        result.reason = "the bay's centre has less than the car's clearance around it";
        return result;
    }

    // Each blocker marks only the cells within its own reach, so a fine grid stays cheap.
    std::vector<uint8_t> blocked(static_cast<size_t>(columns) * rows, 0);
    auto index = [columns](int c, int r) { return static_cast<size_t>(r) * columns + c; };
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
            blocked[index(c, r)] = nearEdge(cellCentre(c, r)) ? 1 : 0;
    }
    for (const Footprint& f : blockers)
    {
        const float reach =
            std::max(ProjectedRadius(f, {1.0f, 0.0f}), ProjectedRadius(f, {0.0f, 1.0f})) + keepOff;
        for (int r = row(f.centre.y - reach); r <= row(f.centre.y + reach); ++r)
        {
            for (int c = column(f.centre.x - reach); c <= column(f.centre.x + reach); ++c)
            {
                if (DistanceTo(f, cellCentre(c, r)) < keepOff)
                    blocked[index(c, r)] = 1;
            }
        }
    }

    const int startC = column(course.start.position.x), startR = row(course.start.position.y);
    const int goalC = column(course.spot.pose.position.x), goalR = row(course.spot.pose.position.y);
    // The start and goal cells count as free: their centres may sit a little off the checked points.
    blocked[index(startC, startR)] = 0;
    blocked[index(goalC, goalR)] = 0;
    std::vector<std::pair<int, int>> open;
    open.reserve(1024);
    open.emplace_back(startC, startR);
    blocked[index(startC, startR)] = 2;
    for (size_t next = 0; next < open.size(); ++next)
    {
        const auto [c, r] = open[next];
        ++result.cellsVisited;
        if (c == goalC && r == goalR)
        {
            result.found = true;
            return result;
        }
        const int steps[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
        for (const auto& step : steps)
        {
            const int nc = c + step[0];
            const int nr = r + step[1];
            if (nc < 0 || nr < 0 || nc >= columns || nr >= rows || blocked[index(nc, nr)] != 0)
                continue;
            blocked[index(nc, nr)] = 2;
            open.emplace_back(nc, nr);
        }
    }
    result.reason = "no way from the start to the bay keeps the car's clearance";
    return result;
}

} // namespace kerbside
