/*
 * Keeps a material's properties in separate maps for colours, textures and numbers, so one name
 * may exist in more than one kind. Readers fall back to a default for a missing name and never add
 * it.
 */
#include "engine/render/Material.h"

#include "engine/render/Texture.h"

namespace engine
{

Material::Material(std::string materialName, const Color& color) : name(std::move(materialName))
{
    // The base colour is therefore present from the start.
    SetColor(kColorProperty, color);
}

Color Material::GetColor(std::string_view property) const
{
    auto it = m_colors.find(property);
    return it != m_colors.end() ? it->second : Color{1, 1, 1, 1};
}

void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture)
{
    // Storing null keeps the name in the map, so the property still counts as present although
    // reading it gives null.
    m_textures[std::string(property)] = std::move(texture);
}

std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const
{
    auto it = m_textures.find(property);
    return it != m_textures.end() ? it->second : nullptr;
}

float Material::GetFloat(std::string_view property, float fallback) const
{
    auto it = m_floats.find(property);
    return it != m_floats.end() ? it->second : fallback;
}

bool Material::HasProperty(std::string_view property) const
{
    return m_colors.count(property) || m_textures.count(property) || m_floats.count(property);
}

} // namespace engine
