#pragma once
// Small null-safe steps on scene references. The builder sets every reference a behaviour names;
// one left out is a scene error, but a missing panel should cost its step, not the level.
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

#include <charconv>
#include <string>

namespace kerbside::refs
{

inline void Show(engine::GameObject* object, bool shown)
{
    if (object)
        object->SetActive(shown);
}

inline void Enable(engine::Behaviour* behaviour, bool enabled)
{
    if (behaviour)
        behaviour->SetEnabled(enabled);
}

/// The object a component sits on, shown or hidden.
template <typename T> inline void ShowObjectOf(T* component, bool shown)
{
    if (component)
        component->gameObject().SetActive(shown);
}

/// Sets a label's text (out of line: inlined with a literal, GCC 12 warns falsely on the copy).
void SetText(engine::ui::Text* label, std::string_view text);

/// Writes a decimal integer without allocating (the label's buffer is reused).
inline void SetNumber(engine::ui::Text* label, long long value)
{
    if (!label)
        return;
    char digits[24];
    auto [end, ec] = std::to_chars(digits, digits + sizeof digits, value);
    (void)ec;
    label->text.assign(digits, end);
}

/// prefix followed by the decimal digits of value, no separator: how event names carry numbers.
inline std::string WithNumber(std::string_view prefix, long long value)
{
    std::string name(prefix);
    name += std::to_string(value);
    return name;
}

} // namespace kerbside::refs
