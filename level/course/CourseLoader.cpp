/*
 * Turns the JSON text of a course file into a checked CourseData, or into a CourseError naming the
 * file, the field and the reason. Control runs in one line: the text is read and parsed,
 * ReadCourse walks the document into the structures, and Validate tests the result. A fault at any
 * depth is thrown by Fail as a FieldError, which ValidateCourse or Parse catches, so loading stops
 * at the first one. Validation also works alone on courses built in code, and therefore repeats
 * limits the reader applies. The fallback loaders log a failure and go on to the practice ground,
 * then to a lot built in code.
 */
#include "level/course/CourseLoader.h"

#include "engine/base/Log.h"
#include "level/course/CourseGeometry.h"
#include "level/course/CourseManoeuvre.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <initializer_list>
#include <sstream>

namespace kerbside
{
namespace
{

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

// A course file is a few kilobytes; anything far bigger is not one, and reading it whole would only
// cost memory.
constexpr std::uintmax_t kMaxCourseFileBytes = 4u * 1024u * 1024u;
// A row of obstacles longer than this is a typo in its spacing, not a design.
constexpr int kMaxRowCount = 400;
// Bounds that keep the checks' grids and a built scene a sensible size; real courses are a few
// hundred things on a lot of about 60 m.
constexpr float kMaxGroundSize = 200.0f; ///< metres along either side
constexpr size_t kMaxThings = 4000;      ///< obstacles plus decoration

// Thrown inside this file only, while walking a document; ParseCourse turns it into a CourseError.
struct FieldError
{
    // Place in the document as a path, such as "obstacles[3].size"; empty when the fault lies with
    // the document as a whole.
    std::string field;
    std::string reason;
};

// Being noreturn, it can end a function that must return a value, as in ReadName, and lets callers
// go on as if the tested condition held.
[[noreturn]] void Fail(std::string field, std::string reason)
{
    throw FieldError{std::move(field), std::move(reason)};
}

// Adds a key to a field path: "obstacles[3]" and "size" give "obstacles[3].size". At the top of
// the document the path is empty and the key stands alone, without a leading dot.
std::string Join(const std::string& path, std::string_view key)
{
    return path.empty() ? std::string(key) : path + "." + std::string(key);
}

// Indices count from 0 as in the JSON list, so the third entry of "bays" is "bays[2]".
std::string Indexed(const std::string& path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

// Formats for messages only, with two decimals. snprintf cuts a longer text to the buffer and
// still terminates it.
std::string Metres(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    return buffer;
}

// [SECTION] Reading values -------------------------------------------------------------------------

// Unknown keys are refused so that a misspelt field ("colour", "lenght") is not silently ignored.
void CheckObject(const json& value, const std::string& path, std::initializer_list<std::string_view> allowed)
{
    // Readers of objects call this before looking up fields, so a list or a number in the object's
    // place is reported as such and not as a missing field.
    if (!value.is_object())
        Fail(path, "must be an object");
    // This looks only for keys that do not belong. A key that must be there is the business of
    // Require, and the type of a value that of the Read functions.
    for (const auto& item : value.items())
    {
        if (std::find(allowed.begin(), allowed.end(), item.key()) == allowed.end())
            Fail(Join(path, item.key()), "unknown field");
    }
}

// Gives null for an absent key. The pointer leads into the document itself, so it holds only as
// long as the document does. A key with a JSON null still counts as present and then fails the
// type test of its reader.
const json* Find(const json& object, std::string_view key)
{
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// For fields without a default. The error names the full path of the absent key, not just the
// object that lacks it.
const json& Require(const json& object, const std::string& path, std::string_view key)
{
    const json* value = Find(object, key);
    if (!value)
        Fail(Join(path, key), "is missing");
    return *value;
}

float ReadNumber(const json& value, const std::string& path)
{
    if (!value.is_number())
        Fail(path, "must be a number");
    const double d = value.get<double>();
    // JSON numbers arrive as doubles, and 1e39 is a finite double that no float can hold.
    // Converting it would be undefined, so the range is tested before the cast.
    if (!std::isfinite(d) || std::abs(d) > FLT_MAX)
        Fail(path, "must be a finite number");
    return static_cast<float>(d);
}

// The fallback serves only an absent key. A value that is present but of the wrong type still
// fails, so a mistake such as "yaw": "90" does not quietly become the default.
float ReadNumber(const json& object, const std::string& path, std::string_view key, float fallback)
{
    const json* value = Find(object, key);
    return value ? ReadNumber(*value, Join(path, key)) : fallback;
}

// Accepts only numbers written as integers: 3 passes, while 3.0 is a floating-point value to the
// JSON library and is refused.
int ReadInt(const json& value, const std::string& path)
{
    if (!value.is_number_integer())
        Fail(path, "must be a whole number");
    const auto i = value.get<int64_t>();
    if (i < INT32_MIN || i > INT32_MAX)
        Fail(path, "is out of range");
    return static_cast<int>(i);
}

// The length must match exactly: [1, 2, 3] for a position is an error, not a position with a spare
// number. An element that is wrong is reported with its own index, such as "start.position[1]".
template <size_t N> std::array<float, N> ReadNumbers(const json& value, const std::string& path)
{
    if (!value.is_array() || value.size() != N)
        Fail(path, "must be a list of " + std::to_string(N) + " numbers");
    std::array<float, N> out{};
    for (size_t i = 0; i < N; ++i)
        out[i] = ReadNumber(value[i], Indexed(path, i));
    return out;
}

// For ground positions the second number is the world z coordinate, although the vector calls it
// y.
Vec2 ReadVec2(const json& value, const std::string& path)
{
    const auto n = ReadNumbers<2>(value, path);
    return {n[0], n[1]};
}

Vec3 ReadVec3(const json& value, const std::string& path)
{
    const auto n = ReadNumbers<3>(value, path);
    return {n[0], n[1], n[2]};
}

// Returns 0 to 15, or -1 for a character that is no hex digit, which ReadHexColor must test before
// using the value.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

Color ReadHexColor(const std::string& text, const std::string& path)
{
    if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
        Fail(path, "must be \"#RRGGBB\", \"#RRGGBBAA\" or a list of 3 or 4 numbers from 0 to 1");
    // Alpha starts at 255, so the six-digit form comes out opaque.
    int channels[4] = {0, 0, 0, 255};
    // Steps through the digit pairs after the '#': i is 1, 3, 5 and, with alpha, 7, which (i - 1)
    // / 2 maps to channels 0 to 3. "#FF8000" gives 255, 128, 0 and the preset 255.
    for (size_t i = 1; i + 1 < text.size(); i += 2)
    {
        const int hi = HexDigit(text[i]);
        const int lo = HexDigit(text[i + 1]);
        if (hi < 0 || lo < 0)
            Fail(path, "has a character that is not a hex digit");
        channels[(i - 1) / 2] = hi * 16 + lo;
    }
    return Color::FromBytes(channels[0], channels[1], channels[2], channels[3]);
}

// Two notations lead to one colour: a string goes to ReadHexColor with channels of 0 to 255, a
// list holds fractions. A list such as [255, 128, 0] is refused by the range test below and not
// scaled.
Color ReadColor(const json& value, const std::string& path)
{
    if (value.is_string())
        return ReadHexColor(value.get<std::string>(), path);
    if (!value.is_array() || (value.size() != 3 && value.size() != 4))
        Fail(path, "must be \"#RRGGBB\", \"#RRGGBBAA\" or a list of 3 or 4 numbers from 0 to 1");
    // The fourth channel keeps its 1 when the list has only three numbers.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < value.size(); ++i)
    {
        c[i] = ReadNumber(value[i], Indexed(path, i));
        if (c[i] < 0.0f || c[i] > 1.0f)
            Fail(Indexed(path, i), "must lie between 0 and 1");
    }
    return {c[0], c[1], c[2], c[3]};
}

// One row of a table that ties the word used in course files to an enum value. ReadName searches
// these tables and lists their words in its error.
template <typename Enum> struct NameOf
{
    std::string_view name;
    Enum value;
};

template <typename Enum, size_t N>
Enum ReadName(const json& value, const std::string& path, const NameOf<Enum> (&names)[N])
{
    // A value that is not a string skips the search and gets the same error as an unknown word,
    // the list of accepted names. Matching is exact, so "Cone" is not "cone".
    if (value.is_string())
    {
        const std::string text = value.get<std::string>();
        for (const auto& entry : names)
        {
            if (entry.name == text)
                return entry.value;
        }
    }
    std::string known;
    for (const auto& entry : names)
        known += (known.empty() ? "" : ", ") + std::string(entry.name);
    Fail(path, "must be one of: " + known);
}

// [SECTION] Kinds and their defaults -----------------------------------------------------------------

struct ObstacleDefaults
{
    // Key of the row: DefaultsFor finds a row by this value and not by its position, so the order
    // of the table is free except for its first row, the fallback.
    ObstacleKind kind;
    // Width, height and length: the parked car is 1.9 wide, 1.5 high and 4.4 long. The outer two
    // make up the footprint on the ground.
    Vec3 size;
    Color color;
    TouchAnimation animation;
};

// What a designer gets when they only name the kind: common sizes of the real things, and the way
// each reacts to a bump (cones tip over, barriers rock, tyre stacks get shoved).
constexpr ObstacleDefaults kObstacleDefaults[] = {
    {ObstacleKind::Cone, {0.4f, 0.75f, 0.4f}, {1.0f, 0.42f, 0.05f, 1}, TouchAnimation::Fall},
    {ObstacleKind::Barrier, {2.0f, 1.0f, 0.45f}, {0.85f, 0.12f, 0.1f, 1}, TouchAnimation::Wobble},
    {ObstacleKind::Kerb, {2.0f, 0.15f, 0.3f}, {0.78f, 0.78f, 0.74f, 1}, TouchAnimation::None},
    {ObstacleKind::Wall, {4.0f, 2.0f, 0.3f}, {0.62f, 0.6f, 0.56f, 1}, TouchAnimation::None},
    {ObstacleKind::ParkedCar, {1.9f, 1.5f, 4.4f}, {0.2f, 0.35f, 0.7f, 1}, TouchAnimation::None},
    {ObstacleKind::Post, {0.15f, 1.2f, 0.15f}, {0.95f, 0.8f, 0.1f, 1}, TouchAnimation::Wobble},
    {ObstacleKind::Bollard, {0.25f, 0.9f, 0.25f}, {0.95f, 0.8f, 0.1f, 1}, TouchAnimation::None},
    {ObstacleKind::Planter, {1.2f, 0.6f, 1.2f}, {0.45f, 0.3f, 0.2f, 1}, TouchAnimation::None},
    {ObstacleKind::TyreStack, {0.7f, 0.9f, 0.7f}, {0.1f, 0.1f, 0.1f, 1}, TouchAnimation::Slide},
    {ObstacleKind::Boom, {4.0f, 1.0f, 0.15f}, {0.97f, 0.97f, 0.97f, 1}, TouchAnimation::None},
};

// Body colours of parked cars by variant, so a row of them does not look cloned.
constexpr Color kParkedCarColors[] = {
    {0.2f, 0.35f, 0.7f, 1},   {0.75f, 0.1f, 0.1f, 1}, {0.85f, 0.85f, 0.85f, 1},
    {0.15f, 0.15f, 0.15f, 1}, {0.2f, 0.55f, 0.3f, 1}, {0.9f, 0.75f, 0.2f, 1},
};

// As ObstacleDefaults, but decoration has no touch animation and instead says whether the car can
// hit it.
struct DecorationDefaults
{
    DecorationKind kind;
    Vec3 size;
    Color color;
    // Solid decoration counts in CheckClear and blocks the path search; the rest is only looked
    // at. An entry can override it with its own "solid".
    bool solid;
};

// Grass is the one kind that is not solid by default, so a patch may lie under the start or a bay
// without failing CheckClear.
constexpr DecorationDefaults kDecorationDefaults[] = {
    {DecorationKind::Tree, {2.5f, 5.0f, 2.5f}, {0.2f, 0.5f, 0.2f, 1}, true},
    {DecorationKind::Lamp, {0.3f, 6.0f, 0.3f}, {0.35f, 0.35f, 0.38f, 1}, true},
    {DecorationKind::Building, {10.0f, 8.0f, 10.0f}, {0.7f, 0.66f, 0.6f, 1}, true},
    {DecorationKind::Grass, {4.0f, 0.02f, 4.0f}, {0.3f, 0.55f, 0.25f, 1}, false},
    {DecorationKind::Bench, {1.6f, 0.8f, 0.6f}, {0.5f, 0.35f, 0.2f, 1}, true},
};

// These words are part of the file format: changing one makes existing course files fail with
// "must be one of". A new kind needs a row here to be readable and one in kObstacleDefaults to get
// its own size and colour.
constexpr NameOf<ObstacleKind> kObstacleNames[] = {
    {"cone", ObstacleKind::Cone},
    {"barrier", ObstacleKind::Barrier},
    {"kerb", ObstacleKind::Kerb},
    {"wall", ObstacleKind::Wall},
    {"parked_car", ObstacleKind::ParkedCar},
    {"post", ObstacleKind::Post},
    {"bollard", ObstacleKind::Bollard},
    {"planter", ObstacleKind::Planter},
    {"tyre_stack", ObstacleKind::TyreStack},
    {"boom", ObstacleKind::Boom},
};
// Used for the optional "animation" field. Leaving it out takes the default of the kind, whereas
// "none" switches the reaction off.
constexpr NameOf<TouchAnimation> kAnimationNames[] = {
    {"none", TouchAnimation::None},
    {"fall", TouchAnimation::Fall},
    {"wobble", TouchAnimation::Wobble},
    {"slide", TouchAnimation::Slide},
};
// A word may appear in more than one table: "grass" is a decoration here and a floor in
// kFloorNames. Each field is searched in its own table, so the two do not clash.
constexpr NameOf<DecorationKind> kDecorationNames[] = {
    {"tree", DecorationKind::Tree},         {"lamp", DecorationKind::Lamp},
    {"building", DecorationKind::Building}, {"grass", DecorationKind::Grass},
    {"bench", DecorationKind::Bench},
};
// "type" is optional in a bay; without it the bay keeps the default type of ParkingBay.
constexpr NameOf<BayType> kBayTypeNames[] = {
    {"forward", BayType::Forward},
    {"angled", BayType::Angled},
    {"reverse", BayType::Reverse},
    {"parallel", BayType::Parallel},
};
// Looks for the "floor" field of the ground, which keeps its default when the field is left out.
constexpr NameOf<FloorLook> kFloorNames[] = {
    {"asphalt", FloorLook::Asphalt},
    {"concrete", FloorLook::Concrete},
    {"tiles", FloorLook::Tiles},
    {"grass", FloorLook::Grass},
};

const ObstacleDefaults& DefaultsFor(ObstacleKind kind)
{
    // The tables are short, so a linear search is enough. A kind without a row falls through to
    // the first row and gets a cone's size, colour and animation without any error.
    for (const auto& d : kObstacleDefaults)
    {
        if (d.kind == kind)
            return d;
    }
    return kObstacleDefaults[0];
}

const DecorationDefaults& DefaultsFor(DecorationKind kind)
{
    // The same search over the decoration table, with the tree as fallback, which is solid.
    for (const auto& d : kDecorationDefaults)
    {
        if (d.kind == kind)
            return d;
    }
    return kDecorationDefaults[0];
}

// [SECTION] Reading a course ---------------------------------------------------------------------------

GroundPose ReadPose(const json& object, const std::string& path)
{
    // A position is required, a yaw is not and then is 0, facing +Z.
    return {ReadVec2(Require(object, path, "position"), Join(path, "position")),
            ReadNumber(object, path, "yaw", 0.0f)};
}

// How many items a row or arc of this length holds: "count" of them, or one every "spacing" metres.
int ReadCount(const json& entry, const std::string& path, float length)
{
    // When both fields are given, count wins and spacing is not even read.
    int count = 0;
    if (const json* c = Find(entry, "count"))
        count = ReadInt(*c, Join(path, "count"));
    else if (const json* s = Find(entry, "spacing"))
    {
        const float spacing = ReadNumber(*s, Join(path, "spacing"));
        if (spacing <= 0.0f)
            Fail(Join(path, "spacing"), "must be greater than 0");
        // A row has one item more than it has gaps: 10 m at 2.5 m is 4 gaps and 5 items. The small
        // addition saves a quotient such as 3.9999, which rounding left just short of 4, from
        // losing its last item. The cap of 1e6 keeps the cast to int defined for a tiny spacing;
        // the limit below then refuses the count.
        count = static_cast<int>(std::floor(std::min(length / spacing, 1e6f) + 1e-3f)) + 1;
    }
    else
        Fail(path, "a row or arc needs a count or a spacing");
    // Applies to both ways of giving the number, so a spacing that yields too many items is also
    // reported under "count".
    if (count < 1 || count > kMaxRowCount)
        Fail(Join(path, "count"), "must be 1 to " + std::to_string(kMaxRowCount));
    return count;
}

// Items along a circular arc, for the bends of a lane. Angles are headings in degrees, as yaw is
// (0 towards +Z, 90 towards +X); items lie along the arc unless the entry gives a yaw.
std::vector<GroundPose> ReadArc(const json& entry, const json& arc, const std::string& path)
{
    const std::string at = Join(path, "arc");
    CheckObject(arc, at, {"centre", "radius", "start", "end"});
    const Vec2 centre = ReadVec2(Require(arc, at, "centre"), Join(at, "centre"));
    const float radius = ReadNumber(Require(arc, at, "radius"), Join(at, "radius"));
    if (radius <= 0.0f)
        Fail(Join(at, "radius"), "must be greater than 0");
    const float start = ReadNumber(Require(arc, at, "start"), Join(at, "start"));
    const float end = ReadNumber(Require(arc, at, "end"), Join(at, "end"));
    // The sign of end minus start is free: an arc may run from 90 down to 0, which only reverses
    // the order of its items.
    if (std::abs(end - start) > 360.0f)
        Fail(Join(at, "end"), "turns more than a full circle from the start");
    const float sweep = (end - start) * engine::math::kDegToRad;
    // Arc length is angle in radians times radius: a quarter circle of radius 10 m is 15.71 m, and
    // a spacing of 2 m then gives 7 gaps and 8 items.
    const int count = ReadCount(entry, path, std::abs(sweep) * radius);
    const json* yaw = Find(entry, "yaw");
    // Read once before the loop; when present it replaces the heading for the whole arc.
    const float fixedYaw = yaw ? ReadNumber(*yaw, Join(path, "yaw")) : 0.0f;
    std::vector<GroundPose> out;
    for (int i = 0; i < count; ++i)
    {
        // Both ends get an item, so an arc from 0 to 360 puts its last item on its first, which
        // CheckDuplicates refuses for obstacles. Four items around a full ring take 0 to 270. A
        // single item sits at the start, and the special case avoids 0 divided by 0.
        const float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
        const float heading = start + (end - start) * t;
        const float r = heading * engine::math::kDegToRad;
        // The item sits at sine and cosine of its heading from the centre. At heading 0 that is
        // straight towards +Z, where the arc runs along x, and yaw 0 lays the width along x too,
        // so the heading doubles as the yaw.
        out.push_back({centre + radius * Vec2(std::sin(r), std::cos(r)), yaw ? fixedYaw : heading});
    }
    return out;
}

// An entry stands for one thing at "position", a row of them from "from" to "to", or an arc. Items
// of a row lie with their width along the row unless the entry gives a yaw, so walls, kerbs and
// barriers chain end to end.
std::vector<GroundPose> ReadPlacements(const json& entry, const std::string& path)
{
    // "from" and "to" count together as one way, so an entry with just one of them passes this
    // test and gets the clearer message below that the other is missing.
    const int ways = (Find(entry, "position") ? 1 : 0) + (Find(entry, "from") || Find(entry, "to") ? 1 : 0) +
                     (Find(entry, "arc") ? 1 : 0);
    if (ways != 1)
        Fail(path, "needs exactly one of a position, a row (from, to) or an arc");
    if (Find(entry, "position"))
        return {ReadPose(entry, path)};
    if (const json* arc = Find(entry, "arc"))
        return ReadArc(entry, *arc, path);
    const Vec2 from = ReadVec2(Require(entry, path, "from"), Join(path, "from"));
    const Vec2 to = ReadVec2(Require(entry, path, "to"), Join(path, "to"));
    const float length = glm::length(to - from);
    const int count = ReadCount(entry, path, length);

    // Items are spread evenly from end to end, so a spacing that does not divide the length is
    // stretched: 10 m at 3 m gives 4 items 3.33 m apart.
    const Vec2 d = to - from;
    // The width of an item at yaw a points along (cos a, -sin a) in x and z, hence the minus. A
    // row towards +X gets yaw 0, one towards +Z gets -90. A row of no length has no direction and
    // takes 0.
    const float alongRow = length > 0.0f ? std::atan2(-d.y, d.x) * engine::math::kRadToDeg : 0.0f;
    const float yaw = ReadNumber(entry, path, "yaw", alongRow);
    std::vector<GroundPose> out;
    for (int i = 0; i < count; ++i)
    {
        // Runs from 0 at "from" to 1 at "to". A count of 1 stays at "from", where the division
        // would have been by zero.
        const float t = count == 1 ? 0.0f : static_cast<float>(i) / static_cast<float>(count - 1);
        out.push_back({from + d * t, yaw});
    }
    return out;
}

// Only reads; whether the values make a workable timetable is left to CheckMotion. "travel" has no
// default, while the other times are 0 when left out.
ObstacleMotion ReadMotion(const json& object, const std::string& path)
{
    CheckObject(object, path, {"slide", "lift", "delay", "travel", "hold", "rest"});
    ObstacleMotion m;
    if (const json* slide = Find(object, "slide"))
        m.slide = ReadVec2(*slide, Join(path, "slide"));
    m.lift = ReadNumber(object, path, "lift", 0.0f);
    m.delay = ReadNumber(object, path, "delay", 0.0f);
    m.travel = ReadNumber(Require(object, path, "travel"), Join(path, "travel"));
    m.hold = ReadNumber(object, path, "hold", 0.0f);
    m.rest = ReadNumber(object, path, "rest", 0.0f);
    return m;
}

void ReadObstacles(const json& list, const std::string& path, CourseData& course)
{
    if (!list.is_array())
        Fail(path, "must be a list");
    // Entries are taken in file order, and the first bad one ends the whole read.
    for (size_t i = 0; i < list.size(); ++i)
    {
        const std::string at = Indexed(path, i);
        const json& entry = list[i];
        CheckObject(entry, at,
                    {"kind", "position", "yaw", "from", "to", "arc", "count", "spacing", "size", "color",
                     "variant", "animation", "motion"});
        const ObstacleKind kind = ReadName(Require(entry, at, "kind"), Join(at, "kind"), kObstacleNames);
        const ObstacleDefaults& defaults = DefaultsFor(kind);
        // Filled once from the entry and then copied for each place, so a row shares everything
        // but its pose.
        Obstacle proto;
        proto.kind = kind;
        // The lookup with [] on a const document needs the key to exist, so Find has to come
        // first.
        proto.size = Find(entry, "size") ? ReadVec3(entry["size"], Join(at, "size")) : defaults.size;
        proto.variant = Find(entry, "variant") ? ReadInt(entry["variant"], Join(at, "variant")) : 0;
        proto.color = defaults.color;
        // The variant picks a body colour round the table of six: variant 8 gives 8 % 6 = 2, the
        // third one. A negative variant is kept out, since the remainder with an unsigned size
        // would not be a sensible index, and leaves the default colour.
        if (kind == ObstacleKind::ParkedCar && proto.variant >= 0)
            proto.color = kParkedCarColors[proto.variant % std::size(kParkedCarColors)];
        // Comes after the variant so that a colour written in the entry has the last word.
        if (const json* c = Find(entry, "color"))
            proto.color = ReadColor(*c, Join(at, "color"));
        proto.animation = Find(entry, "animation")
                              ? ReadName(entry["animation"], Join(at, "animation"), kAnimationNames)
                              : defaults.animation;
        if (const json* m = Find(entry, "motion"))
            proto.motion = ReadMotion(*m, Join(at, "motion"));
        // A touch must not start a second animation on top of the obstacle's own movement.
        if (proto.motion.Moves())
            proto.animation = TouchAnimation::None;
        // One entry can become hundreds of obstacles, so each remembers the entry it came from;
        // ObstacleField uses it to point the designer at the right place in the file.
        proto.entry = static_cast<int>(i);
        for (const GroundPose& pose : ReadPlacements(entry, at))
        {
            proto.pose = pose;
            course.obstacles.push_back(proto);
        }
        // Tested after each entry and not at the end, so a file with many long rows stops early.
        // An entry adds at most kMaxRowCount items, which bounds how far the list can overshoot.
        // The number in the message includes this entry.
        if (course.obstacles.size() > kMaxObstacles)
            Fail(at, "takes the course past its budget of " + std::to_string(kMaxObstacles) + " obstacles (" +
                         std::to_string(course.obstacles.size()) + ")");
        if (course.obstacles.size() + course.decoration.size() > kMaxThings)
            Fail(at, "takes the course past " + std::to_string(kMaxThings) + " obstacles and decorations");
    }
}

// Follows ReadObstacles, with "solid" in place of variant, animation and motion. A moving
// decoration cannot be written, since CheckObject refuses the key.
void ReadDecoration(const json& list, const std::string& path, CourseData& course)
{
    if (!list.is_array())
        Fail(path, "must be a list");
    for (size_t i = 0; i < list.size(); ++i)
    {
        const std::string at = Indexed(path, i);
        const json& entry = list[i];
        CheckObject(
            entry, at,
            {"kind", "position", "yaw", "from", "to", "arc", "count", "spacing", "size", "color", "solid"});
        const DecorationKind kind = ReadName(Require(entry, at, "kind"), Join(at, "kind"), kDecorationNames);
        const DecorationDefaults& defaults = DefaultsFor(kind);
        Decoration proto;
        proto.kind = kind;
        proto.size = Find(entry, "size") ? ReadVec3(entry["size"], Join(at, "size")) : defaults.size;
        proto.color = Find(entry, "color") ? ReadColor(entry["color"], Join(at, "color")) : defaults.color;
        // The default of the kind goes in first, so the entry's flag can turn it either way: a
        // solid patch of grass or a tree the car passes through.
        proto.solid = defaults.solid;
        if (const json* s = Find(entry, "solid"))
        {
            if (!s->is_boolean())
                Fail(Join(at, "solid"), "must be true or false");
            proto.solid = s->get<bool>();
        }
        proto.entry = static_cast<int>(i);
        for (const GroundPose& pose : ReadPlacements(entry, at))
        {
            proto.pose = pose;
            course.decoration.push_back(proto);
        }
        // Decoration has no budget of its own and shares this limit with the obstacles, which
        // ReadCourse has read by now.
        if (course.obstacles.size() + course.decoration.size() > kMaxThings)
            Fail(at, "takes the course past " + std::to_string(kMaxThings) + " obstacles and decorations");
    }
}

// Serves the spot and the practice bays alike. Width and length are the outer size with the lines
// included; CheckBay takes the lines off again.
ParkingBay ReadBay(const json& object, const std::string& path)
{
    CheckObject(object, path, {"position", "yaw", "width", "length", "lineWidth", "type"});
    ParkingBay bay;
    bay.pose = ReadPose(object, path);
    if (const json* t = Find(object, "type"))
        bay.type = ReadName(*t, Join(path, "type"), kBayTypeNames);
    bay.width = ReadNumber(Require(object, path, "width"), Join(path, "width"));
    bay.length = ReadNumber(Require(object, path, "length"), Join(path, "length"));
    // Passing the bay's own value as fallback keeps the default of ParkingBay in one place.
    bay.lineWidth = ReadNumber(object, path, "lineWidth", bay.lineWidth);
    return bay;
}

// Every field is optional, so an empty object gives the same ground as leaving "ground" out.
Ground ReadGround(const json& object, const std::string& path)
{
    CheckObject(object, path, {"size", "floor", "color"});
    Ground ground;
    if (const json* s = Find(object, "size"))
        ground.size = ReadVec2(*s, Join(path, "size"));
    if (const json* f = Find(object, "floor"))
        ground.floor = ReadName(*f, Join(path, "floor"), kFloorNames);
    if (const json* c = Find(object, "color"))
        ground.color = ReadColor(*c, Join(path, "color"));
    return ground;
}

// Builds the structure without judging it as a whole: level, start and spot must be there, and the
// values must have the right types. How the parts fit together is tested later by Validate.
CourseData ReadCourse(const json& doc)
{
    CheckObject(
        doc, "",
        {"level", "name", "ground", "start", "spot", "bays", "obstacles", "decoration", "timeToComplete"});
    CourseData course;
    course.level = ReadInt(Require(doc, "", "level"), "level");
    if (const json* n = Find(doc, "name"))
    {
        if (!n->is_string())
            Fail("name", "must be text");
        course.name = n->get<std::string>();
    }
    if (const json* g = Find(doc, "ground"))
        course.ground = ReadGround(*g, "ground");
    const json& start = Require(doc, "", "start");
    CheckObject(start, "start", {"position", "yaw"});
    course.start = ReadPose(start, "start");
    course.spot = ReadBay(Require(doc, "", "spot"), "spot");
    if (const json* bays = Find(doc, "bays"))
    {
        if (!bays->is_array())
            Fail("bays", "must be a list");
        for (size_t i = 0; i < bays->size(); ++i)
            course.practiceBays.push_back(ReadBay((*bays)[i], Indexed("bays", i)));
    }
    // Obstacles come before decoration so that the limit on both together, tested while reading
    // decoration, sees the full number of obstacles.
    if (const json* o = Find(doc, "obstacles"))
        ReadObstacles(*o, "obstacles", course);
    if (const json* d = Find(doc, "decoration"))
        ReadDecoration(*d, "decoration", course);
    // A missing time becomes 0, which CheckTime accepts for an untimed level and refuses for a
    // timed one.
    course.timeToComplete = ReadNumber(doc, "", "timeToComplete", 0.0f);
    return course;
}

// [SECTION] Checks ---------------------------------------------------------------------------------------

bool Finite(Vec2 v)
{
    // Numbers from a file have passed ReadNumber already. These tests matter for courses built in
    // code, which reach ValidateCourse without it.
    return std::isfinite(v.x) && std::isfinite(v.y);
}
bool Finite(Vec3 v)
{
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool Positive(Vec2 v)
{
    // Infinity is greater than 0 and would pass the comparisons alone, so finiteness is tested as
    // well.
    return Finite(v) && v.x > 0.0f && v.y > 0.0f;
}
bool Positive(Vec3 v)
{
    return Finite(v) && v.x > 0.0f && v.y > 0.0f && v.z > 0.0f;
}

// Names the entry in the file, not the place in the list: after a row of 20 cones in entry 0, the
// obstacle at index 20 is "obstacles[1]". A negative entry marks one that came from no file, and
// the list index stands in.
std::string ObstacleField(const Obstacle& o, size_t index)
{
    return Indexed("obstacles", o.entry >= 0 ? static_cast<size_t>(o.entry) : index);
}

std::string DecorationField(const Decoration& d, size_t index)
{
    return Indexed("decoration", d.entry >= 0 ? static_cast<size_t>(d.entry) : index);
}

// Runs before the pose is used for a footprint, so the geometry tests do not have to deal with NaN
// or infinity.
void CheckPose(const GroundPose& pose, const std::string& path)
{
    if (!Finite(pose.position))
        Fail(Join(path, "position"), "must be finite numbers");
    if (!std::isfinite(pose.yaw))
        Fail(Join(path, "yaw"), "must be a finite number");
}

void CheckBay(const ParkingBay& bay, const Ground& ground, const std::string& path)
{
    CheckPose(bay.pose, path);
    if (!std::isfinite(bay.width) || bay.width <= 0.0f)
        Fail(Join(path, "width"), "must be greater than 0");
    if (!std::isfinite(bay.length) || bay.length <= 0.0f)
        Fail(Join(path, "length"), "must be greater than 0");
    if (!std::isfinite(bay.lineWidth) || bay.lineWidth <= 0.0f)
        Fail(Join(path, "lineWidth"), "must be greater than 0");
    // Lines lie on both sides, so they take twice their width: at 1.5 m each, a bay 3 m wide has
    // nothing left and fails.
    if (bay.lineWidth * 2.0f >= std::min(bay.width, bay.length))
        Fail(Join(path, "lineWidth"), "leaves no bay between the lines");
    // The parking spot judges the car inside the lines, so the room between them is what must hold
    // the largest car.
    if (bay.width - 2.0f * bay.lineWidth <= kCarWidth)
        Fail(Join(path, "width"),
             "is too narrow for the largest car (" + Metres(kCarWidth) + " m between the lines)");
    if (bay.length - 2.0f * bay.lineWidth <= kCarLength)
        Fail(Join(path, "length"),
             "is too short for the largest car (" + Metres(kCarLength) + " m between the lines)");
    // Comes last because the footprint needs a pose and a size that have passed the tests above.
    if (!InsideGround(ground, BayFootprint(bay)))
        Fail(path, "does not lie wholly on the ground");
}

// A moving obstacle needs a timetable that opens the way and brings it back in reach of the lot.
void CheckMotion(const Obstacle& o, const Ground& ground, const std::string& at)
{
    const ObstacleMotion& m = o.motion;
    const std::string path = Join(at, "motion");
    // Written as "not greater than" so that NaN, for which every comparison is false, fails too.
    if (!(m.travel > 0.0f) || !std::isfinite(m.travel))
        Fail(Join(path, "travel"), "must be finite and greater than 0");
    for (const auto& [value, key] : {std::pair{m.delay, "delay"}, {m.hold, "hold"}, {m.rest, "rest"}})
    {
        if (!(value >= 0.0f) || !std::isfinite(value))
            Fail(Join(path, key), "must be finite and at least 0");
    }
    if (m.rest > 0.0f && m.hold <= 0.0f)
        Fail(Join(path, "hold"), "must be greater than 0 when it shuts again (a rest is given)");
    // Must precede the range test of the lift: a NaN is neither below 0 nor above 90 and would
    // slip through it.
    if (!Finite(m.slide) || !std::isfinite(m.lift))
        Fail(path, "must be finite");
    if (m.lift != 0.0f && o.kind != ObstacleKind::Boom)
        Fail(Join(path, "lift"), "only a boom lifts");
    if (m.lift < 0.0f || m.lift > 90.0f)
        Fail(Join(path, "lift"), "must be 0 to 90 degrees");
    // A slide under 5 cm counts as no movement. A boom that lifts needs no slide.
    if (m.lift == 0.0f && glm::length(m.slide) < 0.05f)
        Fail(path, "moves nothing: give a slide or a lift");
    // Looks at the fully open end. CheckThings has already tested the shut position, and only the
    // centre has to be on the ground at either end.
    if (!InsideGround(ground, ObstacleAt(o, 1.0f).pose.position))
        Fail(Join(path, "slide"), "takes it off the ground");
}

// Tests each thing on its own; how things stand to one another is left to CheckDuplicates and
// CheckClear, which rely on the finite poses and positive sizes established here.
void CheckThings(const CourseData& course)
{
    for (size_t i = 0; i < course.obstacles.size(); ++i)
    {
        const Obstacle& o = course.obstacles[i];
        const std::string at = ObstacleField(o, i);
        CheckPose(o.pose, at);
        if (!Positive(o.size))
            Fail(Join(at, "size"), "must be finite and greater than 0");
        // A course file cannot set the tag, since CheckObject would refuse the key, so this
        // concerns obstacles made or changed in code.
        if (o.tag != kObstacleTag)
            Fail(at, "must carry the tag \"Obstacles\"");
        // Only the centre counts, so a wall along the edge may reach over it. Decoration has no
        // such test and may stand outside the lot.
        if (!InsideGround(course.ground, o.pose.position))
            Fail(Join(at, "position"), "is off the ground");
        if (o.motion.Moves())
            CheckMotion(o, course.ground, at);
    }
    for (size_t i = 0; i < course.decoration.size(); ++i)
    {
        const Decoration& d = course.decoration[i];
        const std::string at = DecorationField(d, i);
        CheckPose(d.pose, at);
        if (!Positive(d.size))
            Fail(Join(at, "size"), "must be finite and greater than 0");
    }
}

// Two obstacles of one kind standing on each other are a copy-and-paste slip, not a design: the player
// sees one thing, and the frame draws and simulates both. One whose centre lies inside another of
// its kind counts as a copy; rows that chain end to end and walls meeting at a corner do not.
void CheckDuplicates(const CourseData& course)
{
    const std::vector<Obstacle>& all = course.obstacles;
    for (size_t i = 0; i < all.size(); ++i)
    {
        const Footprint fi = ObstacleFootprint(all[i]);
        // Starting at i + 1 meets each pair once. The work grows with the square of the number of
        // obstacles, so Validate applies the budget first.
        for (size_t j = i + 1; j < all.size(); ++j)
        {
            if (all[j].kind != all[i].kind)
                continue;
            const Footprint fj = ObstacleFootprint(all[j]);
            // Both directions are needed when sizes differ. Take a 4 m wall and a 1 m wall in
            // line, centres 1.5 m apart: the long one's centre is 1 m outside the short one, but
            // the short one's centre lies inside the long one, so they count as copies. Two 4 m
            // walls end to end have centres 2 m outside each other and pass.
            if (DistanceTo(fi, fj.centre) > 0.0f && DistanceTo(fj, fi.centre) > 0.0f)
                continue;
            char where[64];
            std::snprintf(where, sizeof where, "[%.2f, %.2f]", all[j].pose.position.x,
                          all[j].pose.position.y);
            // The later obstacle is the one reported, and the earlier one is named as the
            // original. The position helps when both come from one entry.
            Fail(ObstacleField(all[j], j), "a " + std::string(ToString(all[j].kind)) + " at " + where +
                                               " stands on another one, " + ObstacleField(all[i], i) +
                                               "; remove the copy");
        }
    }
}

// The start and every bay must be clear of anything the car can hit.
void CheckClear(const CourseData& course, const Footprint& area, const std::string& path,
                const std::string& what)
{
    for (size_t i = 0; i < course.obstacles.size(); ++i)
    {
        // A moving one must keep off the start and the bay all the way: it would strike a car there.
        const Obstacle& o = course.obstacles[i];
        // A still obstacle gives a single footprint here, so both cases share the loop.
        for (const Footprint& f : SweptFootprints(o))
        {
            if (Overlaps(area, f))
                Fail(path, what + " overlaps " + ObstacleField(o, i) + " (" + std::string(ToString(o.kind)) +
                               (o.motion.Moves() ? ", as it moves)" : ")"));
        }
    }
    for (size_t i = 0; i < course.decoration.size(); ++i)
    {
        const Decoration& d = course.decoration[i];
        // Shared edges do not count as overlap, so decoration may stand right against a bay.
        if (d.solid && Overlaps(area, DecorationFootprint(d)))
            Fail(path,
                 what + " overlaps " + DecorationField(d, i) + " (" + std::string(ToString(d.kind)) + ")");
    }
}

// Works both ways: a timed level must have a time, and another level must not, so a time left in
// the wrong file is noticed instead of ignored.
void CheckTime(const CourseData& course)
{
    if (IsTimedLevel(course.level))
    {
        if (!std::isfinite(course.timeToComplete) || course.timeToComplete <= 0.0f)
            Fail("timeToComplete", "a timed level (41 to 70) needs a time above 0 seconds");
    }
    else if (course.timeToComplete != 0.0f)
        Fail("timeToComplete", "only the timed levels 41 to 70 have a time");
}

// The order matters. Sizes and counts come first because later tests loop over them or build grids
// from them, single things are tested before pairs, and the path search comes last as the
// costliest. The first failure ends the run, so a course with several faults reports them one at a
// time.
void Validate(const CourseData& course)
{
    if (course.level < kPracticeLevel || course.level > kLastLevel)
        Fail("level", "must be 1 to 100 (0 for the practice ground)");
    if (!Positive(course.ground.size))
        Fail("ground.size", "must be finite and greater than 0");
    // Bounds the path search: at its default cell of 0.1 m, a lot of 200 m by 200 m is already
    // 2000 by 2000, or 4 million cells.
    if (course.ground.size.x > kMaxGroundSize || course.ground.size.y > kMaxGroundSize)
        Fail("ground.size", "must be at most " + Metres(kMaxGroundSize) + " m along each side");
    if (course.obstacles.size() + course.decoration.size() > kMaxThings)
        Fail("obstacles",
             "the course has more than " + std::to_string(kMaxThings) + " obstacles and decorations");
    CheckPose(course.start, "start");
    // The whole car must be on the ground, not only its centre as for obstacles.
    if (!InsideGround(course.ground, CarFootprint(course.start)))
        Fail("start", "puts the car off the ground");
    CheckBay(course.spot, course.ground, "spot");
    for (size_t i = 0; i < course.practiceBays.size(); ++i)
        CheckBay(course.practiceBays[i], course.ground, Indexed("bays", i));
    if (course.obstacles.size() > kMaxObstacles)
        Fail("obstacles", "the course is past its budget of " + std::to_string(kMaxObstacles) +
                              " obstacles (" + std::to_string(course.obstacles.size()) + ")");
    CheckThings(course);
    CheckDuplicates(course);
    CheckClear(course, CarFootprint(course.start), "start", "the car");
    // CheckClear knows only obstacles and decoration, so the car standing in its target needs a
    // test of its own.
    if (Overlaps(CarFootprint(course.start), BayFootprint(course.spot)))
        Fail("start", "the car starts in the bay");
    CheckClear(course, BayFootprint(course.spot), "spot", "the bay");
    for (size_t i = 0; i < course.practiceBays.size(); ++i)
        CheckClear(course, BayFootprint(course.practiceBays[i]), Indexed("bays", i), "the bay");
    CheckTime(course);
    // Needs a course that has passed everything above. It proves only that there is room to get
    // through, not that the car can steer there.
    const PathSearch path = FindDrivablePath(course);
    if (!path.found)
        Fail("spot", path.reason + " (" + Metres(path.clearance) + " m)");
}

// displayName goes into messages and may be a full path; baseName is the bare file name, from
// which the level is taken.
CourseResult Parse(std::string_view text, const std::string& displayName, std::string_view baseName)
{
    // FieldError is not a std::exception and needs its own handler. The JSON library's exceptions
    // are, so their handler must stand before the general one or it would never be reached.
    try
    {
        const json doc = json::parse(text.begin(), text.end());
        CourseData course = ReadCourse(doc);
        // Catches a file copied to a new name with its old level inside. A name that stands for no
        // level skips the test.
        if (const auto named = LevelOfFileName(baseName); named && *named != course.level)
            Fail("level", "is " + std::to_string(course.level) + " but the file is named for level " +
                              std::to_string(*named));
        // ValidateCourse handles its own exceptions and hands back a finished error, which passes
        // through unchanged.
        if (auto error = ValidateCourse(course, displayName))
            return *error;
        return course;
    }
    catch (const FieldError& e)
    {
        return CourseError{displayName, e.field, e.reason};
    }
    catch (const json::exception& e)
    {
        // Parse errors and number overflows ("1e999") both come from the text not being a course.
        return CourseError{displayName, "", "is not valid JSON (" + std::string(e.what()) + ")"};
    }
    catch (const std::exception& e)
    {
        return CourseError{displayName, "", std::string("cannot be read: ") + e.what()};
    }
}

// Returns what went wrong, or nothing on success; out is written only on success. The error_code
// overloads report file system trouble as a value instead of throwing.
std::optional<std::string> ReadText(const std::filesystem::path& path, std::string& out)
{
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec))
        return std::string("the file does not exist");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec)
        return "cannot be read: " + ec.message();
    // The size is asked for before the file is opened, so an oversized file costs no memory.
    if (size > kMaxCourseFileBytes)
        return std::string("is too large for a course file");
    // Binary mode hands the bytes to the parser without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return std::string("cannot be opened");
    std::ostringstream buffer;
    buffer << in.rdbuf();
    out = buffer.str();
    return std::nullopt;
}

} // namespace

// [SECTION] Public -----------------------------------------------------------------------------------------

std::string CourseError::Describe() const
{
    // Gives "file: field: reason" and drops the middle part when no single field is to blame, as
    // with text that is not JSON.
    return field.empty() ? file + ": " + reason : file + ": " + field + ": " + reason;
}

// Pads the number to three digits, so level 7 is "level_007.json" and names sort in level order.
// The practice level has a name outside this pattern.
std::string CourseFileName(int level)
{
    if (level == kPracticeLevel)
        return std::string(kPracticeFileName);
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "level_%03d.json", level);
    return buffer;
}

// The inverse of CourseFileName: gives the level of a file name, or nothing when the name fits no
// level. It expects a bare name, without folders.
std::optional<int> LevelOfFileName(std::string_view fileName)
{
    if (fileName == kPracticeFileName)
        return kPracticeLevel;
    constexpr std::string_view prefix = "level_";
    // The length is 6 for the prefix, 3 for the digits and 5 for ".json", 14 in all. It must be
    // right before the pieces are cut out.
    if (fileName.size() != prefix.size() + 3 + 5 || fileName.substr(0, prefix.size()) != prefix)
        return std::nullopt;
    int level = 0;
    for (char c : fileName.substr(prefix.size(), 3))
    {
        if (c < '0' || c > '9')
            return std::nullopt;
        // Builds the number digit by digit: "042" goes through 0 and 4 to 42.
        level = level * 10 + (c - '0');
    }
    // Building the name again and comparing covers what was not looked at so far, the ending:
    // "level_042.jsonx" fails by length, "level_042.JSON" here.
    if (level < kFirstLevel || level > kLastLevel || CourseFileName(level) != fileName)
        return std::nullopt;
    return level;
}

std::filesystem::path CourseDirectory(const std::filesystem::path& assetsDir)
{
    return assetsDir / "courses";
}

// Takes text already in memory. The file name serves both for messages and for the level test, so
// a name with a folder in front goes untested against the level in the text.
CourseResult ParseCourse(std::string_view json, std::string_view fileName)
{
    return Parse(json, std::string(fileName), fileName);
}

CourseResult LoadCourse(const std::filesystem::path& path)
{
    std::string text;
    if (auto problem = ReadText(path, text))
        return CourseError{path.string(), "", *problem};
    // Messages show the whole path, while the level test gets only the last part.
    return Parse(text, path.string(), path.filename().string());
}

CourseResult LoadCourseForLevel(const std::filesystem::path& assetsDir, int level)
{
    // The practice level is refused as well; it has its own loader below. The test also keeps a
    // level that is out of range from being turned into a file name.
    if (level < kFirstLevel || level > kLastLevel)
        return CourseError{CourseDirectory(assetsDir).string(), "level",
                           "there is no level " + std::to_string(level)};
    return LoadCourse(CourseDirectory(assetsDir) / CourseFileName(level));
}

CourseResult LoadPracticeGround(const std::filesystem::path& assetsDir)
{
    return LoadCourse(CourseDirectory(assetsDir) / kPracticeFileName);
}

// Returns nothing when the course passes. FieldError is private to the loader, so it is turned
// into a CourseError here and does not reach the caller.
std::optional<CourseError> ValidateCourse(const CourseData& course, std::string_view fileName)
{
    try
    {
        Validate(course);
        return std::nullopt;
    }
    catch (const FieldError& e)
    {
        return CourseError{std::string(fileName), e.field, e.reason};
    }
    catch (const std::exception& e)
    {
        return CourseError{std::string(fileName), "", std::string("cannot be checked: ") + e.what()};
    }
}

CourseData BuiltInPracticeGround()
{
    CourseData course;
    course.level = kPracticeLevel;
    course.name = "Open lot";
    // The car starts at z = -15 facing +Z, with the bay 27 m straight ahead and a row of cones
    // halfway.
    course.start = {{0.0f, -15.0f}, 0.0f};
    course.spot = {{{0.0f, 12.0f}, 0.0f}, 3.0f, 5.8f, 0.15f};
    // Practice bays stand on either side of the spot at x = -6.8, -3.4, 3.4 and 6.8. Index 0 is
    // left out because the spot is there. At 3 m wide and 3.4 m apart, 0.4 m stays free between
    // neighbours.
    for (int i = -2; i <= 2; ++i)
    {
        if (i != 0)
            course.practiceBays.push_back({{{i * 3.4f, 12.0f}, 0.0f}, 3.0f, 5.8f, 0.15f});
    }
    for (int i = 0; i < 5; ++i)
    {
        Obstacle cone;
        cone.kind = ObstacleKind::Cone;
        // Cones stand at x = -8, -4, 0, 4 and 8. With a cone 0.4 m wide, the gaps are 3.6 m.
        cone.pose = {{-8.0f + i * 4.0f, 0.0f}, 0.0f};
        cone.size = DefaultsFor(ObstacleKind::Cone).size;
        cone.color = DefaultsFor(ObstacleKind::Cone).color;
        cone.animation = TouchAnimation::Fall;
        course.obstacles.push_back(cone);
    }
    return course;
}

// The last fallback needs no file, so the game has a lot to show even when the assets folder is
// absent.
CourseData LoadPracticeOrBuiltIn(const std::filesystem::path& assetsDir)
{
    CourseResult practice = LoadPracticeGround(assetsDir);
    // Moving the result first lets the course be taken out of it instead of copied.
    if (practice)
        return std::move(practice).Value();
    engine::Log::Error(kCourseLogTag,
                       "Practice ground failed: " + practice.Error().Describe() + "; using the built-in lot");
    return BuiltInPracticeGround();
}

// After a failure the course returned is not the one asked for: its level is the practice level,
// which is how a caller can tell apart from the log.
CourseData LoadCourseOrPractice(const std::filesystem::path& assetsDir, int level)
{
    CourseResult result = LoadCourseForLevel(assetsDir, level);
    if (result)
        return std::move(result).Value();
    engine::Log::Error(kCourseLogTag, "Course for level " + std::to_string(level) + " failed: " +
                                          result.Error().Describe() + "; using the practice ground");
    return LoadPracticeOrBuiltIn(assetsDir);
}

// Entry level - 1 holds the time for a level, so level 41 is at index 40. Entries of untimed
// levels stay 0. Reading a time loads and checks the whole course, path search included, so this
// is not cheap.
std::array<float, kLastLevel> LoadTimeToCompleteTable(const std::filesystem::path& assetsDir)
{
    std::array<float, kLastLevel> table{};
    std::string missing; // levels without a file yet: one line for all of them, not thirty
    for (int level = kFirstTimedLevel; level <= kLastTimedLevel; ++level)
    {
        // The fallback goes in first, so both a missing file and a failed course leave a usable
        // time behind.
        table[level - 1] = kFallbackTimeToComplete;
        std::error_code ec;
        // Tested apart from loading so that a level without a file joins the single line below,
        // while a broken file gets a warning of its own.
        if (!std::filesystem::exists(CourseDirectory(assetsDir) / CourseFileName(level), ec))
        {
            missing += (missing.empty() ? "" : ", ") + std::to_string(level);
            continue;
        }
        const CourseResult result = LoadCourseForLevel(assetsDir, level);
        // A timed course that loaded has passed CheckTime, so its time is finite and above 0.
        if (result)
            table[level - 1] = result.Value().timeToComplete;
        else
            engine::Log::Warning(kCourseLogTag,
                                 "Time for level " + std::to_string(level) +
                                     " failed: " + result.Error().Describe() + "; using " +
                                     std::to_string(static_cast<int>(kFallbackTimeToComplete)) + " s");
    }
    if (!missing.empty())
        engine::Log::Warning(kCourseLogTag, "No course for timed levels " + missing + "; each gets " +
                                                std::to_string(static_cast<int>(kFallbackTimeToComplete)) +
                                                " s");
    return table;
}

// Reports on every JSON file in the course folder instead of stopping at the first bad one. It is
// stricter than the loader: a course that loads can still fail here because no manoeuvre into the
// bay was found.
std::vector<CourseCheck> CheckAllCourses(const std::filesystem::path& assetsDir)
{
    std::vector<CourseCheck> checks;
    const std::filesystem::path dir = CourseDirectory(assetsDir);
    std::error_code ec;
    std::vector<std::filesystem::path> files;
    // The loop ends on an error as well as at the end, so ec is looked at afterwards to tell the
    // two apart.
    for (std::filesystem::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    {
        if (it->path().extension() == ".json")
            files.push_back(it->path());
    }
    if (ec || !std::filesystem::is_directory(dir, ec))
        return {{dir.string(), -1, false, "the course folder cannot be read"}};
    // Directory order is unspecified; sorting makes the report the same from run to run.
    std::sort(files.begin(), files.end());
    bool havePractice = false;
    for (const auto& path : files)
    {
        CourseCheck check;
        check.file = path.filename().string();
        const auto level = LevelOfFileName(check.file);
        if (!level)
        {
            check.message = "not a course file name (level_NNN.json for levels 1 to 100, or practice.json)";
            checks.push_back(std::move(check));
            continue;
        }
        check.level = *level;
        // Set before loading, so a practice file that is there but broken is reported with its own
        // error and not as missing too.
        havePractice = havePractice || *level == kPracticeLevel;
        const CourseResult result = LoadCourse(path);
        check.ok = result.Ok();
        if (!result)
        {
            check.message = result.Error().Describe();
            checks.push_back(std::move(check));
            continue;
        }
        const CourseData& c = result.Value();
        // The loader's flood only proves there is room; this proves the car can turn into the bay.
        const ManoeuvreSearch parking = FindManoeuvre(c);
        // Replaces the loader's verdict: from here on, ok means that the car can be parked.
        check.ok = parking.found;
        if (!parking.found)
            check.message = CourseError{check.file, "spot", parking.reason}.Describe();
        else
            check.message = "\"" + c.name + "\": " + std::to_string(c.obstacles.size()) + " obstacles, bay " +
                            Metres(c.spot.width) + " x " + Metres(c.spot.length) + " m" +
                            (c.timeToComplete > 0.0f ? ", " + Metres(c.timeToComplete) + " s" : "") +
                            ", parks in " + std::to_string(parking.moves) +
                            (parking.moves == 1 ? " move" : " moves");
        checks.push_back(std::move(check));
    }
    // The loop sees only files that exist, so an absent practice ground has to be added as a
    // failed check of its own.
    if (!havePractice)
        checks.push_back(
            {std::string(kPracticeFileName), kPracticeLevel, false, "the practice ground is missing"});
    return checks;
}

} // namespace kerbside
