#include "level/course/ClearanceField.h"

#include "level/course/CourseGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>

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
            // Goes below zero where rounding the grid up puts a last cell's centre past the edge.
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
    // CellOf clamps, so a footprint reaching past the ground still gives valid loop bounds.
    const auto [c0, r0] = CellOf(f.centre - reach);
    const auto [c1, r1] = CellOf(f.centre + reach);
    for (int r = r0; r <= r1; ++r)
    {
        for (int c = c0; c <= c1; ++c)
        {
            float& room = m_room[Index(c, r)];
            // Taking the minimum makes the order of the blockers irrelevant.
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
    // The search runs on a copy of the grid with a blocked border a cell wide, so a cell's eight
    // neighbours are fixed offsets away with no tests for the grid's edge.
    constexpr float kInfinity = std::numeric_limits<float>::infinity();
    constexpr float kBucketsPerMetre = 1.0f / ClearanceField::kCell;
    const int columns = field.Columns(), rows = field.Rows();
    const int stride = columns + 2;
    const auto padded = [stride](int c, int r) { return static_cast<size_t>(r + 1) * stride + (c + 1); };
    std::vector<uint8_t> open(static_cast<size_t>(stride) * (rows + 2), 0);
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
            open[padded(c, r)] = field.RoomAt(field.Index(c, r)) >= needed ? 1 : 0;
    }
    std::vector<float> reached(open.size(), kInfinity);
    struct Item
    {
        float distance;
        uint32_t cell;
    };
    struct Step
    {
        ptrdiff_t offset;
        float length;
    };
    const Step steps[8] = {{1, ClearanceField::kCell * 1.0f},
                           {-1, ClearanceField::kCell * 1.0f},
                           {stride, ClearanceField::kCell * 1.0f},
                           {-stride, ClearanceField::kCell * 1.0f},
                           {stride + 1, ClearanceField::kCell * 1.41421f},
                           {-stride + 1, ClearanceField::kCell * 1.41421f},
                           {stride - 1, ClearanceField::kCell * 1.41421f},
                           {-stride - 1, ClearanceField::kCell * 1.41421f}};
    std::vector<std::vector<Item>> buckets(1);
    const auto [bc, br] = field.CellOf(bay);
    reached[padded(bc, br)] = 0.0f;
    buckets[0].push_back({0.0f, static_cast<uint32_t>(padded(bc, br))});
    for (size_t b = 0; b < buckets.size(); ++b)
    {
        while (!buckets[b].empty())
        {
            const Item item = buckets[b].back();
            buckets[b].pop_back();
            if (item.distance > reached[item.cell])
                continue;
            for (const Step& step : steps)
            {
                const size_t next = static_cast<size_t>(static_cast<ptrdiff_t>(item.cell) + step.offset);
                if (!open[next])
                    continue;
                const float nd = item.distance + step.length;
                if (nd < reached[next])
                {
                    reached[next] = nd;
                    const size_t bucket = std::max(b, static_cast<size_t>(nd * kBucketsPerMetre));
                    if (bucket >= buckets.size())
                        buckets.resize(bucket + 1);
                    buckets[bucket].push_back({nd, static_cast<uint32_t>(next)});
                }
            }
        }
    }
    std::vector<float> distance(static_cast<size_t>(columns) * rows);
    for (int r = 0; r < rows; ++r)
    {
        for (int c = 0; c < columns; ++c)
            distance[field.Index(c, r)] = reached[padded(c, r)];
    }
    return distance;
}

} // namespace kerbside
