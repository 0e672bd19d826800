#pragma once
// Draws the engine's scenes with OpenGL: every active camera (render targets first, then the screen
// by depth), the sun's shadow map, lit meshes, painted decals, particles and, on top, the UI's draw
// list. Needs a current GL 3.3 core context (GLWindow makes one). No GL type appears here.
#include <cstdint>
#include <memory>
#include <vector>

namespace engine
{
class Engine;
class Scene;
namespace ui
{
struct UIDrawList;
class IUITextureSource;
} // namespace ui

struct RendererOptions
{
    bool shadows = true;          ///< the sun's shadow map
    int shadowMapSize = 1024;     ///< texels per side
    float shadowDistance = 35.0f; ///< metres from the camera the shadow map covers
    /// Multisampling of the screen, clamped to what the driver offers; 0 or 1: off; -1: 4 on a GPU,
    /// off on a software rasteriser, where it costs more than the rest of the frame.
    int msaaSamples = -1;
    /// Opaque meshes that have stood still for half a second drawn as one merged mesh per material
    /// (off only to compare pictures and costs).
    bool batchStill = true;
    /// The moving casters' part of the shadow map drawn on the CPU instead of in a GL pass of its own:
    /// -1 on a software rasteriser only, where such a pass costs a hand-off between its threads; 0
    /// never, 1 always (to compare pictures and costs).
    int cpuShadowPatch = -1;
};

struct RenderStats
{
    int cameras = 0;
    int drawCalls = 0;
    int triangles = 0; ///< drawn this frame, shadow pass included
    int shadowTriangles = 0;
    int batchBuilds = 0; ///< still batches (re)built this frame
};

class GLRenderer
{
public:
    GLRenderer();
    ~GLRenderer();
    GLRenderer(const GLRenderer&) = delete;
    GLRenderer& operator=(const GLRenderer&) = delete;

    /// Builds the programs; false (logged) when the context cannot run them.
    bool Init(const RendererOptions& options = {});
    RendererOptions& Options();
    /// Draws one frame of every scene into the current window's framebuffer of width x height pixels.
    void RenderFrame(Engine& engine, int width, int height, const ui::UIDrawList* ui = nullptr,
                     const ui::IUITextureSource* uiTextures = nullptr);
    /// Draws one scene only (tools and tests).
    void RenderScene(Scene& scene, int width, int height);
    /// The last frame's pixels, RGBA8, top row first; false before the first frame.
    bool ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const;
    const RenderStats& Stats() const;
    /// Waits until the GPU has drawn everything asked so far (benchmarks; a game never needs it).
    void Finish() const;

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

} // namespace engine
