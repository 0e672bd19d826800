/*
 * Looks for a drivable way into the bay by growing a tree of rear-axle poses, lowest estimated
 * total cost first. FindManoeuvre builds a Parker for the call, and its constructor prepares the
 * clearance field, the map of distances to the bay and the visited set that Run reads. Run drives
 * short arcs from each pose it expands, Clear rejects those without room, and Parked ends the
 * search, after which Finish follows the parent links back to the start. Run uses up the visited
 * set and the node list, so a Parker serves one search.
 */
#include "level/course/CourseManoeuvre.h"

#include "level/course/ClearanceField.h"
#include "level/course/CourseGeometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <queue>
#include <vector>

namespace kerbside
{
namespace
{

using engine::Vec2;

// Has to exceed the disc radius plus margin that Clear asks for, or no pose would pass.
constexpr float kFieldCap = 4.0f;      ///< metres; room beyond this makes no difference
constexpr float kStateCell = 0.3f;     ///< metres per cell of the search's visited set
constexpr int kHeadings = 72;          ///< 5 degree heading bins
// Longer than a cell's diagonal (0.3 * 1.41 = 0.42 m), so that a straight step cannot end in its
// parent's closed bin and be dropped.
constexpr float kStep = 0.75f;         ///< metres driven per search step (leaves a state cell)
constexpr int kSubSteps = 3;           ///< collision checks per step
constexpr int kMaxExpansions = 400000; ///< gives up beyond this: a course this hard is a design fault
constexpr int kCircles = 8;            ///< discs along the car that together cover its rectangle
constexpr float kReverseCost = 1.5f;   ///< a metre in reverse counts as this many
constexpr float kSwitchCost = 2.0f;    ///< metres added for each change of direction

constexpr float kInfinity = std::numeric_limits<float>::infinity();

using Pose = AxlePose;

class Parker
{
public:
    // Each disc covers an eighth of the car's length, so its radius reaches the corner of that
    // slice: a 4.8 by 2 m car gives sqrt(1 + 0.3 * 0.3) = 1.04 m. turningRadius must not be zero.
    Parker(const CourseData& course, const CarGeometry& car, float margin, float turningRadius)
        : m_course(course), m_car(car), m_margin(margin), m_curvature(1.0f / turningRadius),
          m_field(course, kFieldCap), m_centreOffset(car.Length() * 0.5f - car.RearOverhang()),
          m_discRadius(std::sqrt(car.Width() * car.Width() * 0.25f +
                                 (car.Length() / (2.0f * kCircles)) * (car.Length() / (2.0f * kCircles)))),
          m_toBay(DistanceToBay(m_field, course.spot.pose.position, car.Width() * 0.5f + margin)),
          m_columns(static_cast<int>(std::ceil(course.ground.size.x / kStateCell))),
          m_rows(static_cast<int>(std::ceil(course.ground.size.y / kStateCell))),
          m_closed(static_cast<size_t>(m_columns) * m_rows * kHeadings, 0)
    {
    }

    ManoeuvreSearch Run();

private:
    // Nodes link by index into m_nodes, because pointers would dangle when the vector grows.
    struct Node
    {
        Pose pose;
        float cost;
        int parent;
        int8_t direction; ///< +1 forward, -1 reverse, 0 at the start
    };

    Vec2 CarCentre(const Pose& p) const { return p.position + Forward(p.heading) * m_centreOffset; }

    bool Clear(const Pose& p) const
    {
        const Vec2 f = Forward(p.heading);
        const Vec2 rearBumper = p.position - f * m_car.RearOverhang();
        for (int i = 0; i < kCircles; ++i)
        {
            // Disc centres sit mid-slice, from 1/16 to 15/16 of the length, measured from the rear
            // bumper.
            const Vec2 centre = rearBumper + f * (m_car.Length() * (2 * i + 1) / (2.0f * kCircles));
            if (m_field.Room(centre) < m_discRadius + m_margin)
                return false;
        }
        return true;
    }

    // The corner test is the same for both ends of the car, so parking nose first or tail first
    // counts equally.
    bool Parked(const Pose& p) const
    {
        // Every corner of the car within the bay, measured to the middle of its lines.
        const ParkingBay& bay = m_course.spot;
        const float yaw = bay.pose.yaw * engine::math::kDegToRad;
        const Vec2 along = Forward(yaw), across{along.y, -along.x};
        const Vec2 half{bay.width * 0.5f - bay.lineWidth * 0.5f, bay.length * 0.5f - bay.lineWidth * 0.5f};
        const Vec2 f = Forward(p.heading), right{f.y, -f.x};
        const Vec2 centre = CarCentre(p);
        for (float s : {-1.0f, 1.0f})
        {
            for (float t : {-1.0f, 1.0f})
            {
                const Vec2 corner =
                    centre + f * (t * m_car.Length() * 0.5f) + right * (s * m_car.Width() * 0.5f);
                const Vec2 d = corner - bay.pose.position;
                if (std::abs(glm::dot(d, across)) > half.x || std::abs(glm::dot(d, along)) > half.y)
                    return false;
            }
        }
        return true;
    }

    // Infinite where the bay cannot be reached; Run relies on that to discard poses.
    float Heuristic(const Pose& p) const
    {
        const auto [c, r] = m_field.CellOf(CarCentre(p));
        return m_toBay[m_field.Index(c, r)];
    }

    // Index of the pose's cell and heading in m_closed, or -1 when the rear axle is off the
    // ground, which is centred on the origin.
    int64_t Bin(const Pose& p) const
    {
        const Vec2 half = m_course.ground.size * 0.5f;
        // Floor, not a plain cast, which would round -0.5 to 0 and take a point just outside for
        // the first column.
        const int c = static_cast<int>(std::floor((p.position.x + half.x) / kStateCell));
        const int r = static_cast<int>(std::floor((p.position.y + half.y) / kStateCell));
        if (c < 0 || r < 0 || c >= m_columns || r >= m_rows)
            return -1;
        const float turn = std::fmod(p.heading, 2.0f * engine::math::kPi);
        int h = static_cast<int>(std::floor((turn < 0 ? turn + 2.0f * engine::math::kPi : turn) /
                                            (2.0f * engine::math::kPi) * kHeadings));
        // A tiny negative heading plus a full turn can round to exactly a full turn, giving bin
        // 72, one past the end.
        h = std::clamp(h, 0, kHeadings - 1);
        return (static_cast<int64_t>(r) * m_columns + c) * kHeadings + h;
    }

    ManoeuvreSearch Finish(int last, int expansions) const
    {
        ManoeuvreSearch result;
        result.found = true;
        result.expansions = expansions;
        int8_t direction = 0;
        // Walks from the parked node and stops at the start node, which has no step of its own.
        // Two steps forward and one in reverse give 2 moves and 2.25 m.
        for (int i = last; i >= 0 && m_nodes[i].parent >= 0; i = m_nodes[i].parent)
        {
            result.length += kStep;
            if (m_nodes[i].direction != direction)
                ++result.moves;
            direction = m_nodes[i].direction;
        }
        return result;
    }

    // Members are initialised in this order: m_field must come before m_toBay, and m_columns and
    // m_rows before m_closed.
    const CourseData& m_course;
    CarGeometry m_car;
    float m_margin;
    float m_curvature; ///< 1/m at full lock
    ClearanceField m_field;
    float m_centreOffset;
    float m_discRadius;
    std::vector<float> m_toBay;
    int m_columns, m_rows;
    std::vector<uint8_t> m_closed;
    std::vector<Node> m_nodes;
};

ManoeuvreSearch Parker::Run()
{
    const float startHeading = m_course.start.yaw * engine::math::kDegToRad;
    // The course places the car by its centre, while the search drives the rear axle, so the start
    // is shifted back.
    const Pose start{m_course.start.position - Forward(startHeading) * m_centreOffset, startHeading};
    ManoeuvreSearch failed;
    if (!Clear(start))
    {
        failed.reason = "the car has less than " + std::to_string(m_margin) + " m of room at the start";
        return failed;
    }
    if (!std::isfinite(Heuristic(start)))
    {
        failed.reason = "the bay cannot be reached from the start";
        return failed;
    }
    using Item = std::pair<float, int>;
    // std::greater puts the smallest cost plus estimate on top.
    std::priority_queue<Item, std::vector<Item>, std::greater<>> open;
    m_nodes.push_back({start, 0.0f, -1, 0});
    open.push({Heuristic(start), 0});
    const float curvature = m_curvature;
    int expansions = 0;
    while (!open.empty() && expansions < kMaxExpansions)
    {
        const int index = open.top().second;
        open.pop();
        // A copy, since the push_back below may reallocate m_nodes and leave a reference dangling.
        const Node node = m_nodes[index];
        const int64_t bin = Bin(node.pose);
        // A bin can be queued several times before it is closed; the later entries are dropped
        // here and do not count as expansions.
        if (bin < 0 || m_closed[static_cast<size_t>(bin)])
            continue;
        m_closed[static_cast<size_t>(bin)] = 1;
        ++expansions;
        for (int8_t direction : {int8_t(1), int8_t(-1)})
        {
            for (float steer : {-1.0f, 0.0f, 1.0f})
            {
                Pose pose = node.pose;
                bool clear = true;
                bool parked = false;
                // Stops at the first blocked or parked pose, so a bay that is only fitted partway
                // through a step is not driven past.
                for (int s = 0; s < kSubSteps && clear && !parked; ++s)
                {
                    pose = DriveArc(pose, direction * kStep / kSubSteps, steer * curvature);
                    clear = Clear(pose);
                    parked = clear && Parked(pose);
                }
                if (!clear)
                    continue;
                const float h = Heuristic(pose);
                if (!std::isfinite(h))
                    continue;
                // Reversing straight after a forward step costs 0.75 * 1.5 + 2 = 3.125. The first
                // step pays no switch cost, as the start has direction 0.
                float cost = node.cost + kStep * (direction < 0 ? kReverseCost : 1.0f);
                if (node.direction != 0 && node.direction != direction)
                    cost += kSwitchCost;
                m_nodes.push_back({pose, cost, index, direction});
                // Returns the first parked pose generated, without comparing it with the others
                // still queued, so the way found need not be the cheapest.
                if (parked)
                    return Finish(static_cast<int>(m_nodes.size()) - 1, expansions);
                const int64_t next = Bin(pose);
                if (next >= 0 && !m_closed[static_cast<size_t>(next)])
                    open.push({cost + h, static_cast<int>(m_nodes.size()) - 1});
            }
        }
    }
    // Reached when the queue runs dry or the expansion limit is hit; the reason is the same, and
    // the count helps tell them apart.
    failed.expansions = expansions;
    failed.reason = "the car cannot be manoeuvred from the start into the bay";
    return failed;
}

} // namespace

ManoeuvreSearch FindManoeuvre(const CourseData& course, const CarGeometry& car, float margin,
                              float turningRadius)
{
    Parker parker(course, car, margin, turningRadius);
    return parker.Run();
}

} // namespace kerbside
