/*
 * Builds a CarTuning from a car's JSON and rejects a bad value before a caller sees any of the
 * result. LoadCarTuning reads the file and hands its text to ParseCarTuning, which runs the
 * readers for body, front axle, rear axle and controller over one parsed root. The readers
 * overwrite a default-built CarTuning field by field, so an absent or misspelled field leaves its
 * default in place. The first bad value throws, and ParseCarTuning turns that into a message and
 * nullopt, so a half-filled car never gets out.
 */
#include "vehicle/CarTuning.h"

#include "engine/base/Log.h"

#include <nlohmann/json.hpp>

#include <array>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace kerbside
{

namespace
{
using nlohmann::json;

constexpr std::string_view kLogTag = "CarTuning";

// A bad value names its field by path ("front.suspensionSpring.spring"), so a designer finds it.
struct TuningError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Builds the dotted name used in messages: "front" and "radius" give "front.radius". Top-level
// fields pass an empty path and get no leading dot.
std::string Join(std::string_view path, std::string_view field)
{
    return path.empty() ? std::string(field) : std::string(path) + "." + std::string(field);
}

// The pointer refers into the parsed tree, so it is good only while the root in ParseCarTuning
// lives. A field written as null in the JSON counts as present, and then fails the reader's type
// check.
const json* Find(const json& object, std::string_view field)
{
    auto it = object.find(field);
    return it == object.end() ? nullptr : &*it;
}

// Leaves out untouched when the field is absent, which is how defaults survive. With limits 0 and
// 1, a value of 1.0 passes and 1.01 throws.
void ReadFloat(const json& object, std::string_view path, std::string_view field, float& out,
               float min = -1e30f, float max = 1e30f)
{
    const json* value = Find(object, field);
    if (!value)
        return;
    const std::string where = Join(path, field);
    if (!value->is_number())
        throw TuningError(where + " is not a number");
    // The range is checked as a double before narrowing: 1e300 is refused here, while even the
    // default limits of 1e30 fit in a float, so the cast below cannot overflow.
    const double v = value->get<double>();
    if (!std::isfinite(v) || v < min || v > max)
        throw TuningError(where + " is out of range");
    out = static_cast<float>(v);
}

// Needs exactly three elements; a shorter list is an error, not a partial override of the default.
void ReadVec3(const json& object, std::string_view path, std::string_view field, engine::Vec3& out)
{
    const json* value = Find(object, field);
    if (!value)
        return;
    const std::string where = Join(path, field);
    if (!value->is_array() || value->size() != 3)
        throw TuningError(where + " is not a list of three numbers");
    for (int i = 0; i < 3; ++i)
    {
        const json& c = (*value)[static_cast<size_t>(i)];
        // The type test has to come first, because get<double>() on a string throws the library's
        // own error, which would lack the field's path. Components may be negative, up to 10000 in
        // magnitude.
        if (!c.is_number() || !std::isfinite(c.get<double>()) || std::abs(c.get<double>()) > 1e4)
            throw TuningError(where + " is not a list of three numbers");
        // Components are written one at a time, so a bad third one leaves the first two changed.
        // That does no harm because the throw discards the whole car.
        out[i] = c.get<float>();
    }
}

// Separates absent (null) from wrong type (throws), so each caller decides whether absence
// matters: ReadAxle and ReadBody refuse it, ReadController and ReadFriction accept it.
const json* ReadObject(const json& object, std::string_view path, std::string_view field)
{
    const json* value = Find(object, field);
    if (value && !value->is_object())
        throw TuningError(Join(path, field) + " is not an object");
    return value;
}

// The match is exact and case-sensitive: "MPH" is found in the speed table, "mph" is not.
template <typename Enum, size_t N>
void ReadEnum(const json& object, std::string_view path, std::string_view field, Enum& out,
              const std::array<std::pair<std::string_view, Enum>, N>& names)
{
    const json* value = Find(object, field);
    if (!value)
        return;
    if (value->is_string())
    {
        for (const auto& [name, e] : names)
        {
            if (value->get<std::string>() == name)
            {
                out = e;
                return;
            }
        }
    }
    // Reached by an unknown name and by a value that is not a string, since neither returns from
    // the loop above.
    throw TuningError(Join(path, field) + " is not one of the known names");
}

void ReadFriction(const json& object, std::string_view path, std::string_view field,
                  engine::WheelFrictionCurve& c)
{
    const json* f = ReadObject(object, path, field);
    if (!f)
        return;
    const std::string p = Join(path, field);
    ReadFloat(*f, p, "extremumSlip", c.extremumSlip, 1e-4f, 100.0f);
    ReadFloat(*f, p, "extremumValue", c.extremumValue, 0.0f, 10.0f);
    ReadFloat(*f, p, "asymptoteSlip", c.asymptoteSlip, 1e-4f, 100.0f);
    ReadFloat(*f, p, "asymptoteValue", c.asymptoteValue, 0.0f, 10.0f);
    ReadFloat(*f, p, "stiffness", c.stiffness, 0.0f, 10.0f);
    // Compares the final values, not just those in the file, so a curve that sets only
    // extremumSlip is checked against the asymptoteSlip already in c. Equal slips pass; 0.5 with
    // an asymptote of 0.4 throws.
    if (c.asymptoteSlip < c.extremumSlip)
        throw TuningError(p + ".asymptoteSlip is below extremumSlip");
}

// The axle object is required but its fields are not, so an empty object is valid. Both axles
// start from the same AxleSetup defaults, so a rear axle without "mount" gets z = 1.3 just as the
// front does.
void ReadAxle(const json& root, std::string_view field, AxleSetup& axle)
{
    const json* a = ReadObject(root, "", field);
    if (!a)
        throw TuningError(std::string(field) + " is missing");
    const std::string p(field);
    ReadVec3(*a, p, "mount", axle.mount);
    ReadFloat(*a, p, "radius", axle.radius, 0.05f, 3.0f);
    ReadFloat(*a, p, "mass", axle.mass, 0.1f, 1000.0f);
    ReadFloat(*a, p, "wheelDampingRate", axle.wheelDampingRate, 0.0f, 1000.0f);
    ReadFloat(*a, p, "suspensionDistance", axle.suspensionDistance, 0.0f, 3.0f);
    ReadFloat(*a, p, "forceAppPointDistance", axle.forceAppPointDistance, 0.0f, 3.0f);
    if (const json* s = ReadObject(*a, p, "suspensionSpring"))
    {
        const std::string sp = p + ".suspensionSpring";
        ReadFloat(*s, sp, "spring", axle.suspensionSpring.spring, 0.0f, 1e8f);
        ReadFloat(*s, sp, "damper", axle.suspensionSpring.damper, 0.0f, 1e7f);
        ReadFloat(*s, sp, "targetPosition", axle.suspensionSpring.targetPosition, 0.0f, 1.0f);
    }
    ReadFriction(*a, p, "forwardFriction", axle.forwardFriction);
    ReadFriction(*a, p, "sidewaysFriction", axle.sidewaysFriction);
}

// The whole section is optional; without it the car keeps every ControllerSetup default.
void ReadController(const json& root, ControllerSetup& c)
{
    const json* o = ReadObject(root, "", "controller");
    if (!o)
        return;
    const std::string p = "controller";
    // These strings are the spellings accepted in car files. A new enum value can be read only
    // after it gets a row here and the array's count goes up.
    static constexpr std::array<std::pair<std::string_view, CarDriveType>, 3> kDriveTypes{{
        {"FrontWheelDrive", CarDriveType::FrontWheelDrive},
        {"RearWheelDrive", CarDriveType::RearWheelDrive},
        {"FourWheelDrive", CarDriveType::FourWheelDrive},
    }};
    static constexpr std::array<std::pair<std::string_view, SpeedType>, 2> kSpeedTypes{{
        {"MPH", SpeedType::MPH},
        {"KPH", SpeedType::KPH},
    }};
    ReadEnum(*o, p, "driveType", c.driveType, kDriveTypes);
    ReadEnum(*o, p, "speedType", c.speedType, kSpeedTypes);
    ReadVec3(*o, p, "centreOfMassOffset", c.centreOfMassOffset);
    ReadFloat(*o, p, "maximumSteerAngle", c.maximumSteerAngle, 0.0f, 89.0f);
    ReadFloat(*o, p, "steerHelper", c.steerHelper, 0.0f, 1.0f);
    ReadFloat(*o, p, "tractionControl", c.tractionControl, 0.0f, 1.0f);
    ReadFloat(*o, p, "fullTorqueOverAllWheels", c.fullTorqueOverAllWheels, 0.0f, 1e6f);
    ReadFloat(*o, p, "reverseTorque", c.reverseTorque, 0.0f, 1e6f);
    ReadFloat(*o, p, "downforce", c.downforce, 0.0f, 1e6f);
    // The number is stored as written, with no conversion: 200 means 200 mph or 200 km/h depending
    // on speedType.
    ReadFloat(*o, p, "topspeed", c.topspeed, 0.1f, 1000.0f);
    ReadFloat(*o, p, "revRangeBoundary", c.revRangeBoundary, 0.0f, 1.0f);
    ReadFloat(*o, p, "slipLimit", c.slipLimit, 0.0f, 100.0f);
    ReadFloat(*o, p, "brakeTorque", c.brakeTorque, 0.0f, 1e7f);
}

void ReadBody(const json& root, CarTuning& carTuning)
{
    const json* b = ReadObject(root, "", "body");
    if (!b)
        throw TuningError("body is missing");
    ReadFloat(*b, "body", "mass", carTuning.mass, 1.0f, 1e6f);
    ReadFloat(*b, "body", "drag", carTuning.drag, 0.0f, 100.0f);
    ReadFloat(*b, "body", "angularDrag", carTuning.angularDrag, 0.0f, 100.0f);
    // Uses Find because boxes is an array, which ReadObject would refuse. An empty list fails too,
    // keeping the rule that a loaded car has at least one box.
    const json* boxes = Find(*b, "boxes");
    if (!boxes || !boxes->is_array() || boxes->empty())
        throw TuningError("body.boxes needs at least one box");
    for (size_t i = 0; i < boxes->size(); ++i)
    {
        const json& box = (*boxes)[i];
        // The index in messages counts from zero, so the second box is "body.boxes[1]".
        const std::string p = "body.boxes[" + std::to_string(i) + "]";
        if (!box.is_object())
            throw TuningError(p + " is not an object");
        // A fresh box for each entry, so nothing carries over from the one before; without "size"
        // it is a cube of 1 metre.
        CarBox out;
        ReadVec3(box, p, "center", out.center);
        ReadVec3(box, p, "size", out.size);
        // ReadVec3 accepts zero and negative components, so the sign has to be checked here.
        if (out.size.x <= 0.0f || out.size.y <= 0.0f || out.size.z <= 0.0f)
            throw TuningError(p + ".size must be positive");
        // File order is kept, and it matters: the lower body is expected first, then the cabin.
        carTuning.boxes.push_back(out);
    }
}
} // namespace

std::optional<CarTuning> ParseCarTuning(std::string_view text, std::string_view source, std::string* error)
{
    try
    {
        // Malformed text throws here and is caught below along with TuningError, as both derive
        // from std::exception.
        const json root = json::parse(text);
        if (!root.is_object())
            throw TuningError("the file is not a JSON object");
        CarTuning carTuning;
        // Unlike the other fields, a name of the wrong type is ignored instead of failing the car,
        // since it only serves logs.
        if (const json* name = Find(root, "name"); name && name->is_string())
            carTuning.name = name->get<std::string>();
        ReadBody(root, carTuning);
        ReadAxle(root, "front", carTuning.front);
        ReadAxle(root, "rear", carTuning.rear);
        ReadController(root, carTuning.controller);
        return carTuning;
    }
    catch (const std::exception& e)
    {
        // The message joins source and field path, as in "civic.json: front.radius is out of
        // range". error is left alone on success and may be null.
        if (error)
            *error = std::string(source) + ": " + e.what();
        return std::nullopt;
    }
}

std::optional<CarTuning> LoadCarTuning(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        engine::Log::Warning(kLogTag, "Cannot read car file " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file gives empty text, which json::parse rejects, so it ends in the same warning as
    // malformed JSON.
    text << file.rdbuf();
    std::string error;
    std::optional<CarTuning> carTuning = ParseCarTuning(text.str(), path, &error);
    if (!carTuning)
        engine::Log::Warning(kLogTag, error);
    return carTuning;
}

std::string CarTuningPath(const std::string& assetDir, int carIndex)
{
    static constexpr std::array<std::string_view, 4> kFiles{"civic.json", "tesla.json", "truck.json",
                                                            "prado.json"};
    // Car numbers start at 1 and array slots at 0: car 3 takes slot 2, "truck.json", while 0, 5 or
    // -1 fall back to slot 0.
    const size_t slot = carIndex >= 1 && carIndex <= 4 ? static_cast<size_t>(carIndex - 1) : 0;
    return assetDir + "/cars/" + std::string(kFiles[slot]);
}

} // namespace kerbside
