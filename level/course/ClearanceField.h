#pragma once
// Free room over a course's ground, on a grid: for every cell, how far it is to the nearest obstacle,
// solid decoration or the edge of the ground, capped. The course checks and the autopilot plan cars'
// ways with it.
#include "engine/base/Math.h"
#include "level/course/CourseData.h"

#include <utility>
#include <vector>

namespace kerbside
{

struct Footprint;

class ClearanceField
{
public:
    static constexpr float kCell = 0.1f; ///< metres per cell

    /// cap: metres of room beyond which more makes no difference to the caller.
    ClearanceField(const CourseData& course, float cap);

    /// Room at a point, metres; none off the ground. Inline: a parking search asks it millions of times.
    float Room(engine::Vec2 p) const
    {
        const float x = (p.x + m_half.x) / kCell, y = (p.y + m_half.y) / kCell;
        if (!(x >= 0.0f && y >= 0.0f))
            return 0.0f;
        const int c = static_cast<int>(x), r = static_cast<int>(y);
        if (c >= m_columns || r >= m_rows)
            return 0.0f;
        return m_room[Index(c, r)];
    }
    float RoomAt(size_t index) const { return m_room[index]; }

    int Columns() const { return m_columns; }
    int Rows() const { return m_rows; }
    size_t Index(int c, int r) const { return static_cast<size_t>(r) * m_columns + c; }
    engine::Vec2 Centre(int c, int r) const
    {
        return {-m_half.x + (c + 0.5f) * kCell, -m_half.y + (r + 0.5f) * kCell};
    }
    /// The cell holding a point, clamped to the grid.
    std::pair<int, int> CellOf(engine::Vec2 p) const;

private:
    void Mark(const Footprint& f);

    engine::Vec2 m_half;
    float m_cap;
    int m_columns, m_rows;
    std::vector<float> m_room;
};

/// Distance over free ground (cells with at least needed metres of room) from every cell to the
/// bay's centre, infinite where it cannot be reached. It ignores turning, so it understates the
/// distance a car drives; it is meant to steer a search, not to be exact.
std::vector<float> DistanceToBay(const ClearanceField& field, engine::Vec2 bay, float needed);

} // namespace kerbside
