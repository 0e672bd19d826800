#pragma once
// The on-screen steering wheel. A finger turns it by moving around its centre: the change of the
// finger's angle about the centre adds up, so the wheel can go past half a turn, up to maxAngle
// either way. Released, it springs back to straight at returnSpeed. Its value (angle / maxAngle,
// right positive) feeds the input axis "Horizontal"; at rest the axis is let go so the keyboard
// (arrows, A/D) steers.
//
// maxAngle defaults to 360: a full turn for full lock. A real car has about 450 to 540, but a thumb
// on glass turns comfortably half a turn per sweep, and parking asks for lock-to-lock often; one
// turn each way keeps that to two sweeps while the wheel still turns far enough to read.
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine::ui
{

class SteeringWheel : public Selectable
{
public:
    float maxAngle = 360.0f;    ///< degrees of wheel for full lock, each way
    float returnSpeed = 720.0f; ///< degrees per second back to straight once let go
    float deadZone = 0.12f;     ///< share of the radius around the centre where turns are ignored
    bool feedAxis = true;       ///< drive "Horizontal" through Input::SetVirtualAxis
    /// The graphic turned with the wheel (this object's transform when null).
    RectTransform* wheelGraphic = nullptr;
    UIEvent<float> onValueChanged; ///< -1..1

    float Angle() const { return m_angle; } ///< degrees, right (clockwise) positive
    float Value() const;                    ///< -1..1
    bool IsHeld() const { return m_finger != kNoFinger; }

    void OnPointerDown(const PointerEventData& e) override;
    void OnDrag(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e, bool inside) override;
    void Update() override;
    void OnDisable() override;

private:
    static constexpr int kNoFinger = -1000000;
    /// Angle of a screen point about the wheel's centre, degrees counter-clockwise; false in the dead zone.
    bool PointerAngle(Vec2 screenPos, float& degrees) const;
    void SetAngle(float degrees);
    void Publish();

    int m_finger = kNoFinger;
    float m_angle = 0.0f;
    float m_lastPointerAngle = 0.0f;
    bool m_hasPointerAngle = false;
    bool m_feeding = false;
    float m_lastValue = 0.0f;
};

/// A held left or right steering button for the button control scheme: onSteer gets direction
/// while held and 0 on release (the game's Steer(-1 / 1 / 0)); with feedAxis it also drives
/// "Horizontal" itself.
class SteerButton : public Selectable
{
public:
    float direction = 1.0f; ///< -1 left, 1 right
    bool feedAxis = false;
    UIEvent<float> onSteer;

    void OnPointerDown(const PointerEventData& e) override;
    void OnPointerUp(const PointerEventData& e, bool inside) override;
};

} // namespace engine::ui
