/*
 * Keeps materials shared until someone asks to edit one: GetMaterial clones once, and
 * SetSharedMaterial drops that clone, so the next GetMaterial copies again.
 */
#include "engine/render/MeshRenderer.h"

namespace engine
{

MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> m, std::shared_ptr<Material> material) : mesh(std::move(m))
{
    SetSharedMaterial(std::move(material));
}

Material& MeshRenderer::GetMaterial()
{
    if (!m_ownsInstance)
    {
        m_material = std::make_shared<Material>(*m_material);
        m_material->name += " (Instance)";
        m_ownsInstance = true;
    }
    return *m_material;
}

void MeshRenderer::SetSharedMaterial(std::shared_ptr<Material> material)
{
    // Null becomes a default material, so GetMaterial can dereference m_material unchecked.
    m_material = material ? std::move(material) : std::make_shared<Material>();
    m_ownsInstance = false;
}

} // namespace engine
