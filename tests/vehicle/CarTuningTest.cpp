// Car data files: the shipped cars load, and a bad file is refused with the file and field named.
#include "CarWorld.h"

#include "engine/base/Log.h"

#include <set>

namespace kerbside::test
{
namespace
{

// Wheels are indexed front left, front right, rear left, rear right, and the controller must hold
// its colliders and visuals in the same order as the car's parts.
TEST(CarTuning, ShippedCarsLoadAndBuildFourMirroredWheels)
{
    std::set<std::string> names;
    for (int index = 1; index <= 4; ++index)
    {
        std::optional<CarTuning> carTuning = LoadCarTuning(CarTuningPath(KERBSIDE_ASSET_DIR, index));
        // Stops the test here on a failed load, as the optional is dereferenced from the next line
        // on.
        ASSERT_TRUE(carTuning) << index;
        names.insert(carTuning->name);

        CarWorld world(*carTuning);
        const CarParts& car = world.car;
        ASSERT_NE(car.controller, nullptr);
        EXPECT_EQ(car.controller->m_WheelColliders, car.wheels);
        EXPECT_EQ(car.controller->m_WheelMeshes, car.wheelVisuals);
        // With the body as direct parent, the local positions compared below are all in the body's
        // own frame.
        for (size_t i = 0; i < 4; ++i)
            EXPECT_EQ(car.wheels[i]->gameObject().transform().Parent(), &car.body->transform());
        const engine::Vec3 fl = car.wheels[0]->gameObject().transform().LocalPosition();
        const engine::Vec3 fr = car.wheels[1]->gameObject().transform().LocalPosition();
        const engine::Vec3 rl = car.wheels[2]->gameObject().transform().LocalPosition();
        EXPECT_LT(fl.x, 0.0f) << "left wheels at the even indexes";
        EXPECT_EQ(fl.x, -fr.x);
        EXPECT_GT(fl.z, rl.z) << "front pair first";
        EXPECT_EQ(car.wheels[0]->radius, carTuning->front.radius);
        EXPECT_EQ(car.controller->m_BrakeTorque, carTuning->controller.brakeTorque);
    }
    // A set drops duplicates, so two indexes that loaded the same car would leave fewer than four
    // names and fail here.
    EXPECT_EQ(names, (std::set<std::string>{"Civic", "Tesla", "Truck", "Prado"}));
    // An index outside 1 to 4 falls back to the first car, checked just below and just above the
    // range. Only the paths are compared, so the folder can be a made-up one.
    EXPECT_EQ(CarTuningPath("a", 0), CarTuningPath("a", 1));
    EXPECT_EQ(CarTuningPath("a", 5), CarTuningPath("a", 1));
}

TEST(CarTuning, BadFilesNameTheFieldAtFault)
{
    // Valid fragments shared by the cases, so that each case can spoil one part. Empty axle
    // objects are accepted, which means their fields have defaults.
    const std::string axles = R"("front": {}, "rear": {})";
    const std::string body = R"("body": {"boxes": [{"size": [1, 1, 1]}]})";
    struct Case
    {
        std::string json;
        std::string field; // expected in the message
    };
    // Fields are named by their dotted path from the root, with an index for list entries, as in
    // body.boxes[0].size. Text that does not parse has no field to name, so the first case expects
    // just the file. Some cases break a rule between two values: an asymptoteSlip of 0.5 is
    // refused because extremumSlip is 0.9.
    const Case cases[] = {
        {"{ not json", "car.json"},
        {"[1, 2]", "not a JSON object"},
        {"{" + axles + "}", "body"},
        {R"({"body": {"boxes": []}, )" + axles + "}", "body.boxes"},
        {R"({"body": {"mass": "heavy", "boxes": [{}]}, )" + axles + "}", "body.mass"},
        {R"({"body": {"boxes": [{"size": [1, 0, 1]}]}, )" + axles + "}", "body.boxes[0].size"},
        {"{" + body + R"(, "front": {"radius": -0.3}, "rear": {}})", "front.radius"},
        {"{" + body + R"(, "front": {"mount": [1, 2]}, "rear": {}})", "front.mount"},
        {"{" + body + R"(, "front": {}})", "rear"},
        {"{" + body + R"(, "front": {}, "rear": {"suspensionSpring": {"targetPosition": 2}}})",
         "rear.suspensionSpring.targetPosition"},
        {"{" + body +
             R"(, "front": {}, "rear": {"sidewaysFriction": {"extremumSlip": 0.9, "asymptoteSlip": 0.5}}})",
         "rear.sidewaysFriction.asymptoteSlip"},
        {"{" + body + "," + axles + R"(, "controller": {"driveType": "SixWheelDrive"}})",
         "controller.driveType"},
        {"{" + body + "," + axles + R"(, "controller": {"steerHelper": 1.5}})", "controller.steerHelper"},
    };
    for (const Case& k : cases)
    {
        // Fresh for each case, so a message left by an earlier one cannot satisfy the checks.
        std::string error;
        EXPECT_FALSE(ParseCarTuning(k.json, "car.json", &error)) << k.json;
        EXPECT_NE(error.find("car.json"), std::string::npos) << error;
        EXPECT_NE(error.find(k.field), std::string::npos) << error;
    }

    // The same fragments load when nothing is spoiled, so the refusals above come from the broken
    // field. It also shows the drive type used when the file has no controller section.
    std::string error;
    std::optional<CarTuning> minimal = ParseCarTuning("{" + body + "," + axles + "}", "car.json", &error);
    ASSERT_TRUE(minimal) << error;
    EXPECT_EQ(minimal->controller.driveType, CarDriveType::FourWheelDrive);
}

TEST(CarTuning, MissingFileIsLoggedAndAbsent)
{
    // Created before the load, so that it is already listening when the message is logged.
    engine::LogCapture log;
    EXPECT_FALSE(LoadCarTuning(std::string(KERBSIDE_TEST_TMP) + "/no-such-car.json"));
    EXPECT_TRUE(log.Contains("no-such-car.json"));
}

} // namespace
} // namespace kerbside::test
