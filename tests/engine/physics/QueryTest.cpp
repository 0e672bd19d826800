// Ray casts and scene settings.
#include "PhysicsFixture.h"

namespace physics_test
{
namespace
{

// Checks what rays report about a scene's colliders, along with scene gravity and a triangle mesh
// used as ground. Scenes are built through Load, and the ray tests cast from known points so that
// the expected distance follows from box positions and half sizes. Rays can be cast right after
// loading, but a collider moved later is looked up only after a further step, which carries its
// new place into the physics world.
struct QueryTest : PhysicsFixture
{
};

// Three boxes stand in line along z, with front faces at 1.5 (the trigger zone), 4.5 and 9.
// Changing the mask and the trigger flag selects each of them in turn as the nearest hit.
TEST_F(QueryTest, RaycastFindsTheNearestShapeWithinReachAndMask)
{
    engine::Collider* nearBox = nullptr;
    engine::Collider* farBox = nullptr;
    engine::Collider* zone = nullptr;
    engine::Scene& scene = Load(
        [&](engine::Scene& s)
        {
            nearBox = StaticBox(s, "Near", {0, 0, 5}, {1, 1, 1}).GetComponent<engine::BoxCollider>();
            nearBox->gameObject().layer = 4;
            farBox = StaticBox(s, "Far", {0, 0, 10}, {2, 2, 2}).GetComponent<engine::BoxCollider>();
            engine::GameObject& z = StaticBox(s, "Zone", {0, 0, 2}, {1, 1, 1});
            zone = z.GetComponent<engine::BoxCollider>();
            zone->isTrigger = true;
        });
    engine::RaycastHit hit{};
    // The direction has length 2 on purpose: the distance must still come out as 4.5 in world
    // units, not 2.25 multiples of the vector.
    ASSERT_TRUE(engine::physics::Raycast(scene, {0, 0, 0}, {0, 0, 2}, 100, hit));
    EXPECT_EQ(hit.collider, nearBox) << "triggers are skipped by default";
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.point.z, 4.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-3f);

    // The mask has every bit set except bit 4, the near box's layer, so the ray goes on to the far
    // box at 10 - 1 = 9.
    ASSERT_TRUE(engine::physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 100, hit, ~(1u << 4)));
    EXPECT_EQ(hit.collider, farBox) << "layer 4 masked out";
    EXPECT_NEAR(hit.distance, 9.0f, 1e-3f);

    ASSERT_TRUE(engine::physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 100, hit, ~0u, true));
    EXPECT_EQ(hit.collider, zone);

    const engine::RaycastHit untouched{{7, 7, 7}, {0, 1, 0}, 7, nullptr};
    struct Miss
    {
        Vec3 direction;
        float reach;
    };
    // Four ways to miss: a reach of 4 that ends 0.5 short of the near box, a direction with
    // nothing in it, a zero direction, and a reach that is not a number. The last two must return
    // false instead of giving a made-up hit.
    for (Miss m :
         {Miss{{0, 0, 1}, 4.0f}, Miss{{0, 1, 0}, 100}, Miss{{0, 0, 0}, 100}, Miss{{0, 0, 1}, std::nanf("")}})
    {
        // Refilled for each case, so the marker distance of 7 survives only if that very call
        // wrote nothing.
        hit = untouched;
        EXPECT_FALSE(engine::physics::Raycast(scene, {0, 0, 0}, m.direction, m.reach, hit));
        EXPECT_EQ(hit.distance, 7.0f) << "a miss leaves the hit alone";
    }
}

// Both spheres belong to one body, yet the hit has to name the child that was met. The ray goes
// down at x = 2 and so passes only through the right sphere, whose default radius of 0.5 puts the
// hit at y = 0.5.
TEST_F(QueryTest, RaycastNamesTheChildColliderOfACompoundBody)
{
    engine::SphereCollider* right = nullptr;
    engine::Scene& scene = Load(
        [&](engine::Scene& s)
        {
            engine::GameObject& root = s.CreateObject("Body");
            root.AddComponent<engine::Rigidbody>().useGravity = false;
            for (float x : {-2.0f, 2.0f})
            {
                engine::GameObject& part = s.CreateObject(x < 0 ? "Left" : "Right", &root.transform());
                part.transform().SetLocalPosition({x, 0, 0});
                auto& sphere = part.AddComponent<engine::SphereCollider>();
                if (x > 0)
                    right = &sphere;
            }
        });
    engine::RaycastHit hit{};
    ASSERT_TRUE(engine::physics::Raycast(scene, {2, 5, 0}, {0, -1, 0}, 10, hit));
    EXPECT_EQ(hit.collider, right);
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);
    EXPECT_EQ(hit.collider->attachedRigidbody(), scene.Find("Body")->GetComponent<engine::Rigidbody>());
}

// The front face moves from 4.5 to 7.5. In the nested run only the parent's transform is written,
// so the wall's new place has to be noticed through its parent.
TEST_F(QueryTest, MovingAStaticColliderOrItsParentMovesWhatRaysMeet)
{
    for (bool nested : {false, true})
    {
        engine::GameObject* moved = nullptr;
        engine::Scene& scene = Load(
            [&](engine::Scene& s)
            {
                engine::GameObject& wall = StaticBox(s, "Wall", {0, 0, 5}, {4, 4, 1});
                moved = &wall;
                if (nested)
                {
                    engine::GameObject& holder = s.CreateObject("Holder");
                    wall.transform().SetParent(&holder.transform());
                    moved = &holder;
                }
            });
        // The first step runs with the wall in its old place, so the second has to update a
        // collider already in use, not one that is just being added.
        Steps(1);
        moved->transform().Translate({0, 0, 3});
        Steps(1);
        engine::RaycastHit hit{};
        ASSERT_TRUE(engine::physics::Raycast(scene, {0, 0, 0}, {0, 0, 1}, 100, hit));
        EXPECT_NEAR(hit.distance, 7.5f, 1e-3f) << (nested ? "parent moved" : "wall moved");
    }
}

// 50 steps of 0.02 s at 5 m/s2 give 5 m/s along z. A y speed near zero shows that the new vector
// replaces the default instead of adding to it.
TEST_F(QueryTest, GravityCanBeChanged)
{
    engine::Rigidbody* rb = nullptr;
    engine::Scene& scene = Load([&](engine::Scene& s) { rb = &DynamicBox(s, "Box", {0, 0, 0}, {1, 1, 1}); });
    EXPECT_EQ(engine::physics::GetGravity(scene), Vec3(0, -9.81f, 0));
    engine::physics::SetGravity(scene, {0, 0, 5});
    Steps(50);
    EXPECT_NEAR(rb->velocity().z, 5.0f, 0.05f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 1e-4f);
}

TEST_F(QueryTest, MeshColliderIsSolidGround)
{
    engine::Rigidbody* ball = nullptr;
    Load(
        [&](engine::Scene& s)
        {
            auto& mesh = s.CreateObject("Floor").AddComponent<engine::MeshCollider>();
            mesh.vertices = {{-10, 0, -10}, {10, 0, -10}, {10, 0, 10}, {-10, 0, 10}};
            // Both triangles are wound so that their normals point up: for 0, 2, 1 the cross
            // product (20, 0, 20) x (20, 0, 0) has a positive y.
            mesh.indices = {0, 2, 1, 0, 3, 2};
            engine::GameObject& b = s.CreateObject("Ball");
            // The point x = z = 1 lies on the diagonal shared by the two triangles, so the ball
            // lands right on the seam and must not slip through it.
            b.transform().SetPosition({1, 2, 1});
            b.AddComponent<engine::SphereCollider>().radius = 0.5f;
            ball = &b.AddComponent<engine::Rigidbody>();
        });
    Steps(150);
    EXPECT_NEAR(ball->transform().Position().y, 0.5f, 0.03f);
}

} // namespace
} // namespace physics_test
