/*
 * Builds a complete demonstration course in code: light and camera first, then ground, painted
 * markings, props and three cars. BuildShowcase makes one Kit of shared materials and meshes and
 * passes it by const reference to the ground, marking and prop builders, while the cars make their
 * own. The night flag picks the colours and the light, and decides whether the street lamps and
 * the main car's beams shine. Positions are in metres with y up, and many of them depend on one
 * another, so moving the road, the bays or a car means checking its neighbours.
 */
#include "scenes/ShowcaseScene.h"

#include "scenes/SceneKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::MeshRenderer;
using engine::RenderQueue;
using engine::Scene;
using engine::Texture;
using engine::Vec3;

namespace
{

// ---------------------------------------------------------------------------------------------------
// Materials and shared meshes, made once per build so every cone shares one mesh and one material.

// A soft dark disc drawn on the ground under the cars, so they sit on the road in any light.
std::shared_ptr<Texture> ContactShadowTexture()
{
    auto t = Texture::Solid(64, 64, Color{0, 0, 0, 0}, "ContactShadow");
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
        {
            // Pixel centres are mapped to -1..1 across the texture: x 0 gives about -0.98 and x 63
            // about 0.98.
            const float dx = (x + 0.5f) / 32.0f - 1.0f, dy = (y + 0.5f) / 32.0f - 1.0f;
            const float d = std::sqrt(dx * dx * 0.9f + dy * dy);
            // The clamp must come before the power below. In the corners d reaches about 1.36, and
            // a negative base with a fractional exponent would give NaN.
            const float a = std::clamp(1.0f - d, 0.0f, 1.0f);
            // The exponent below 1 keeps the middle dark and lets the fade happen near the rim:
            // halfway out, 0.5 becomes about 0.57, for an alpha of 0.43 against nearly 0.75 at the
            // centre.
            t->SetPixel(x, y, Color{0, 0, 0, std::pow(a, 0.8f) * 0.75f});
        }
    // Without clamping, filtering at the border could blend in pixels from the opposite edge.
    t->wrap = engine::TextureWrap::Clamp;
    return t;
}

// The shared parts of one build. Handing a member to PlaceMesh copies the pointer, so the kit
// stays usable for the next prop and may go out of scope once the scene is built.
struct Kit
{
    // Kept with the parts so that Lamp can tell whether to add a real light.
    bool night = false;
    std::shared_ptr<Material> asphalt, concrete, grass, kerb, whitePaint, yellowPaint;
    std::shared_ptr<Material> coneOrange, coneWhite, barrier, post, metal, lampHead, trunk, leaves;
    std::shared_ptr<Mesh> cone, coneBand, coneBase, lampPole, lampArm, lampBox, treeTrunk, treeTop;
};

/// A flat strip of paint (or shadow) just above the ground, drawn as a decal.
void Decal(Scene& scene, const char* name, const std::shared_ptr<Material>& material, float x, float z,
           float width, float length, float yaw = 0.0f)
{
    // Width runs along x and length along z until yaw turns the strip. The 3 mm lift keeps it from
    // sharing a plane with the road at y 0. The draw queue comes from the material, so only
    // materials set to the Decal queue belong here.
    GameObject& o = PlaceMesh(scene, name, Mesh::Plane(width, length, 1.0f), material, Vec3(x, 0.003f, z),
                              nullptr, Vec3(0.0f, yaw, 0.0f));
    o.GetComponent<MeshRenderer>()->castShadows = false;
}

// Night changes four of the materials: the sidewalk's tint and the emission of the bay paint, the
// cone bands and the lamp heads. The others look different at night only through the scene's
// light.
Kit MakeKit(bool night)
{
    Kit k;
    k.night = night;
    k.asphalt = std::make_shared<Material>("Asphalt");
    k.asphalt->SetMainTexture(Texture::Asphalt(256, 11));
    k.asphalt->SetFloat(engine::kGlossinessProperty, 0.0f);
    k.concrete = std::make_shared<Material>("Sidewalk", night ? Color{0.62f, 0.62f, 0.66f, 1}
                                                              : Color{0.92f, 0.9f, 0.86f, 1});
    k.concrete->SetMainTexture(Texture::Concrete(256, 5));
    k.concrete->SetFloat(engine::kGlossinessProperty, 0.0f);
    k.grass = std::make_shared<Material>("Grass");
    k.grass->SetMainTexture(Texture::Grass(256, 8));
    k.grass->SetFloat(engine::kGlossinessProperty, 0.0f);
    k.kerb = std::make_shared<Material>("Kerb");
    k.kerb->SetMainTexture(
        Texture::Stripes(64, 2, Color{0.86f, 0.16f, 0.13f, 1}, Color{0.95f, 0.95f, 0.93f, 1}));
    k.kerb->SetFloat(engine::kGlossinessProperty, 0.2f);

    // One texture serves both paints; the material colour tints it white or yellow.
    auto paintTexture = Texture::PaintedLines(128, 4);
    k.whitePaint = std::make_shared<Material>("LinePaint", Color{0.95f, 0.95f, 0.92f, 0.95f});
    k.whitePaint->SetMainTexture(paintTexture);
    k.whitePaint->queue = RenderQueue::Decal;
    k.yellowPaint = std::make_shared<Material>("BayPaint", Color{1.0f, 0.78f, 0.1f, 1.0f});
    k.yellowPaint->SetMainTexture(paintTexture);
    k.yellowPaint->queue = RenderQueue::Decal;
    // A faint emission keeps the target bay readable in the dark. Black by day adds nothing.
    k.yellowPaint->SetColor(engine::kEmissionProperty,
                            night ? Color{0.05f, 0.035f, 0.0f, 1} : Color{0, 0, 0, 1});

    k.coneOrange = Paint("Cone", Color{1.0f, 0.38f, 0.05f, 1}, 0.35f);
    k.coneWhite = Glow("ConeBand", Color{0.95f, 0.95f, 0.95f, 1},
                       night ? Color{0.25f, 0.25f, 0.25f, 1} : Color{0, 0, 0, 1});
    k.barrier = std::make_shared<Material>("Barrier");
    k.barrier->SetMainTexture(
        Texture::Stripes(64, 4, Color{0.9f, 0.12f, 0.1f, 1}, Color{0.96f, 0.96f, 0.96f, 1}));
    k.barrier->SetFloat(engine::kGlossinessProperty, 0.4f);
    k.post = Paint("Post", Color{0.2f, 0.21f, 0.23f, 1}, 0.3f);
    k.metal = Paint("Metal", Color{0.45f, 0.47f, 0.5f, 1}, 0.5f);
    // At night the emission goes above 1, so the head looks brighter than a lit surface; by day a
    // trace remains. This only colours the mesh, and the light on the ground is added in Lamp.
    k.lampHead = Glow("LampHead", Color{1.0f, 0.93f, 0.75f, 1},
                      night ? Color{1.6f, 1.35f, 0.9f, 1} : Color{0.1f, 0.1f, 0.08f, 1});
    k.trunk = Paint("Trunk", Color{0.36f, 0.24f, 0.15f, 1}, 0.05f);
    k.leaves = Paint("Leaves", Color{0.2f, 0.45f, 0.18f, 1}, 0.1f);

    // These sizes and the offsets in Cone, Lamp and Tree belong together. The 5.2 m pole is placed
    // at y 2.6 and the 1.6 m trunk at 0.8, half their lengths, so that they stand on their root's
    // origin. Change a length and its offset together.
    k.cone = Mesh::Cone(0.2f, 0.72f, 14);
    k.coneBand = Mesh::Cylinder(0.112f, 0.11f, 14);
    k.coneBase = Mesh::RoundedBox(Vec3(0.46f, 0.05f, 0.46f), 0.02f, 1);
    k.lampPole = Mesh::Cylinder(0.07f, 5.2f, 8);
    k.lampArm = Mesh::Box(Vec3(0.08f, 0.08f, 1.4f));
    k.lampBox = Mesh::RoundedBox(Vec3(0.32f, 0.12f, 0.6f), 0.04f, 1);
    k.treeTrunk = Mesh::Cylinder(0.16f, 1.6f, 6);
    k.treeTop = Mesh::Cone(1.3f, 3.6f, 8);
    return k;
}

// ---------------------------------------------------------------------------------------------------
// The ground: asphalt between two kerbs, a sidewalk on the left, grass all round.

void BuildGround(Scene& scene, const Kit& k)
{
    // The road is 22 m wide and 70 m long; the grass pieces meet its edges instead of lying under
    // it, so no two surfaces share a plane.
    GameObject& road =
        PlaceMesh(scene, "Road", Mesh::Plane(22.0f, 70.0f, 0.25f, 6), k.asphalt, Vec3(2.0f, 0.0f, 10.0f));
    // A flat ground plane has nothing below it to shade, so it is left out of the shadow pass.
    road.GetComponent<MeshRenderer>()->castShadows = false;
    // The road spans x -9 to 13 and z -25 to 45. The sidewalk takes x -13 to -9.3, and the left
    // kerb fills the 0.3 m between them. The kerbs are 0.16 m high against the sidewalk's 0.12, so
    // they stand 4 cm proud of it.
    PlaceMesh(scene, "Sidewalk", Mesh::Box(Vec3(3.7f, 0.12f, 70.0f), 0.35f), k.concrete,
              Vec3(-11.15f, 0.06f, 10.0f));
    PlaceMesh(scene, "KerbLeft", Mesh::Box(Vec3(0.3f, 0.16f, 70.0f), 0.5f), k.kerb,
              Vec3(-9.15f, 0.08f, 10.0f));
    PlaceMesh(scene, "KerbRight", Mesh::Box(Vec3(0.3f, 0.16f, 70.0f), 0.5f), k.kerb,
              Vec3(13.15f, 0.08f, 10.0f));
    // Each row is a centre and a size. The first piece ends at x -13, the sidewalk's outer edge,
    // and the second starts at 13.3, the right kerb's outer edge. The last two start at z 45 and
    // end at z -25, where the road stops. A change to the road's size has to be carried into these
    // numbers.
    const struct
    {
        float x, z, w, d;
    } grass[] = {{-43.0f, 10.0f, 60.0f, 70.0f},
                 {46.65f, 10.0f, 66.7f, 70.0f},
                 {2.0f, 95.0f, 200.0f, 100.0f},
                 {2.0f, -62.5f, 200.0f, 75.0f}};
    for (const auto& g : grass)
    {
        GameObject& o =
            PlaceMesh(scene, "Grass", Mesh::Plane(g.w, g.d, 0.2f, 8), k.grass, Vec3(g.x, 0.0f, g.z));
        o.GetComponent<MeshRenderer>()->castShadows = false;
    }
    // The road's ends have no kerb; a strip of concrete closes them off cleanly.
    PlaceMesh(scene, "RoadEnd", Mesh::Box(Vec3(22.6f, 0.12f, 0.6f), 0.35f), k.concrete,
              Vec3(2.0f, 0.06f, 45.3f));
    // The strip is 22.6 m wide, not 22, so that it also covers the ends of both kerbs, from x -9.3
    // to 13.3.
    PlaceMesh(scene, "RoadEnd", Mesh::Box(Vec3(22.6f, 0.12f, 0.6f), 0.35f), k.concrete,
              Vec3(2.0f, 0.06f, -25.3f));
}

void BuildMarkings(Scene& scene, const Kit& k)
{
    // Edge lines, a dashed centre line, and a row of bays on the right with the target bay in yellow.
    Decal(scene, "EdgeLine", k.whitePaint, -8.55f, 10.0f, 0.14f, 69.0f);
    // Both edge lines run 0.45 m inside the road's edge, and their 69 m leave half a metre free at
    // either end.
    Decal(scene, "EdgeLine", k.whitePaint, 12.55f, 10.0f, 0.14f, 69.0f);
    // Dashes of 2.4 m every 4.5 m leave gaps of 2.1 m. The last is centred at z 43.5 and ends at
    // 44.7, just short of the road's end at 45.
    for (float z = -24.0f; z < 44.0f; z += 4.5f)
        Decal(scene, "CentreDash", k.whitePaint, -2.6f, z, 0.13f, 2.4f);
    const float bayX0 = 7.2f, bayX1 = 12.4f, bayDepth = bayX1 - bayX0;
    // Seven lines from z -2 to 14.2, 2.7 m apart, bound six bays.
    for (int i = 0; i <= 6; ++i)
    {
        const float z = -2.0f + 2.7f * static_cast<float>(i);
        Decal(scene, "BayLine", k.whitePaint, (bayX0 + bayX1) * 0.5f, z, bayDepth, 0.13f);
    }
    // The target bay: a yellow frame with a cross, between the third and fourth white lines.
    const float z0 = -2.0f + 2.7f * 3.0f + 0.25f, z1 = z0 + 2.2f, cx = (bayX0 + bayX1) * 0.5f - 0.05f;
    // The target lies between the lines for i 3 and i 4, at z 6.1 and 8.8. The strips are centred
    // at z 6.35 and 8.55, so each keeps 0.25 m from its white line.
    Decal(scene, "TargetFrame", k.yellowPaint, cx, z0, bayDepth - 0.5f, 0.16f);
    Decal(scene, "TargetFrame", k.yellowPaint, cx, z1, bayDepth - 0.5f, 0.16f);
    // The extra 0.16 m is one strip width. It carries the side strips to the outer edges of the
    // other two, z 6.27 to 8.63, and closes the corners.
    Decal(scene, "TargetFrame", k.yellowPaint, bayX0 + 0.33f, (z0 + z1) * 0.5f, 0.16f, z1 - z0 + 0.16f);
    Decal(scene, "TargetFrame", k.yellowPaint, bayX1 - 0.43f, (z0 + z1) * 0.5f, 0.16f, z1 - z0 + 0.16f);
    // The cross joins the centres of the frame's strips, which are 4.44 m apart in x and 2.2 m in
    // z. A strip's length lies along z at yaw 0, so the angle is measured from z, with the x
    // extent as first argument: about 63.6 degrees, with a length of about 4.96 m. The factor
    // turns radians into degrees, which Decal expects.
    const float diag = std::atan2(bayDepth - 0.76f, z1 - z0) * 57.2957795f;
    const float len = std::hypot(bayDepth - 0.76f, z1 - z0);
    Decal(scene, "TargetCross", k.yellowPaint, cx, (z0 + z1) * 0.5f, 0.14f, len, diag);
    Decal(scene, "TargetCross", k.yellowPaint, cx, (z0 + z1) * 0.5f, 0.14f, len, -diag);
}

GameObject& Cone(Scene& scene, const Kit& k, float x, float z)
{
    GameObject& root = scene.CreateObject("Cone");
    // The tag sits on the root; the meshes below it get none here.
    root.tag = "Obstacles";
    root.transform().SetPosition(Vec3(x, 0.0f, z));
    // The base is 5 cm thick and centred at 2.5 cm, so it rests on the ground.
    PlaceMesh(scene, "ConeBase", k.coneBase, k.coneOrange, Vec3(0.0f, 0.025f, 0.0f), &root.transform());
    PlaceMesh(scene, "ConeBody", k.cone, k.coneOrange, Vec3(0.0f, 0.04f, 0.0f), &root.transform());
    PlaceMesh(scene, "ConeBand", k.coneBand, k.coneWhite, Vec3(0.0f, 0.38f, 0.0f), &root.transform());
    return root;
}

void Barrier(Scene& scene, const Kit& k, float x, float z, float yaw)
{
    GameObject& root = scene.CreateObject("Barrier");
    root.tag = "Obstacles";
    root.transform().SetPosition(Vec3(x, 0.0f, z));
    // The yaw is set on the root, so boards, legs and feet turn as one.
    root.transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
    PlaceMesh(scene, "BarrierBoard", Mesh::RoundedBox(Vec3(2.2f, 0.32f, 0.08f), 0.03f, 1), k.barrier,
              Vec3(0.0f, 0.85f, 0.0f), &root.transform());
    PlaceMesh(scene, "BarrierBoard", Mesh::RoundedBox(Vec3(2.2f, 0.2f, 0.08f), 0.03f, 1), k.barrier,
              Vec3(0.0f, 0.4f, 0.0f), &root.transform());
    // The legs stand 0.15 m in from the ends of the 2.2 m boards, and 4 cm behind their middle so
    // that the boards stay in front.
    for (float side : {-0.95f, 0.95f})
    {
        PlaceMesh(scene, "BarrierLeg", Mesh::Box(Vec3(0.08f, 1.05f, 0.08f)), k.metal,
                  Vec3(side, 0.52f, 0.04f), &root.transform());
        PlaceMesh(scene, "BarrierFoot", Mesh::Box(Vec3(0.12f, 0.06f, 0.7f)), k.metal,
                  Vec3(side, 0.03f, 0.04f), &root.transform());
    }
}

void Lamp(Scene& scene, const Kit& k, float x, float z, float yaw)
{
    GameObject& root = scene.CreateObject("StreetLamp");
    root.transform().SetPosition(Vec3(x, 0.12f, z));
    root.transform().SetEulerAngles(Vec3(0.0f, yaw, 0.0f));
    PlaceMesh(scene, "LampPole", k.lampPole, k.post, Vec3(0.0f, 2.6f, 0.0f), &root.transform());
    // The arm mesh is long in z, so a quarter turn lays it along the lamp's +x, from -0.1 to 1.3,
    // with the head near its tip. A lamp with yaw 180 therefore reaches towards -x.
    PlaceMesh(scene, "LampArm", k.lampArm, k.post, Vec3(0.6f, 5.1f, 0.0f), &root.transform(),
              Vec3(0.0f, 90.0f, 0.0f));
    PlaceMesh(scene, "LampHead", k.lampBox, k.lampHead, Vec3(1.25f, 5.0f, 0.0f), &root.transform(),
              Vec3(0.0f, 90.0f, 0.0f));
    // By day the lamp is only meshes and adds no light to the scene.
    if (!k.night)
        return;
    GameObject& glow = scene.CreateObject("LampLight", &root.transform());
    // The light hangs just below the head, whose underside is at 4.94, and a pitch of 90 degrees
    // points it straight down.
    glow.transform().SetLocalPosition(Vec3(1.25f, 4.8f, 0.0f));
    glow.transform().SetLocalEulerAngles(Vec3(90.0f, 0.0f, 0.0f));
    auto& light = glow.AddComponent<engine::Light>();
    light.type = engine::LightType::Spot;
    light.color = Color{1.0f, 0.78f, 0.48f, 1};
    light.intensity = 5.0f;
    light.range = 14.0f;
    light.spotAngle = 120.0f;
}

void Tree(Scene& scene, const Kit& k, float x, float z, float scale)
{
    GameObject& root = scene.CreateObject("Tree");
    root.transform().SetPosition(Vec3(x, 0.0f, z));
    // Scaling the root scales the children's offsets too, so trunk and crown stay joined at any
    // size.
    root.transform().SetLocalScale(Vec3(scale));
    PlaceMesh(scene, "TreeTrunk", k.treeTrunk, k.trunk, Vec3(0.0f, 0.8f, 0.0f), &root.transform());
    PlaceMesh(scene, "TreeTop", k.treeTop, k.leaves, Vec3(0.0f, 1.3f, 0.0f), &root.transform());
}

void BuildProps(Scene& scene, const Kit& k)
{
    // Cones mark the lane into the bays; barriers close the course's far end.
    for (int i = 0; i < 6; ++i)
        Cone(scene, k, 4.4f, 1.0f + 3.2f * static_cast<float>(i));
    // These two stand just outside the bays' open end, on either side of the target bay, whose
    // middle is at z 7.45.
    Cone(scene, k, 6.6f, 3.6f);
    Cone(scene, k, 6.6f, 11.2f);
    // The centres are 2.5 m apart and the boards 2.2 m long, so the row at x -6.5, -4, -1.5 and 1
    // has gaps of 0.3 m.
    for (int i = 0; i < 4; ++i)
        Barrier(scene, k, -6.5f + 2.5f * static_cast<float>(i), 34.0f, 0.0f);
    Barrier(scene, k, 6.0f, 36.5f, -25.0f);
    // Lamps on the sidewalk and beyond the bays, arms reaching over the road.
    for (float z : {-14.0f, 10.0f, 34.0f})
        Lamp(scene, k, -11.6f, z, 0.0f);
    // Yaw 180 turns the arms of the right-hand lamps back towards the road.
    for (float z : {-4.0f, 19.0f})
        Lamp(scene, k, 13.8f, z, 180.0f);
    // Each row is x, z and scale. The spots all lie on the grass, outside x -13 to 13.3 or beyond
    // z 45; keep to that when adding one.
    const float trees[][3] = {{-16.0f, -6.0f, 1.0f}, {-18.5f, 8.0f, 1.3f},  {-15.5f, 22.0f, 0.9f},
                              {-20.0f, 30.0f, 1.2f}, {17.0f, 2.0f, 1.1f},   {19.5f, 16.0f, 1.4f},
                              {16.5f, 28.0f, 1.0f},  {-4.0f, 52.0f, 1.5f},  {8.0f, 55.0f, 1.2f},
                              {20.0f, 48.0f, 1.3f},  {-24.0f, 44.0f, 1.1f}, {16.0f, -12.0f, 1.2f}};
    for (const auto& t : trees)
        Tree(scene, k, t[0], t[1], t[2]);
}

// ---------------------------------------------------------------------------------------------------
// Light and camera

void BuildLook(Scene& scene, bool night)
{
    // The settings belong to this scene, so the preset chosen here colours no other one.
    engine::RenderSettings& look = engine::RenderSettings::For(scene);
    night ? look.ApplyNight() : look.ApplyDay();

    GameObject& sunObject = scene.CreateObject(night ? "Moon" : "Directional Light");
    // Light from the left of the view, so shadows fall across the road where the camera sees them.
    sunObject.transform().SetEulerAngles(night ? Vec3(38.0f, -140.0f, 0.0f) : Vec3(34.0f, 124.0f, 0.0f));
    auto& sun = sunObject.AddComponent<engine::Light>();
    sun.type = engine::LightType::Directional;
    sun.shadows = true;
    // The moon gets little more than a quarter of the sun's intensity, which leaves room for the
    // street lamps and headlights to show.
    if (night)
    {
        sun.color = Color{0.42f, 0.5f, 0.72f, 1};
        sun.intensity = 0.35f;
        sun.shadowStrength = 0.6f;
    }
    else
    {
        sun.color = Color{1.0f, 0.95f, 0.84f, 1};
        sun.intensity = 1.25f;
        sun.shadowStrength = 0.85f;
    }

    GameObject& camObject = scene.CreateObject("Main Camera");
    camObject.tag = "MainCamera";
    const Vec3 eye(-5.2f, 3.1f, -8.6f), target(2.2f, 0.5f, 3.0f);
    camObject.transform().SetPosition(eye);
    // The view direction must have length 1 and must not be parallel to the up vector. Moving the
    // eye straight above the target, or onto it, would leave no valid rotation.
    camObject.transform().SetRotation(engine::LookRotation(glm::normalize(target - eye), Vec3(0, 1, 0)));
    auto& camera = camObject.AddComponent<engine::Camera>();
    camera.fieldOfView = 50.0f;
    camera.clearFlags = engine::CameraClearFlags::Skybox;
    camera.backgroundColor = night ? Color{0.02f, 0.03f, 0.07f, 1} : Color{0.45f, 0.64f, 0.88f, 1};
    // The farthest corner of the grass is under 200 m from the eye, so the ground is not cut off.
    camera.farClipPlane = 400.0f;
}

} // namespace

// ---------------------------------------------------------------------------------------------------
// The car

GameObject& BuildShowcaseCar(Scene& scene, const char* name, const Color& paint, bool headlightsOn)
{
    GameObject& car = scene.CreateObject(name);
    // Each car starts as the player's; a caller that wants a parked one replaces the tag.
    car.tag = "Player";
    engine::Transform* root = &car.transform();
    // Materials are made anew for each car, so recolouring one leaves the others alone.
    auto body = Paint("CarPaint", paint, 0.75f);
    auto glass = Paint("Glass", Color{0.07f, 0.09f, 0.12f, 1}, 0.92f);
    auto trim = Paint("Trim", Color{0.12f, 0.12f, 0.13f, 1}, 0.3f);
    auto tyre = Paint("Tyre", Color{0.07f, 0.07f, 0.075f, 1}, 0.08f);
    auto rim = Paint("Rim", Color{0.72f, 0.74f, 0.77f, 1}, 0.7f);
    // The lamps' glow is fixed here at build time. Switching the "Headlights" object later changes
    // the beams but not the look of the lamps.
    const Color headGlow = headlightsOn ? Color{2.2f, 2.1f, 1.8f, 1} : Color{0.25f, 0.25f, 0.22f, 1};
    auto headLamp = Glow("HeadLamp", Color{0.95f, 0.95f, 0.9f, 1}, headGlow);
    auto tailLamp = Glow("TailLamp", Color{0.7f, 0.05f, 0.04f, 1},
                         headlightsOn ? Color{1.1f, 0.05f, 0.03f, 1} : Color{0.25f, 0.01f, 0.01f, 1});

    // The radius of 0.36 is also the height of the wheel centres below, so the tyres just touch
    // the ground.
    const auto wheel = Mesh::Wheel(0.36f, 0.26f, 16);
    const auto rimMesh = Mesh::Cylinder(0.21f, 0.22f, 12);
    PlaceMesh(scene, "Body", Mesh::RoundedBox(Vec3(1.82f, 0.6f, 4.2f), 0.2f, 2), body,
              Vec3(0.0f, 0.62f, 0.0f), root);
    // The cabin's lower edge is at 0.86, 6 cm inside the body's top at 0.92, so no gap shows
    // between them.
    PlaceMesh(scene, "Cabin", Mesh::RoundedBox(Vec3(1.58f, 0.56f, 2.2f), 0.24f, 2), glass,
              Vec3(0.0f, 1.14f, -0.3f), root);
    PlaceMesh(scene, "Roof", Mesh::RoundedBox(Vec3(1.5f, 0.09f, 1.7f), 0.045f, 2), body,
              Vec3(0.0f, 1.42f, -0.4f), root);
    PlaceMesh(scene, "BumperFront", Mesh::RoundedBox(Vec3(1.86f, 0.22f, 0.28f), 0.09f, 2), trim,
              Vec3(0.0f, 0.4f, 2.02f), root);
    PlaceMesh(scene, "BumperRear", Mesh::RoundedBox(Vec3(1.86f, 0.22f, 0.28f), 0.09f, 2), trim,
              Vec3(0.0f, 0.4f, -2.02f), root);
    // The body ends at z 2.1, so a 4 cm grille centred there stands out by 2 cm.
    PlaceMesh(scene, "Grille", Mesh::Box(Vec3(0.8f, 0.14f, 0.04f)), trim, Vec3(0.0f, 0.66f, 2.1f), root);
    // The bumper's face is at z 2.16; the plate is centred a centimetre in front of it so that it
    // isn't swallowed.
    PlaceMesh(scene, "Plate", Mesh::Box(Vec3(0.46f, 0.11f, 0.03f)),
              Paint("Plate", Color{0.95f, 0.95f, 0.9f, 1}, 0.3f), Vec3(0.0f, 0.42f, 2.17f), root);
    // Lamps, mirrors and wheels are placed in mirrored pairs, with side as the sign of x.
    for (float side : {-1.0f, 1.0f})
    {
        PlaceMesh(scene, "HeadLamp", Mesh::RoundedBox(Vec3(0.38f, 0.13f, 0.08f), 0.03f, 1), headLamp,
                  Vec3(side * 0.6f, 0.74f, 2.08f), root);
        PlaceMesh(scene, "TailLamp", Mesh::RoundedBox(Vec3(0.36f, 0.12f, 0.08f), 0.03f, 1), tailLamp,
                  Vec3(side * 0.62f, 0.76f, -2.08f), root);
        PlaceMesh(scene, "Mirror", Mesh::RoundedBox(Vec3(0.22f, 0.12f, 0.1f), 0.04f, 1), body,
                  Vec3(side * 0.98f, 1.0f, 0.62f), root);
        for (float end : {-1.0f, 1.0f})
        {
            const Vec3 at(side * 0.84f, 0.36f, end * 1.36f);
            // Wheels sit in the body's shadow anyway; leaving them out of the shadow map saves a
            // third of a car's triangles there.
            PlaceMesh(scene, "Wheel", wheel, tyre, at, root).GetComponent<MeshRenderer>()->castShadows =
                false;
            // The cylinder's axis is upright, so a quarter turn about z lays it along the axle.
            PlaceMesh(scene, "Rim", rimMesh, rim, at, root, Vec3(0.0f, 0.0f, 90.0f))
                .GetComponent<MeshRenderer>()
                ->castShadows = false;
        }
    }
    // Unlit, so that scene light cannot alter the shade; only the texture's alpha decides how dark
    // it gets.
    auto shade = std::make_shared<Material>("ContactShadow", Color{1, 1, 1, 1});
    shade->SetMainTexture(ContactShadowTexture());
    shade->queue = RenderQueue::Decal;
    shade->unlit = true;
    // The plane reaches about 0.35 m past the body on every side, so the soft rim shows. At 4 mm
    // it lies a millimetre above the painted lines and darkens them as well.
    PlaceMesh(scene, "ContactShadow", Mesh::Plane(2.5f, 4.9f, 1.0f), shade, Vec3(0.0f, 0.004f, 0.0f), root)
        .GetComponent<MeshRenderer>()
        ->castShadows = false;

    // Two spot lights aimed a little down the road, as dipped beams are.
    GameObject& lights = AddHeadlights(scene, *root, 0.74f, 2.2f, 7.0f, 0.6f);
    // The beams are created either way and only hidden, so they can be switched on later. They sit
    // at the lamps' height and spacing, slightly ahead of them, and at 7 degrees down from 0.74 m
    // they meet the road about 6 m ahead.
    lights.SetActive(headlightsOn);
    return car;
}

void BuildShowcase(Scene& scene, bool night)
{
    // Made first, because the ground, markings and props all draw on it.
    const Kit kit = MakeKit(night);
    BuildLook(scene, night);
    BuildGround(scene, kit);
    BuildMarkings(scene, kit);
    BuildProps(scene, kit);

    GameObject& car = BuildShowcaseCar(scene, "Car", Color{0.82f, 0.1f, 0.09f, 1}, night);
    // Turned three quarters towards the camera, its beams falling on the road in front of it.
    car.transform().SetPosition(Vec3(0.8f, 0.0f, 1.0f));
    // Moving the root after the build carries meshes, shadow and beams along, since all of them
    // have local poses under it.
    car.transform().SetEulerAngles(Vec3(0.0f, 148.0f, 0.0f));
    // Neighbours in the bays either side of the target, facing in as parked cars do.
    GameObject& blue = BuildShowcaseCar(scene, "ParkedCar", Color{0.14f, 0.36f, 0.72f, 1}, false);
    // Replaces the "Player" tag set by the builder, so that only the first car keeps it.
    blue.tag = "Obstacles";
    blue.transform().SetPosition(Vec3(9.9f, 0.0f, 11.5f));
    blue.transform().SetEulerAngles(Vec3(0.0f, 90.0f, 0.0f));
    GameObject& white = BuildShowcaseCar(scene, "ParkedCar", Color{0.9f, 0.9f, 0.88f, 1}, false);
    white.tag = "Obstacles";
    white.transform().SetPosition(Vec3(9.8f, 0.0f, 2.05f));
    // At z 2.05 this car is midway between the bay lines at 0.7 and 3.4, and two degrees off
    // square.
    white.transform().SetEulerAngles(Vec3(0.0f, 92.0f, 0.0f));
}

} // namespace kerbside
