#pragma once
// Draws a mesh with a material at its object's transform. Several renderers may share one material
// (tinting it tints them all); GetMaterial() gives this renderer its own copy the first time, so a
// change through it touches no other object.
#include "engine/core/Component.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

#include <memory>

namespace engine
{

class MeshRenderer : public Component
{
public:
    MeshRenderer() = default;
    MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material);

    std::shared_ptr<Mesh> mesh;
    bool castShadows = true;
    bool receiveShadows = true;

    /// Shown or not; a hidden renderer keeps its object, colliders and behaviours running.
    bool enabled() const { return m_enabled; }
    void SetEnabled(bool on) { m_enabled = on; }

    /// This renderer's own material instance (copied from the shared one on first use).
    Material& GetMaterial();
    /// The material as assigned, possibly shared with other renderers.
    const std::shared_ptr<Material>& GetSharedMaterial() const { return m_material; }
    void SetSharedMaterial(std::shared_ptr<Material> material);

private:
    std::shared_ptr<Material> m_material = std::make_shared<Material>();
    bool m_ownsInstance = false;
    bool m_enabled = true;
};

} // namespace engine
