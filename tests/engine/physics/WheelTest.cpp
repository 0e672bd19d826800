// The wheel collider on a small test car: resting, driving, braking with any torque, refusing NaN,
// airborne wheels, and a fast car meeting an obstacle.
#include "PhysicsFixture.h"

#include "engine/base/Log.h"
#include "engine/physics/PhysicsWorld.h"

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace physics_test
{
namespace
{

// The pointers in car belong to the scene loaded last. A test that loads again, as the loops below
// do, must read them afresh from car.
struct WheelTest : PhysicsFixture
{
    TestCar car;

    void LoadCar(Vec3 position = {0, TestCar::kTouchHeight, 0}, float yaw = 0,
                 std::function<void(engine::Scene&)> extra = {})
    {
        // The build captures the arguments by reference. That holds because Load builds the scene
        // before it returns, so the same build must not run again once LoadCar has ended.
        Load(
            [&](engine::Scene& s)
            {
                Ground(s);
                car = TestCar::Build(s, position, yaw);
                // The default is an empty function, and calling one of those throws.
                if (extra)
                    extra(s);
            });
    }

    void ForWheels(const std::function<void(engine::WheelCollider&)>& f)
    {
        for (auto* w : car.wheels)
            f(*w);
    }

    // Length of the whole velocity, so vertical motion counts too and the direction of travel is
    // lost.
    float Speed() const { return glm::length(car.body->velocity()); }
};

TEST_F(WheelTest, CarAtRestOnFlatGroundStaysWithinAMillimetre)
{
    // At 37 degrees the wheels line up with neither world axis, so a sideways creep that only
    // shows off the axes is caught as well.
    for (float yaw : {0.0f, 37.0f})
    {
        LoadCar({3, TestCar::kTouchHeight, -2}, yaw);
        // A step is 0.02 s, so this is two seconds.
        Steps(100); // the suspension settles from full extension
        const Vec3 settled = car.body->transform().Position();
        float load = 0;
        ForWheels(
            [&](engine::WheelCollider& w)
            {
                engine::WheelHit hit;
                EXPECT_TRUE(w.GetGroundHit(hit));
                EXPECT_NEAR(hit.normal.y, 1.0f, 1e-4f);
                load += hit.force;
            });
        // 1500 kg weighs 14715 N and the 3 % margin is about 441 N. The four wheels of 20 kg would
        // add 785 N, so their mass must not show up in the load.
        EXPECT_NEAR(load, 1500 * 9.81f, 1500 * 9.81f * 0.03f) << "the springs carry the car";
        Steps(500); // ten seconds
        const Vec3 after = car.body->transform().Position();
        EXPECT_LT(glm::length(after - settled), 0.001f) << "yaw " << yaw;
        // The angle is compared around the circle: for yaw 0 a reading just under 360 is a tiny
        // error, not a full turn.
        EXPECT_NEAR(engine::math::DeltaAngle(car.body->transform().EulerAngles().y, yaw), 0.0f, 0.05f);
        // The box is 1 m high with its centre 0.5 up, so its underside is at the body's origin. A
        // car lying on its box would therefore read about 0 here.
        EXPECT_GT(settled.y, 0.1f) << "the body rides on its wheels, not on its box";
    }
}

TEST_F(WheelTest, HugeOrInfiniteBrakeHoldsAMovingCarWithoutNaN)
{
    const float inf = std::numeric_limits<float>::infinity();
    // The largest finite float overflows to infinity when multiplied by anything much above one,
    // so it takes another way into the same trouble as inf: inf - inf and inf * 0 both give NaN.
    const float big = std::numeric_limits<float>::max();
    struct Case
    {
        float brake;
        float motor;
    };
    // The pairs set a huge brake against no motor, a reversing motor and a motor just as huge. The
    // last one is an ordinary brake that has to pass the same checks.
    for (Case c :
         {Case{inf, 0}, Case{big, 0}, Case{inf, -300}, Case{big, big}, Case{inf, inf}, Case{5000, 0}})
    {
        LoadCar();
        Steps(50);
        // Set only after the car has settled, so the wheels are loaded and can grip from the first
        // braked step.
        car.body->SetVelocity({0, 0, 15});
        ForWheels(
            [&](engine::WheelCollider& w)
            {
                w.brakeTorque = c.brake;
                w.motorTorque = c.motor;
            });
        // Twenty seconds, checked after every step, so a failure names the first step in which a
        // value went bad.
        for (int i = 0; i < 1000; ++i)
        {
            Steps(1);
            ASSERT_TRUE(Finite(car.body->transform().Position())) << "step " << i;
            ASSERT_TRUE(Finite(car.body->velocity()));
            ASSERT_TRUE(Finite(car.body->angularVelocity()));
            for (auto* w : car.wheels)
            {
                ASSERT_TRUE(std::isfinite(w->rpm()));
                Vec3 p;
                engine::Quat q;
                w->GetWorldPose(p, q);
                ASSERT_TRUE(Finite(p) && std::isfinite(q.w));
                engine::WheelHit hit;
                // The result is ignored because the numbers must be finite whether or not the
                // wheel touches.
                w->GetGroundHit(hit);
                ASSERT_TRUE(std::isfinite(hit.force) && std::isfinite(hit.forwardSlip) &&
                            std::isfinite(hit.sidewaysSlip));
            }
        }
        EXPECT_LT(Speed(), 0.01f) << "brake " << c.brake << " motor " << c.motor;
        // Unbraked at 15 m/s the car would cover about 300 m in this time. Stopping within 40 m
        // takes a mean deceleration of at least 15 * 15 / 80, or 2.8 m/s².
        EXPECT_LT(car.body->transform().Position().z, 40.0f) << "it braked rather than rolled on";
        // Picks out the infinite and largest-float brakes. The 5000 case has to stop the car but
        // need not bring the wheel to exactly zero.
        if (c.brake > 1e30f)
        {
            EXPECT_EQ(car.wheels[0]->rpm(), 0.0f) << "a locked wheel does not turn";
        }
    }
}

TEST_F(WheelTest, BrakeHoldsACarOnASlopeUntilReleased)
{
    Load(
        [&](engine::Scene& s)
        {
            engine::GameObject& slope = s.CreateObject("Slope");
            slope.transform().SetRotation(engine::AngleAxis(-8, {1, 0, 0})); // rises towards +z
            slope.AddComponent<engine::BoxCollider>().size = {40, 1, 80};
            // The origin is 1.0 up, and cos 8 makes that 0.99 from the slab's centre plane. Less
            // the half thickness of 0.5 this leaves 0.49 to the surface, so the car starts 4 cm
            // above touching and drops onto its wheels.
            car = TestCar::Build(s, {0, 0.5f + TestCar::kTouchHeight + 0.05f, 0});
            // Build takes only a yaw, so the pitch is set afterwards. The wheels are children of
            // the body and tilt with it.
            car.body->transform().SetRotation(engine::AngleAxis(-8, {1, 0, 0}));
        });
    ForWheels([](engine::WheelCollider& w) { w.brakeTorque = 3000; });
    // Two seconds to land and settle before the position is noted; the next six must not move it.
    Steps(100);
    const Vec3 held = car.body->transform().Position();
    Steps(300);
    EXPECT_LT(glm::length(car.body->transform().Position() - held), 0.002f) << "the brakes hold it";
    ForWheels([](engine::WheelCollider& w) { w.brakeTorque = 0; });
    Steps(100);
    // Downhill is -z. Rolling freely at 9.81 * sin 8, about 1.37 m/s², gives some 2.7 m in two
    // seconds, so half a metre leaves room for slow starting.
    EXPECT_LT(car.body->transform().Position().z, held.z - 0.5f) << "released, it rolls down";
}

TEST_F(WheelTest, NotANumberWrittenToAWheelIsRefusedWithAWarning)
{
    LoadCar();
    Steps(20);
    auto& w = *car.wheels[0];
    w.motorTorque = 120;
    w.brakeTorque = 30;
    w.steerAngle = 12;
    // A step with good values comes first, because these are the ones expected back after the NaNs
    // are refused.
    Steps(1);
    // The capture starts after the good step, so the warnings found below can only come from the
    // NaN writes.
    engine::LogCapture log(engine::LogLevel::Warning);
    const float nan = std::nanf("");
    w.motorTorque = nan;
    w.brakeTorque = nan;
    w.steerAngle = nan;
    Steps(1);
    EXPECT_FLOAT_EQ(w.motorTorque, 120);
    EXPECT_FLOAT_EQ(w.brakeTorque, 30);
    EXPECT_FLOAT_EQ(w.steerAngle, 12);
    EXPECT_TRUE(log.Contains("refused motorTorque"));
    EXPECT_TRUE(log.Contains("refused brakeTorque"));
    EXPECT_TRUE(log.Contains("refused steerAngle"));
    EXPECT_TRUE(Finite(car.body->velocity()));
}

TEST_F(WheelTest, MotorTorqueDrivesForwardAndNegativeTorqueReverses)
{
    for (float torque : {400.0f, -400.0f})
    {
        LoadCar();
        Steps(50);
        const Vec3 start = car.body->transform().Position();
        // Only the rear pair is driven. The front wheels stay free, which the last check of this
        // loop depends on.
        car.wheels[2]->motorTorque = torque;
        car.wheels[3]->motorTorque = torque;
        Steps(150);
        const Vec3 moved = car.body->transform().Position() - start;
        // The product is positive when both have the same sign, so one line covers both
        // directions: -3 m under -400 gives 1200.
        EXPECT_GT(moved.z * torque, 0.0f) << torque;
        EXPECT_GT(std::abs(moved.z), 1.0f);
        EXPECT_LT(std::abs(moved.x), 0.05f) << "straight";
        EXPECT_GT(car.wheels[2]->rpm() * torque, 0.0f);
        // The wheels roll with the road: the slip stays small under a moderate torque.
        engine::WheelHit hit;
        ASSERT_TRUE(car.wheels[2]->GetGroundHit(hit));
        EXPECT_LT(std::abs(hit.forwardSlip), 0.2f);
        // Turns rpm into rim speed with the radius from TestCar::Build: 100 rpm is 10.47 rad/s,
        // and times 0.35 m that is 3.67 m/s. Both sides are negative when reversing.
        EXPECT_NEAR(car.wheels[0]->rpm() * 2 * engine::math::kPi / 60 * 0.35f, car.body->velocity().z, 0.3f)
            << "a free front wheel rolls at the car's speed";
    }
}

TEST_F(WheelTest, SteeringRightTurnsTheCarTowardsPlusX)
{
    LoadCar();
    Steps(50);
    ForWheels([](engine::WheelCollider& w) { w.motorTorque = 300; });
    car.wheels[0]->steerAngle = 25;
    car.wheels[1]->steerAngle = 25;
    Steps(200);
    EXPECT_GT(car.body->transform().Position().x, 1.0f);
    // The angle wraps at 360, so a slight turn to the left would read just below it. The two
    // bounds shut out 10 degrees on either side of straight ahead, and the x check above rules out
    // a larger left turn.
    const float yaw = car.body->transform().EulerAngles().y;
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LT(yaw, 350.0f);
    engine::WheelHit hit;
    ASSERT_TRUE(car.wheels[0]->GetGroundHit(hit));
    // At 25 degrees of steering the dot product is about sin 25, or 0.42. A wheel pointing
    // straight ahead would give 0.
    EXPECT_GT(glm::dot(hit.forwardDir, car.body->transform().Right()), 0.2f)
        << "the steered wheel points right";
}

TEST_F(WheelTest, AirborneWheelReportsNoGroundAndHangsAtFullTravel)
{
    // High enough that the five steps, a fall of a few centimetres, bring the ground nowhere near.
    LoadCar({0, 20, 0});
    auto& w = *car.wheels[3];
    w.motorTorque = 50;
    Steps(5);
    engine::WheelHit hit;
    // A stale value, to show that GetGroundHit clears the result even when it returns false.
    hit.force = 99;
    EXPECT_FALSE(w.GetGroundHit(hit));
    EXPECT_FALSE(w.isGrounded());
    EXPECT_EQ(hit.normal, Vec3(0));
    EXPECT_EQ(hit.force, 0.0f);
    EXPECT_EQ(hit.collider, nullptr);
    Vec3 p;
    engine::Quat q;
    w.GetWorldPose(p, q);
    // The car is level, so the drop from mount to wheel centre is purely vertical and can be read
    // from y alone.
    const Vec3 mount = w.transform().TransformPoint(w.center);
    EXPECT_NEAR(mount.y - p.y, w.suspensionDistance, 1e-3f);
    EXPECT_GT(w.rpm(), 10.0f) << "the motor spins a free wheel";
    w.motorTorque = 0;
    // An infinite brake has to stop the spinning wheel within a single step, at exactly zero and
    // not at NaN.
    w.brakeTorque = std::numeric_limits<float>::infinity();
    Steps(1);
    EXPECT_EQ(w.rpm(), 0.0f);
}

TEST_F(WheelTest, WorldPoseFollowsTravelSteerAndSpin)
{
    LoadCar();
    Steps(100);
    auto& w = *car.wheels[0];
    Vec3 p;
    engine::Quat q;
    w.GetWorldPose(p, q);
    EXPECT_NEAR(p.y, w.radius, 0.01f) << "the wheel sits on the ground";
    EXPECT_GT(w.compression(), 0.1f);
    // No step follows before the pose is read, so GetWorldPose must use the steer angle as it
    // stands now.
    w.steerAngle = 30;
    w.GetWorldPose(p, q);
    // Spin turns the wheel about this very axis and leaves it in place, so only steering shows
    // here. Turning +x by 30 degrees about y gives z = -sin 30 = -0.5.
    const Vec3 axle = q * Vec3(1, 0, 0);
    EXPECT_NEAR(axle.z, -std::sin(30 * engine::math::kDegToRad), 1e-3f)
        << "steered right, the axle turns with it";
    w.steerAngle = 0;
    w.motorTorque = 200;
    Steps(10);
    w.GetWorldPose(p, q);
    // The wheel's z axis leaves the horizontal as it spins. Which way it points depends on how far
    // the wheel has turned, hence the absolute value.
    EXPECT_GT(std::abs((q * Vec3(0, 0, 1)).y), 0.01f) << "spin turns the wheel about its axle";
}

TEST_F(WheelTest, FastCarMeetsAThinObstacleAndStaysOutside)
{
    engine::GameObject* wall = nullptr;
    int hits = 0;
    // Counts the car's contacts with the object it sits on. The count is a local of the test, so
    // the component may only be called while the test body is running.
    struct Counter : engine::Behaviour
    {
        explicit Counter(int& n) : count(n) {}
        void OnCollisionEnter(const engine::Collision& c) override
        {
            // Adds one or zero. The null check has to come first, and the tag is the one
            // TestCar::Build gives the body.
            count += c.gameObject && c.gameObject->tag == "Player";
        }
        int& count;
    };
    const float wallZ = 30;
    LoadCar({0, TestCar::kTouchHeight, 0}, 0,
            [&](engine::Scene& s)
            {
                wall = &StaticBox(s, "Wall", {0, 1.5f, wallZ}, {6, 3, 0.2f});
                wall->AddComponent<Counter>(hits);
            });
    Steps(50);
    car.body->SetVelocity({0, 0, 70}); // 250 km/h: 1.4 m a step against a 0.2 m wall
    ForWheels([](engine::WheelCollider& w) { w.motorTorque = 3000; });
    float furthestFront = -1e9f;
    for (int i = 0; i < 150; ++i)
    {
        Steps(1);
        // 2.1 is half the body's length, so this is the front bumper. The maximum is kept because
        // the car may bounce back, and its final position would then hide how deep it got.
        furthestFront = std::max(furthestFront, car.body->transform().Position().z + 2.1f);
    }
    EXPECT_GE(hits, 1) << "the contact is reported";
    // The near face is at 30 - 0.1 = 29.9, and 5 cm of overlap is allowed for the contact.
    EXPECT_LT(furthestFront, wallZ - 0.1f + 0.05f) << "the body never passed into the wall";
    EXPECT_LT(car.body->transform().Position().z, wallZ);
}

} // namespace
} // namespace physics_test

namespace physics_test
{
namespace
{

// Signed distance from a world point to a box, sphere or capsule placed at xf (negative inside).
float Gap(const btCollisionShape& shape, const btTransform& xf, const btVector3& world)
{
    // Into the shape's own frame, where the box is axis-aligned and the sphere and capsule are
    // centred on the origin.
    const btVector3 q = xf.invXform(world);
    switch (shape.getShapeType())
    {
    case BOX_SHAPE_PROXYTYPE:
    {
        // Bullet keeps a box's half extents without the collision margin, so the margin has to be
        // added back to get the real surface.
        const btVector3 h = static_cast<const btBoxShape&>(shape).getHalfExtentsWithMargin();
        const btVector3 d(std::abs(q.x()) - h.x(), std::abs(q.y()) - h.y(), std::abs(q.z()) - h.z());
        const btVector3 out(std::max(d.x(), 0.0f), std::max(d.y(), 0.0f), std::max(d.z(), 0.0f));
        // The first term is the distance outside, the second the depth inside, and at least one of
        // them is zero. With half extents of 1, the point (2, 0, 0) gives d = (1, -1, -1) and a
        // result of 1, while (0.5, 0, 0) gives d = (-0.5, -1, -1) and -0.5.
        return out.length() + std::min(std::max({d.x(), d.y(), d.z()}), 0.0f);
    }
    case SPHERE_SHAPE_PROXYTYPE:
        return q.length() - static_cast<const btSphereShape&>(shape).getRadius();
    case CAPSULE_SHAPE_PROXYTYPE:
    {
        const auto& c = static_cast<const btCapsuleShape&>(shape);
        btVector3 core(0, 0, 0);
        // The nearest point on the capsule's inner segment. Bullet's half height leaves out the
        // round caps, so the radius is all that remains to take off.
        core[c.getUpAxis()] = std::clamp(q[c.getUpAxis()], -c.getHalfHeight(), c.getHalfHeight());
        return (q - core).length() - c.getRadius();
    }
    default:
        ADD_FAILURE() << "unexpected shape " << shape.getShapeType();
        return 0;
    }
}

// The wheel's ray meets boxes, spheres and capsules in closed form. Over a grid of rays down and
// aslant through a little course of tilted shapes, static and on a body, it must meet what Bullet's
// own ray test meets (a point swept at each shape, good to a centimetre at edges), and its hit must
// lie on the shape's surface to a tenth of a millimetre.
TEST_F(PhysicsFixture, WheelRayMeetsTheShapesOfACourseExactlyAndWhereBulletDoes)
{
    engine::Scene& scene = Load(
        [](engine::Scene& s)
        {
            Ground(s);
            engine::GameObject& box = StaticBox(s, "Kerb", {-4, 0.2f, 0}, {1.5f, 0.4f, 3});
            box.transform().SetRotation(engine::AngleAxis(30, {0, 1, 0}) * engine::AngleAxis(12, {1, 0, 0}));
            engine::GameObject& ball = s.CreateObject("Ball");
            ball.transform().SetPosition({-1.5f, 0.3f, 0.5f});
            ball.AddComponent<engine::SphereCollider>().radius = 0.6f;
            // One capsule for each direction value, at x = 0.5, 2.1 and 3.7, all tilted by 20
            // degrees.
            for (int direction : {0, 1, 2})
            {
                engine::GameObject& post = s.CreateObject("Post");
                post.transform().SetPosition({0.5f + 1.6f * direction, 0.4f, -0.5f});
                post.transform().SetRotation(engine::AngleAxis(20, {0, 0, 1}));
                auto& capsule = post.AddComponent<engine::CapsuleCollider>();
                capsule.direction = direction;
                capsule.radius = 0.35f;
                capsule.height = 1.6f;
            }
            // A cone-like body: a box foot and a ball on top, one compound.
            engine::Rigidbody& cone = DynamicBox(s, "Cone", {6, 0.1f, 0}, {0.8f, 0.2f, 0.8f});
            // Kinematic, so gravity does not move it during the step. It is also the one body
            // here, and so brings shapes inside a compound into the test.
            cone.isKinematic = true;
            engine::GameObject& top = s.CreateObject("Top", &cone.transform());
            // Puts the ball from 0.25 to 0.85 up, just over the foot's top at 0.2.
            top.transform().SetLocalPosition({0, 0.45f, 0});
            top.AddComponent<engine::SphereCollider>().radius = 0.3f;
        });
    Steps(1);
    using engine::physics_detail::ShapeRecord;
    auto& world = *engine::physics_detail::PhysicsWorld::Of(scene);
    // Finds a record's shape and writes its world transform to xf. A static collider has a
    // collision object of its own; one on a body is a child of the body's compound, so its
    // transform is the body's times the child's.
    auto placed = [](const ShapeRecord& r, btTransform& xf) -> const btCollisionShape*
    {
        if (r.object)
        {
            xf = r.object->getWorldTransform();
            return r.shape.get();
        }
        xf = r.body->body->getWorldTransform() * r.body->compound->getChildTransform(r.childIndex);
        return r.body->compound->getChildShape(r.childIndex);
    };
    // Every collider's shape with its placement, for checking each ray against all of them without
    // asking the world.
    std::vector<std::pair<const btCollisionShape*, btTransform>> shapes;
    for (const auto& object : scene.Objects())
        for (const auto& component : object->Components())
            if (auto* c = dynamic_cast<engine::Collider*>(component.get()))
            {
                btTransform xf;
                const btCollisionShape* shape = placed(*world.RecordOf(*c), xf);
                shapes.emplace_back(shape, xf);
            }
    int rays = 0, hits = 0, agreeing = 0;
    // About 5700 rays in all. The slanted half drifts 0.35 in x and -0.175 in z while falling 2.5
    // m.
    for (float slant : {0.0f, 0.35f})
        for (float x = -6.0f; x <= 7.0f; x += 0.11f)
            for (float z = -2.0f; z <= 2.0f; z += 0.17f)
            {
                const btVector3 from(x, 2.0f, z), to(x + slant, -0.5f, z - slant * 0.5f);
                const std::string where = "ray at " + std::to_string(x) + ", " + std::to_string(z) +
                                          " slant " + std::to_string(slant);
                btVector3 point, normal;
                float fraction = 1;
                ShapeRecord* shape = nullptr;
                const bool hit = world.WheelRaycast(from, to, nullptr, 0, point, normal, fraction, shape);
                ++rays;
                // Nothing is entered before the hit (sampled every 2 mm), and the hit is on a surface.
                const float length = (to - from).length();
                // Stops 2 mm short of the hit, where the gap may properly reach zero. Without a
                // hit the whole ray must be clear, which the ground makes impossible: each ray
                // ends 0.5 m below its top.
                for (float d = 0.0f; d < (hit ? fraction : 1.0f) * length - 0.002f; d += 0.002f)
                    for (const auto& [s, xf] : shapes)
                        ASSERT_GT(Gap(*s, xf, from.lerp(to, d / length)), -1e-4f) << where;
                if (hit)
                {
                    ++hits;
                    ASSERT_NE(shape, nullptr);
                    btTransform xf;
                    const btCollisionShape* s = placed(*shape, xf);
                    EXPECT_NEAR(Gap(*s, xf, point), 0.0f, 1e-4f) << where;
                    EXPECT_NEAR(normal.length(), 1.0f, 1e-4f) << where;
                    // Pointing out of the surface it is on: a step along it leaves the shape.
                    EXPECT_GT(Gap(*s, xf, point + normal * 0.01f), 0.005f) << where;
                }
                // Bullet's test, to the centimetre, except where its sweep grazes an edge.
                btCollisionWorld::ClosestRayResultCallback reference(from, to);
                // Selects Bullet's GJK cast in place of its default sub-simplex one.
                reference.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
                world.Bullet().rayTest(from, to, reference);
                // A ray agrees when both tests miss, or when both hit within 1 cm. Both fractions
                // run along the same segment, so their difference times its length is a distance.
                agreeing += hit == reference.hasHit() &&
                            (!hit || std::abs(fraction - reference.m_closestHitFraction) * length < 0.01f);
            }
    EXPECT_GT(agreeing, rays * 99 / 100);
    EXPECT_GT(hits, rays / 2);
}

// A mount sunk into a shape (a wheel pushed into a kerb) stands on the face it is nearest to when
// that face looks back up the ray, and falls through to what lies below when it does not.
TEST_F(PhysicsFixture, WheelRayStartingInsideAShapeMeetsItsNearestFaceOnlyWhenThatFaceLooksBack)
{
    engine::Scene& scene = Load(
        [](engine::Scene& s)
        {
            Ground(s);
            StaticBox(s, "Kerb", {0, 1.0f, 0}, {2, 1, 2}); // from 0.5 to 1.5 up
            engine::GameObject& ball = s.CreateObject("Ball");
            ball.transform().SetPosition({4, 1.0f, 0});
            ball.AddComponent<engine::SphereCollider>().radius = 0.5f;
        });
    Steps(1);
    auto& world = *engine::physics_detail::PhysicsWorld::Of(scene);
    struct Case
    {
        float x, y;
        // The ground's top is at 0 and the rays are 2 m long, so a ray that falls through hits at
        // y / 2: 0.6 gives 0.3 and 0.7 gives 0.35. Zero means the ray stands on the shape it
        // starts in.
        float fraction; ///< expected
        // For the ball this is the direction from its centre: (4.2, 1.3) lies (0.2, 0.3) from it,
        // a length of 0.3606, and 0.3 / 0.3606 = 0.832.
        float normalY;
    };
    // Rays 2 m straight down from (x, y).
    const Case cases[] = {
        {0, 1.4f, 0, 1},         // just under the kerb's top: on it at once
        {0, 0.6f, 0.3f, 1},      // just over its bottom: through it to the ground
        {4.2f, 1.3f, 0, 0.832f}, // in the ball's upper half: on it at once, its normal up and out
        {4, 0.7f, 0.35f, 1},     // in its lower half: through to the ground
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE("from " + std::to_string(c.x) + ", " + std::to_string(c.y));
        btVector3 point, normal;
        float fraction = 1;
        engine::physics_detail::ShapeRecord* shape = nullptr;
        const btVector3 from(c.x, c.y, 0.0f);
        ASSERT_TRUE(
            world.WheelRaycast(from, from - btVector3(0, 2, 0), nullptr, 0, point, normal, fraction, shape));
        EXPECT_NEAR(fraction, c.fraction, 1e-4f);
        EXPECT_NEAR(normal.y(), c.normalY, 0.05f);
    }
}

} // namespace
} // namespace physics_test
