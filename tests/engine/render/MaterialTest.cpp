// Materials and renderers: a renderer's own instance changes only that renderer; the shared one
// changes everything using it.
#include "engine/core/Engine.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"

#include <gtest/gtest.h>

namespace
{
using namespace engine;

class MaterialTest : public ::testing::Test
{
protected:
    Engine engine;
    // Registers one scene whose build callback adds nothing and loads it at once, with no frame
    // run in between. The returned reference points at the engine's active scene.
    Scene& LoadEmpty()
    {
        engine.scenes.SetBuildList({{"Test", [](Scene&) {}}});
        engine.scenes.LoadSceneNow(0);
        return *engine.scenes.ActiveScene();
    }
};

TEST_F(MaterialTest, GetMaterialCopiesOnceAndLeavesTheSharedMaterialAlone)
{
    Scene& scene = LoadEmpty();
    auto shared = std::make_shared<Material>("Floor", Color::White());
    // Both renderers are handed the same shared_ptr, so they start out on one material and any
    // difference later comes from GetMaterial.
    auto& floor = scene.CreateObject("floor").AddComponent<MeshRenderer>(Mesh::Plane(1, 1), shared);
    auto& floor2 = scene.CreateObject("floor2").AddComponent<MeshRenderer>(Mesh::Plane(1, 1), shared);

    auto grass = Texture::Grass(16);
    // This first GetMaterial call gives the renderer its own instance, and the texture lands
    // there. That is why the shared material's texture is still null below.
    floor.GetMaterial().SetMainTexture(grass);
    EXPECT_EQ(&floor.GetMaterial(), &floor.GetMaterial()); // one instance, not a copy per call
    EXPECT_EQ(floor.GetMaterial().mainTexture(), grass);
    EXPECT_EQ(shared->mainTexture(), nullptr);
    EXPECT_EQ(floor2.GetSharedMaterial(), shared);

    // Tinting the shared material reaches the renderer still using it, not the one with its own copy.
    shared->SetColor(Color::Red());
    EXPECT_EQ(floor2.GetSharedMaterial()->color(), Color::Red());
    // The instance was copied while the shared material was white, so the later red tint does not
    // reach it.
    EXPECT_EQ(floor.GetMaterial().color(), Color::White());
}

TEST(MaterialPropertiesTest, MissingPropertiesReadAsDefaults)
{
    Material m("Paint", Color{0.2f, 0.3f, 0.4f, 1.0f});
    // The constructor stores the colour but no main texture, hence one property present and the
    // other absent.
    EXPECT_TRUE(m.HasProperty(kColorProperty));
    EXPECT_FALSE(m.HasProperty(kMainTexProperty));
    // A missing colour reads as white, not as this material's own colour.
    EXPECT_EQ(m.GetColor("_Missing"), Color::White());
    EXPECT_EQ(m.GetTexture(kMainTexProperty), nullptr);
    // The caller's 0.5 comes back only while nothing is stored; after SetFloat the stored 0.9 is
    // returned.
    EXPECT_FLOAT_EQ(m.GetFloat(kGlossinessProperty, 0.5f), 0.5f);
    m.SetFloat(kGlossinessProperty, 0.9f);
    EXPECT_FLOAT_EQ(m.GetFloat(kGlossinessProperty), 0.9f);
}

TEST_F(MaterialTest, RenderSettingsAreOnePerSceneAndProbesCaptureTheirAmbient)
{
    Scene& scene = LoadEmpty();
    // Find only looks and returns null when there is nothing, whereas For creates the settings on
    // first use. This check therefore has to come before the first call to For.
    EXPECT_EQ(RenderSettings::Find(scene), nullptr);
    RenderSettings& settings = RenderSettings::For(scene);
    EXPECT_EQ(&RenderSettings::For(scene), &settings);
    EXPECT_EQ(RenderSettings::Find(scene), &settings);

    auto& probe = scene.CreateObject("probe").AddComponent<ReflectionProbe>();
    settings.ApplyNight();
    EXPECT_EQ(probe.RenderProbe(), 1);
    const Color night = probe.CapturedColor();
    settings.ApplyDay();
    // The settings are already on day here, but the probe keeps the night colour until RenderProbe
    // runs again.
    EXPECT_EQ(probe.CapturedColor(), night); // only a render captures
    probe.RenderProbe();
    // Only the blue channel is compared: day ambient must be bluer than night, without fixing
    // exact colours.
    EXPECT_GT(probe.CapturedColor().b, night.b);
    EXPECT_EQ(probe.CaptureCount(), 2);
}

} // namespace
