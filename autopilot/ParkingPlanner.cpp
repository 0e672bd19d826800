#include "autopilot/ParkingPlanner.h"

#include "level/course/ClearanceField.h"
#include "level/course/CourseGeometry.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

namespace kerbside::autopilot
{
namespace
{

using engine::Vec2;
using engine::math::kPi;

constexpr float kTwoPi = 2.0f * kPi;
constexpr float kInfinity = std::numeric_limits<float>::infinity();

// ---- Search tuning -----------------------------------------------------------------------------------
constexpr float kFieldCap = 4.5f; ///< metres; more room than this changes nothing
/// Room read at one point of a grid cell can differ from the room at another point by the cell's
/// diagonal, metres.
constexpr float kGridSlack = ClearanceField::kCell * 1.4143f;
constexpr float kStateCell = 0.3f;        ///< metres per cell of the visited set
constexpr int kHeadingBins = 72;          ///< 5 degrees each
constexpr float kStep = 0.6f;             ///< metres driven per search move: leaves its state cell
constexpr float kCheckSpacing = 0.15f;    ///< metres between collision checks along any move
constexpr int kDiscRows = 12;             ///< rows of discs along the car that together cover its rectangle
constexpr float kReverseCost = 1.4f;      ///< a metre in reverse counts as this many
constexpr float kSwitchCost = 3.0f;       ///< metres added for each change of gear
constexpr float kSteerChangeCost = 0.15f; ///< metres added for a change of wheel, keeps the line calm
constexpr int kShotEvery = 8;             ///< expansions between attempts to finish with a shot
constexpr float kShotRange = 14.0f;       ///< metres of heuristic within which shots are tried
constexpr int kShotStride = 8;            ///< checks skipped in a shot's first, coarse look
constexpr std::array<float, 3> kFinalStraights{2.2f, 1.0f, 0.0f}; ///< metres driven straight into the bay
constexpr float kGoalInset = 0.1f;   ///< metres the car keeps inside the bay's lines at a search goal
constexpr float kGoalHeading = 0.1f; ///< radians off square to the bay a search goal may stand
constexpr std::array<float, 5> kSteers{-1.0f, -0.5f, 0.0f, 0.5f, 1.0f};

float Wrap(float angle)
{
    // Within a turn either way fmod would hand the angle back unchanged; skipping it there keeps the
    // same result and spares a library call on almost every state the search looks up.
    if (!(std::abs(angle) < kTwoPi))
        angle = std::fmod(angle, kTwoPi);
    return angle < 0.0f ? angle + kTwoPi : angle;
}

/// One arc of a plan: from a pose, a signed distance at a curvature.
struct Move
{
    AxlePose from;
    float distance = 0.0f; ///< metres, negative in reverse
    float curvature = 0.0f;
};

// ---- Free room -------------------------------------------------------------------------------------

// Room round every point of the ground to the nearest thing the car can hit or to the ground's edge,
// where the lot's low walls stand.
// The car's rectangle as two rows of discs, left and right of its centre line, each covering one
// cell of a grid over the body; clear when every disc keeps the margin. Two rows rather than one keep
// the discs small, so they bulge little past the bumpers: a single row of discs as wide as the car
// overshoots each end by most of the car's half width, and would keep a big car out of a bay with a
// wall close behind it.
class CarDiscs
{
public:
    CarDiscs(const CarGeometry& car, float margin) : m_margin(margin)
    {
        const float length = car.frontZ - car.rearZ;
        const float half = length / (2.0f * kDiscRows);
        const float quarterWidth = car.halfWidth * 0.5f;
        m_radius = std::sqrt(quarterWidth * quarterWidth + half * half);
        for (int i = 0; i < kDiscRows; ++i)
        {
            const float along = car.rearZ + half * (2 * i + 1) - car.rearAxleZ;
            m_offsets[static_cast<size_t>(2 * i)] = {-quarterWidth, along};
            m_offsets[static_cast<size_t>(2 * i + 1)] = {quarterWidth, along};
        }
        MakeSpans(0, kDiscRows);
    }

    bool Clear(const ClearanceField& field, const AxlePose& pose) const
    {
        return Clear(field, pose.position, Forward(pose.heading));
    }
    /// The same, with the heading's direction already at hand (f = Forward(heading)).
    bool Clear(const ClearanceField& field, Vec2 axle, Vec2 f) const
    {
        return SpanClear(field, axle, f, Vec2{f.y, -f.x}, 0);
    }

private:
    // Rows of discs taken together: a span is clear at once when the room at its middle, less its
    // reach and the grid's own coarseness, still leaves every disc in it its margin; otherwise its
    // halves are tried, down to single rows. Out in the open one look settles the whole car, and most
    // of a search's poses are out in the open.
    struct Span
    {
        float along = 0.0f;         ///< metres from the rear axle to the span's middle
        float reach = 0.0f;         ///< metres from that middle to the far edge of its farthest disc
        int first = 0, last = 0;    ///< rows [first, last)
        int lower = -1, upper = -1; ///< the halves, none for a single row
    };

    int MakeSpans(int first, int last)
    {
        const int index = static_cast<int>(m_spanCount++);
        Span span;
        span.first = first;
        span.last = last;
        const float from = m_offsets[static_cast<size_t>(2 * first)].y;
        const float to = m_offsets[static_cast<size_t>(2 * (last - 1))].y;
        span.along = (from + to) * 0.5f;
        for (int i = 2 * first; i < 2 * last; ++i)
            span.reach =
                std::max(span.reach,
                         glm::length(m_offsets[static_cast<size_t>(i)] - Vec2(0.0f, span.along)) + m_radius);
        if (last - first > 1)
        {
            const int middle = (first + last) / 2;
            span.lower = MakeSpans(first, middle);
            span.upper = MakeSpans(middle, last);
        }
        m_spans[static_cast<size_t>(index)] = span;
        return index;
    }

    // The tree walked depth first with a stack of its own, lower halves before upper ones, rather
    // than by recursion: the same looks in the same order, without a call for each span.
    bool SpanClear(const ClearanceField& field, Vec2 axle, Vec2 f, Vec2 right, int root) const
    {
        std::array<int, 2 * kDiscRows> stack{};
        size_t depth = 0;
        stack[depth++] = root;
        while (depth > 0)
        {
            const Span& span = m_spans[static_cast<size_t>(stack[--depth])];
            if (field.Room(axle + f * span.along) >= span.reach + m_margin + kGridSlack)
                continue;
            if (span.lower >= 0)
            {
                stack[depth++] = span.upper;
                stack[depth++] = span.lower;
                continue;
            }
            for (int i = 2 * span.first; i < 2 * span.last; ++i)
            {
                const Vec2& offset = m_offsets[static_cast<size_t>(i)];
                if (field.Room(axle + right * offset.x + f * offset.y) < m_radius + m_margin)
                    return false;
            }
        }
        return true;
    }

    std::array<Vec2, 2 * kDiscRows> m_offsets{}; ///< (across, along) from the rear axle, metres
    std::array<Span, 2 * kDiscRows> m_spans{};   ///< a binary tree over the rows, the whole car first
    size_t m_spanCount = 0;
    float m_radius = 0.0f;
    float m_margin = 0.0f;
};

// ---- Curve-straight-curve shots --------------------------------------------------------------------

/// One shortest-path word for a forward-driving car of turning radius 1 (lengths in radians or
/// radius units); signs of the three parts: +1 turns towards +X, -1 away, 0 straight.
struct Word
{
    std::array<float, 3> lengths{};
    std::array<int, 3> turns{};
};

float Mod2Pi(float a)
{
    return Wrap(a);
}

// The six classic words between two poses, in a frame where the start lies at the origin facing
// along the line to the goal. Formulas after Shkel and Lumelsky; each result is checked by driving it.
std::vector<Word> Words(float d, float a, float b)
{
    std::vector<Word> words;
    const float sa = std::sin(a), sb = std::sin(b), ca = std::cos(a), cb = std::cos(b);
    const float cab = std::cos(a - b);
    auto add = [&words](float t, float p, float q, std::array<int, 3> turns)
    {
        if (std::isfinite(t) && std::isfinite(p) && std::isfinite(q) && p >= 0.0f)
            words.push_back({{t, p, q}, turns});
    };
    // In this frame "left" turns anticlockwise: in the game's terms, towards +X (see ForwardShots).
    float p2 = 2.0f + d * d - 2.0f * cab + 2.0f * d * (sa - sb);
    if (p2 >= 0.0f)
    {
        const float tmp = std::atan2(cb - ca, d + sa - sb);
        add(Mod2Pi(-a + tmp), std::sqrt(p2), Mod2Pi(b - tmp), {1, 0, 1});
    }
    p2 = 2.0f + d * d - 2.0f * cab + 2.0f * d * (sb - sa);
    if (p2 >= 0.0f)
    {
        const float tmp = std::atan2(ca - cb, d - sa + sb);
        add(Mod2Pi(a - tmp), std::sqrt(p2), Mod2Pi(-b + tmp), {-1, 0, -1});
    }
    p2 = -2.0f + d * d + 2.0f * cab + 2.0f * d * (sa + sb);
    if (p2 >= 0.0f)
    {
        const float p = std::sqrt(p2);
        const float tmp = std::atan2(-ca - cb, d + sa + sb) - std::atan2(-2.0f, p);
        add(Mod2Pi(-a + tmp), p, Mod2Pi(-Mod2Pi(b) + tmp), {1, 0, -1});
    }
    p2 = -2.0f + d * d + 2.0f * cab - 2.0f * d * (sa + sb);
    if (p2 >= 0.0f)
    {
        const float p = std::sqrt(p2);
        const float tmp = std::atan2(ca + cb, d - sa - sb) - std::atan2(2.0f, p);
        add(Mod2Pi(a - tmp), p, Mod2Pi(b - tmp), {-1, 0, 1});
    }
    float tmp = (6.0f - d * d + 2.0f * cab + 2.0f * d * (sa - sb)) / 8.0f;
    if (std::abs(tmp) <= 1.0f)
    {
        const float p = Mod2Pi(kTwoPi - std::acos(tmp));
        const float t = Mod2Pi(a - std::atan2(ca - cb, d - sa + sb) + p / 2.0f);
        add(t, p, Mod2Pi(a - b - t + p), {-1, 1, -1});
    }
    tmp = (6.0f - d * d + 2.0f * cab + 2.0f * d * (-sa + sb)) / 8.0f;
    if (std::abs(tmp) <= 1.0f)
    {
        const float p = Mod2Pi(kTwoPi - std::acos(tmp));
        const float t = Mod2Pi(-a - std::atan2(ca - cb, d + sa - sb) + p / 2.0f);
        add(t, p, Mod2Pi(Mod2Pi(b) - a - t + p), {1, -1, 1});
    }
    return words;
}

// The game's ground frame (x right, z forward, heading clockwise from +Z) seen as a plane with
// axes (z, x): there the heading is an ordinary anticlockwise angle from the first axis, so the
// textbook formulas apply unchanged, and "left" means towards +X.
struct Shot
{
    std::array<Move, 3> moves{};
    float length = 0.0f; ///< metres
};

std::vector<Shot> ForwardShots(const AxlePose& from, const AxlePose& to, float radius)
{
    const Vec2 delta = to.position - from.position; // (x, z)
    const float dx = delta.y, dy = delta.x;         // in the (z, x) plane
    const float line = std::atan2(dy, dx);
    const float d = std::sqrt(dx * dx + dy * dy) / radius;
    const float a = Mod2Pi(from.heading - line), b = Mod2Pi(to.heading - line);
    std::vector<Shot> shots;
    for (const Word& word : Words(d, a, b))
    {
        Shot shot;
        AxlePose pose = from;
        for (size_t i = 0; i < 3; ++i)
        {
            const float curvature = static_cast<float>(word.turns[i]) / radius;
            const float distance = word.lengths[i] * radius;
            shot.moves[i] = {pose, distance, curvature};
            pose = DriveArc(pose, distance, curvature);
            shot.length += distance;
        }
        const float headingError = std::abs(engine::math::DeltaAngle(pose.heading * engine::math::kRadToDeg,
                                                                     to.heading * engine::math::kRadToDeg));
        if (glm::length(pose.position - to.position) < 0.02f && headingError < 0.5f)
            shots.push_back(shot);
    }
    return shots;
}

// A reverse shot is a forward shot of the car turned round: heading + pi, every distance and
// curvature negated, which leaves each arc's turn unchanged.
std::vector<Shot> Shots(const AxlePose& from, const AxlePose& to, float radius, int direction)
{
    if (direction > 0)
        return ForwardShots(from, to, radius);
    std::vector<Shot> shots =
        ForwardShots({from.position, from.heading + kPi}, {to.position, to.heading + kPi}, radius);
    for (Shot& shot : shots)
    {
        for (Move& move : shot.moves)
        {
            move.from.heading -= kPi;
            move.distance = -move.distance;
            move.curvature = -move.curvature;
        }
    }
    return shots;
}

// ---- The search ------------------------------------------------------------------------------------

// The search's open list: nodes by estimated total cost, ties by index. A single heap of hundreds of
// thousands of entries spent most of a search's own time sifting; here the costs are split into
// buckets a tenth of a metre wide, each a small heap, and the lowest non-empty bucket is popped. The
// order is the same total order, so a search takes exactly the nodes a single heap would give it.
class OpenList
{
public:
    bool Empty() const { return m_size == 0; }

    void Push(float cost, int index)
    {
        const size_t b = static_cast<size_t>(std::max(0.0f, cost) * kBucketsPerMetre);
        if (b >= m_buckets.size())
            m_buckets.resize(b + 1);
        std::vector<Entry>& bucket = m_buckets[b];
        bucket.push_back({cost, index});
        std::push_heap(bucket.begin(), bucket.end(), std::greater<>());
        m_lowest = std::min(m_lowest, b);
        ++m_size;
    }

    int Pop() ///< the index of the cheapest entry, removed; the list must not be empty
    {
        while (m_buckets[m_lowest].empty())
            ++m_lowest;
        std::vector<Entry>& bucket = m_buckets[m_lowest];
        std::pop_heap(bucket.begin(), bucket.end(), std::greater<>());
        const int index = bucket.back().second;
        bucket.pop_back();
        --m_size;
        return index;
    }

private:
    using Entry = std::pair<float, int>;
    static constexpr float kBucketsPerMetre = 10.0f;
    std::vector<std::vector<Entry>> m_buckets;
    size_t m_lowest = 0;
    size_t m_size = 0;
};

class Planner
{
public:
    Planner(const CourseData& course, const ClearanceField& field, const CarGeometry& car,
            const PlanOptions& options)
        : m_course(course), m_car(car), m_options(options), m_field(field), m_discs(car, options.margin),
          m_curvature(1.0f / (car.MinTurningRadius() * options.radiusSlack)),
          m_toBay(DistanceToBay(m_field, course.spot.pose.position, car.halfWidth + options.margin * 0.5f)),
          m_columns(static_cast<int>(std::ceil(course.ground.size.x / kStateCell))),
          m_rows(static_cast<int>(std::ceil(course.ground.size.y / kStateCell))),
          m_closed(static_cast<size_t>(m_columns) * m_rows * kHeadingBins, 0)
    {
        MakeGoals();
    }

    ParkingPlan Run(const AxlePose& from);

private:
    struct Node
    {
        AxlePose pose;
        float cost = 0.0f;
        int parent = -1;
        int direction = 0; ///< of the move that led here; 0 at the start
        float curvature = 0.0f;
    };

    struct Goal
    {
        AxlePose pose;     ///< parked
        int direction = 1; ///< the way the car rolls into the bay
    };

    /// One way of finishing: the pose a shot must reach, then a straight run into the bay.
    struct Ending
    {
        AxlePose before;       ///< where the straight run starts
        float straight = 0.0f; ///< metres of it
        int direction = 1;     ///< the way the car rolls into the bay
        bool clear = false;    ///< whether the straight run itself keeps the margin
    };

    void MakeGoals();
    /// Whether every check along the move keeps the margin; with a stride, only the checks i
    /// (1-based, of ceil(length / kCheckSpacing)) with i % stride == phase.
    bool MoveClear(const Move& move, int stride = 1, int phase = 0) const;
    /// The same, with the start heading's direction at hand (start = Forward(move.from.heading)).
    bool MoveClear(const Move& move, Vec2 start, int stride = 1, int phase = 0) const;
    bool ShotClear(const std::array<Move, 3>& moves) const;
    bool Parked(const AxlePose& pose) const;
    float Heuristic(const AxlePose& pose) const;
    int64_t Bin(const AxlePose& pose) const;
    std::optional<std::vector<Move>> TryShot(const Node& node) const;
    void Expand(int index, OpenList& open);
    ParkingPlan Finish(int last, const std::vector<Move>& shot, int expansions) const;

    const CourseData& m_course;
    CarGeometry m_car;
    PlanOptions m_options;
    const ClearanceField& m_field; ///< the course's, shared by every attempt of a plan
    CarDiscs m_discs;
    float m_curvature;
    std::vector<float> m_toBay;
    int m_columns, m_rows;
    std::vector<uint8_t> m_closed;
    std::vector<Node> m_nodes;
    std::vector<Goal> m_goals;
    std::vector<Ending> m_endings; ///< every goal with every final straight, in that order
    int m_parkedNode = -1;         ///< a node the search reached standing in the bay
};

void Planner::MakeGoals()
{
    // The body centred in the bay, square to it; nosed in or backed in, whichever the lot allows.
    const ParkingBay& bay = m_course.spot;
    const float bayHeading = bay.pose.yaw * engine::math::kDegToRad;
    const float centreZ = (m_car.frontZ + m_car.rearZ) * 0.5f;
    for (float heading : {bayHeading, bayHeading + kPi})
    {
        if (heading != bayHeading && !m_options.allowFacingOut)
            continue;
        const Vec2 origin = bay.pose.position - Forward(heading) * centreZ;
        const AxlePose parked = AxleOf(m_car, origin, heading);
        m_goals.push_back({parked, 1});
        m_goals.push_back({parked, -1});
    }
    // The straight runs into the bay are the same for every shot: checked once here.
    for (const Goal& goal : m_goals)
    {
        for (float straight : kFinalStraights)
        {
            Ending ending{DriveArc(goal.pose, -goal.direction * straight, 0.0f), straight, goal.direction};
            ending.clear = straight <= 0.0f || MoveClear({ending.before, goal.direction * straight, 0.0f});
            m_endings.push_back(ending);
        }
    }
}

bool Planner::ShotClear(const std::array<Move, 3>& moves) const
{
    // Most shots tried run into something, so they are looked at coarse to fine: every eighth check
    // along all three arcs first, then the ones between, halving the gaps. The same checks in the
    // end, so the same verdict, but a blocked shot is usually seen blocked after a few.
    static_assert(kShotStride == 8, "the phases below cover a stride of eight");
    for (int phase : {0, 4, 2, 6, 1, 5, 3, 7})
    {
        for (const Move& move : moves)
        {
            if (!MoveClear(move, kShotStride, phase))
                return false;
        }
    }
    return true;
}

// DriveArc to the bit, with the start heading's direction (start = Forward(from.heading)) taken as
// given and the end heading's handed back (f): a search drives many arcs from one pose, and checks
// each pose in the car's frame, so most of DriveArc's trig would be done twice.
AxlePose ArcPose(const AxlePose& from, Vec2 start, float distance, float curvature, Vec2& f)
{
    if (std::abs(curvature) < 1e-6f)
    {
        f = start;
        return {from.position + start * distance, from.heading};
    }
    const float turned = from.heading + curvature * distance;
    f = Forward(turned);
    return {from.position + Vec2{(start.y - f.y) / curvature, (f.x - start.x) / curvature}, turned};
}

bool Planner::MoveClear(const Move& move, int stride, int phase) const
{
    return MoveClear(move, Forward(move.from.heading), stride, phase);
}

bool Planner::MoveClear(const Move& move, Vec2 start, int stride, int phase) const
{
    // Collision checks along moves are most of a search's time.
    const int checks = std::max(1, static_cast<int>(std::ceil(std::abs(move.distance) / kCheckSpacing)));
    for (int i = phase == 0 ? stride : phase; i <= checks; i += stride)
    {
        Vec2 f;
        const AxlePose pose = ArcPose(move.from, start, move.distance * i / checks, move.curvature, f);
        if (!m_discs.Clear(m_field, pose.position, f))
            return false;
    }
    return true;
}

bool Planner::Parked(const AxlePose& pose) const
{
    // Square to the bay, either way round, and every corner inside its lines with a little to spare.
    const ParkingBay& bay = m_course.spot;
    const Vec2 half{bay.width * 0.5f - bay.lineWidth - kGoalInset,
                    bay.length * 0.5f - bay.lineWidth - kGoalInset};
    // The rear axle lies between the corners, so with them all inside the lines it is too, within
    // the lines' half diagonal of the bay's centre: a quick no for nearly every pose a search asks.
    const Vec2 fromBay = pose.position - bay.pose.position;
    if (glm::dot(fromBay, fromBay) > glm::dot(half, half) + 0.01f)
        return false;
    const float bayHeading = bay.pose.yaw * engine::math::kDegToRad;
    const float off = std::abs(std::remainder(pose.heading - bayHeading, kPi));
    if (off > kGoalHeading)
        return false;
    const Vec2 along = Forward(bayHeading), across{along.y, -along.x};
    const Vec2 f = Forward(pose.heading), right{f.y, -f.x};
    for (float z : {m_car.frontZ - m_car.rearAxleZ, m_car.rearZ - m_car.rearAxleZ})
    {
        for (float x : {-m_car.halfWidth, m_car.halfWidth})
        {
            const Vec2 d = pose.position + f * z + right * x - bay.pose.position;
            if (std::abs(glm::dot(d, across)) > half.x || std::abs(glm::dot(d, along)) > half.y)
                return false;
        }
    }
    return true;
}

float Planner::Heuristic(const AxlePose& pose) const
{
    const float centreOffset = (m_car.frontZ + m_car.rearZ) * 0.5f - m_car.rearAxleZ;
    const auto [c, r] = m_field.CellOf(pose.position + Forward(pose.heading) * centreOffset);
    return m_toBay[m_field.Index(c, r)];
}

int64_t Planner::Bin(const AxlePose& pose) const
{
    const Vec2 half = m_course.ground.size * 0.5f;
    // Off the ground's low side is no bin; on it, truncation is floor and costs no library call.
    const float x = (pose.position.x + half.x) / kStateCell, y = (pose.position.y + half.y) / kStateCell;
    if (!(x >= 0.0f && y >= 0.0f))
        return -1;
    const int c = static_cast<int>(x), r = static_cast<int>(y);
    if (c >= m_columns || r >= m_rows)
        return -1;
    const int h =
        std::clamp(static_cast<int>(Wrap(pose.heading) / kTwoPi * kHeadingBins), 0, kHeadingBins - 1);
    return (static_cast<int64_t>(r) * m_columns + c) * kHeadingBins + h;
}

std::optional<std::vector<Move>> Planner::TryShot(const Node& node) const
{
    struct Candidate
    {
        float cost;
        size_t ending; ///< index in m_endings
        std::array<Move, 3> moves;
    };
    std::vector<Candidate> candidates;
    const float radius = 1.0f / m_curvature;
    for (size_t i = 0; i < m_endings.size(); ++i)
    {
        const Ending& ending = m_endings[i];
        if (!ending.clear)
            continue; // whatever the shot, its straight run into the bay hits something
        for (const Shot& shot : Shots(node.pose, ending.before, radius, ending.direction))
        {
            Candidate c{(shot.length + ending.straight) * (ending.direction < 0 ? kReverseCost : 1.0f) -
                            ending.straight * 0.5f,
                        i, shot.moves};
            if (node.direction != 0 && node.direction != ending.direction)
                c.cost += kSwitchCost;
            candidates.push_back(c);
        }
    }
    // Equal costs (a car square on the bay's line sees mirror-image shots) go in the order made,
    // so which shot wins never hangs on the sort's internals.
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.cost < b.cost; });
    for (const Candidate& c : candidates)
    {
        const Ending& ending = m_endings[c.ending];
        if (!ShotClear(c.moves))
            continue;
        std::vector<Move> moves(c.moves.begin(), c.moves.end());
        if (ending.straight > 0.0f)
            moves.push_back({ending.before, ending.direction * ending.straight, 0.0f});
        return moves;
    }
    return std::nullopt;
}

void Planner::Expand(int index, OpenList& open)
{
    const Vec2 start = Forward(m_nodes[static_cast<size_t>(index)].pose.heading);
    for (int direction : {1, -1})
    {
        for (float steer : kSteers)
        {
            const Node& node = m_nodes[static_cast<size_t>(index)];
            const Move move{node.pose, direction * kStep, steer * m_curvature};
            // Where the move ends is asked first: in a crowded search it often lands in a state
            // already settled, and then its collision checks would be wasted.
            Vec2 end;
            const AxlePose pose = ArcPose(move.from, start, move.distance, move.curvature, end);
            const int64_t bin = Bin(pose);
            if (bin < 0 || m_closed[static_cast<size_t>(bin)])
                continue;
            const float h = Heuristic(pose);
            if (!std::isfinite(h))
                continue;
            // Most children are never expanded (another reaches their state first, or the search
            // ends), so their collision checks wait until one is taken off the open list; only a
            // move that would end the search in the bay is checked here and now.
            const bool parked = Parked(pose);
            if (parked && !MoveClear(move, start))
                continue;
            float cost = node.cost + kStep * (direction < 0 ? kReverseCost : 1.0f);
            if (node.direction != 0 && node.direction != direction)
                cost += kSwitchCost;
            if (std::abs(move.curvature - node.curvature) > 1e-4f)
                cost += kSteerChangeCost;
            m_nodes.push_back({pose, cost, index, direction, move.curvature});
            if (parked)
            {
                m_parkedNode = static_cast<int>(m_nodes.size()) - 1;
                return;
            }
            open.Push(cost + h, static_cast<int>(m_nodes.size()) - 1);
        }
    }
}

ParkingPlan Planner::Run(const AxlePose& from)
{
    ParkingPlan failed;
    failed.margin = m_options.margin;
    if (!m_discs.Clear(m_field, from))
    {
        failed.reason =
            "the car has less than " + std::to_string(m_options.margin) + " m of room where it stands";
        return failed;
    }
    if (!std::isfinite(Heuristic(from)))
    {
        failed.reason = "no free ground joins the car to the bay";
        return failed;
    }
    OpenList open;
    // Room for every child the budget allows up front: copying a list of hundreds of thousands of
    // nodes each time it grows cost more than the search of a tight course itself. Untouched, the
    // room costs nothing.
    m_nodes.reserve(static_cast<size_t>(m_options.maxExpansions) * 2 * kSteers.size() + 1);
    m_nodes.push_back({from, 0.0f, -1, 0, 0.0f});
    open.Push(Heuristic(from), 0);
    int expansions = 0;
    while (!open.Empty() && expansions < m_options.maxExpansions)
    {
        const int index = open.Pop();
        const int64_t bin = Bin(m_nodes[static_cast<size_t>(index)].pose);
        if (bin < 0 || m_closed[static_cast<size_t>(bin)])
            continue;
        const Node node = m_nodes[static_cast<size_t>(index)];
        // The move here is checked now, as late as can be (see Expand); a blocked one never was a
        // state of the search. The open list orders ties by index, which follows the order nodes
        // were made in, so the search takes the same nodes in the same order as checking early.
        if (node.parent >= 0 && !MoveClear({m_nodes[static_cast<size_t>(node.parent)].pose,
                                            node.direction * kStep, node.curvature}))
            continue;
        m_closed[static_cast<size_t>(bin)] = 1;
        if (expansions % kShotEvery == 0 && Heuristic(node.pose) < kShotRange)
        {
            if (std::optional<std::vector<Move>> shot = TryShot(node))
                return Finish(index, *shot, expansions);
        }
        ++expansions;
        Expand(index, open);
        if (m_parkedNode >= 0)
            return Finish(m_parkedNode, {}, expansions);
    }
    failed.expansions = expansions;
    failed.reason = "no way into the bay keeps " + std::to_string(m_options.margin) + " m of room";
    return failed;
}

std::vector<PathSegment> Sample(const std::vector<Move>& moves)
{
    std::vector<PathSegment> segments;
    for (const Move& move : moves)
    {
        if (std::abs(move.distance) < 1e-4f)
            continue;
        const int direction = move.distance > 0.0f ? 1 : -1;
        if (segments.empty() || segments.back().direction != direction)
        {
            PathSegment segment;
            segment.direction = direction;
            segment.points.push_back({move.from, direction, move.curvature});
            segments.push_back(std::move(segment));
        }
        const int count = std::max(1, static_cast<int>(std::ceil(std::abs(move.distance) / kPathSpacing)));
        for (int i = 1; i <= count; ++i)
            segments.back().points.push_back(
                {DriveArc(move.from, move.distance * i / count, move.curvature), direction, move.curvature});
    }
    return segments;
}

ParkingPlan Planner::Finish(int last, const std::vector<Move>& shot, int expansions) const
{
    std::vector<Move> moves;
    for (int i = last; i >= 0 && m_nodes[static_cast<size_t>(i)].parent >= 0;
         i = m_nodes[static_cast<size_t>(i)].parent)
    {
        const Node& node = m_nodes[static_cast<size_t>(i)];
        moves.push_back(
            {m_nodes[static_cast<size_t>(node.parent)].pose, node.direction * kStep, node.curvature});
    }
    std::reverse(moves.begin(), moves.end());
    moves.insert(moves.end(), shot.begin(), shot.end());
    ParkingPlan plan;
    plan.found = true;
    plan.segments = Sample(moves);
    plan.margin = m_options.margin;
    plan.expansions = expansions;
    plan.goal = plan.segments.empty() ? m_nodes.front().pose : plan.segments.back().points.back().pose;
    if (plan.segments.empty())
    {
        plan.found = false;
        plan.reason = "the car is already parked";
    }
    return plan;
}

} // namespace

float PathSegment::Length() const
{
    float length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i)
        length += glm::length(points[i].pose.position - points[i - 1].pose.position);
    return length;
}

float ParkingPlan::Length() const
{
    float length = 0.0f;
    for (const PathSegment& segment : segments)
        length += segment.Length();
    return length;
}

ParkingPlan PlanParking(const CourseData& course, const CarGeometry& car, const AxlePose& from,
                        const PlanOptions& options)
{
    const ClearanceField field(course, kFieldCap);
    Planner planner(course, field, car, options);
    return planner.Run(from);
}

ParkingPlan PlanParkingWithFallbacks(const CourseData& course, const CarGeometry& car, const AxlePose& from)
{
    // A wide berth is kinder to the tracking; narrow lots get what room they have.
    const ClearanceField field(course, kFieldCap);
    ParkingPlan last;
    for (float margin : {0.35f, 0.25f, 0.15f, 0.08f})
    {
        PlanOptions options;
        options.margin = margin;
        last = Planner(course, field, car, options).Run(from);
        if (last.found)
            return last;
    }
    return last;
}

bool PoseIsClear(const CourseData& course, const CarGeometry& car, const AxlePose& pose, float margin)
{
    const ClearanceField field(course, kFieldCap);
    return CarDiscs(car, margin).Clear(field, pose);
}

} // namespace kerbside::autopilot
