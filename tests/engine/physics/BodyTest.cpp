// Rigid bodies: gravity and resting, damping, forces, kinematic motion, settings written while running.
#include "PhysicsFixture.h"

#include "engine/base/Log.h"

#include <cmath>

namespace physics_test
{
namespace
{

using engine::ForceMode;

// Adds nothing to the shared fixture; it gives these tests a suite name of their own.
struct BodyTest : PhysicsFixture
{
};

TEST_F(BodyTest, FallingBoxComesToRestOnTheGroundAndWritesItsTransform)
{
    engine::Rigidbody* box = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            Ground(s);
            box = &DynamicBox(s, "Box", {0, 3, 0}, {1, 1, 1}, 10);
        });
    // Ten steps are 0.2 s of fall, enough to pass 1 m/s under normal gravity but not to cover the
    // 2.5 m to the ground.
    Steps(10);
    EXPECT_LT(box->transform().Position().y, 3.0f) << "the transform follows the body";
    EXPECT_LT(box->velocity().y, -1.0f);
    Steps(200);
    // The ground's top is at y = 0, so a one-metre box rests with its centre at 0.5.
    EXPECT_NEAR(box->transform().Position().y, 0.5f, 0.03f);
    EXPECT_NEAR(glm::length(box->velocity()), 0.0f, 0.01f);
}

TEST_F(BodyTest, DragDampsVelocityByOneOverOnePlusDragTimesStep)
{
    struct Case
    {
        float drag;
        float angularDrag;
    };
    for (Case c : {Case{0, 0}, Case{1, 0.05f}, Case{5, 2}})
    {
        engine::Rigidbody* rb = nullptr;
        Load(
            [&](engine::Scene& s)
            {
                rb = &DynamicBox(s, "Box", {0, 10, 0}, {1, 1, 1});
                // Without gravity, and with nothing nearby to touch, damping is the only thing
                // that changes either velocity.
                rb->useGravity = false;
                rb->drag = c.drag;
                rb->angularDrag = c.angularDrag;
                rb->SetVelocity({10, 0, 0});
                rb->SetAngularVelocity({0, 2, 0});
            });
        const int n = 50;
        Steps(n);
        const float dt = engine.time.fixedDeltaTime;
        // Each step multiplies the velocity by 1 / (1 + drag * dt). For drag 5 that is 1 / 1.1,
        // which leaves about 0.085 of 10 m/s after 50 steps. The simpler factor 1 - drag * dt
        // would leave about 0.052, so the tolerance tells the two apart.
        EXPECT_NEAR(rb->velocity().x, 10 * std::pow(1 / (1 + c.drag * dt), n), 1e-3f) << "drag " << c.drag;
        EXPECT_NEAR(rb->angularVelocity().y, 2 * std::pow(1 / (1 + c.angularDrag * dt), n), 1e-3f)
            << "angular drag " << c.angularDrag;
    }
}

TEST_F(BodyTest, ForceModesChangeVelocityAsTheirUnitsSay)
{
    struct Case
    {
        ForceMode mode;
        float expectedSpeedAfterOneStep; // 2 kg body, vector (4,0,0), one 0.02 s step
    };
    // Force and Acceleration act over the step and so carry the factor 0.02; Impulse and
    // VelocityChange act at once. Force and Impulse divide by the 2 kg, the other two ignore mass.
    // The speeds are 0.04, 0.08, 2 and 4 m/s.
    for (Case c : {Case{ForceMode::Force, 4.0f / 2 * 0.02f}, Case{ForceMode::Acceleration, 4 * 0.02f},
                   Case{ForceMode::Impulse, 4.0f / 2}, Case{ForceMode::VelocityChange, 4}})
    {
        engine::Rigidbody* rb = nullptr;
        Load(
            [&](engine::Scene& s)
            {
                rb = &DynamicBox(s, "Box", {0, 10, 0}, {1, 1, 1}, 2);
                rb->useGravity = false;
            });
        Steps(1); // in the world
        rb->AddForce({4, 0, 0}, c.mode);
        Steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedSpeedAfterOneStep, 1e-4f) << static_cast<int>(c.mode);
    }
}

TEST_F(BodyTest, ForceAtAPointOffTheCentreOfMassSpinsTheBody)
{
    engine::Rigidbody* rb = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            rb = &DynamicBox(s, "Box", {0, 10, 0}, {1, 1, 1}, 1);
            rb->useGravity = false;
            rb->SetCenterOfMass({0, -0.4f, 0});
        });
    Steps(1);
    // The offset is local to the object, which is unrotated and has not fallen: 10 - 0.4 = 9.6.
    EXPECT_NEAR(rb->worldCenterOfMass().y, 9.6f, 1e-4f);
    // A push at the centre of mass only moves; the same push above it also turns about z.
    rb->AddForceAtPosition({1, 0, 0}, rb->worldCenterOfMass(), ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 0.0f, 1e-5f);
    // An arm of +Y crossed with a push along +X gives a turn about -Z, hence the negative spin
    // expected below. The point lies just above the box, since the arm need not end inside the
    // shape.
    rb->AddForceAtPosition({1, 0, 0}, rb->worldCenterOfMass() + Vec3(0, 1, 0), ForceMode::Impulse);
    Steps(1);
    EXPECT_LT(rb->angularVelocity().z, -0.1f);
    const Vec3 top = rb->worldCenterOfMass() + Vec3(0, 1, 0);
    // Point velocity adds the spin's share to the body's own. Turning about -Z carries a point
    // above the centre towards +X, so it must be faster than the centre.
    EXPECT_GT(rb->GetPointVelocity(top).x, rb->velocity().x);
}

TEST_F(BodyTest, SpinIsClampedToMaxAngularVelocity)
{
    engine::Rigidbody* rb = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            rb = &DynamicBox(s, "Box", {0, 10, 0}, {1, 1, 1});
            rb->useGravity = false;
            // With no angular drag, only the clamp can bring the spin down from 50 rad/s. The test
            // sets no limit, so the 7 rad/s checked below is the default one.
            rb->angularDrag = 0;
            rb->SetAngularVelocity({0, 50, 0});
        });
    Steps(2);
    EXPECT_NEAR(glm::length(rb->angularVelocity()), 7.0f, 1e-3f);
}

TEST_F(BodyTest, KinematicBodyFollowsItsTransformAndPushesDynamicOnes)
{
    engine::Rigidbody* pusher = nullptr;
    engine::Rigidbody* pushed = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            Ground(s);
            pusher = &DynamicBox(s, "Pusher", {-3, 0.5f, 0}, {1, 1, 1});
            pusher->isKinematic = true;
            pushed = &DynamicBox(s, "Pushed", {0, 0.5f, 0}, {1, 1, 1});
        });
    Steps(5);
    // The pusher travels 100 * 0.04 = 4 m, from x = -3 to 1. There are 2 m between the facing
    // sides at the start, so it meets the other box about half way through and pushes it for the
    // rest.
    for (int i = 0; i < 100; ++i)
    {
        pusher->transform().Translate({0.04f, 0, 0}); // 2 m/s
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().Position().x, 1.0f, 1e-4f) << "gravity never moves a kinematic body";
    EXPECT_NEAR(pusher->transform().Position().y, 0.5f, 1e-4f);
    // The pusher's front face ends at x = 1.5, so a box pushed ahead has its centre near 2. The
    // lower limit leaves room for some overlap, yet a box left at its start of 0 fails clearly.
    EXPECT_GT(pushed->transform().Position().x, 1.4f) << "pushed ahead, not passed through";

    // MovePosition and MoveRotation place it too, and the transform follows.
    const engine::Quat turned = engine::AngleAxis(30, {0, 1, 0});
    pusher->MovePosition({-5, 0.5f, 3});
    pusher->MoveRotation(turned);
    Steps(2);
    EXPECT_NEAR(glm::length(pusher->transform().Position() - Vec3(-5, 0.5f, 3)), 0.0f, 1e-4f);
    // DeltaAngle compares the short way round, so a reading on the other side of the 0 to 360 wrap
    // would not fail.
    EXPECT_NEAR(engine::math::DeltaAngle(pusher->transform().EulerAngles().y, 30), 0.0f, 1e-2f);
}

TEST_F(BodyTest, SwitchingKinematicAndMassWhileRunningTakesEffect)
{
    engine::Rigidbody* rb = nullptr;
    Load([&](engine::Scene& s) { rb = &DynamicBox(s, "Box", {0, 10, 0}, {1, 1, 1}); });
    Steps(10);
    rb->isKinematic = true;
    // The height is read after a step under the new setting, so it is the height at which the body
    // was stopped. From there on it must not move at all.
    Steps(1);
    const float held = rb->transform().Position().y;
    Steps(20);
    EXPECT_FLOAT_EQ(rb->transform().Position().y, held);
    rb->isKinematic = false;
    rb->mass = 50;
    // A step lies between writing the settings and the push, so the body is dynamic again with its
    // new mass when the impulse arrives. 50 units on 50 kg then give 1 m/s.
    Steps(1);
    rb->AddForce({0, 0, 50}, ForceMode::Impulse);
    Steps(1);
    EXPECT_NEAR(rb->velocity().z, 1.0f, 1e-3f) << "the new mass is used";
    EXPECT_LT(rb->transform().Position().y, held) << "falls again";
}

TEST_F(BodyTest, AddingOrDisablingARigidbodyTurnsItsCollidersDynamicOrStatic)
{
    engine::GameObject* crate = nullptr;
    engine::Rigidbody* probe = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            crate = &StaticBox(s, "Crate", {0, 5, 0}, {1, 1, 1});
            probe = &DynamicBox(s, "Probe", {0, 7, 0}, {0.5f, 0.5f, 0.5f});
        });
    Steps(60);
    EXPECT_NEAR(crate->transform().Position().y, 5.0f, 1e-6f) << "static while it has no body";
    // The crate's top is at 5.5 and the probe is half a metre high, so its centre rests at 5.5 +
    // 0.25 = 5.75.
    EXPECT_NEAR(probe->transform().Position().y, 5.75f, 0.03f) << "resting on the static crate";
    // The body is added after the scene has been running, so a collider already in the world as
    // static has to change over to it.
    auto& rb = crate->AddComponent<engine::Rigidbody>();
    Steps(20);
    EXPECT_LT(crate->transform().Position().y, 4.5f) << "falls once it has a body";
    rb.SetEnabled(false);
    Steps(1);
    const float frozen = crate->transform().Position().y;
    Steps(20);
    EXPECT_FLOAT_EQ(crate->transform().Position().y, frozen) << "static again";
    // A disabled body no longer counts as the collider's owner, although the component is still on
    // the object.
    EXPECT_EQ(crate->GetComponent<engine::BoxCollider>()->attachedRigidbody(), nullptr);
}

TEST_F(BodyTest, TeleportingADynamicBodyThroughItsTransformMovesIt)
{
    engine::Rigidbody* rb = nullptr;
    Load([&](engine::Scene& s) { rb = &DynamicBox(s, "Box", {0, 10, 0}, {1, 1, 1}); });
    Steps(5);
    // The write comes between steps, and the next step has to take it over instead of writing the
    // simulated pose back. After that step the box has fallen only a little from 30, so y above 29
    // proves the jump was kept.
    rb->transform().SetPosition({20, 30, 0});
    Steps(1);
    EXPECT_NEAR(rb->transform().Position().x, 20.0f, 1e-3f);
    EXPECT_GT(rb->transform().Position().y, 29.0f);
}

TEST_F(BodyTest, NotANumberSettingsAreRefusedWithAWarning)
{
    engine::Rigidbody* rb = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            rb = &DynamicBox(s, "Box", {0, 10, 0}, {1, 1, 1}, 3);
            rb->useGravity = false;
        });
    Steps(1);
    engine::LogCapture log;
    // The assignments themselves are not checked. The bad values are caught in the next step,
    // which puts usable ones back into the fields and logs a warning for each.
    rb->mass = std::nanf("");
    rb->drag = std::nanf("");
    Steps(1);
    EXPECT_FLOAT_EQ(rb->mass, 3.0f);
    EXPECT_FLOAT_EQ(rb->drag, 0.0f);
    rb->AddForce({0, 3, 0}, ForceMode::Impulse);
    Steps(1);
    // An impulse of 3 on the restored 3 kg gives 1 m/s, which shows that the simulation kept the
    // old mass as well as the field.
    EXPECT_NEAR(rb->velocity().y, 1.0f, 1e-4f);
    int warnings = 0;
    for (const auto& line : log.Lines())
        warnings += line.level == engine::LogLevel::Warning && line.tag == "physics";
    // Two settings give two warnings. Another step ran after the refusal, so values left in place
    // would have been reported again.
    EXPECT_EQ(warnings, 2);
}

TEST_F(BodyTest, EachShapeRestsAtItsOwnHeightAndReportsItsBounds)
{
    struct Case
    {
        const char* name;
        // Each case adds its own kind of collider and returns it as the base type, so one loop can
        // check all the shapes.
        std::function<engine::Collider&(engine::GameObject&)> add;
        float restHeight; // of the object's origin on ground at y = 0
        Vec3 boundsSize;  // as placed, unrotated
    };
    auto capsule = [](int direction)
    {
        return [direction](engine::GameObject& o) -> engine::Collider&
        {
            auto& c = o.AddComponent<engine::CapsuleCollider>();
            c.radius = 0.25f;
            // The height includes the round ends, so the bounds are 2 long and not 2.5. Lying
            // down, the capsule rests at its radius, 0.25.
            c.height = 2.0f;
            c.direction = direction;
            return c;
        };
    };
    const Case cases[] = {
        {"box",
         [](engine::GameObject& o) -> engine::Collider& { return o.AddComponent<engine::BoxCollider>(); },
         0.5f,
         {1, 1, 1}},
        {"sphere",
         [](engine::GameObject& o) -> engine::Collider&
         {
             auto& c = o.AddComponent<engine::SphereCollider>();
             c.radius = 0.3f;
             return c;
         },
         0.3f,
         {0.6f, 0.6f, 0.6f}},
        {"capsule along x", capsule(0), 0.25f, {2, 0.5f, 0.5f}},
        {"capsule along z", capsule(2), 0.25f, {0.5f, 0.5f, 2}},
        {"box with centre offset",
         [](engine::GameObject& o) -> engine::Collider&
         {
             auto& c = o.AddComponent<engine::BoxCollider>();
             // The box is centred 1 above the object's origin and reaches 0.5 below that centre.
             // Its underside touches y = 0 when the origin is at -0.5, below the ground's surface.
             c.center = {0, 1, 0};
             return c;
         },
         -0.5f,
         {1, 1, 1}},
    };
    for (const Case& c : cases)
    {
        engine::Collider* collider = nullptr;
        Load(
            [&](engine::Scene& s)
            {
                Ground(s);
                engine::GameObject& o = s.CreateObject(c.name);
                o.transform().SetPosition({0, 2, 0});
                collider = &c.add(o);
                o.AddComponent<engine::Rigidbody>();
            });
        // Read before any step, so the bounds must come from the placed transform at y = 2 without
        // waiting for the simulation.
        const engine::Bounds b = collider->bounds();
        EXPECT_NEAR(glm::length(b.size() - c.boundsSize), 0.0f, 1e-4f) << c.name;
        EXPECT_NEAR(b.center.y, 2 + collider->center.y, 1e-4f) << c.name;
        Steps(150);
        EXPECT_NEAR(collider->transform().Position().y, c.restHeight, 0.03f) << c.name;
    }
}

TEST_F(BodyTest, EachColliderOfABodyKeepsItsOwnFriction)
{
    // On a 25 degree slope the sled slides only if its runner, the part that touches, is slippery;
    // its grippy roof never touches.
    for (float runnerFriction : {0.0f, 1.0f})
    {
        engine::Rigidbody* sled = nullptr;
        Load(
            [&](engine::Scene& s)
            {
                const engine::Quat tilt = engine::AngleAxis(25, {1, 0, 0});
                engine::GameObject& slope = StaticBox(s, "Slope", {0, 0, 0}, {10, 1, 30});
                slope.transform().SetRotation(tilt);
                engine::GameObject& root = s.CreateObject("Sled");
                root.transform().SetRotation(tilt);
                // The offset is turned with the slope, so it runs along the slope's normal. Half
                // the slab is 0.5 and half the runner 0.25, so a distance of 1.0 starts the sled
                // 0.25 clear of the surface.
                root.transform().SetPosition(tilt * Vec3(0, 1.0f, 0));
                engine::GameObject& roof = s.CreateObject("Roof", &root.transform());
                // The roof's underside is at 1.25 and the runner's top at 0.25, both in the sled's
                // space, so the roof stays well clear of the slope.
                roof.transform().SetLocalPosition({0, 1.5f, 0});
                auto& roofBox = roof.AddComponent<engine::BoxCollider>();
                roofBox.size = {0.5f, 0.5f, 0.5f};
                roofBox.friction = 1;
                engine::GameObject& runner = s.CreateObject("Runner", &root.transform());
                auto& runnerBox = runner.AddComponent<engine::BoxCollider>();
                runnerBox.size = {1, 0.5f, 2};
                runnerBox.friction = runnerFriction;
                sled = &root.AddComponent<engine::Rigidbody>();
            });
        // Lets the sled land and settle first, so the drop does not count towards the distance
        // slid.
        Steps(20);
        const Vec3 start = sled->transform().Position();
        Steps(50);
        const float slid = glm::length(sled->transform().Position() - start);
        // Only the runner's friction differs between the two runs. If one value served the whole
        // body, the roof's friction of 1 could hold the slippery sled or the runner's 0 release
        // the grippy one.
        if (runnerFriction == 0.0f)
            EXPECT_GT(slid, 1.0f);
        else
            EXPECT_LT(slid, 0.05f);
    }
}

TEST_F(BodyTest, CollidersOnChildrenFormOneBody)
{
    engine::Rigidbody* rb = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            Ground(s);
            engine::GameObject& root = s.CreateObject("Dumbbell");
            root.transform().SetPosition({0, 2, 0});
            for (float x : {-1.0f, 1.0f})
            {
                engine::GameObject& end = s.CreateObject("End", &root.transform());
                end.transform().SetLocalPosition({x, 0, 0});
                end.AddComponent<engine::SphereCollider>().radius = 0.25f;
            }
            // The one body sits on the root, while the sphere colliders are on children that have
            // none. Both spheres must join it as parts of a single shape.
            rb = &root.AddComponent<engine::Rigidbody>();
        });
    Steps(150);
    // Rests on both spheres, level, with no collider under its middle.
    EXPECT_NEAR(rb->transform().Position().y, 0.25f, 0.03f);
    // Staying at x = 0 shows that both ends carry the weight equally. Losing one sphere would tip
    // the body over and shift its middle.
    EXPECT_NEAR(rb->transform().Position().x, 0.0f, 0.01f);
    ASSERT_NE(rb->gameObject().transform().GetChild(0)->gameObject().GetComponent<engine::SphereCollider>(),
              nullptr);
    // A collider on a child reports the body found on its parent.
    EXPECT_EQ(rb->gameObject()
                  .transform()
                  .GetChild(0)
                  ->gameObject()
                  .GetComponent<engine::SphereCollider>()
                  ->attachedRigidbody(),
              rb);
}

TEST_F(BodyTest, KinematicBodiesRestingOnStaticsFormNoPairsUntilSomethingMovesAmongThem)
{
    engine::Rigidbody* mover = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            Ground(s);
            StaticBox(s, "Kerb", {4, 0.1f, 0}, {1, 0.2f, 6});
            for (int i = 0; i < 5; ++i)
            {
                // Each cone is 1 m high with its centre at 0.5, so it stands exactly on the
                // ground. The last two, at x = 4.5 and 6, matter differently: the one at 4.5 also
                // reaches into the kerb, which spans 3.5 to 4.5. Without filtering, these contacts
                // would all give pairs.
                engine::Rigidbody& cone = DynamicBox(s, "Cone", {i * 1.5f, 0.5f, 0}, {0.5f, 1, 0.5f});
                cone.isKinematic = true;
            }
        });
    Steps(3);
    engine::Scene& scene = *engine.scenes.ActiveScene();
    engine::physics::Stats stats = engine::physics::GetStats(scene);
    EXPECT_EQ(stats.overlappingPairs, 0) << "a kinematic body against statics needs no narrow phase";
    EXPECT_EQ(stats.contactManifolds, 0);

    // A dynamic body among them pairs with what it overlaps, and nothing else does.
    mover = &DynamicBox(scene, "Mover", {0, 0.5f, 1.2f}, {1, 1, 1});
    // The mover was added to the running scene, so these steps bring it into the world before the
    // counts are read again.
    Steps(3);
    stats = engine::physics::GetStats(scene);
    EXPECT_GE(stats.overlappingPairs, 1);
    // Five cones each paired with the ground would already exceed this limit, so it catches the
    // filter failing once a dynamic body is present.
    EXPECT_LE(stats.overlappingPairs, 3) << "the ground and the cones it touches, never cone against ground";
    EXPECT_NEAR(mover->transform().Position().y, 0.5f, 0.05f);
}

} // namespace
} // namespace physics_test
