#include "scenes/CourseBuilder.h"

#include "level/KnockedOver.h"

#include "engine/core/Engine.h"
#include "engine/physics/Physics.h"
#include "engine/render/Animator.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "level/MovingObstacle.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kerbside
{
namespace
{

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Quat;
using engine::Texture;
using engine::Transform;
using engine::Vec3;

// The trigger starts above the floor so that it never reports the floor's own collider, and reaches
// high enough to hold any car body.
constexpr float kTriggerBottom = 0.3f; ///< metres above the ground
// The trigger therefore spans heights from 0.3 to 1.8.
constexpr float kTriggerHeight = 1.5f; ///< metres
constexpr float kLineHeight = 0.01f;   ///< paint lies just above the floor, metres
constexpr float kEdgeHeight = 0.5f;    ///< walls round the ground, metres
constexpr float kEdgeThickness = 0.4f; ///< metres

// Procedural textures never change once made, so every course built in the run shares one of each:
// generating a floor texture takes longer than building the rest of a course.
struct SharedTextures
{
    // A null pointer means not made yet; Palette fills each one on first request. The floors are
    // indexed by the value of FloorLook, so a fifth look needs a larger array as well as a new
    // case in Palette::Floor.
    std::shared_ptr<Texture> paint, stripes;
    std::shared_ptr<Texture> floors[4];
};

// The static keeps its references until the program ends, so the textures survive the removal of
// the courses that used them.
SharedTextures& Textures()
{
    static SharedTextures textures;
    return textures;
}

// Materials are shared between the objects of one build: a course has a few colours but a hundred
// cones. Each build makes its own, so tinting one course's material leaves the others alone.
class Palette
{
public:
    // Returns the same material for the same colour and texture, so changing a returned material
    // changes each part of the course that asked for that pair.
    std::shared_ptr<Material> Solid(const Color& color, std::shared_ptr<Texture> texture = nullptr)
    {
        for (const Entry& e : m_entries)
        {
            // Textures are compared by pointer, which works because the shared store hands out the
            // same object each time. Colours must be exactly equal.
            if (e.color == color && e.texture == texture && !e.decal)
                return e.material;
        }
        auto material = std::make_shared<Material>("Course", color);
        if (texture)
            material->SetMainTexture(texture);
        m_entries.push_back({color, texture, false, material});
        return material;
    }

    // Kept apart from Solid by the decal flag: the same colour and texture drawn as a solid would
    // sit in another render queue, and Piece reads that queue to switch shadows off.
    std::shared_ptr<Material> Decal(const Color& color, std::shared_ptr<Texture> texture)
    {
        for (const Entry& e : m_entries)
        {
            if (e.color == color && e.texture == texture && e.decal)
                return e.material;
        }
        auto material = std::make_shared<Material>("CoursePaint", color);
        material->queue = engine::RenderQueue::Decal;
        material->SetMainTexture(texture);
        m_entries.push_back({color, texture, true, material});
        return material;
    }

    std::shared_ptr<Texture> Paint()
    {
        // A reference to the shared slot, so the assignment below stores the texture for later
        // builds too; a copy would make it anew for each request.
        auto& paint = Textures().paint;
        if (!paint)
            paint = Texture::PaintedLines();
        return paint;
    }

    std::shared_ptr<Texture> Stripes()
    {
        auto& stripes = Textures().stripes;
        if (!stripes)
            stripes = Texture::Stripes(64, 4, Color::White(), Color{0.85f, 0.1f, 0.1f, 1});
        return stripes;
    }

    std::shared_ptr<Texture> Floor(FloorLook look)
    {
        // Bound by reference for the same reason: the switch writes straight into the store.
        auto& slot = Textures().floors[static_cast<int>(look)];
        if (slot)
            return slot;
        switch (look)
        {
        case FloorLook::Asphalt:
            slot = Texture::Asphalt();
            break;
        case FloorLook::Concrete:
            slot = Texture::Concrete();
            break;
        case FloorLook::Grass:
            slot = Texture::Grass();
            break;
        case FloorLook::Tiles:
            slot = Texture::Checker(256, 8, Color{0.72f, 0.7f, 0.66f, 1}, Color{0.62f, 0.6f, 0.57f, 1});
            break;
        }
        return slot;
    }

private:
    struct Entry
    {
        Color color;
        std::shared_ptr<Texture> texture;
        bool decal;
        std::shared_ptr<Material> material;
    };
    std::vector<Entry> m_entries;
};

Quat Yaw(float degrees)
{
    return engine::AngleAxis(degrees, Vec3(0, 1, 0));
}

// The second coordinate of a ground point becomes z, not height: (3, 7) turns into (3, 0, 7).
Vec3 OnGround(engine::Vec2 p, float y = 0.0f)
{
    return {p.x, y, p.y};
}

GameObject& Group(engine::Scene& scene, Transform& parent, const char* name)
{
    return scene.CreateObject(name, &parent);
}

// One visible part: a child object with a renderer, placed in its parent's space.
GameObject& Piece(GameObject& parent, const char* name, std::shared_ptr<Mesh> mesh,
                  std::shared_ptr<Material> material, Vec3 position, Quat rotation = Quat(1, 0, 0, 0))
{
    GameObject& piece = parent.GetScene().CreateObject(name, &parent.transform());
    piece.transform().SetLocalPosition(position);
    piece.transform().SetLocalRotation(rotation);
    // Paint and other decals lie flat on the floor: a shadow from them would only flicker.
    const bool decal = material && material->queue == engine::RenderQueue::Decal;
    // The decal test has to come before this line, because the moves can leave both pointers
    // empty.
    auto& renderer = piece.AddComponent<engine::MeshRenderer>(std::move(mesh), std::move(material));
    renderer.castShadows = !decal;
    return piece;
}

void AddBox(GameObject& object, Vec3 size, Vec3 centre, bool trigger = false)
{
    auto& box = object.AddComponent<engine::BoxCollider>();
    box.size = size;
    box.center = centre;
    box.isTrigger = trigger;
}

// Round things stand on capsules so the car glances off them; short fat ones get a box instead,
// since a capsule cannot be lower than it is wide.
void AddUpright(GameObject& object, float radius, float height)
{
    // With a radius of 0.3, a height of 0.5 gives a box of 0.6 by 0.5 by 0.6, while a height of
    // 0.6 is just enough for a capsule.
    if (height < radius * 2.0f)
    {
        AddBox(object, {radius * 2.0f, height, radius * 2.0f}, {0, height * 0.5f, 0});
        return;
    }
    auto& capsule = object.AddComponent<engine::CapsuleCollider>();
    capsule.radius = radius;
    capsule.height = height;
    capsule.direction = 1;
    capsule.center = {0, height * 0.5f, 0};
}

// [SECTION] Obstacles -------------------------------------------------------------------------------------

void DressCone(GameObject& o, const Obstacle& ob, Palette& palette)
{
    // Half the larger side of the footprint, the same radius AddObstacleCollider uses. The base
    // plate is 2.2 times this, so it sticks out a tenth beyond the collider.
    const float r = std::max(ob.size.x, ob.size.z) * 0.5f;
    Piece(o, "Base", Mesh::Box({r * 2.2f, 0.04f, r * 2.2f}), palette.Solid(ob.color), {0, 0.02f, 0});
    Piece(o, "Body", Mesh::Cone(r * 0.8f, ob.size.y), palette.Solid(ob.color), {0, 0.04f, 0});
    Piece(o, "Band", Mesh::Cylinder(r * 0.48f, ob.size.y * 0.12f), palette.Solid(Color::White()),
          {0, ob.size.y * 0.5f, 0});
}

// Stacks wheels, body and cabin so that the roof ends exactly at the obstacle's height. For 1.5 m
// the body starts at 0.34 and is 0.75 high, which leaves 0.41 for the cabin.
void DressParkedCar(GameObject& o, const Obstacle& ob, Palette& palette)
{
    const Vec3 s = ob.size;
    const float bodyHeight = s.y * 0.5f;
    // Below a height of about 1.48 the wheels shrink with the car. Body and wheels then take 73
    // percent of the height, so the cabin's share cannot fall to zero.
    const float wheelRadius = std::min(0.34f, s.y * 0.23f);
    Piece(o, "Body", Mesh::RoundedBox({s.x, bodyHeight, s.z}, 0.12f), palette.Solid(ob.color),
          {0, wheelRadius + bodyHeight * 0.5f, 0});
    // Variants move the cabin: saloons sit it in the middle, hatchbacks further back.
    const float cabinShift = (ob.variant % 2 == 0) ? 0.0f : -0.35f;
    Piece(o, "Cabin", Mesh::RoundedBox({s.x * 0.86f, s.y - bodyHeight - wheelRadius, s.z * 0.5f}, 0.1f),
          palette.Solid(Color{0.12f, 0.14f, 0.18f, 1}),
          {0, wheelRadius + bodyHeight + (s.y - bodyHeight - wheelRadius) * 0.5f, cabinShift});
    // One mesh serves all four wheels. Set in by 0.12 with a width of 0.22, they stay 0.01 inside
    // the car's sides.
    auto wheel = Mesh::Wheel(wheelRadius, 0.22f);
    const auto tyre = palette.Solid(Color{0.08f, 0.08f, 0.08f, 1});
    for (float side : {-1.0f, 1.0f})
    {
        for (float end : {-1.0f, 1.0f})
            Piece(o, "Wheel", wheel, tyre, {side * (s.x * 0.5f - 0.12f), wheelRadius, end * s.z * 0.32f});
    }
}

void DressTyreStack(GameObject& o, const Obstacle& ob, Palette& palette)
{
    const float r = std::max(ob.size.x, ob.size.z) * 0.5f;
    // One tyre for about 0.3 m of height, and at least one, which also keeps the division below
    // from dividing by zero. A height of 1.0 gives three tyres of 0.333 each.
    const int tyres = std::max(1, static_cast<int>(std::round(ob.size.y / 0.3f)));
    const float h = ob.size.y / tyres;
    // Each tyre fills 92 percent of its share, so a thin gap shows between neighbours.
    auto mesh = Mesh::Cylinder(r, h * 0.92f);
    for (int i = 0; i < tyres; ++i)
        Piece(o, "Tyre", mesh, palette.Solid(ob.color), {0, h * (i + 0.5f), 0});
}

void DressObstacle(GameObject& o, const Obstacle& ob, Palette& palette)
{
    const Vec3 s = ob.size;
    const Vec3 middle{0, s.y * 0.5f, 0};
    const float r = std::max(s.x, s.z) * 0.5f;
    switch (ob.kind)
    {
    case ObstacleKind::Cone:
        DressCone(o, ob, palette);
        break;
    case ObstacleKind::ParkedCar:
        DressParkedCar(o, ob, palette);
        break;
    case ObstacleKind::TyreStack:
        DressTyreStack(o, ob, palette);
        break;
    case ObstacleKind::Barrier:
        Piece(o, "Body", Mesh::Box(s), palette.Solid(ob.color, palette.Stripes()), middle);
        break;
    case ObstacleKind::Boom:
    {
        // A striped arm at bonnet height with a counterweight at its hinge; the collider fills the
        // space under it, as the arm stops any car body that tries to pass.
        const float arm = std::min(0.14f, s.y * 0.3f);
        Piece(o, "Arm", Mesh::Box({s.x, arm, std::min(s.z, 0.12f)}),
              palette.Solid(ob.color, palette.Stripes()), {0, s.y - arm * 0.5f, 0});
        Piece(o, "Weight", Mesh::Box({0.35f, 0.3f, 0.3f}), palette.Solid(Color{0.2f, 0.2f, 0.22f, 1}),
              {-s.x * 0.5f + 0.18f, s.y - 0.15f, 0});
        break;
    }
    case ObstacleKind::Post:
    case ObstacleKind::Bollard:
        Piece(o, "Body", Mesh::Cylinder(r, s.y), palette.Solid(ob.color), middle);
        Piece(o, "Band", Mesh::Cylinder(r * 1.02f, s.y * 0.15f), palette.Solid(Color{0.1f, 0.1f, 0.1f, 1}),
              {0, s.y * 0.75f, 0});
        break;
    case ObstacleKind::Planter:
        Piece(o, "Body", Mesh::Box(s), palette.Solid(ob.color), middle);
        Piece(o, "Bush", Mesh::Box({s.x * 0.85f, s.y * 0.5f, s.z * 0.85f}),
              palette.Solid(Color{0.2f, 0.45f, 0.18f, 1}), {0, s.y + s.y * 0.2f, 0});
        break;
    case ObstacleKind::Kerb:
    case ObstacleKind::Wall:
        Piece(o, "Body", Mesh::Box(s), palette.Solid(ob.color), middle);
        break;
    }
}

// Both shapes start at the ground and turn with the object. For a round kind the larger side of
// the footprint counts as the diameter.
void AddObstacleCollider(GameObject& o, const Obstacle& ob)
{
    if (IsRound(ob.kind))
        AddUpright(o, std::max(ob.size.x, ob.size.z) * 0.5f, ob.size.y);
    else
        AddBox(o, ob.size, {0, ob.size.y * 0.5f, 0});
}

// The reaction to a touch, keyed on the obstacle's own transform so its collider goes with it.
std::shared_ptr<engine::AnimationClip> TouchClip(const Obstacle& ob)
{
    auto clip = std::make_shared<engine::AnimationClip>();
    clip->name = std::string(ToString(ob.animation));
    engine::TransformCurve& curve = clip->Curve();
    // The keys hold the obstacle's full pose, not an offset from it, so place and yaw must be part
    // of them or the obstacle would jump when the clip starts.
    const Vec3 at = OnGround(ob.pose.position);
    const Quat yaw = Yaw(ob.pose.yaw);
    // The tilt is applied first and the yaw second, so the obstacle tips about its own x axis,
    // towards the way it faces, whatever its yaw.
    auto tilt = [&](float degrees) { return yaw * engine::AngleAxis(degrees, Vec3(1, 0, 0)); };
    switch (ob.animation)
    {
    case TouchAnimation::Fall:
        clip->length = 0.6f;
        // Goes past the resting angle to 84 degrees and settles back at 80, where the clip ends
        // with the obstacle lying down.
        curve.rotation = {{0.0f, tilt(0)}, {0.3f, tilt(45)}, {0.5f, tilt(84)}, {0.6f, tilt(80)}};
        curve.position = {{0.0f, at}, {0.6f, at}};
        break;
    case TouchAnimation::Wobble:
        clip->length = 1.2f;
        // The swings change side and shrink, 9, -6, 3, -1, and end upright, so the obstacle
        // finishes in its starting pose.
        curve.rotation = {{0.0f, tilt(0)},  {0.15f, tilt(9)}, {0.4f, tilt(-6)},
                          {0.65f, tilt(3)}, {0.9f, tilt(-1)}, {1.2f, tilt(0)}};
        curve.position = {{0.0f, at}, {1.2f, at}};
        break;
    case TouchAnimation::Slide:
    {
        clip->length = 0.5f;
        const Vec3 forward = yaw * Vec3(0, 0, 1);
        // Covers 0.4 m in the first 0.2 s and only 0.2 m in the next 0.3 s, so it seems to be
        // braked by friction. With a yaw of 90 the slide runs along +x.
        curve.position = {{0.0f, at}, {0.2f, at + forward * 0.4f}, {0.5f, at + forward * 0.6f}};
        curve.rotation = {{0.0f, yaw}, {0.5f, yaw}};
        break;
    }
    // BuildObstacle does not ask for a clip in this case; the curve would stay without keys.
    case TouchAnimation::None:
        break;
    }
    return clip;
}

void AddTouchAnimation(GameObject& o, const Obstacle& ob)
{
    // A moving collider belongs on a kinematic body: the world then sweeps it instead of
    // rebuilding a static shape every frame of the animation.
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    auto controller = std::make_shared<engine::AnimatorController>();
    controller->AddState("Touched", TouchClip(ob));
    auto& animator = o.AddComponent<engine::Animator>();
    animator.controller = std::move(controller);
    // Off until the car touches the obstacle; enabling it starts the clip.
    animator.SetEnabled(false);
    // A knocked cone lies down out of the car's way instead of wedging under it.
    if (ob.animation == TouchAnimation::Fall)
        o.AddComponent<KnockedOver>();
}

void AddMotion(GameObject& o, const Obstacle& ob)
{
    auto& body = o.AddComponent<engine::Rigidbody>();
    body.isKinematic = true;
    body.useGravity = false;
    o.AddComponent<MovingObstacle>().obstacle = ob;
}

GameObject& BuildObstacle(engine::Scene& scene, Transform& parent, const Obstacle& ob, size_t index,
                          Palette& palette)
{
    GameObject& o = scene.CreateObject(std::string(ToString(ob.kind)) + " " + std::to_string(index), &parent);
    o.tag = std::string(kObstacleTag);
    o.transform().SetLocalPosition(OnGround(ob.pose.position));
    o.transform().SetLocalRotation(Yaw(ob.pose.yaw));
    DressObstacle(o, ob, palette);
    AddObstacleCollider(o, ob);
    if (ob.motion.Moves())
        AddMotion(o, ob);
    else if (ob.animation != TouchAnimation::None)
        AddTouchAnimation(o, ob);
    return o;
}

// [SECTION] Decoration ------------------------------------------------------------------------------------

// A pool of warm light under the lamp's head, for the night look; off until the mode lights it.
GameObject& LampLight(engine::Scene& scene, GameObject& lamp, float height)
{
    GameObject& glow = scene.CreateObject("LampLight", &lamp.transform());
    glow.transform().SetLocalPosition({0.0f, height - 0.1f, 0.3f});
    glow.transform().SetLocalEulerAngles({90.0f, 0.0f, 0.0f}); // straight down
    auto& light = glow.AddComponent<engine::Light>();
    light.type = engine::LightType::Spot;
    light.color = Color{1.0f, 0.8f, 0.52f, 1};
    // A cone narrow enough that lamps in a row leave dark gaps between their pools.
    light.intensity = 6.0f;
    light.range = height * 1.8f;
    light.spotAngle = 75.0f;
    glow.SetActive(false);
    return glow;
}

GameObject* BuildDecoration(engine::Scene& scene, Transform& parent, const Decoration& d, Palette& palette)
{
    GameObject& o = scene.CreateObject(std::string(ToString(d.kind)), &parent);
    o.transform().SetLocalPosition(OnGround(d.pose.position));
    o.transform().SetLocalRotation(Yaw(d.pose.yaw));
    const Vec3 s = d.size;
    switch (d.kind)
    {
    case DecorationKind::Tree:
        Piece(o, "Trunk", Mesh::Cylinder(0.18f, s.y * 0.45f), palette.Solid(Color{0.35f, 0.24f, 0.15f, 1}),
              {0, s.y * 0.225f, 0});
        Piece(o, "Crown", Mesh::Sphere(std::max(s.x, s.z) * 0.5f), palette.Solid(d.color),
              {0, s.y * 0.65f, 0});
        if (d.solid)
            AddUpright(o, 0.2f, s.y * 0.45f);
        break;
    case DecorationKind::Lamp:
    {
        Piece(o, "Post", Mesh::Cylinder(s.x * 0.3f, s.y), palette.Solid(d.color), {0, s.y * 0.5f, 0});
        auto light = std::make_shared<Material>("Lamp", Color{1.0f, 0.9f, 0.65f, 1});
        light->unlit = true;
        Piece(o, "Head", Mesh::Box({0.5f, 0.15f, 0.8f}), light, {0, s.y, 0.3f});
        if (d.solid)
            AddUpright(o, 0.15f, s.y);
        return &LampLight(scene, o, s.y);
    }
    case DecorationKind::Grass:
    {
        auto& grass = Piece(o, "Patch", Mesh::Plane(s.x, s.z, 0.25f),
                            palette.Solid(d.color, palette.Floor(FloorLook::Grass)), {0, 0.005f, 0});
        grass.GetComponent<engine::MeshRenderer>()->castShadows = false;
        break;
    }
    case DecorationKind::Building:
    case DecorationKind::Bench:
        Piece(o, "Body", Mesh::Box(s), palette.Solid(d.color), {0, s.y * 0.5f, 0});
        if (d.solid)
            AddBox(o, s, {0, s.y * 0.5f, 0});
        break;
    }
    return nullptr;
}

// [SECTION] Ground and bays -------------------------------------------------------------------------------

GameObject& BuildFloor(engine::Scene& scene, Transform& root, const Ground& ground, Palette& palette)
{
    GameObject& floor = scene.CreateObject("Floor", &root);
    // The texture repeats every 4 m, about the size of its pattern on a real lot.
    auto& renderer =
        floor.AddComponent<engine::MeshRenderer>(Mesh::Plane(ground.size.x, ground.size.y, 0.25f),
                                                 palette.Solid(ground.color, palette.Floor(ground.floor)));
    renderer.castShadows = false;
    // A slab 1 m thick, centred half a metre down so that its top face is level with the ground.
    AddBox(floor, {ground.size.x, 1.0f, ground.size.y}, {0, -0.5f, 0});

    // Low walls keep the car on the lot. They are not obstacles: running into one costs no life.
    GameObject& edges = scene.CreateObject("Edges", &root);
    const auto grey = palette.Solid(Color{0.55f, 0.55f, 0.53f, 1});
    const engine::Vec2 half = ground.size * 0.5f;
    // The first pair is longer by two thicknesses and closes the corners: a ground of 30 by 20
    // gets walls of 30.8 along x and 20 along z.
    const Vec3 sizes[2] = {{ground.size.x + 2 * kEdgeThickness, kEdgeHeight, kEdgeThickness},
                           {kEdgeThickness, kEdgeHeight, ground.size.y}};
    // Moved out by half a thickness, so the inner faces stand on the edge of the ground: with a
    // half depth of 10 the wall is centred at 10.2.
    const Vec3 places[4] = {{0, 0, half.y + kEdgeThickness * 0.5f},
                            {0, 0, -half.y - kEdgeThickness * 0.5f},
                            {half.x + kEdgeThickness * 0.5f, 0, 0},
                            {-half.x - kEdgeThickness * 0.5f, 0, 0}};
    for (int i = 0; i < 4; ++i)
    {
        // Integer division pairs places 0 and 1 with the first size and 2 and 3 with the second,
        // so the order of both arrays must stay in step.
        const Vec3 size = sizes[i / 2];
        GameObject& edge = scene.CreateObject("Edge", &edges.transform());
        edge.transform().SetLocalPosition(places[i]);
        Piece(edge, "Body", Mesh::Box(size), grey, {0, size.y * 0.5f, 0});
        AddBox(edge, size, {0, size.y * 0.5f, 0});
    }
    return floor;
}

// A block letter P in the middle of the bay the car must reach, reading from its entrance, so the bay
// is told from the others by its shape as well as its colour.
void PaintLetterP(GameObject& lines, const ParkingBay& bay, const std::shared_ptr<Material>& paint)
{
    const float h = std::min(1.6f, bay.length * 0.3f);
    const float wide = h * 0.62f;
    const float s = h * 0.16f; // stroke
    const float y = kLineHeight;
    Piece(lines, "P stem", Mesh::Plane(s, h), paint, {-wide * 0.5f + s * 0.5f, y, 0});
    Piece(lines, "P top", Mesh::Plane(wide, s), paint, {0, y, h * 0.5f - s * 0.5f});
    Piece(lines, "P middle", Mesh::Plane(wide, s), paint, {0, y, s * 0.5f});
    Piece(lines, "P bowl", Mesh::Plane(s, h * 0.5f), paint, {wide * 0.5f - s * 0.5f, y, h * 0.25f});
}

// The outline of a bay in paint, plus a faint fill and a letter for the bay the car must reach.
void PaintBay(GameObject& lines, const ParkingBay& bay, Palette& palette, bool target)
{
    const auto paint = palette.Decal(target ? Color{1.0f, 0.85f, 0.1f, 1} : Color::White(), palette.Paint());
    const float w = bay.lineWidth;
    const float x = bay.width * 0.5f - w * 0.5f;
    const float z = bay.length * 0.5f - w * 0.5f;
    auto side = Mesh::Plane(w, bay.length);
    auto end = Mesh::Plane(bay.width, w);
    for (float sign : {-1.0f, 1.0f})
    {
        Piece(lines, "Side", side, paint, {sign * x, kLineHeight, 0});
        Piece(lines, "End", end, paint, {0, kLineHeight, sign * z});
    }
    if (target)
    {
        Piece(lines, "Fill", Mesh::Plane(bay.width - 2 * w, bay.length - 2 * w),
              palette.Decal(Color{1.0f, 0.85f, 0.1f, 0.18f}, palette.Paint()), {0, kLineHeight * 0.5f, 0});
        PaintLetterP(lines, bay, paint);
    }
}

// The trigger sits on the returned object itself, and the paint hangs below it in a child, so both
// follow the bay's position and yaw.
GameObject& BuildParkingSpot(engine::Scene& scene, Transform& root, const ParkingBay& bay, Palette& palette)
{
    GameObject& spot = scene.CreateObject("ParkingSpot", &root);
    spot.transform().SetLocalPosition(OnGround(bay.pose.position));
    spot.transform().SetLocalRotation(Yaw(bay.pose.yaw));
    // Inside the lines, so a car squeezed against a neighbour's line is not yet parked.
    AddBox(spot, {bay.width - 2 * bay.lineWidth, kTriggerHeight, bay.length - 2 * bay.lineWidth},
           {0, kTriggerBottom + kTriggerHeight * 0.5f, 0}, true);
    GameObject& lines = scene.CreateObject("Lines", &spot.transform());
    PaintBay(lines, bay, palette, true);
    return spot;
}

// Practice bays are paint only: they get no trigger, so nothing here reports a car standing in
// one. Without bays the group is not created at all.
void BuildPracticeBays(engine::Scene& scene, Transform& root, const std::vector<ParkingBay>& bays,
                       Palette& palette)
{
    if (bays.empty())
        return;
    GameObject& group = Group(scene, root, "Bays");
    for (const ParkingBay& bay : bays)
    {
        GameObject& lines = scene.CreateObject("Bay", &group.transform());
        lines.transform().SetLocalPosition(OnGround(bay.pose.position));
        lines.transform().SetLocalRotation(Yaw(bay.pose.yaw));
        PaintBay(lines, bay, palette, false);
    }
}

} // namespace

// The level number plays no part in the name of a practice course; any other course reads like
// "Level 3".
std::string CourseRootName(const CourseData& course)
{
    return course.IsPractice() ? std::string("Practice ground") : "Level " + std::to_string(course.level);
}

BuiltCourse BuildCourse(engine::Scene& scene, const CourseData& course, engine::Transform* parent,
                        bool active)
{
    Palette palette;
    BuiltCourse built;
    built.root = &scene.CreateObject(CourseRootName(course), parent);
    Transform& root = built.root->transform();
    built.floor = &BuildFloor(scene, root, course.ground, palette);
    built.parkingSpot = &BuildParkingSpot(scene, root, course.spot, palette);
    BuildPracticeBays(scene, root, course.practiceBays, palette);

    GameObject& obstacles = Group(scene, root, "Obstacles");
    built.obstacles.reserve(course.obstacles.size());
    for (size_t i = 0; i < course.obstacles.size(); ++i)
        built.obstacles.push_back(
            &BuildObstacle(scene, obstacles.transform(), course.obstacles[i], i, palette));

    GameObject& decoration = Group(scene, root, "Decoration");
    for (const Decoration& d : course.decoration)
    {
        if (GameObject* light = BuildDecoration(scene, decoration.transform(), d, palette))
            built.lampLights.push_back(light);
    }

    built.root->SetActive(active);
    return built;
}

} // namespace kerbside
