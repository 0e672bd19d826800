#pragma once
// The root of a UI tree. Every UI object is a child (at any depth) of an object with a Canvas; the
// canvas maps canvas units to screen pixels so a layout made for 1920 x 1080 fits any screen.
//
// Scaling: scale = 1920/1080 reference blended by `match` in log space, as phones vary far more in
// width than in height when held landscape. The game uses match = 1 (height): a 2400 x 1080 phone
// gets scale 1 and a canvas 2400 units wide, so widgets anchored to the edges move out to the edges
// while everything keeps its size; a 1280 x 720 screen gets scale 2/3 and the same 1920 x 1080 layout.
#include "engine/base/Math.h"
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

#include <string>

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace engine::ui
{

class Canvas : public Component
{
public:
    int sortOrder = 0;                          ///< higher canvases draw on top and take touches first
    Vec2 referenceResolution{1920.0f, 1080.0f}; ///< pixels the layout was made for
    float match = 1.0f;                         ///< 0 matches width, 1 matches height

    /// Canvas units to pixels for the engine's current screen.
    float ScaleFactor() const;
    /// The same for any screen size (for tests and tools).
    static float ScaleFactorFor(Vec2 screenSize, Vec2 reference, float match);
    /// The canvas's own size in canvas units (screen size / scale factor).
    Vec2 Size() const;
    /// Canvas units to screen pixels (origin at the screen's bottom left).
    Affine2 ToScreen() const;

    /// A canvas is a root when no ancestor has a Canvas; nested canvases draw with their parent.
    bool IsRoot() const;

protected:
    void OnAttach() override;
};

/// Fades and switches off whole panels: alpha multiplies every graphic below it, interactable false
/// disables every control below it, blocksRaycasts false lets touches through all of them.
class CanvasGroup : public Component
{
public:
    float alpha = 1.0f; ///< 0..1
    bool interactable = true;
    bool blocksRaycasts = true;
};

/// Clips its children (drawing and touches) to its rect, as the viewport of a scroll view does.
class RectMask : public Component
{
};

/// The canvas above an object (its own or its nearest ancestor's), or null.
Canvas* FindCanvas(const GameObject& object);

/// Makes a screen-space canvas object with its RectTransform in the given scene.
Canvas& CreateCanvas(Scene& scene, std::string name, int sortOrder = 0);

/// Makes a UI child object with a RectTransform under parent (a canvas or another UI object).
GameObject& CreateUIObject(Scene& scene, std::string name, GameObject& parent);

} // namespace engine::ui
