#include "menu/ButtonScript.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kerbside
{

float PulseCurve::Evaluate(float t) const
{
    if (keys.empty())
        return 0.0f;
    if (t <= keys.front().x)
        return keys.front().y;
    for (size_t i = 1; i < keys.size(); ++i)
    {
        const engine::Vec2& a = keys[i - 1];
        const engine::Vec2& b = keys[i];
        if (t <= b.x)
            return b.x > a.x ? a.y + (b.y - a.y) * (t - a.x) / (b.x - a.x) : b.y;
    }
    return keys.back().y;
}

void ButtonScript::Start()
{
    _transform = &transform();
}

void ButtonScript::Update()
{
    if (!_transform)
        return;
    step += scalSpeed + GetTime().DeltaTime();
    objScale = aCurve.Evaluate(step);
    // The third component is 0 by the game's rules; a UI element only uses x and y.
    _transform->SetLocalScale({objScale, objScale, 0.0f});
    if (step > 1.0f)
        step = 0.0f;
}

} // namespace kerbside
