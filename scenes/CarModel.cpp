/*
 * Turns a car's tuning boxes into a set of simple meshes parented to one root object, with +z as
 * the front and -x as the left. OutlineOf first reduces the boxes to a few measurements, and the
 * body, lamps and door are all placed from those, so parts built from the same tuning line up.
 * BuildCarModel has to run before BuildCarDoor, which hangs its parts on the model's root and
 * reuses its paint. The shadow texture and the door and wheel materials are function statics, made
 * on first use and shared by later cars. DressWheel works alone and needs only a wheel object and
 * a radius.
 */
#include "scenes/CarModel.h"

#include "scenes/SceneKit.h"

#include "engine/core/Engine.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace kerbside
{

using engine::Color;
using engine::GameObject;
using engine::Material;
using engine::Mesh;
using engine::Vec3;

namespace
{
// A soft dark disc under the car, so it sits on the road in any light.
std::shared_ptr<engine::Texture> ContactShadow()
{
    // Filled on the first call and kept for the whole run, so every car gets the same texture and
    // a change to its pixels would show under all of them.
    static std::shared_ptr<engine::Texture> shared;
    if (shared)
        return shared;
    shared = engine::Texture::Solid(64, 64, Color{0, 0, 0, 0}, "CarShadow");
    for (int y = 0; y < 64; ++y)
    {
        for (int x = 0; x < 64; ++x)
        {
            // Samples pixel centres, mapping 0..63 to about -0.98..0.98 with zero at the middle of
            // the texture.
            const float dx = (x + 0.5f) / 32.0f - 1.0f;
            const float dy = (y + 0.5f) / 32.0f - 1.0f;
            // The clamp keeps the corners, where the distance exceeds 1, at zero; a negative base
            // would make the fractional power below return NaN. Near the centre the distance is
            // about 0.02, giving an alpha of about 0.69.
            const float a = std::clamp(1.0f - std::sqrt(dx * dx * 0.9f + dy * dy), 0.0f, 1.0f);
            shared->SetPixel(x, y, Color{0, 0, 0, std::pow(a, 0.8f) * 0.7f});
        }
    }
    // Clamping stops filtering at one edge from blending in texels from the opposite edge.
    shared->wrap = engine::TextureWrap::Clamp;
    return shared;
}

// The car's outline from its collision boxes: width, length and the height of the lower body.
struct Outline
{
    float width = 1.8f;
    float length = 4.4f;
    float bodyBottom = 0.35f;
    float bodyTop = 0.9f;
    float roofTop = 1.4f;
    float cabinLength = 2.2f;
    float cabinOffset = -0.3f;
};

// Box order matters: the first box is the lower body and the second, if there is one, the cabin;
// further boxes are ignored. With no boxes the defaults above stand. The lower box's x and z
// centre are not read, as the body is built centred on the root.
Outline OutlineOf(const CarTuning& carTuning)
{
    Outline o;
    if (carTuning.boxes.empty())
        return o;
    const CarBox& lower = carTuning.boxes.front();
    o.width = lower.size.x;
    o.length = lower.size.z;
    o.bodyBottom = lower.center.y - lower.size.y * 0.5f;
    o.bodyTop = lower.center.y + lower.size.y * 0.5f;
    o.roofTop = o.bodyTop + 0.45f;
    if (carTuning.boxes.size() > 1)
    {
        const CarBox& cabin = carTuning.boxes[1];
        o.roofTop = cabin.center.y + cabin.size.y * 0.5f;
        o.cabinLength = cabin.size.z;
        o.cabinOffset = cabin.center.z;
    }
    return o;
}

void Lamps(engine::Scene& scene, CarModel& model, engine::Transform& root, const Outline& o)
{
    auto headLamp = Glow("HeadLamp", Color{0.95f, 0.95f, 0.9f, 1}, Color{1.6f, 1.55f, 1.3f, 1});
    auto tailLamp = Glow("TailLamp", Color{0.6f, 0.05f, 0.04f, 1}, Color{0.35f, 0.02f, 0.02f, 1});
    auto brakeLamp = Glow("BrakeLamp", Color{1.0f, 0.1f, 0.06f, 1}, Color{2.4f, 0.15f, 0.08f, 1});
    auto reverseLamp = Glow("ReverseLamp", Color{1, 1, 1, 1}, Color{2.0f, 2.0f, 2.0f, 1});
    const float lampY = o.bodyTop - 0.14f;
    const float front = o.length * 0.5f;
    // Each pair of lamps hangs under its own group object, so one SetActive call switches both
    // sides. Head and tail lamps go straight on the root and stay visible.
    GameObject& brake = scene.CreateObject("BrakeLights", &root);
    GameObject& reverse = scene.CreateObject("ReverseLights", &root);
    for (float side : {-1.0f, 1.0f})
    {
        const float x = side * (o.width * 0.5f - 0.28f);
        PlaceMesh(scene, "HeadLamp", Mesh::RoundedBox(Vec3(0.36f, 0.12f, 0.08f), 0.03f, 1), headLamp,
                  Vec3(x, lampY, front - 0.02f), &root);
        PlaceMesh(scene, "TailLamp", Mesh::RoundedBox(Vec3(0.34f, 0.12f, 0.08f), 0.03f, 1), tailLamp,
                  Vec3(x, lampY, -front + 0.02f), &root);
        // Slightly larger than the tail lamp and 2 cm further out at the back, so a lit brake lamp
        // covers the tail lamp instead of sharing a face with it.
        PlaceMesh(scene, "BrakeLamp", Mesh::RoundedBox(Vec3(0.36f, 0.13f, 0.06f), 0.03f, 1), brakeLamp,
                  Vec3(x, lampY, -front - 0.01f), &brake.transform());
        PlaceMesh(scene, "ReverseLamp", Mesh::RoundedBox(Vec3(0.12f, 0.1f, 0.05f), 0.02f, 1), reverseLamp,
                  Vec3(side * 0.32f, lampY - 0.16f, -front - 0.01f), &reverse.transform());
    }
    brake.SetActive(false);
    reverse.SetActive(false);
    model.brakeLights = &brake;
    model.reverseLights = &reverse;

    // Dipped beams, aimed a little down the road: one light between the two lamps, as bright as both.
    // A few metres ahead the two beams are one pool anyway, and each light costs every pixel it may
    // reach on a software rasteriser.
    GameObject& lights = AddHeadlights(scene, root, lampY, front + 0.1f, 8.0f);
    lights.SetActive(false);
    model.headlights = &lights;
}
} // namespace

// The match is exact and case-sensitive; any other name, "civic" and an empty one included, gives
// the hatchback.
CarStyle StyleForCar(std::string_view carFile)
{
    if (carFile == "tesla")
        return CarStyle::Saloon;
    if (carFile == "truck")
        return CarStyle::Pickup;
    if (carFile == "prado")
        return CarStyle::Suv;
    return CarStyle::Hatchback;
}

CarModel BuildCarModel(engine::Scene& scene, engine::Transform& parent, const CarTuning& carTuning,
                       CarStyle style, const Color& paintColor)
{
    CarModel model;
    GameObject& rootObject = scene.CreateObject("Model", &parent);
    engine::Transform& root = rootObject.transform();
    model.root = &rootObject;
    const Outline o = OutlineOf(carTuning);
    model.paint = Paint("CarPaint", paintColor, 0.75f);
    auto glass = Paint("Glass", Color{0.07f, 0.09f, 0.12f, 1}, 0.92f);
    auto trim = Paint("Trim", Color{0.12f, 0.12f, 0.13f, 1}, 0.3f);

    const float bodyHeight = o.bodyTop - o.bodyBottom;
    const float bodyY = o.bodyBottom + bodyHeight * 0.5f;
    // The corner radius stays under half the body height: a 0.55 m body gets 0.2, a 0.4 m one
    // 0.16.
    PlaceMesh(scene, "Body",
              Mesh::RoundedBox(Vec3(o.width, bodyHeight, o.length), std::min(0.2f, bodyHeight * 0.4f), 3),
              model.paint, Vec3(0.0f, bodyY, 0.0f), &root);
    // The minimum keeps a visible cabin even when the second box ends at or below the top of the
    // body. The 2 cm taken off cabinY sinks the cabin into the body so no gap shows.
    const float cabinHeight = std::max(0.3f, o.roofTop - o.bodyTop);
    const float cabinY = o.bodyTop + cabinHeight * 0.5f - 0.02f;
    if (style == CarStyle::Pickup)
    {
        // A cab at the front and an open bed behind it.
        const float cabLength = std::min(o.cabinLength, o.length * 0.38f);
        // Leaves 1 m of bonnet ahead of the cab and ignores the cabin offset. At the default size
        // the cab is 1.672 long, centred at 0.364, and runs from 1.2 back to -0.472. BuildCarDoor
        // repeats the 0.38 and the 1 m, so change them together.
        const float cabZ = o.length * 0.5f - 1.0f - cabLength * 0.5f;
        PlaceMesh(scene, "Cab", Mesh::RoundedBox(Vec3(o.width * 0.94f, cabinHeight, cabLength), 0.16f, 3),
                  glass, Vec3(0.0f, cabinY, cabZ), &root);
        PlaceMesh(scene, "Roof", Mesh::RoundedBox(Vec3(o.width * 0.9f, 0.08f, cabLength * 0.85f), 0.04f, 2),
                  model.paint, Vec3(0.0f, o.bodyTop + cabinHeight - 0.02f, cabZ), &root);
        // What remains behind the cab, less 5 cm at each end. With the default size that is 1.628,
        // from -0.522 to -2.15, and the tailgate overlaps the last 3 cm.
        const float bedLength = o.length * 0.5f + cabZ - cabLength * 0.5f - 0.1f;
        const float bedZ = -o.length * 0.5f + bedLength * 0.5f + 0.05f;
        for (float side : {-1.0f, 1.0f})
        {
            PlaceMesh(scene, "BedSide", Mesh::Box(Vec3(0.08f, 0.32f, bedLength)), model.paint,
                      Vec3(side * (o.width * 0.5f - 0.04f), o.bodyTop + 0.16f, bedZ), &root);
        }
        PlaceMesh(scene, "Tailgate", Mesh::Box(Vec3(o.width, 0.32f, 0.08f)), model.paint,
                  Vec3(0.0f, o.bodyTop + 0.16f, -o.length * 0.5f + 0.04f), &root);
        // Narrower by the thickness of both bed sides, so it fits between them, and raised just
        // enough to cover the painted top of the body.
        PlaceMesh(scene, "BedFloor", Mesh::Box(Vec3(o.width - 0.16f, 0.04f, bedLength)), trim,
                  Vec3(0.0f, o.bodyTop + 0.01f, bedZ), &root);
    }
    else
    {
        // The cabin's share of the body width; the last value is the hatchback's, since pickups
        // take the other branch.
        const float taper = style == CarStyle::Saloon ? 0.88f : style == CarStyle::Suv ? 0.96f : 0.9f;
        const float radius = style == CarStyle::Suv ? 0.12f : 0.24f;
        PlaceMesh(scene, "Cabin",
                  Mesh::RoundedBox(Vec3(o.width * taper, cabinHeight, o.cabinLength), radius, 3), glass,
                  Vec3(0.0f, cabinY, o.cabinOffset), &root);
        PlaceMesh(scene, "Roof",
                  Mesh::RoundedBox(Vec3(o.width * taper - 0.08f, 0.09f, o.cabinLength * 0.8f), 0.045f, 2),
                  model.paint, Vec3(0.0f, o.bodyTop + cabinHeight - 0.03f, o.cabinOffset - 0.05f), &root);
        if (style == CarStyle::Suv)
        {
            // The lower face meets the top of the roof panel, both 0.015 above bodyTop +
            // cabinHeight; moving either one means moving the other.
            PlaceMesh(scene, "RoofRails", Mesh::Box(Vec3(o.width * 0.8f, 0.05f, o.cabinLength * 0.7f)), trim,
                      Vec3(0.0f, o.bodyTop + cabinHeight + 0.04f, o.cabinOffset), &root);
        }
    }
    PlaceMesh(scene, "BumperFront", Mesh::RoundedBox(Vec3(o.width + 0.04f, 0.22f, 0.26f), 0.09f, 2), trim,
              Vec3(0.0f, o.bodyBottom + 0.08f, o.length * 0.5f - 0.08f), &root);
    PlaceMesh(scene, "BumperRear", Mesh::RoundedBox(Vec3(o.width + 0.04f, 0.22f, 0.26f), 0.09f, 2), trim,
              Vec3(0.0f, o.bodyBottom + 0.08f, -o.length * 0.5f + 0.08f), &root);
    PlaceMesh(scene, "Grille", Mesh::Box(Vec3(o.width * 0.45f, 0.14f, 0.04f)), trim,
              Vec3(0.0f, o.bodyTop - 0.2f, o.length * 0.5f + 0.01f), &root);
    for (float side : {-1.0f, 1.0f})
    {
        PlaceMesh(
            scene, "Mirror", Mesh::RoundedBox(Vec3(0.2f, 0.12f, 0.1f), 0.04f, 1), model.paint,
            Vec3(side * (o.width * 0.5f + 0.08f), o.bodyTop + 0.08f, o.cabinOffset + o.cabinLength * 0.45f),
            &root);
    }
    auto shade = std::make_shared<Material>("CarShadow", Color{1, 1, 1, 1});
    shade->SetMainTexture(ContactShadow());
    // Drawn as an unlit decal, so scene lighting does not alter the disc, and kept from casting a
    // shadow of its own below.
    shade->queue = engine::RenderQueue::Decal;
    shade->unlit = true;
    PlaceMesh(scene, "ContactShadow", Mesh::Plane(o.width + 0.7f, o.length + 0.5f, 1.0f), shade,
              Vec3(0.0f, 0.01f - 0.0f, 0.0f), &root)
        .GetComponent<engine::MeshRenderer>()
        ->castShadows = false;
    Lamps(scene, model, root, o);
    return model;
}

// Needs a model whose root is set, and the same tuning and style that built it, or the door will
// not line up with the cabin.
GameObject& BuildCarDoor(engine::Scene& scene, const CarModel& model, const CarTuning& carTuning,
                         CarStyle style)
{
    static std::shared_ptr<Material> opening = Paint("DoorOpening", Color{0.03f, 0.03f, 0.035f, 1}, 0.05f);
    static std::shared_ptr<Material> lining = Paint("DoorLining", Color{0.16f, 0.15f, 0.15f, 1}, 0.15f);
    static std::shared_ptr<Material> handle = Paint("DoorHandle", Color{0.7f, 0.72f, 0.75f, 1}, 0.8f);
    const Outline o = OutlineOf(carTuning);
    engine::Transform& root = model.root->transform();
    // The door spans the front of the cabin (the pickup's cab), from just above the sill to just below
    // the waist, on the -x side of the body (the side the showroom cameras see as the car turns).
    float cabinFront = o.cabinOffset + o.cabinLength * 0.5f;
    float cabinLength = o.cabinLength;
    if (style == CarStyle::Pickup)
    {
        // The same cab length and front as in BuildCarModel: 4.4 * 0.5 - 1 gives 1.2, the front
        // face of the cab.
        cabinLength = std::min(o.cabinLength, o.length * 0.38f);
        cabinFront = o.length * 0.5f - 1.0f;
    }
    // Half the cabin, within limits: a 2.2 m cabin gives a 1.1 m door, a 1.4 m cabin is raised to
    // 0.8.
    const float length = std::clamp(cabinLength * 0.5f, 0.8f, 1.15f);
    const float front = cabinFront - 0.05f;
    const float bottom = o.bodyBottom + 0.1f;
    const float top = o.bodyTop - 0.05f;
    // Must stay above 0.08 for the lining to have any height, so the body has to be more than 0.23
    // m tall.
    const float height = top - bottom;
    const float y = bottom + height * 0.5f;
    const float side = -o.width * 0.5f;
    // The dark opening sits on the body side, just inside where the closed door covers it.
    PlaceMesh(scene, "DoorOpening", Mesh::Box(Vec3(0.02f, height - 0.04f, length - 0.06f)), opening,
              Vec3(side - 0.002f, y, front - length * 0.5f), &root);

    GameObject& hinge = scene.CreateObject("DoorHinge", &root);
    // The pivot is the door's front edge, and the parts below are shifted back by half a length,
    // so a turn about y swings the rear edge. A 1.1 m door at 62 degrees moves that edge about
    // 0.97 m sideways.
    hinge.transform().SetLocalPosition(Vec3(side - 0.03f, y, front));
    PlaceMesh(scene, "Door", Mesh::RoundedBox(Vec3(0.05f, height, length), 0.02f, 1), model.paint,
              Vec3(0.0f, 0.0f, -length * 0.5f), &hinge.transform());
    PlaceMesh(scene, "DoorLining", Mesh::Box(Vec3(0.02f, height - 0.08f, length - 0.08f)), lining,
              Vec3(0.03f, 0.0f, -length * 0.5f), &hinge.transform());
    // Near the free rear edge, standing 3 cm out from the door skin.
    PlaceMesh(scene, "DoorHandle", Mesh::RoundedBox(Vec3(0.04f, 0.04f, 0.18f), 0.015f, 1), handle,
              Vec3(-0.035f, height * 0.28f, -length + 0.2f), &hinge.transform());
    return hinge;
}

void DressWheel(engine::Scene& scene, GameObject& wheel, float radius, bool leftSide)
{
    static std::shared_ptr<Material> tyre = Paint("Tyre", Color{0.07f, 0.07f, 0.075f, 1}, 0.08f);
    static std::shared_ptr<Material> rim = Paint("Rim", Color{0.75f, 0.77f, 0.8f, 1}, 0.7f);
    // Scales with the radius but never goes below 0.18: a radius of 0.34 gives 0.272, one of 0.2
    // gives 0.18.
    const float width = std::max(0.18f, radius * 0.8f);
    PlaceMesh(scene, "Tyre", Mesh::Wheel(radius, width, 18), tyre, Vec3(0.0f), &wheel.transform());
    // The cylinder's axis is y, so it is turned 90 degrees about z to lie along the axle; the
    // wheel mesh needs no turn. The 1 cm shift moves the rim towards the outer side.
    PlaceMesh(scene, "Rim", Mesh::Cylinder(radius * 0.6f, width * 0.86f, 12), rim,
              Vec3(leftSide ? -0.01f : 0.01f, 0, 0), &wheel.transform(), Vec3(0.0f, 0.0f, 90.0f));
}

} // namespace kerbside
