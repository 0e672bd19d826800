#pragma once
// The change-view button of the driving screen: steps through the preset view angles, wrapping
// back to the first, and names the view on a label. Only the third preset lets the finger orbit.
#include "engine/base/Math.h"
#include "engine/core/Behaviour.h"

#include <string>
#include <vector>

namespace engine::ui
{
class Text;
}

namespace kerbside
{

class CameraAngleManager : public engine::Behaviour
{
public:
    /// The preset that leaves the touch orbit on.
    static constexpr int kOrbitPreset = 2;

    std::vector<engine::Vec3> offsets;     ///< degrees, the follow camera's offset of each preset
    std::vector<std::string> anglenames;   ///< display name of each preset, same order
    engine::ui::Text* anglename = nullptr; ///< shows the current preset's name; may be absent
    int index = 0;                         ///< the current preset

    /// Bound to the change-view button: the next preset, or the first after the last.
    void ChangeOffset();
};

} // namespace kerbside
