#pragma once
// A material: named colour, texture and float properties read by the renderer's lit shader. The
// names the game uses are "_Color" (base colour), "_MainTex" (base texture), "_EmissionColor" and
// "_Glossiness" (0 matte .. 1 mirror-like).
#include "engine/base/Math.h"

#include <map>
#include <memory>
#include <string>
#include <string_view>

namespace engine
{

class Texture;

/// When a surface is drawn: opaque first, then decals on top of the ground, then see-through ones.
enum class RenderQueue : uint8_t
{
    Opaque,
    Decal,      ///< painted on a surface below it: drawn with a depth offset, alpha-blended, no depth write
    Transparent ///< alpha-blended, back to front
};

inline constexpr std::string_view kColorProperty = "_Color";
inline constexpr std::string_view kMainTexProperty = "_MainTex";
inline constexpr std::string_view kEmissionProperty = "_EmissionColor";
inline constexpr std::string_view kGlossinessProperty = "_Glossiness";

class Material
{
public:
    std::string name;
    RenderQueue queue = RenderQueue::Opaque;
    bool unlit = false; ///< colour and texture only, no lighting or shadows (lamps, sky props)
    bool doubleSided = false;

    explicit Material(std::string materialName = "Default", const Color& color = Color{1, 1, 1, 1});

    void SetColor(std::string_view property, const Color& c) { m_colors[std::string(property)] = c; }
    /// The colour property, or white when the material has none.
    Color GetColor(std::string_view property) const;
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    /// The texture property, or null.
    std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    void SetFloat(std::string_view property, float value) { m_floats[std::string(property)] = value; }
    float GetFloat(std::string_view property, float fallback = 0.0f) const;
    bool HasProperty(std::string_view property) const;

    // The common properties by their usual names.
    Color color() const { return GetColor(kColorProperty); }
    void SetColor(const Color& c) { SetColor(kColorProperty, c); }
    std::shared_ptr<Texture> mainTexture() const { return GetTexture(kMainTexProperty); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture(kMainTexProperty, std::move(t)); }
    /// Texture repeats per uv unit on _MainTex (x, y).
    Vec2 mainTextureScale{1.0f, 1.0f};

private:
    std::map<std::string, Color, std::less<>> m_colors;
    std::map<std::string, std::shared_ptr<Texture>, std::less<>> m_textures;
    std::map<std::string, float, std::less<>> m_floats;
};

} // namespace engine
