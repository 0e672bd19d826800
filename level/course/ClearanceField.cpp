#include "level/course/ClearanceField.h"

#include "level/course/CourseGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>

namespace kerbside
{

using engine::Vec2;

ClearanceField::ClearanceField(const CourseData& course, float cap)
    : m_half(course.ground.size * 0.5f), m_cap(cap),
      m_columns(std::max(1, static_cast<int>(std::ceil(course.ground.size.x / kCell)))),
      m_rows(std::max(1, static_cast<int>(std::ceil(course.ground.size.y / kCell)))),
      m_room(static_cast<size_t>(m_columns) * m_rows)
{
    for (int r = 0; r < m_rows; ++r)
    {
        for (int c = 0; c < m_columns; ++c)
        {
            const Vec2 p = Centre(c, r);
            m_room[Index(c, r)] = std::min({m_cap, m_half.x - std::abs(p.x), m_half.y - std::abs(p.y)});
        }
    }
    for (const Footprint& f : CourseBlockers(course))
        Mark(f);
}

std::pair<int, int> ClearanceField::CellOf(Vec2 p) const
{
    return {std::clamp(static_cast<int>((p.x + m_half.x) / kCell), 0, m_columns - 1),
            std::clamp(static_cast<int>((p.y + m_half.y) / kCell), 0, m_rows - 1)};
}

void ClearanceField::Mark(const Footprint& f)
{
    // Only cells within the cap of the footprint can lose room to it.
    const Vec2 reach = FootprintReach(f) + Vec2(m_cap);
    const auto [c0, r0] = CellOf(f.centre - reach);
    const auto [c1, r1] = CellOf(f.centre + reach);
    for (int r = r0; r <= r1; ++r)
    {
        for (int c = c0; c <= c1; ++c)
        {
            float& room = m_room[Index(c, r)];
            room = std::min(room, DistanceTo(f, Centre(c, r)));
        }
    }
}

std::vector<float> DistanceToBay(const ClearanceField& field, Vec2 bay, float needed)
{
    // Dijkstra's order kept with buckets a tenth of a metre wide instead of a heap: no step is shorter
    // than a bucket, so a cell rarely improves once its bucket is reached, and when rounding lets one
    // it is simply put back and passed on again. That ends with every cell at its shortest distance
    // over the grid, summed as the heap did, so the same figures to the bit, several times faster.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kBucketsPerMetre = 1.0f / ClearanceField::kCell;
    std::vector<float> distance(static_cast<size_t>(field.Columns()) * field.Rows(), kInfinity);
    struct Item
    {
        float distance;
        uint32_t cell;
    };
    std::vector<std::vector<Item>> buckets(1);
    const auto [bc, br] = field.CellOf(bay);
    distance[field.Index(bc, br)] = 0.0f;
    buckets[0].push_back({0.0f, static_cast<uint32_t>(field.Index(bc, br))});
    constexpr int kSteps[8][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {1, -1}, {-1, 1}, {-1, -1}};
    for (size_t b = 0; b < buckets.size(); ++b)
    {
        while (!buckets[b].empty())
        {
            const Item item = buckets[b].back();
            buckets[b].pop_back();
            if (item.distance > distance[item.cell])
                continue;
            const int c = static_cast<int>(item.cell % static_cast<uint32_t>(field.Columns()));
            const int r = static_cast<int>(item.cell / static_cast<uint32_t>(field.Columns()));
            for (const auto& step : kSteps)
            {
                const int nc = c + step[0], nr = r + step[1];
                if (nc < 0 || nr < 0 || nc >= field.Columns() || nr >= field.Rows())
                    continue;
                const size_t next = field.Index(nc, nr);
                if (field.RoomAt(next) < needed)
                    continue;
                const float nd = item.distance +
                                 ClearanceField::kCell * ((step[0] != 0 && step[1] != 0) ? 1.41421f : 1.0f);
                if (nd < distance[next])
                {
                    distance[next] = nd;
                    const size_t bucket = std::max(b, static_cast<size_t>(nd * kBucketsPerMetre));
                    if (bucket >= buckets.size())
                        buckets.resize(bucket + 1);
                    buckets[bucket].push_back({nd, static_cast<uint32_t>(next)});
                }
            }
        }
    }
    return distance;
}

} // namespace kerbside
