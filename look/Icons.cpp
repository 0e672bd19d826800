/*
 * Draws the icons in code from signed-distance shapes, in a cell whose coordinates run from 0 to 1
 * with y pointing up. The steps of a recipe paint in order: a later Fill covers what lies beneath
 * it, and an Erase cuts only what was drawn before it. Helpers such as DrawPedal and DrawNote hold
 * the shapes that two recipes share, and the recipes adapt them to the SpriteRecipe signature. The
 * recipe table and the name table are both indexed by the Sprite value, so the enum and the two
 * tables have to change together.
 */
#include "look/Icons.h"

#include "engine/ui/SpriteCell.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace kerbside
{
namespace
{

using engine::Color;
using engine::Vec2;
using engine::ui::FontAtlas;
using engine::ui::SpriteRecipe;
using look::Sprite;
using Cell = engine::ui::SpriteCell;
using namespace engine::ui::sdf;
namespace math = engine::math;

const Color kWhite = Color::White();
// The gold shades belong to the icons that carry their own colours. In the coin and the trophy the
// deep shade makes the parts that sit behind or below, and the light one the highlights.
const Color kGold = Color::FromBytes(255, 200, 40);
const Color kGoldDeep = Color::FromBytes(225, 140, 10);
const Color kGoldLight = Color::FromBytes(255, 236, 140);

// Both pedals come from here and differ only in the half size they pass, which also decides the
// number of grooves.
void DrawPedal(Cell& c, Vec2 centre, Vec2 half)
{
    c.Fill([=](Vec2 p) { return Box(p, centre, half, 0.08f); }, kWhite);
    // The accelerator's half height of 0.44 gives five grooves, the brake's 0.26 gives three.
    int grooves = half.y > 0.3f ? 5 : 3;
    for (int i = 0; i < grooves; ++i)
    {
        // Spaces the grooves evenly with an equal margin at both ends. For the brake this gives y
        // = 0.37, 0.5 and 0.63. The product is already a float when it is divided, so no fraction
        // is lost to integer division.
        float y = centre.y - half.y + 2.0f * half.y * (i + 1) / (grooves + 1);
        c.Erase([=](Vec2 p) { return Box(p, {centre.x, y}, {half.x * 0.7f, 0.018f}, 0.018f); });
    }
}

// One drawing serves both lever positions, so the plate, slot and letters stay put when the sprite
// changes; only the knob's height and the letters' strength differ.
void DrawGear(Cell& c, const FontAtlas* fonts, bool drive)
{
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.5f}, {0.4f, 0.46f}, 0.1f); }, Color{1, 1, 1, 0.25f});
    c.Fill([](Vec2 p) { return Box(p, {0.38f, 0.5f}, {0.04f, 0.32f}, 0.04f); }, Color{0, 0, 0, 0.45f});
    // These are the same heights as the letters D and R below, so the knob stands level with the
    // gear that is engaged. Change them together.
    float knobY = drive ? 0.76f : 0.24f;
    c.Fill([=](Vec2 p) { return Segment(p, {0.38f, 0.5f}, {0.38f, knobY}, 0.035f); }, kWhite);
    c.Fill([=](Vec2 p) { return Circle(p, {0.38f, knobY}, 0.11f); }, kWhite);
    // The engaged gear's letter is solid white and the other drops to 45 percent alpha.
    c.Letter(fonts, 'D', {0.72f, 0.76f}, 0.2f, drive ? kWhite : Color{1, 1, 1, 0.45f});
    c.Letter(fonts, 'R', {0.72f, 0.24f}, 0.2f, drive ? Color{1, 1, 1, 0.45f} : kWhite);
}

void DrawWheel(Cell& c)
{
    Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Ring(p, o, 0.4f, 0.06f); }, kWhite);
    c.Fill([=](Vec2 p) { return Circle(p, o, 0.12f); }, kWhite);
    // Angles run counter-clockwise from the right, so the spokes point left, right and down, and
    // the top stays free for the mark.
    for (float a : {180.0f, 0.0f, 270.0f})
    {
        // The spoke is 0.38 long and so ends at the ring of radius 0.4. At 270 degrees the end
        // lands on (0.5, 0.12).
        Vec2 end = o + 0.38f * Vec2(std::cos(a * math::kDegToRad), std::sin(a * math::kDegToRad));
        c.Fill([=](Vec2 p) { return Segment(p, o, end, 0.045f); }, kWhite);
    }
    // Has to follow the spokes, which all start at the centre and would otherwise fill the hole
    // again.
    c.Erase([=](Vec2 p) { return Circle(p, o, 0.05f); });
    // The top mark shows how far the wheel is turned.
    c.Fill(
        [](Vec2 p) {
            return Box(p, {0.5f, 0.9f}, {0.035f, 0.05f}, 0.015f);
        },
        Color::FromBytes(255, 138, 20));
}

// The body and cone shared by the sound-on and sound-off icons. It stays left of x = 0.46, which
// leaves the right half for the waves or the cross.
void DrawSpeaker(Cell& c)
{
    c.Fill([](Vec2 p) { return Box(p, {0.22f, 0.5f}, {0.08f, 0.11f}, 0.02f); }, kWhite);
    c.Fill(
        [](Vec2 p) {
            // The narrow side runs from y = 0.39 to 0.61, the same height as the box behind it, so
            // the two join without a step.
            return Polygon(p, {{0.24f, 0.39f}, {0.46f, 0.2f}, {0.46f, 0.8f}, {0.24f, 0.61f}});
        },
        kWhite);
}

void DrawNote(Cell& c)
{
    c.Fill([](Vec2 p) { return Circle(Rotate(p, {0.3f, 0.25f}, 20), {0.3f, 0.25f}, 0.1f); }, kWhite);
    c.Fill([](Vec2 p) { return Circle(Rotate(p, {0.7f, 0.35f}, 20), {0.7f, 0.35f}, 0.1f); }, kWhite);
    // The stems end inside the sloping beam drawn below. The left one stops at y = 0.79, where the
    // beam spans 0.7 to 0.82, so no corner sticks out on top.
    c.Fill([](Vec2 p) { return Box(p, {0.385f, 0.52f}, {0.03f, 0.27f}); }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.785f, 0.62f}, {0.03f, 0.27f}); }, kWhite);
    c.Fill(
        [](Vec2 p) {
            return Polygon(p, {{0.355f, 0.7f}, {0.815f, 0.8f}, {0.815f, 0.92f}, {0.355f, 0.82f}});
        },
        kWhite);
}

// Only the right-pointing arrow is described; the left one is its mirror image.
void DrawArrow(Cell& c, bool right)
{
    // Mirrors the sample point instead of the shape. For the left arrow a point at x = 0.14 is
    // tested as x = 0.86, which is where the tip lies.
    auto flip = [right](Vec2 p) { return right ? p : Vec2(1.0f - p.x, p.y); };
    c.Fill([=](Vec2 p) { return Segment(flip(p), {0.18f, 0.5f}, {0.62f, 0.5f}, 0.07f); }, kWhite);
    c.Fill(
        [=](Vec2 p) {
            // Subtracting from a distance moves the outline outwards by that amount and rounds the
            // corners. The other polygons here use the same trick.
            return Polygon(flip(p), {{0.5f, 0.22f}, {0.86f, 0.5f}, {0.5f, 0.78f}}) - 0.03f;
        },
        kWhite);
}

// Strikes out whatever the cell already holds, so it must be called after the icon itself is
// drawn.
void DrawSlash(Cell& c)
{
    // The erased band is wider than the bar that follows, 0.1 against 0.045, which leaves a clear
    // gap on both sides. Without it a white bar would melt into a white icon.
    c.Erase([](Vec2 p) { return Segment(p, {0.12f, 0.12f}, {0.88f, 0.88f}, 0.1f); });
    c.Fill([](Vec2 p) { return Segment(p, {0.14f, 0.14f}, {0.86f, 0.86f}, 0.045f); }, kWhite);
}

// ---- the recipes, one per sprite, in the order of the Sprite enum ----

void DrawCircle(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Circle(p, o, 0.48f); }, kWhite);
}

void DrawRing(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Ring(p, o, 0.42f, 0.06f); }, kWhite);
}

void DrawPedalAccelerator(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    DrawPedal(c, o, {0.2f, 0.44f});
}

// Wider than it is high, where the accelerator is tall and narrow, so the two can be told apart by
// outline alone.
void DrawPedalBrake(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    DrawPedal(c, o, {0.36f, 0.26f});
}

void DrawGearLeverDrive(Cell& c, const FontAtlas* fonts)
{
    DrawGear(c, fonts, true);
}

void DrawGearLeverReverse(Cell& c, const FontAtlas* fonts)
{
    DrawGear(c, fonts, false);
}

void DrawSteeringWheel(Cell& c, const FontAtlas*)
{
    DrawWheel(c);
}

void DrawCoin(Cell& c, const FontAtlas* fonts)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Circle(p, o, 0.46f); }, kGoldDeep);
    // The face sits 0.02 above the centre of the disc, so the darker rim shows 0.08 wide at the
    // bottom and 0.04 at the top, which makes the coin look thick. The light ring and the letter
    // follow the same raised centre.
    c.Fill([=](Vec2 p) { return Circle(p, o + Vec2(0, 0.02f), 0.4f); }, kGold);
    c.Fill([=](Vec2 p) { return Ring(p, o + Vec2(0, 0.02f), 0.31f, 0.025f); }, kGoldLight);
    c.Letter(fonts, '$', o + Vec2(0, 0.02f), 0.34f, kGoldDeep);
}

void DrawGem(Cell& c, const FontAtlas*)
{
    // The whole outline goes down first and the facets are painted over it. In the end this colour
    // shows only in the two upper side facets.
    c.Fill(
        [](Vec2 p) {
            return Polygon(p, {{0.1f, 0.62f}, {0.28f, 0.84f}, {0.72f, 0.84f}, {0.9f, 0.62f}, {0.5f, 0.12f}});
        },
        Color::FromBytes(40, 150, 235));
    c.Fill(
        [](Vec2 p) {
            return Polygon(p, {{0.1f, 0.62f}, {0.9f, 0.62f}, {0.5f, 0.12f}});
        },
        Color::FromBytes(30, 110, 210));
    // The top and lower middle facets share the corners at x = 0.3 and 0.7 on the line y = 0.62,
    // so they meet without a seam. Move these points together.
    c.Fill(
        [](Vec2 p) {
            return Polygon(p, {{0.3f, 0.62f}, {0.4f, 0.84f}, {0.6f, 0.84f}, {0.7f, 0.62f}});
        },
        Color::FromBytes(140, 220, 255));
    c.Fill(
        [](Vec2 p) {
            return Polygon(p, {{0.3f, 0.62f}, {0.7f, 0.62f}, {0.5f, 0.12f}});
        },
        Color::FromBytes(70, 180, 250));
}

void DrawHeart(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p)
        {
            // The smaller of two distances is the union of the shapes. The lobes reach x = 0.52
            // and 0.48, so they overlap a little at the middle, and the polygon adds the point
            // below.
            float lobes = std::min(Circle(p, {0.31f, 0.64f}, 0.21f), Circle(p, {0.69f, 0.64f}, 0.21f));
            return std::min(lobes, Polygon(p, {{0.12f, 0.58f}, {0.5f, 0.6f}, {0.88f, 0.58f}, {0.5f, 0.1f}}));
        },
        Color::FromBytes(240, 60, 80));
    c.Fill([](Vec2 p) { return Circle(p, {0.3f, 0.68f}, 0.07f); }, Color{1, 1, 1, 0.5f});
}

void DrawLock(Cell& c, const FontAtlas*)
{
    // From 0 to 180 degrees is the upper half of the circle, which forms the shackle over the
    // body.
    c.Fill([](Vec2 p) { return Arc(p, {0.5f, 0.58f}, 0.19f, 0.055f, 0.0f, 180.0f); }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.32f}, {0.3f, 0.24f}, 0.06f); }, kWhite);
    // A round hole joined to a slot makes the keyhole. It is cut out rather than painted, so the
    // background shows through whatever the tint.
    c.Erase(
        [](Vec2 p) {
            return std::min(Circle(p, {0.5f, 0.36f}, 0.06f), Box(p, {0.5f, 0.26f}, {0.025f, 0.08f}));
        });
}

void DrawStar(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Star(p, o - Vec2(0, 0.03f), 0.48f, 0.2f) + 0.0f; }, kGold);
}

// Uses the same centre and radii as DrawStar, so swapping one for the other does not shift the
// star. It is faint white instead of gold, so it can still be tinted.
void DrawStarEmpty(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill([=](Vec2 p) { return Star(p, o - Vec2(0, 0.03f), 0.48f, 0.2f); }, Color{1, 1, 1, 0.35f});
}

void DrawPause(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p)
        {
            return std::min(Box(p, {0.34f, 0.5f}, {0.09f, 0.32f}, 0.04f),
                            Box(p, {0.66f, 0.5f}, {0.09f, 0.32f}, 0.04f));
        },
        kWhite);
}

void DrawHome(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Polygon(p, {{0.08f, 0.5f}, {0.5f, 0.9f}, {0.92f, 0.5f}}) - 0.02f; }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.32f}, {0.28f, 0.24f}, 0.03f); }, kWhite);
    // The door reaches down to y = 0.07, just past the bottom of the house at 0.08, so it opens at
    // the ground with no sill left under it.
    c.Erase([](Vec2 p) { return Box(p, {0.5f, 0.2f}, {0.08f, 0.13f}, 0.03f); });
}

void DrawRestart(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    // The arc leaves a gap on the right, from 330 degrees round to 60. The arrowhead below sits on
    // the 60-degree end, near (0.66, 0.78), so it has to move if the start angle or radius does.
    c.Fill([=](Vec2 p) { return Arc(p, o, 0.32f, 0.065f, 60.0f, 330.0f); }, kWhite);
    c.Fill([](Vec2 p) { return Polygon(p, {{0.56f, 0.92f}, {0.8f, 0.72f}, {0.52f, 0.6f}}); }, kWhite);
}

void DrawNext(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Polygon(p, {{0.16f, 0.2f}, {0.64f, 0.5f}, {0.16f, 0.8f}}) - 0.03f; }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.77f, 0.5f}, {0.06f, 0.3f}, 0.03f); }, kWhite);
}

void DrawPlay(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p) {
            return Polygon(p, {{0.26f, 0.16f}, {0.84f, 0.5f}, {0.26f, 0.84f}}) - 0.04f;
        },
        kWhite);
}

void DrawSettings(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    c.Fill(
        [=](Vec2 p)
        {
            // Starts from the disc and joins the teeth to it, so the gear is one shape filled
            // once.
            float d = Circle(p, o, 0.3f);
            // Turning the sample point in steps of 45 degrees lets one upright tooth stand for all
            // eight. The tooth begins at y = 0.74, inside the disc's edge at 0.8, so it is firmly
            // attached.
            for (int i = 0; i < 8; ++i)
                d = std::min(d, Box(Rotate(p, o, 45.0f * i), {0.5f, 0.84f}, {0.08f, 0.1f}, 0.02f));
            return d;
        },
        kWhite);
    c.Erase([=](Vec2 p) { return Circle(p, o, 0.13f); });
}

void DrawCamera(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.44f}, {0.4f, 0.27f}, 0.07f); }, kWhite);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.74f}, {0.14f, 0.07f}, 0.03f); }, kWhite);
    // Erasing a ring rather than a disc leaves a white centre, which reads as the lens.
    c.Erase([](Vec2 p) { return Ring(p, {0.5f, 0.44f}, 0.16f, 0.035f); });
    c.Erase([](Vec2 p) { return Circle(p, {0.78f, 0.62f}, 0.035f); });
}

void DrawSoundOn(Cell& c, const FontAtlas*)
{
    DrawSpeaker(c);
    // Both waves are centred on the mouth of the cone and open 45 degrees up and down; the second
    // has twice the radius.
    c.Fill([=](Vec2 p) { return Arc(p, {0.46f, 0.5f}, 0.16f, 0.04f, -45.0f, 45.0f); }, kWhite);
    c.Fill([=](Vec2 p) { return Arc(p, {0.46f, 0.5f}, 0.32f, 0.04f, -45.0f, 45.0f); }, kWhite);
}

void DrawSoundOff(Cell& c, const FontAtlas*)
{
    DrawSpeaker(c);
    c.Fill(
        [](Vec2 p)
        {
            return std::min(Segment(p, {0.6f, 0.36f}, {0.88f, 0.64f}, 0.045f),
                            Segment(p, {0.6f, 0.64f}, {0.88f, 0.36f}, 0.045f));
        },
        kWhite);
}

void DrawMusicOn(Cell& c, const FontAtlas*)
{
    DrawNote(c);
}

// The slash erases part of the note, so the note must be there first.
void DrawMusicOff(Cell& c, const FontAtlas*)
{
    DrawNote(c);
    DrawSlash(c);
}

void DrawCar(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.4f}, {0.44f, 0.12f}, 0.07f); }, kWhite);
    c.Fill(
        [](Vec2 p) {
            return Polygon(p, {{0.22f, 0.5f}, {0.34f, 0.7f}, {0.64f, 0.7f}, {0.8f, 0.5f}}) - 0.02f;
        },
        kWhite);
    c.Erase(
        [](Vec2 p) {
            return Polygon(p, {{0.31f, 0.53f}, {0.38f, 0.65f}, {0.49f, 0.65f}, {0.49f, 0.53f}});
        });
    c.Erase(
        [](Vec2 p) {
            return Polygon(p, {{0.53f, 0.53f}, {0.53f, 0.65f}, {0.62f, 0.65f}, {0.71f, 0.53f}});
        });
    // Cuts the wheel arches with radius 0.12; the wheels are then filled back with radius 0.09,
    // leaving a gap of 0.03 around them. In the other order the wheels would be erased.
    c.Erase(
        [](Vec2 p) {
            return std::min(Circle(p, {0.27f, 0.28f}, 0.12f), Circle(p, {0.73f, 0.28f}, 0.12f));
        });
    c.Fill(
        [](Vec2 p) {
            return std::min(Circle(p, {0.27f, 0.28f}, 0.09f), Circle(p, {0.73f, 0.28f}, 0.09f));
        },
        kWhite);
}

void DrawArrowLeft(Cell& c, const FontAtlas*)
{
    DrawArrow(c, false);
}

void DrawArrowRight(Cell& c, const FontAtlas*)
{
    DrawArrow(c, true);
}

void DrawCheck(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p)
        {
            // The two strokes share the point (0.4, 0.26), which forms the corner of the tick.
            return std::min(Segment(p, {0.16f, 0.5f}, {0.4f, 0.26f}, 0.075f),
                            Segment(p, {0.4f, 0.26f}, {0.84f, 0.74f}, 0.075f));
        },
        kWhite);
}

void DrawClose(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p)
        {
            return std::min(Segment(p, {0.22f, 0.22f}, {0.78f, 0.78f}, 0.075f),
                            Segment(p, {0.22f, 0.78f}, {0.78f, 0.22f}, 0.075f));
        },
        kWhite);
}

void DrawVideo(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Box(p, {0.4f, 0.5f}, {0.3f, 0.24f}, 0.06f); }, kWhite);
    c.Fill([](Vec2 p) { return Polygon(p, {{0.72f, 0.5f}, {0.92f, 0.3f}, {0.92f, 0.7f}}) - 0.02f; }, kWhite);
    c.Erase([](Vec2 p) { return Polygon(p, {{0.32f, 0.36f}, {0.52f, 0.5f}, {0.32f, 0.64f}}); });
}

void DrawTrophy(Cell& c, const FontAtlas*)
{
    // The handles come first so that the bowl covers their inner ends and only the outer halves
    // show.
    c.Fill(
        [](Vec2 p)
        {
            return std::min(Arc(p, {0.26f, 0.68f}, 0.12f, 0.035f, 90.0f, 270.0f),
                            Arc(p, {0.74f, 0.68f}, 0.12f, 0.035f, -90.0f, 90.0f));
        },
        kGoldDeep);
    // The larger of two distances keeps only the overlap, so this cuts the circle off above y =
    // 0.86. The box below ends at the same height and is as wide as the circle, which gives the
    // cup straight upper sides and a flat rim.
    c.Fill([](Vec2 p) { return std::max(Circle(p, {0.5f, 0.62f}, 0.27f), p.y - 0.86f); }, kGold);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.8f}, {0.27f, 0.06f}); }, kGold);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.27f}, {0.05f, 0.1f}); }, kGoldDeep);
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.12f}, {0.22f, 0.06f}, 0.02f); }, kGoldDeep);
    c.Fill([](Vec2 p) { return Star(p, {0.5f, 0.62f}, 0.12f, 0.05f); }, kGoldLight);
}

void DrawGift(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p) {
            return Box(p, {0.5f, 0.34f}, {0.34f, 0.26f}, 0.03f);
        },
        Color::FromBytes(232, 64, 60));
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.64f}, {0.4f, 0.08f}, 0.03f); }, Color::FromBytes(250, 90, 80));
    // Runs from the foot of the box at 0.08 to 0.76, just above the lid, so it must be painted
    // after both.
    c.Fill([](Vec2 p) { return Box(p, {0.5f, 0.42f}, {0.06f, 0.34f}); }, kGold);
    c.Fill(
        [](Vec2 p) {
            return std::min(Ring(p, {0.39f, 0.8f}, 0.08f, 0.03f), Ring(p, {0.61f, 0.8f}, 0.08f, 0.03f));
        },
        kGold);
}

void DrawShare(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p)
        {
            return std::min(Segment(p, {0.3f, 0.5f}, {0.7f, 0.76f}, 0.04f),
                            Segment(p, {0.3f, 0.5f}, {0.7f, 0.24f}, 0.04f));
        },
        kWhite);
    c.Fill(
        [](Vec2 p)
        {
            return std::min({Circle(p, {0.28f, 0.5f}, 0.13f), Circle(p, {0.72f, 0.78f}, 0.13f),
                             Circle(p, {0.72f, 0.22f}, 0.13f)});
        },
        kWhite);
}

void DrawGrid(Cell& c, const FontAtlas*)
{
    c.Fill(
        [](Vec2 p)
        {
            // The tiles span 0.14 to 0.46 and 0.54 to 0.86, which leaves a gap of 0.08 between
            // them.
            return std::min(
                {Box(p, {0.3f, 0.7f}, {0.16f, 0.16f}, 0.05f), Box(p, {0.7f, 0.7f}, {0.16f, 0.16f}, 0.05f),
                 Box(p, {0.3f, 0.3f}, {0.16f, 0.16f}, 0.05f), Box(p, {0.7f, 0.3f}, {0.16f, 0.16f}, 0.05f)});
        },
        kWhite);
}

void DrawUser(Cell& c, const FontAtlas*)
{
    c.Fill([](Vec2 p) { return Circle(p, {0.5f, 0.66f}, 0.18f); }, kWhite);
    // Keeps the part of a large circle above y = 0.1 as the shoulders. Its top at 0.48 just
    // touches the bottom of the head.
    c.Fill([](Vec2 p) { return std::max(Circle(p, {0.5f, 0.12f}, 0.36f), 0.1f - p.y); }, kWhite);
}

void DrawPower(Cell& c, const FontAtlas*)
{
    const Vec2 o(0.5f, 0.5f);
    // The end angle is written as 420, a full turn past 60, so that it stays greater than the
    // start. The gap from 60 to 120 degrees is at the top, where the bar goes through.
    c.Fill([=](Vec2 p) { return Arc(p, o - Vec2(0.0f, 0.03f), 0.3f, 0.065f, 120.0f, 420.0f); }, kWhite);
    c.Fill([](Vec2 p) { return Segment(p, {0.5f, 0.5f}, {0.5f, 0.86f}, 0.065f); }, kWhite);
}

// In the order of the Sprite enum. The first cell, Sprite::None, is the atlas's own solid white.
constexpr std::array<SpriteRecipe, static_cast<size_t>(Sprite::Count)> kRecipes = {
    nullptr,
    DrawCircle,
    DrawRing,
    DrawPedalAccelerator,
    DrawPedalBrake,
    DrawGearLeverDrive,
    DrawGearLeverReverse,
    DrawSteeringWheel,
    DrawCoin,
    DrawGem,
    DrawHeart,
    DrawLock,
    DrawStar,
    DrawStarEmpty,
    DrawPause,
    DrawHome,
    DrawRestart,
    DrawNext,
    DrawPlay,
    DrawSettings,
    DrawCamera,
    DrawSoundOn,
    DrawSoundOff,
    DrawMusicOn,
    DrawMusicOff,
    DrawCar,
    DrawArrowLeft,
    DrawArrowRight,
    DrawCheck,
    DrawClose,
    DrawVideo,
    DrawTrophy,
    DrawGift,
    DrawShare,
    DrawGrid,
    DrawUser,
    DrawPower,
};

// The position in this list is the Sprite value. A name left out still compiles: the later names
// slide down to the wrong sprites and the last entry is an empty view.
constexpr std::array<std::string_view, static_cast<size_t>(Sprite::Count)> kNames = {
    "none",        "circle",     "ring",         "pedal_accelerator",
    "pedal_brake", "gear_drive", "gear_reverse", "steering_wheel",
    "coin",        "gem",        "heart",        "lock",
    "star",        "star_empty", "pause",        "home",
    "restart",     "next",       "play",         "settings",
    "camera",      "sound_on",   "sound_off",    "music_on",
    "music_off",   "car",        "arrow_left",   "arrow_right",
    "check",       "close",      "video",        "trophy",
    "gift",        "share",      "grid",         "user",
    "power"};
} // namespace

namespace look
{

// Searches the names in order and turns the matching index into the enum, so "ring" at index 2
// gives Sprite::Ring. The match is exact, including case. "none" and an unknown name give the same
// result, so a caller cannot tell them apart.
Sprite SpriteFromName(std::string_view name)
{
    for (size_t i = 0; i < kNames.size(); ++i)
    {
        if (kNames[i] == name)
            return static_cast<Sprite>(i);
    }
    return Sprite::None;
}

std::string_view SpriteName(Sprite sprite)
{
    size_t i = static_cast<size_t>(sprite);
    // Count and larger values fall back to "none" instead of reading past the table. The view
    // points at a string literal and stays valid for the whole run.
    return i < kNames.size() ? kNames[i] : std::string_view("none");
}

} // namespace look

// The span refers to a constant table that lives as long as the program, so it may be kept. Its
// first entry is null, because Sprite::None has no drawing, and code that walks the list has to
// allow for that.
std::span<const SpriteRecipe> IconRecipes()
{
    return kRecipes;
}

} // namespace kerbside
