#include "engine/render/gl/GLRenderer.h"

#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DepthPatch.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/ReflectionProbe.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLShaders.h"
#include "engine/ui/UIDrawList.h"

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>
#include <unordered_map>

namespace engine
{

namespace
{
constexpr const char* kTag = "render";

// Designers pick colours as they look on screen; lighting happens in linear light.
// The shaders use gamma 2 (see the lit shader's output), so squaring is the matching decode.
Vec3 Linear(const Color& c)
{
    // Each channel is multiplied by itself, so a picked 0.5 becomes 0.25 while 0 and 1 stay put.
    // Alpha is dropped; callers that need it pass it on separately, unsquared.
    return Vec3(c.r, c.g, c.b) * Vec3(c.r, c.g, c.b);
}

// The GPU copy of one mesh, kept in a map under the mesh's address. An address alone cannot
// identify a mesh, since freed memory may be handed out again, so owner and version both have to
// match before the copy is reused.
struct GpuMesh
{
    // Weak, so the cache does not keep a mesh alive that the game has dropped; Sweep uses its
    // expiry to free the buffers.
    std::weak_ptr<Mesh> owner;
    uint32_t version = 0;
    GLuint vao = 0, vbo = 0, ibo = 0;
    // Zero marks a version that failed validation, which lets Upload turn it down on later frames
    // without checking it again.
    GLsizei indexCount = 0;
    // Bounding sphere in the mesh's own space; Gather moves it into the world for each renderer.
    Vec3 center{0.0f};
    float radius = 0.0f;
    uint64_t lastFrame = 0;
};

// The GPU copy of one texture, or the framebuffer set behind a render target. For a target fbo and
// depth are filled in as well; for a sampled texture they stay 0, a name that GL ignores when
// asked to delete it.
struct GpuTexture
{
    std::weak_ptr<Texture> owner;
    uint32_t version = 0;
    GLuint texture = 0;
    GLuint fbo = 0, depth = 0; // render targets
    // Size of the storage last allocated. A render target is rebuilt when this differs from the
    // texture's size, whatever its version says.
    int width = 0, height = 0;
    uint64_t lastFrame = 0;
};

// A UI texture on the GPU. It is found by id rather than by address, so it needs no owner to tell
// reused memory apart; version and size decide whether the pixels are sent again.
struct GpuUITexture
{
    uint32_t version = 0;
    GLuint texture = 0;
    int width = 0, height = 0;
};

struct DrawItem
{
    MeshRenderer* renderer;
    const Material* material;
    GpuMesh* mesh;
    Mat4 model;
    Vec3 center; // world bounding sphere
    float radius;
    float distance;     // to the camera, per camera
    bool still = false; // has not moved for a while: batched, and its shadow kept in the still map
    bool casts = false; // the renderer casts shadows
};

// An opaque renderer's last pose, to tell the ones standing still from the ones moving.
struct Motion
{
    Mat4 model{1.0f};
    uint64_t lastFrame = 0;
    int stillFrames = 0;
};

// One renderer in a still batch, with everything its share of the batch was built from.
struct BatchMember
{
    const MeshRenderer* renderer;
    const Mesh* mesh;
    uint32_t version;
    Mat4 model;
    bool operator==(const BatchMember&) const = default;
};

struct BatchKey
{
    const Material* material;
    bool casts;
    int cellX, cellZ; // a batch keeps to one patch of ground, to be culled and sorted by distance
    bool operator==(const BatchKey&) const = default;
};

struct BatchKeyHash
{
    size_t operator()(const BatchKey& k) const
    {
        return std::hash<const void*>()(k.material) ^ static_cast<size_t>(k.casts) ^
               (static_cast<size_t>(k.cellX) * 73856093u) ^ (static_cast<size_t>(k.cellZ) * 19349663u);
    }
};

// Still opaque renderers sharing a material in one patch of ground, merged into one world-space
// mesh drawn with an identity model: a course's cones are a few draws (and as few in the shadow
// pass), not three each. Patches keep front-to-back drawing and culling working, which matters
// more than draw calls where every pixel is shaded in software.
// Rebuilt only when the set of members or one of them changes; a knocked cone leaves its batch for
// as long as it moves.
struct StillBatch
{
    GpuMesh gpu; // its version counts rebuilds, so the still shadow map sees a new batch
    std::vector<BatchMember> members, incoming;
};

// One camera's shadow maps. What stands still is drawn into its own map only when the fit or the
// set of still casters changes; each frame that something moves, that map is copied and only the
// moving casters (the car, a knocked cone) are drawn over it.
struct ShadowMaps
{
    GLuint stillFbo = 0, stillTexture = 0;
    GLuint fbo = 0, texture = 0;
    int size = 0;
    uint64_t lastFrame = 0;
    std::vector<float> stillSignature, signature; // what each map was drawn from
    // Where the moving casters were drawn over the still map's copy, in texels (x0, y0, x1, y1):
    // the next frame puts back only that patch of the still map instead of copying all of it.
    bool movingOverStill = false;
    int movingRect[4] = {};
};

// A light other than the directional one, with its place taken from the transform at gather time.
// The score is set anew for each camera in SetFrameUniforms, and the lowest score comes first.
struct LocalLight
{
    const Light* light;
    Vec3 position, direction;
    float score;
};

// Six planes cut from a view-projection matrix, used to skip objects that cannot be seen by a
// camera or by the sun's shadow view. The normals point inwards, so a positive distance means
// inside.
struct Frustum
{
    Vec4 planes[6];
    explicit Frustum(const Mat4& vp)
    {
        // GLM stores columns, and the plane formulas need rows; after the transpose m[i] is row i
        // of the matrix.
        const Mat4 m = glm::transpose(vp);
        // Clip space keeps -w <= x <= w, so x + w >= 0 is the left plane and w - x >= 0 the right
        // one; y and z follow the same pattern. With an identity matrix the first plane is (1, 0,
        // 0, 1), that is x + 1 >= 0.
        planes[0] = m[3] + m[0];
        planes[1] = m[3] - m[0];
        planes[2] = m[3] + m[1];
        planes[3] = m[3] - m[1];
        planes[4] = m[3] + m[2];
        planes[5] = m[3] - m[2];
        // Dividing by the normal's length turns the plane result into a true distance, which is
        // what allows Sees to compare it with a radius.
        for (Vec4& p : planes)
            p /= glm::length(Vec3(p));
    }
    // Rejects a sphere only when it lies wholly behind one plane. Against x + 1 >= 0, a sphere of
    // radius 1 at x = -3 gives -2, below -1, and is dropped; at x = -1.5 it gives -0.5 and stays.
    // A sphere just outside a corner may pass, which costs a draw but loses nothing visible.
    bool Sees(const Vec3& c, float r) const
    {
        for (const Vec4& p : planes)
            if (glm::dot(Vec3(p), c) + p.w < -r)
                return false;
        return true;
    }
};

// One particle corner as the vertex buffer holds it. Init describes it with byte offsets 0, 12 and
// 24, so a change of field order or type has to be made there too. The third uv component is no
// coordinate: it carries the style, 1 for smoke and 0 otherwise.
struct ParticleVertex
{
    Vec3 pos;
    Vec3 uv;
    Vec4 color;
};

// Uniform locations of the lit program, looked up once.
struct LitUniforms
{
    GLint model, viewProj, normalMat, lightViewProj, texScale, shadowNormalOffset;
    GLint color, emission, gloss, twoSided, tex, unlit;
    GLint sunDir, sunColor, ambSky, ambGround, shadowStrength, shadowMap, shadowTexel;
    GLint lightPos, lightDir, lightColor, lightCone;
    GLint camPos, fogColor, fogParams, reflect;
};

struct LitVariant
{
    GLuint program = 0;
    bool failed = false;
    uint64_t pass = 0; // the camera pass whose uniforms it holds
    int lights = 0;    // the local lights it loops over
    LitUniforms u{};
};

// What every lit program of a camera pass is given: worked out once, uploaded to each variant the
// pass uses.
struct FrameValues
{
    Mat4 viewProj{1.0f};
    Vec3 camPos{0.0f}, ambSky{0.0f}, ambGround{0.0f}, sunDir{0, 1, 0}, sunColor{0.0f}, reflect{0.0f};
    float shadowStrength = 0.0f, shadowTexel = 0.0f, shadowNormalOffset = 0.0f;
    int lightCount = 0;
    Vec4 lightPos[gl::kMaxLocalLights], lightDir[gl::kMaxLocalLights];
    Vec3 lightColor[gl::kMaxLocalLights];
    Vec2 lightCone[gl::kMaxLocalLights];
    float lightRange[gl::kMaxLocalLights];
    Vec4 fogColor{0.0f}, fogParams{0.0f};
};
LitUniforms LookUpLit(GLuint program)
{
    auto u = [program](const char* name) { return glGetUniformLocation(program, name); };
    return {u("uModel"),          u("uViewProj"),           u("uNormalMat"),   u("uLightViewProj"),
            u("uTexScale"),       u("uShadowNormalOffset"), u("uColor"),       u("uEmission"),
            u("uGloss"),          u("uTwoSided"),           u("uTex"),         u("uUnlit"),
            u("uSunDir"),         u("uSunColor"),           u("uAmbSky"),      u("uAmbGround"),
            u("uShadowStrength"), u("uShadowMap"),          u("uShadowTexel"), u("uLightPos"),
            u("uLightDir"),       u("uLightColor"),         u("uLightCone"),   u("uCamPos"),
            u("uFogColor"),       u("uFogParams"),          u("uReflect")};
}
} // namespace

struct GLRenderer::Impl
{
    // Read afresh whenever frames are drawn, so a changed shadow size or sample count takes effect
    // on the next frame without another Init.
    RendererOptions options;
    RenderStats stats;
    // Set once Init has succeeded. The drawing calls and Release do nothing while it is false.
    bool ready = false;
    // Counts rendered frames, not time. It is raised before gathering so that uploads are stamped
    // with the current frame.
    uint64_t frame = 0;

    GLuint depthProgram = 0, skyProgram = 0, particleProgram = 0, uiProgram = 0;
    // Lit variants: by local light count, with and without the sun's shadow, a texture and gloss.
    // A software rasteriser pays for a branch's both sides, so what a surface does not use is left
    // out of its program rather than skipped at run time. Each is built the first time it is drawn.
    static constexpr int kVariantCount = 8 * static_cast<int>(std::size(gl::kLitVariants));
    LitVariant litVariants[kVariantCount] = {};
    int litLights = 0;    // kLitVariants index for the camera being drawn
    uint64_t litPass = 0; // counts camera passes, so each variant gets the pass's uniforms once
    LitVariant* litBound = nullptr;
    LitUniforms lit{};
    FrameValues frameValues;
    GLint depthModel = -1, depthLightViewProj = -1;
    GLuint emptyVao = 0;
    GLuint whiteTexture = 0;

    std::unordered_map<const Camera*, ShadowMaps> shadowMaps;
    std::unordered_map<const MeshRenderer*, Motion> motion;
    std::unordered_map<BatchKey, StillBatch, BatchKeyHash> batches;
    std::vector<float> batchVertices;
    std::vector<uint32_t> batchIndices;
    uint32_t batchGeneration = 0;
    std::vector<float> signatureScratch;
    int shadowSize = 0;
    Mat4 lightViewProj{1.0f};
    DepthPatch movingPatch; // the moving casters' part of the map, when drawn on the CPU
    bool shadowValid = false;
    GLuint shadowSampled = 0; // the map the lit pass reads for the camera being drawn

    // Multisampled buffers for the screen only; cameras with a target texture draw straight into
    // that target. msaaSamples of 0 means the screen is drawn directly, even if these buffers
    // still exist.
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;
    int msaaWidth = 0, msaaHeight = 0, msaaSamples = 0;

    GLuint particleVao = 0, particleVbo = 0;
    std::vector<ParticleVertex> particleVerts;
    GLuint uiVao = 0, uiVbo = 0, uiIbo = 0;

    // An unordered_map keeps its elements in place when it grows, which is why a DrawItem may hold
    // a GpuMesh pointer while later uploads add entries. Erasing does break such pointers, so
    // Sweep runs after the drawing.
    std::unordered_map<const Mesh*, GpuMesh> meshes;
    std::unordered_map<const Texture*, GpuTexture> textures;
    std::unordered_map<uint32_t, GpuUITexture> uiTextures;

    // Gathered once per frame from every scene, reused across frames for their capacity.
    std::vector<DrawItem> items;
    // Points into items, which must not grow or be cleared between culling and the last draw of a
    // camera.
    std::vector<DrawItem*> visible;
    std::vector<Camera*> cameras;
    std::vector<LocalLight> localLights;
    std::vector<ParticleSystem*> particles;
    // The first enabled directional light met while gathering, or null; further ones are not used.
    const Light* sun = nullptr;
    const RenderSettings* settings = nullptr;
    RenderSettings defaultSettings;
    // Starts as a neutral grey-blue and then follows captured reflection probes. BeginGather does
    // not reset it, so the last colour remains when no probe is found.
    Color reflectColor{0.5f, 0.55f, 0.6f, 1.0f};

    int lastWidth = 0, lastHeight = 0;
    bool softwareRasteriser = false;
    bool cpuShadowPatch = false; // the moving casters' shadows drawn on the CPU (see DepthPatch)
    bool uiWanted = true;

    ~Impl() { Release(); }
    bool Init();
    void Release();

    GpuMesh* Upload(const std::shared_ptr<Mesh>& mesh);
    GpuTexture* Upload(const std::shared_ptr<Texture>& texture);
    GLuint UITexture(uint32_t id, const ui::IUITextureSource* source);
    ShadowMaps& EnsureShadowMaps(const Camera& camera);
    void ReleaseShadowMaps(ShadowMaps& maps);
    void TrackMotion();
    void BatchStill();
    void BuildBatch(StillBatch& batch);
    void ReleaseBatch(StillBatch& batch);
    void FitShadow(const Camera& camera, float aspect);
    bool DrawMovingPatch(const ShadowMaps& maps, const Frustum& frustum, const std::array<int, 4>& patch);
    void DrawCasters(const Frustum& frustum, bool still, bool moving);
    void EnsureMsaa(int width, int height);
    void Sweep();

    void Gather(Scene& scene);
    void BeginGather();
    void RenderCameras(int width, int height);
    void RenderCamera(Camera& camera, GLuint targetFbo, int targetWidth, int targetHeight);
    void ShadowPass(const Camera& camera, float aspect);
    void DrawSky(const Camera& camera, const Mat4& viewProj);
    void SetFrameUniforms(const Camera& camera, const Mat4& viewProj);
    LitVariant* BuildLit(int index);
    void UseLit(bool textured, bool glossy, bool shadowed, bool lamps);
    bool ReachedByLocalLight(const DrawItem& item) const;
    void UploadFrameUniforms();
    void DrawItems(const Mat4& viewProj, RenderQueue queue);
    void DrawParticles(const Camera& camera, const Mat4& viewProj);
    void DrawUI(const ui::UIDrawList& list, const ui::IUITextureSource* source, int width, int height);
};

// ---------------------------------------------------------------------------------------------------
// [SECTION] Resources

bool GLRenderer::Impl::Init()
{
    // The plainest variant now, to know the context runs the lit program; the rest when first drawn.
    if (!BuildLit(0))
        return false;
    depthProgram = gl::BuildProgram("depth", gl::kDepthVertex, gl::kDepthFragment);
    skyProgram = gl::BuildProgram("sky", gl::kSkyVertex, gl::kSkyFragment);
    particleProgram = gl::BuildProgram("particle", gl::kParticleVertex, gl::kParticleFragment);
    uiProgram = gl::BuildProgram("ui", gl::kUIVertex, gl::kUIFragment);
    if (!depthProgram || !skyProgram || !particleProgram || !uiProgram)
        return false;
    depthModel = glGetUniformLocation(depthProgram, "uModel");
    depthLightViewProj = glGetUniformLocation(depthProgram, "uLightViewProj");

    const char* rendererName = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const std::string name = rendererName ? rendererName : "";
    softwareRasteriser = name.find("llvmpipe") != std::string::npos ||
                         name.find("softpipe") != std::string::npos ||
                         name.find("SwiftShader") != std::string::npos;
    cpuShadowPatch = options.cpuShadowPatch < 0 ? softwareRasteriser : options.cpuShadowPatch != 0;
    glGenVertexArrays(1, &emptyVao);
    const uint8_t white[4] = {255, 255, 255, 255};
    glGenTextures(1, &whiteTexture);
    glBindTexture(GL_TEXTURE_2D, whiteTexture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

    glGenVertexArrays(1, &particleVao);
    glGenBuffers(1, &particleVbo);
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(ParticleVertex), reinterpret_cast<void*>(24));

    glGenVertexArrays(1, &uiVao);
    glGenBuffers(1, &uiVbo);
    glGenBuffers(1, &uiIbo);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex),
                          reinterpret_cast<void*>(offsetof(ui::UIVertex, pos)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ui::UIVertex),
                          reinterpret_cast<void*>(offsetof(ui::UIVertex, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ui::UIVertex),
                          reinterpret_cast<void*>(offsetof(ui::UIVertex, rgba)));
    glBindVertexArray(0);
    return true;
}

void GLRenderer::Impl::Release()
{
    if (!ready)
        return;
    for (auto& [key, m] : meshes)
    {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ibo);
    }
    for (auto& [key, t] : textures)
    {
        glDeleteTextures(1, &t.texture);
        glDeleteFramebuffers(1, &t.fbo);
        glDeleteRenderbuffers(1, &t.depth);
    }
    for (auto& [key, t] : uiTextures)
        glDeleteTextures(1, &t.texture);
    for (LitVariant& v : litVariants)
    {
        glDeleteProgram(v.program);
        v = {};
    }
    for (GLuint p : {depthProgram, skyProgram, particleProgram, uiProgram})
        glDeleteProgram(p);
    glDeleteTextures(1, &whiteTexture);
    for (auto& [camera, maps] : shadowMaps)
        ReleaseShadowMaps(maps);
    shadowMaps.clear();
    for (auto& [key, batch] : batches)
        ReleaseBatch(batch);
    batches.clear();
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteRenderbuffers(1, &msaaColor);
    glDeleteRenderbuffers(1, &msaaDepth);
    GLuint vaos[] = {emptyVao, particleVao, uiVao};
    glDeleteVertexArrays(3, vaos);
    GLuint buffers[] = {particleVbo, uiVbo, uiIbo};
    glDeleteBuffers(3, buffers);
    ready = false;
}

// Returns the GPU copy of a mesh, making or refreshing it when the mesh is new or its version has
// moved. Null means there is nothing to draw: no mesh, no indices, or arrays that do not fit
// together. Calling it also marks the entry as used in this frame.
GpuMesh* GLRenderer::Impl::Upload(const std::shared_ptr<Mesh>& mesh)
{
    if (!mesh || mesh->indices.empty())
        return nullptr;
    GpuMesh& g = meshes[mesh.get()];
    g.lastFrame = frame;
    // A dead owner at this address means a new mesh reused the memory: upload afresh.
    if (g.version == mesh->Version() && g.owner.lock() == mesh)
        return g.indexCount > 0 ? &g : nullptr; // drawn before, or known broken
    if (!mesh->IsValid())
    {
        // Said once per broken version, not every frame it stays broken.
        if (g.owner.lock() != mesh || g.version != mesh->Version() || g.indexCount != 0)
            Log::Warning(kTag, "mesh with mismatched arrays or indices out of range is not drawn");
        // The broken version is remembered with a count of 0, so the next call with the same
        // version returns null early and the warning is not repeated.
        g.owner = mesh;
        g.version = mesh->Version();
        g.indexCount = 0;
        return nullptr;
    }
    // Existing names are kept and refilled when a mesh changes, or when a new one took over the
    // address of an old one.
    if (!g.vao)
    {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    g.owner = mesh;
    g.version = mesh->Version();
    // Packs eight floats per vertex: position, normal, uv. IsValid has to come first, since
    // normals and uvs are indexed by the position count.
    const size_t n = mesh->positions.size();
    std::vector<float> interleaved;
    interleaved.reserve(n * 8);
    for (size_t i = 0; i < n; ++i)
    {
        const Vec3& p = mesh->positions[i];
        const Vec3& nn = mesh->normals[i];
        const Vec2& uv = mesh->uvs[i];
        interleaved.insert(interleaved.end(), {p.x, p.y, p.z, nn.x, nn.y, nn.z, uv.x, uv.y});
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(interleaved.size() * sizeof(float)),
                 interleaved.data(), GL_STATIC_DRAW);
    // The vertex array is still bound here, so it remembers this index buffer and a later draw
    // needs to bind the array alone.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh->indices.size() * sizeof(uint32_t)),
                 mesh->indices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    // Unbound so that index buffers bound later for something else do not replace the one stored
    // in this mesh.
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(mesh->indices.size());
    Vec3 lo, hi;
    mesh->Bounds(lo, hi);
    // The sphere around the bounding box: centre halfway, radius half the diagonal. A box from (0,
    // 0, 0) to (2, 4, 4) has centre (1, 2, 2) and diagonal 6, so the radius is 3.
    g.center = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    return &g;
}

// Returns the GPU copy of a texture, or null if there is none to use. Sampled textures are sent
// again when their version changes; render targets are rebuilt only when their size changes,
// because their pixels come from a camera and not from the CPU.
GpuTexture* GLRenderer::Impl::Upload(const std::shared_ptr<Texture>& texture)
{
    if (!texture)
        return nullptr;
    GpuTexture& g = textures[texture.get()];
    g.lastFrame = frame;
    const bool sizeChanged = g.width != texture->width || g.height != texture->height;
    if (g.texture && g.owner.lock() == texture &&
        (texture->renderTarget ? !sizeChanged : g.version == texture->Version()))
        return &g;
    // The pixel vector must match the size exactly, 16 bytes for a 2 x 2 texture, since GL reads
    // width * height * 4 bytes from it without knowing its length. On a mismatch the caller gets
    // null and DrawItems falls back to white.
    if (!texture->renderTarget &&
        texture->rgba.size() != static_cast<size_t>(texture->width) * texture->height * 4)
    {
        textures.erase(texture.get());
        return nullptr;
    }
    if (!g.texture)
        glGenTextures(1, &g.texture);
    g.owner = texture;
    g.version = texture->Version();
    g.width = texture->width;
    g.height = texture->height;
    glBindTexture(GL_TEXTURE_2D, g.texture);
    // Wrap and mipmap settings are read only during an upload, so changing them on a sampled
    // texture shows once MarkChanged has been called too.
    const GLint wrap = texture->wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    if (texture->renderTarget)
    {
        // Camera output is already display-encoded, so it stays a plain RGBA8 texture.
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        // The framebuffer and depth buffer are made once; on a resize only their storage below is
        // replaced.
        if (!g.fbo)
        {
            glGenFramebuffers(1, &g.fbo);
            glGenRenderbuffers(1, &g.depth);
        }
        glBindRenderbuffer(GL_RENDERBUFFER, g.depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, g.width, g.height);
        glBindFramebuffer(GL_FRAMEBUFFER, g.fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, g.texture, 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, g.depth);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        return &g;
    }
    // Plain RGBA8, decoded in the shader; mip levels are picked, not blended, which halves the
    // texture work on a software rasteriser and is not visible on these noisy surfaces.
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, g.width, g.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 texture->rgba.data());
    if (texture->mipmaps)
    {
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
    }
    else
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    return &g;
}

// Finds the GL texture for a UI texture id and refreshes it when version or size differ. A missing
// source, an unknown id, an empty size or too few pixels give the white texture, so the shape
// still appears in its vertex colours.
GLuint GLRenderer::Impl::UITexture(uint32_t id, const ui::IUITextureSource* source)
{
    const ui::UITexture* t = source ? source->GetUITexture(id) : nullptr;
    if (!t || t->width <= 0 || t->height <= 0 ||
        t->rgba.size() < static_cast<size_t>(t->width) * t->height * 4)
        return whiteTexture;
    GpuUITexture& g = uiTextures[id];
    if (g.texture && g.version == t->version && g.width == t->width && g.height == t->height)
        return g.texture;
    if (!g.texture)
        glGenTextures(1, &g.texture);
    glBindTexture(GL_TEXTURE_2D, g.texture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // With the size unchanged the pixels are replaced in the existing storage, which spares a
    // reallocation for textures that change often. A new entry has size 0 x 0 and therefore takes
    // the other branch.
    if (g.width == t->width && g.height == t->height)
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, t->width, t->height, GL_RGBA, GL_UNSIGNED_BYTE,
                        t->rgba.data());
    else
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t->width, t->height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t->rgba.data());
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    g.version = t->version;
    g.width = t->width;
    g.height = t->height;
    return g.texture;
}

namespace
{
void MakeShadowTexture(GLuint& fbo, GLuint& texture, int size)
{
    if (!texture)
    {
        glGenTextures(1, &texture);
        glGenFramebuffers(1, &fbo);
    }
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, size, size, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT,
                 nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, texture, 0);
    glDrawBuffers(0, nullptr);
    glReadBuffer(GL_NONE);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}
} // namespace

ShadowMaps& GLRenderer::Impl::EnsureShadowMaps(const Camera& camera)
{
    const int size = std::clamp(options.shadowMapSize, 256, 8192);
    ShadowMaps& maps = shadowMaps[&camera];
    maps.lastFrame = frame;
    if (maps.texture && maps.size == size)
        return maps;
    maps.size = size;
    maps.stillSignature.clear();
    maps.signature.clear();
    maps.movingOverStill = false;
    MakeShadowTexture(maps.stillFbo, maps.stillTexture, size);
    MakeShadowTexture(maps.fbo, maps.texture, size);
    return maps;
}

void GLRenderer::Impl::ReleaseShadowMaps(ShadowMaps& maps)
{
    GLuint depthTextures[] = {maps.stillTexture, maps.texture};
    GLuint fbos[] = {maps.stillFbo, maps.fbo};
    glDeleteTextures(2, depthTextures);
    glDeleteFramebuffers(2, fbos);
    maps = {};
}

void GLRenderer::Impl::EnsureMsaa(int width, int height)
{
    GLint maxSamples = 0;
    glGetIntegerv(GL_MAX_SAMPLES, &maxSamples);
    // A negative option means automatic: 4 samples on a GPU, none on a software rasteriser. The
    // driver's maximum caps the result, so a wish for 8 where 4 is the limit gives 4.
    const int wanted = options.msaaSamples >= 0 ? options.msaaSamples : (softwareRasteriser ? 0 : 4);
    const int samples = std::min(wanted, static_cast<int>(maxSamples));
    // One sample is no anti-aliasing, so it counts as off and RenderCameras draws to the window
    // directly.
    if (samples <= 1)
    {
        msaaSamples = 0;
        return;
    }
    if (msaaFbo && msaaWidth == width && msaaHeight == height && msaaSamples == samples)
        return;
    if (!msaaFbo)
    {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glGenRenderbuffers(1, &msaaDepth);
    }
    msaaWidth = width;
    msaaHeight = height;
    msaaSamples = samples;
    glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, width, height);
    glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
    glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, width, height);
    glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    {
        Log::Warning(kTag, "multisampled framebuffer refused; drawing without anti-aliasing");
        msaaSamples = 0;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Meshes and textures whose owners are gone are freed a few seconds after their last use.
void GLRenderer::Impl::Sweep()
{
    if (frame % 300 != 0)
        return;
    for (auto it = meshes.begin(); it != meshes.end();)
    {
        if (it->second.owner.expired() || frame - it->second.lastFrame > 600)
        {
            glDeleteVertexArrays(1, &it->second.vao);
            glDeleteBuffers(1, &it->second.vbo);
            glDeleteBuffers(1, &it->second.ibo);
            it = meshes.erase(it);
        }
        else
            ++it;
    }
    for (auto it = textures.begin(); it != textures.end();)
    {
        if (it->second.owner.expired() || frame - it->second.lastFrame > 600)
        {
            glDeleteTextures(1, &it->second.texture);
            glDeleteFramebuffers(1, &it->second.fbo);
            glDeleteRenderbuffers(1, &it->second.depth);
            it = textures.erase(it);
        }
        else
            ++it;
    }
    // A camera gone for a few seconds (a closed mirror, an unloaded scene) gives its maps back.
    for (auto it = shadowMaps.begin(); it != shadowMaps.end();)
    {
        if (frame - it->second.lastFrame > 300)
        {
            ReleaseShadowMaps(it->second);
            it = shadowMaps.erase(it);
        }
        else
            ++it;
    }
    for (auto it = motion.begin(); it != motion.end();)
        it = frame - it->second.lastFrame > 300 ? motion.erase(it) : std::next(it);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Gathering the scene

void GLRenderer::Impl::BeginGather()
{
    items.clear();
    cameras.clear();
    localLights.clear();
    particles.clear();
    // Both pointers lead into scenes that may be unloaded between frames, so they are dropped here
    // and looked up again by Gather.
    sun = nullptr;
    settings = nullptr;
}

void GLRenderer::Impl::Gather(Scene& scene)
{
    // The active scene's look wins over the surviving objects' scene, which is gathered first.
    if (const RenderSettings* s = RenderSettings::Find(scene))
        settings = s;
    for (const auto& object : scene.Objects())
    {
        if (object->IsDestroyed() || !object->activeInHierarchy())
            continue;
        for (const auto& component : object->Components())
        {
            Component* c = component.get();
            if (auto* r = dynamic_cast<MeshRenderer*>(c))
            {
                if (!r->enabled() || !r->mesh)
                    continue;
                GpuMesh* mesh = Upload(r->mesh);
                if (!mesh)
                    continue;
                const Mat4 model = object->transform().LocalToWorldMatrix();
                const Vec3 center = Vec3(model * Vec4(mesh->center, 1.0f));
                const float scale = std::max(
                    {glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
                items.push_back({r, r->GetSharedMaterial().get(), mesh, model, center, mesh->radius * scale,
                                 0.0f, false, r->castShadows});
            }
            else if (auto* cam = dynamic_cast<Camera*>(c))
            {
                if (cam->IsEnabled())
                    cameras.push_back(cam);
            }
            else if (auto* light = dynamic_cast<Light*>(c))
            {
                if (!light->IsEnabled() || light->intensity <= 0.0f)
                    continue;
                if (light->type == LightType::Directional)
                {
                    if (!sun)
                        sun = light;
                }
                else
                    localLights.push_back(
                        {light, object->transform().Position(), object->transform().Forward(), 0.0f});
            }
            else if (auto* ps = dynamic_cast<ParticleSystem*>(c))
            {
                if (ps->IsEnabled() && !ps->Particles().empty())
                    particles.push_back(ps);
            }
            else if (auto* probe = dynamic_cast<ReflectionProbe*>(c))
            {
                if (probe->CaptureCount() > 0)
                    reflectColor = probe->CapturedColor();
            }
        }
    }
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Passes

namespace
{
// Half a second without moving makes a caster part of the still map; a cone knocked over and
// rolling is drawn each frame until it has settled.
constexpr int kStillFrames = 30;
// Metres on a side of the patches of ground still meshes are batched by: a few cones of a lane each,
// small enough to be culled and sorted well.
constexpr float kBatchCell = 8.0f;

void AppendSignature(std::vector<float>& signature, const DrawItem& item)
{
    signature.insert(signature.end(), glm::value_ptr(item.model), glm::value_ptr(item.model) + 16);
    signature.push_back(static_cast<float>(item.mesh->vao));
    signature.push_back(static_cast<float>(item.mesh->version));
}

// Most moving shadow casters drawn on the CPU (see DepthPatch), in triangles and in map texels: a
// car and a few knocked cones, a few times over.
constexpr size_t kCpuPatchTriangles = 6000;
constexpr int kCpuPatchTexels = 256 * 256;

// The casters' polygon offset, in GL's terms: a slope factor and units of the 24-bit map's depth step.
constexpr float kCasterSlopeOffset = 1.5f, kCasterUnitsOffset = 2.0f;

bool CastsShadow(const DrawItem& item)
{
    return item.casts && item.material->queue == RenderQueue::Opaque && !item.material->unlit;
}
} // namespace

// Once a frame, before any camera: which opaque renderers stood still since the last frames.
void GLRenderer::Impl::TrackMotion()
{
    for (DrawItem& item : items)
    {
        if (item.material->queue != RenderQueue::Opaque)
            continue;
        Motion& m = motion[item.renderer];
        if (m.lastFrame + 1 != frame || m.model != item.model)
        {
            m.model = item.model;
            m.stillFrames = 0;
        }
        else if (m.stillFrames < kStillFrames)
            ++m.stillFrames;
        m.lastFrame = frame;
        item.still = m.stillFrames >= kStillFrames;
    }
}

// Once a frame after TrackMotion: still opaque items of a material shared by two or more of them
// leave the item list for their material's batch, which joins the list as one item.
void GLRenderer::Impl::BatchStill()
{
    if (!options.batchStill)
    {
        for (auto& [key, batch] : batches)
            ReleaseBatch(batch);
        batches.clear();
        return;
    }
    auto batched = [](const DrawItem& item)
    { return item.still && item.material->queue == RenderQueue::Opaque; };
    auto key = [](const DrawItem& item)
    {
        return BatchKey{item.material, item.casts, static_cast<int>(std::floor(item.center.x / kBatchCell)),
                        static_cast<int>(std::floor(item.center.z / kBatchCell))};
    };
    for (const DrawItem& item : items)
    {
        if (batched(item))
            batches[key(item)].incoming.push_back(
                {item.renderer, item.renderer->mesh.get(), item.renderer->mesh->Version(), item.model});
    }
    // A material only one still item uses gains nothing from a copy of its mesh.
    size_t kept = 0;
    for (const DrawItem& item : items)
    {
        if (!batched(item) || batches.at(key(item)).incoming.size() < 2)
            items[kept++] = item;
    }
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(kept), items.end());
    for (auto it = batches.begin(); it != batches.end();)
    {
        StillBatch& batch = it->second;
        if (batch.incoming.size() < 2)
        {
            ReleaseBatch(batch);
            it = batches.erase(it);
            continue;
        }
        if (batch.incoming != batch.members)
        {
            std::swap(batch.members, batch.incoming);
            BuildBatch(batch);
        }
        batch.incoming.clear();
        batch.gpu.lastFrame = frame;
        if (batch.gpu.indexCount > 0)
            items.push_back({nullptr, it->first.material, &batch.gpu, Mat4(1.0f), batch.gpu.center,
                             batch.gpu.radius, 0.0f, true, it->first.casts});
        ++it;
    }
}

// The members' meshes moved into the world as the lit and depth programs would move them, so the
// batch draws the same pixels as its members did one by one.
void GLRenderer::Impl::BuildBatch(StillBatch& batch)
{
    batchVertices.clear();
    batchIndices.clear();
    Vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
    for (const BatchMember& m : batch.members)
    {
        const Mesh& mesh = *m.mesh;
        const uint32_t base = static_cast<uint32_t>(batchVertices.size() / 8);
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(m.model)));
        for (size_t i = 0; i < mesh.positions.size(); ++i)
        {
            const Vec3 p = Vec3(m.model * Vec4(mesh.positions[i], 1.0f));
            const Vec3 n = normalMat * mesh.normals[i];
            const Vec2& uv = mesh.uvs[i];
            batchVertices.insert(batchVertices.end(), {p.x, p.y, p.z, n.x, n.y, n.z, uv.x, uv.y});
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
        for (uint32_t index : mesh.indices)
            batchIndices.push_back(base + index);
    }
    GpuMesh& g = batch.gpu;
    if (!g.vao)
    {
        glGenVertexArrays(1, &g.vao);
        glGenBuffers(1, &g.vbo);
        glGenBuffers(1, &g.ibo);
    }
    glBindVertexArray(g.vao);
    glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchVertices.size() * sizeof(float)),
                 batchVertices.data(), GL_STATIC_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(batchIndices.size() * sizeof(uint32_t)),
                 batchIndices.data(), GL_STATIC_DRAW);
    const GLsizei stride = 8 * sizeof(float);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(12));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(24));
    glBindVertexArray(0);
    g.indexCount = static_cast<GLsizei>(batchIndices.size());
    g.center = (lo + hi) * 0.5f;
    g.radius = glm::length(hi - lo) * 0.5f;
    g.version = ++batchGeneration; // never a number a released batch had
    ++stats.batchBuilds;
}

void GLRenderer::Impl::ReleaseBatch(StillBatch& batch)
{
    glDeleteVertexArrays(1, &batch.gpu.vao);
    glDeleteBuffers(1, &batch.gpu.vbo);
    glDeleteBuffers(1, &batch.gpu.ibo);
    batch.gpu = {};
}

// The light's box around the part of the view nearest the camera, where shadows are seen best. Its
// centre moves in steps of a quarter of its size, and the box is a quarter larger to make up for it,
// so while the camera follows the car the fit, and with it the still map, stays put for a while.
void GLRenderer::Impl::FitShadow(const Camera& camera, float aspect)
{
    const Transform& ct = camera.transform();
    const float distance = std::min(options.shadowDistance, camera.farClipPlane);
    const float tanHalf = std::tan(glm::radians(camera.fieldOfView) * 0.5f);
    const float farHalfWidth = distance * tanHalf * std::max(aspect, 1.0f);
    const float fitRadius =
        std::max(distance * 0.5f, std::sqrt(distance * distance * 0.25f + farHalfWidth * farHalfWidth));
    const float texel = 2.0f * fitRadius * 1.25f / static_cast<float>(shadowSize);
    const float step = std::max(texel, std::floor(fitRadius * 0.25f / texel) * texel);
    const float radius = fitRadius + step;
    Vec3 center = ct.Position() + ct.Forward() * (distance * 0.5f);
    const Vec3 lightDir = glm::normalize(sun->transform().Forward());
    const Vec3 up = std::abs(lightDir.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
    Mat4 view = glm::lookAt(Vec3(0.0f), lightDir, up);
    Vec3 ls = Vec3(view * Vec4(center, 1.0f));
    ls = glm::floor(ls / step) * step;
    center = Vec3(glm::inverse(view) * Vec4(ls, 1.0f));
    const float depthRange = radius + 80.0f; // casters behind the fit (tall props) still count
    view = glm::lookAt(center - lightDir * depthRange, center, up);
    const Mat4 proj = glm::ortho(-radius, radius, -radius, radius, 0.0f, depthRange + radius);
    lightViewProj = proj * view;
}

void GLRenderer::Impl::DrawCasters(const Frustum& frustum, bool still, bool moving)
{
    glFrontFace(GL_CCW); // the light's view is not mirrored
    glViewport(0, 0, shadowSize, shadowSize);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glEnable(GL_DEPTH_TEST);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(kCasterSlopeOffset, kCasterUnitsOffset);
    glUseProgram(depthProgram);
    glUniformMatrix4fv(depthLightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    for (const DrawItem& item : items)
    {
        if (!CastsShadow(item) || (item.still ? !still : !moving) || !frustum.Sees(item.center, item.radius))
            continue;
        glUniformMatrix4fv(depthModel, 1, GL_FALSE, glm::value_ptr(item.model));
        glBindVertexArray(item.mesh->vao);
        glDrawElements(GL_TRIANGLES, item.mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.shadowTriangles += item.mesh->indexCount / 3;
    }
    glDisable(GL_POLYGON_OFFSET_FILL);
}

void GLRenderer::Impl::ShadowPass(const Camera& camera, float aspect)
{
    shadowValid = false;
    shadowSampled = 0;
    stats.shadowTriangles = 0;
    if (!options.shadows || !sun || !sun->shadows || sun->shadowStrength <= 0.0f)
        return;
    ShadowMaps& maps = EnsureShadowMaps(camera);
    shadowSize = maps.size;
    FitShadow(camera, aspect);
    const Frustum frustum(lightViewProj);

    // The still map holds when the fit and every still caster are as they were.
    std::vector<float>& still = signatureScratch;
    still.assign(glm::value_ptr(lightViewProj), glm::value_ptr(lightViewProj) + 16);
    bool anyMoving = false;
    for (const DrawItem& item : items)
    {
        if (!CastsShadow(item) || !frustum.Sees(item.center, item.radius))
            continue;
        if (item.still)
            AppendSignature(still, item);
        else
            anyMoving = true;
    }
    if (still != maps.stillSignature)
    {
        std::swap(still, maps.stillSignature);
        glBindFramebuffer(GL_FRAMEBUFFER, maps.stillFbo);
        glClear(GL_DEPTH_BUFFER_BIT);
        DrawCasters(frustum, true, false);
        maps.signature.clear(); // the full map was drawn over the old still map
        maps.movingOverStill = false;
    }
    shadowValid = true;
    if (!anyMoving)
    {
        shadowSampled = maps.stillTexture;
        stats.triangles += stats.shadowTriangles;
        return;
    }

    // Something moves: the still map copied, the moving casters over it, unless they too are as
    // they were when the full map was last drawn (a paused level).
    std::vector<float>& full = signatureScratch;
    full.assign(maps.stillSignature.begin(), maps.stillSignature.end());
    for (const DrawItem& item : items)
    {
        if (CastsShadow(item) && !item.still && frustum.Sees(item.center, item.radius))
            AppendSignature(full, item);
    }
    shadowSampled = maps.texture;
    if (full == maps.signature)
    {
        stats.triangles += stats.shadowTriangles;
        return;
    }
    std::swap(full, maps.signature);
    // The moving casters' footprint: their bounding spheres seen from the light, which is
    // orthographic, so a sphere covers a disc of its radius at the map's scale.
    const float perMetre = 0.5f * static_cast<float>(shadowSize) *
                           glm::length(Vec3(lightViewProj[0][0], lightViewProj[1][0], lightViewProj[2][0]));
    int rect[4] = {shadowSize, shadowSize, 0, 0};
    size_t movingTriangles = 0;
    for (const DrawItem& item : items)
    {
        if (!CastsShadow(item) || item.still || !frustum.Sees(item.center, item.radius))
            continue;
        movingTriangles += item.renderer ? item.renderer->mesh->indices.size() / 3 : kCpuPatchTriangles;
        const Vec4 c = lightViewProj * Vec4(item.center, 1.0f);
        const float x = (c.x * 0.5f + 0.5f) * static_cast<float>(shadowSize);
        const float y = (c.y * 0.5f + 0.5f) * static_cast<float>(shadowSize);
        const float r = item.radius * perMetre + 2.0f; // and a texel or two for the edges' coverage
        rect[0] = std::min(rect[0], static_cast<int>(std::floor(x - r)));
        rect[1] = std::min(rect[1], static_cast<int>(std::floor(y - r)));
        rect[2] = std::max(rect[2], static_cast<int>(std::ceil(x + r)));
        rect[3] = std::max(rect[3], static_cast<int>(std::ceil(y + r)));
    }
    for (int& edge : rect)
        edge = std::clamp(edge, 0, shadowSize);
    // A car and a cone or two are drawn on the CPU; a scene that has only just started (nothing has
    // stood still yet) or a whole lane knocked over goes to GL.
    const bool onCpu = cpuShadowPatch && movingTriangles <= kCpuPatchTriangles &&
                       (rect[2] - rect[0]) * (rect[3] - rect[1]) <= kCpuPatchTexels;
    // The still map put back under last frame's moving casters, or all of it copied when the copy
    // is not known to hold the still map everywhere else.
    int restore[4] = {0, 0, shadowSize, shadowSize};
    if (maps.movingOverStill)
        std::copy(std::begin(maps.movingRect), std::end(maps.movingRect), restore);
    // One patch over last frame's footprint and this one's, read from the still map, the moving
    // casters drawn into it here and the patch written back: no GL pass of its own. After a frame
    // that drew much of the map in GL, the still map goes back by a GL copy first (below).
    const std::array<int, 4> both = {std::min(restore[0], rect[0]), std::min(restore[1], rect[1]),
                                     std::max(restore[2], rect[2]), std::max(restore[3], rect[3])};
    if (onCpu && maps.movingOverStill && (both[2] - both[0]) * (both[3] - both[1]) <= kCpuPatchTexels &&
        DrawMovingPatch(maps, frustum, both))
    {
        std::copy(std::begin(rect), std::end(rect), maps.movingRect);
        stats.triangles += stats.shadowTriangles;
        return;
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, maps.stillFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, maps.fbo);
    glDisable(GL_SCISSOR_TEST);
    if (restore[2] > restore[0] && restore[3] > restore[1])
        glBlitFramebuffer(restore[0], restore[1], restore[2], restore[3], restore[0], restore[1], restore[2],
                          restore[3], GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    std::copy(std::begin(rect), std::end(rect), maps.movingRect);
    maps.movingOverStill = true;
    if (onCpu && DrawMovingPatch(maps, frustum, {rect[0], rect[1], rect[2], rect[3]}))
    {
        stats.triangles += stats.shadowTriangles;
        return;
    }
    glBindFramebuffer(GL_FRAMEBUFFER, maps.fbo);
    DrawCasters(frustum, false, true);
    stats.triangles += stats.shadowTriangles;
}

bool GLRenderer::Impl::DrawMovingPatch(const ShadowMaps& maps, const Frustum& frustum,
                                       const std::array<int, 4>& patch)
{
    movingPatch.Resize(shadowSize, patch[0], patch[1], patch[2], patch[3]);
    if (movingPatch.depth.empty())
        return true;
    movingPatch.slopeFactor = kCasterSlopeOffset;
    movingPatch.constantOffset = kCasterUnitsOffset / 16777215.0f;
    while (glGetError() != GL_NO_ERROR)
    {
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, maps.stillFbo);
    glReadPixels(movingPatch.x0, movingPatch.y0, movingPatch.width, movingPatch.height, GL_DEPTH_COMPONENT,
                 GL_FLOAT, movingPatch.depth.data());
    // A context that cannot read depth back (OpenGL ES) draws the moving casters in GL from now on.
    if (glGetError() != GL_NO_ERROR)
    {
        Log::Warning(kTag, "depth cannot be read back here: moving shadows are drawn in a pass of their own");
        cpuShadowPatch = false;
        return false;
    }
    for (const DrawItem& item : items)
    {
        if (!CastsShadow(item) || item.still || !item.renderer || !frustum.Sees(item.center, item.radius))
            continue;
        const Mesh& mesh = *item.renderer->mesh;
        movingPatch.DrawTriangles(lightViewProj * item.model, mesh.positions, mesh.indices);
        stats.shadowTriangles += static_cast<int>(mesh.indices.size() / 3);
    }
    glBindTexture(GL_TEXTURE_2D, maps.texture);
    glTexSubImage2D(GL_TEXTURE_2D, 0, movingPatch.x0, movingPatch.y0, movingPatch.width, movingPatch.height,
                    GL_DEPTH_COMPONENT, GL_FLOAT, movingPatch.depth.data());
    glBindTexture(GL_TEXTURE_2D, 0);
    return true;
}

void GLRenderer::Impl::DrawSky(const Camera& camera, const Mat4& viewProj)
{
    const RenderSettings& s = settings ? *settings : defaultSettings;
    (void)camera;
    glUseProgram(skyProgram);
    const Mat4 inv = glm::inverse(viewProj);
    glUniformMatrix4fv(glGetUniformLocation(skyProgram, "uInvViewProj"), 1, GL_FALSE, glm::value_ptr(inv));
    glUniform3f(glGetUniformLocation(skyProgram, "uTop"), s.skyTopColor.r, s.skyTopColor.g, s.skyTopColor.b);
    glUniform3f(glGetUniformLocation(skyProgram, "uHorizon"), s.skyHorizonColor.r, s.skyHorizonColor.g,
                s.skyHorizonColor.b);
    glUniform3f(glGetUniformLocation(skyProgram, "uGround"), s.groundHorizonColor.r, s.groundHorizonColor.g,
                s.groundHorizonColor.b);
    // Drawn at the far plane behind everything opaque, so only the pixels still empty pay for it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);
    litBound = nullptr;
}

void GLRenderer::Impl::SetFrameUniforms(const Camera& camera, const Mat4& viewProj)
{
    const RenderSettings& s = settings ? *settings : defaultSettings;
    FrameValues& f = frameValues;
    const Vec3 camPos = camera.transform().Position();
    // The nearest, brightest local lights; the rest would be too faint to notice at this distance.
    for (LocalLight& l : localLights)
        l.score = glm::length(l.position - camPos) - l.light->range * l.light->intensity;
    std::sort(localLights.begin(), localLights.end(),
              [](const LocalLight& a, const LocalLight& b) { return a.score < b.score; });
    const int count = std::min(static_cast<int>(localLights.size()), gl::kMaxLocalLights);
    litLights = 0;
    while (gl::kLitVariants[litLights] < count)
        ++litLights;
    ++litPass;
    litBound = nullptr;

    f.viewProj = viewProj;
    f.camPos = camPos;
    f.ambSky = Linear(s.ambientSkyColor) * s.ambientIntensity;
    f.ambGround = Linear(s.ambientGroundColor) * s.ambientIntensity;
    f.sunDir = Vec3(0, 1, 0);
    f.sunColor = Vec3(0.0f);
    if (sun)
    {
        f.sunDir = -glm::normalize(sun->transform().Forward());
        f.sunColor = Linear(sun->color) * sun->intensity;
    }
    f.shadowStrength = sun ? math::Clamp(sun->shadowStrength, 0.0f, 1.0f) : 0.0f;
    f.shadowTexel = 1.0f / std::max(shadowSize, 1);
    f.shadowNormalOffset = shadowValid ? 2.0f * options.shadowDistance / std::max(shadowSize, 1) : 0.0f;
    for (int i = 0; i < count; ++i)
    {
        const Light& light = *localLights[i].light;
        const bool spot = light.type == LightType::Spot;
        const float range = std::max(light.range, 0.01f);
        f.lightPos[i] = Vec4(localLights[i].position, 1.0f / (range * range * range * range));
        f.lightDir[i] = Vec4(glm::normalize(localLights[i].direction), 0.0f);
        f.lightRange[i] = range;
        // Local lights are given at the brightness one metre away; the shader's fall-off does the rest.
        f.lightColor[i] = Linear(light.color) * light.intensity * 1.25f;
        const float half = glm::radians(math::Clamp(light.spotAngle, 1.0f, 179.0f) * 0.5f);
        // The edge runs from the cone's cosine to that of 0.6 of it, as a scale and offset.
        const float outer = std::cos(half), inner = std::cos(half * 0.6f);
        const float scale = 1.0f / std::max(inner - outer, 1e-6f);
        f.lightCone[i] = spot ? Vec2(scale, -outer * scale) : Vec2(0.0f, 1.0f);
    }
    // The variants loop over more slots than there are lights: the rest give no light.
    for (int i = count; i < gl::kMaxLocalLights; ++i)
    {
        f.lightPos[i] = Vec4(0.0f);
        f.lightDir[i] = Vec4(0.0f);
        f.lightColor[i] = Vec3(0.0f);
        f.lightCone[i] = Vec2(0.0f, 1.0f);
    }
    f.lightCount = count;
    const Vec3 fog = Linear(s.fogColor);
    f.fogColor = Vec4(fog, s.fog ? 1.0f : 0.0f);
    f.fogParams = Vec4(static_cast<float>(s.fogMode), s.fogDensity, s.fogStartDistance, s.fogEndDistance);
    f.reflect = Linear(reflectColor);

    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, shadowValid ? shadowSampled : 0);
    glActiveTexture(GL_TEXTURE0);
}

LitVariant* GLRenderer::Impl::BuildLit(int index)
{
    LitVariant& v = litVariants[index];
    if (v.program || v.failed)
        return v.program ? &v : nullptr;
    const int glossy = index & 1, textured = (index >> 1) & 1, shadows = (index >> 2) & 1;
    const std::string defines = "#define MAX_LIGHTS " + std::to_string(gl::kLitVariants[index >> 3]) +
                                "\n#define SUN_SHADOWS " + std::to_string(shadows) + "\n#define HAS_TEX " +
                                std::to_string(textured) + "\n#define GLOSSY " + std::to_string(glossy) +
                                "\n";
    v.program = gl::BuildProgram("lit", gl::kLitVertex, gl::kLitFragment, defines.c_str());
    v.failed = v.program == 0;
    v.lights = gl::kLitVariants[index >> 3];
    if (v.program)
        v.u = LookUpLit(v.program);
    return v.program ? &v : nullptr;
}

// Binds the variant for a surface; a variant that will not build falls back to the one that does
// everything, which draws the same picture more slowly.
void GLRenderer::Impl::UseLit(bool textured, bool glossy, bool shadowed, bool lamps)
{
    const int base = (lamps ? litLights : 0) * 8 + (shadowed ? 4 : 0);
    LitVariant* v = BuildLit(base + (textured ? 2 : 0) + (glossy ? 1 : 0));
    if (!v)
        v = BuildLit(base + 3);
    if (!v)
        v = BuildLit(0);
    if (!v || v == litBound)
        return;
    litBound = v;
    lit = v->u;
    glUseProgram(v->program);
    if (v->pass != litPass)
    {
        v->pass = litPass;
        UploadFrameUniforms();
    }
}

// Whether any of the camera pass's local lights reaches the item's bounds: beyond its range a light
// fades to nothing.
bool GLRenderer::Impl::ReachedByLocalLight(const DrawItem& item) const
{
    const FrameValues& f = frameValues;
    for (int i = 0; i < f.lightCount; ++i)
    {
        const float reach = f.lightRange[i] + item.radius;
        const Vec3 d = Vec3(f.lightPos[i]) - item.center;
        if (glm::dot(d, d) < reach * reach)
            return true;
    }
    return false;
}

void GLRenderer::Impl::UploadFrameUniforms()
{
    const FrameValues& f = frameValues;
    glUniformMatrix4fv(lit.viewProj, 1, GL_FALSE, glm::value_ptr(f.viewProj));
    glUniformMatrix4fv(lit.lightViewProj, 1, GL_FALSE, glm::value_ptr(lightViewProj));
    glUniform3fv(lit.camPos, 1, glm::value_ptr(f.camPos));
    glUniform3fv(lit.ambSky, 1, glm::value_ptr(f.ambSky));
    glUniform3fv(lit.ambGround, 1, glm::value_ptr(f.ambGround));
    glUniform3fv(lit.sunDir, 1, glm::value_ptr(f.sunDir));
    glUniform3fv(lit.sunColor, 1, glm::value_ptr(f.sunColor));
    glUniform1f(lit.shadowStrength, f.shadowStrength);
    glUniform2f(lit.shadowTexel, f.shadowTexel, f.shadowTexel);
    glUniform1f(lit.shadowNormalOffset, f.shadowNormalOffset);
    glUniform1i(lit.tex, 0);
    glUniform1i(lit.shadowMap, 1);
    const int slots = litBound ? litBound->lights : 0;
    if (slots > 0)
    {
        glUniform4fv(lit.lightPos, slots, glm::value_ptr(f.lightPos[0]));
        glUniform4fv(lit.lightDir, slots, glm::value_ptr(f.lightDir[0]));
        glUniform3fv(lit.lightColor, slots, glm::value_ptr(f.lightColor[0]));
        glUniform2fv(lit.lightCone, slots, glm::value_ptr(f.lightCone[0]));
    }
    glUniform4fv(lit.fogColor, 1, glm::value_ptr(f.fogColor));
    glUniform4fv(lit.fogParams, 1, glm::value_ptr(f.fogParams));
    glUniform3fv(lit.reflect, 1, glm::value_ptr(f.reflect));
}

void GLRenderer::Impl::DrawItems(const Mat4& viewProj, RenderQueue queue)
{
    (void)viewProj;
    const Material* lastMaterial = nullptr;
    bool lastShadowed = false, lastLamps = false;
    GLuint lastVao = 0;
    bool cullOn = true;
    glEnable(GL_CULL_FACE);
    // Shadow lookups and local lights are the dearest parts of a lit pixel, and a software
    // rasteriser pays for them even where a branch would skip them. So surfaces outside the light's
    // box, where the map says nothing, take the variant without lookups, those beyond the reach of
    // every local light the one without lights, and unlit ones, which ignore both, the one without
    // either. The picture is the same.
    const Frustum shadowBox(lightViewProj);
    for (DrawItem* item : visible)
    {
        const Material& m = *item->material;
        if (m.queue != queue)
            continue;
        const bool shadowed = shadowValid && !m.unlit && shadowBox.Sees(item->center, item->radius);
        const bool lamps = !m.unlit && ReachedByLocalLight(*item);
        if (&m != lastMaterial || shadowed != lastShadowed || lamps != lastLamps)
        {
            // The variant depends on the material and on whether the map reaches the surface, so
            // programs change only here.
            lastMaterial = &m;
            lastShadowed = shadowed;
            lastLamps = lamps;
            GpuTexture* tex = Upload(m.mainTexture());
            const float gloss = math::Clamp(m.GetFloat(kGlossinessProperty, 0.0f), 0.0f, 1.0f);
            UseLit(tex != nullptr, gloss > 0.0f && !m.unlit, shadowed, lamps);
            const Color c = m.color();
            const Vec3 lc = Linear(c);
            glUniform4f(lit.color, lc.x, lc.y, lc.z, c.a);
            const Vec3 e =
                m.HasProperty(kEmissionProperty) ? Linear(m.GetColor(kEmissionProperty)) : Vec3(0.0f);
            glUniform3fv(lit.emission, 1, glm::value_ptr(e));
            glUniform1f(lit.gloss, gloss);
            glUniform1i(lit.unlit, m.unlit ? 1 : 0);
            glUniform2f(lit.texScale, m.mainTextureScale.x, m.mainTextureScale.y);
            glUniform1i(lit.twoSided, m.doubleSided ? 1 : 0);
            glBindTexture(GL_TEXTURE_2D, tex ? tex->texture : whiteTexture);
            if (m.doubleSided == cullOn)
            {
                cullOn = !m.doubleSided;
                cullOn ? glEnable(GL_CULL_FACE) : glDisable(GL_CULL_FACE);
            }
        }
        glUniformMatrix4fv(lit.model, 1, GL_FALSE, glm::value_ptr(item->model));
        const glm::mat3 normalMat = glm::transpose(glm::inverse(glm::mat3(item->model)));
        glUniformMatrix3fv(lit.normalMat, 1, GL_FALSE, glm::value_ptr(normalMat));
        if (item->mesh->vao != lastVao)
        {
            lastVao = item->mesh->vao;
            glBindVertexArray(lastVao);
        }
        glDrawElements(GL_TRIANGLES, item->mesh->indexCount, GL_UNSIGNED_INT, nullptr);
        ++stats.drawCalls;
        stats.triangles += item->mesh->indexCount / 3;
    }
    glEnable(GL_CULL_FACE);
}

// Builds camera-facing quads on the CPU for all systems and draws them in one call. The corners
// depend on the camera's axes, so the buffer is rebuilt for each camera.
void GLRenderer::Impl::DrawParticles(const Camera& camera, const Mat4& viewProj)
{
    if (particles.empty())
        return;
    particleVerts.clear();
    const Vec3 right = camera.transform().Right(), up = camera.transform().Up();
    for (const ParticleSystem* ps : particles)
    {
        const bool smoke = ps->style == ParticleStyle::Smoke;
        for (const Particle& p : ps->Particles())
        {
            // A particle without a lifetime counts as finished, which makes it fully transparent
            // in both styles and avoids a division by zero.
            const float life = p.lifetime > 0.0f ? p.age / p.lifetime : 1.0f;
            // Smoke fades in until age 0.125 and thins out over its whole life, with alpha scaled
            // by 0.8. Other particles stay solid for three quarters of their life and then fade:
            // at 0.9 of it the factor is 0.4.
            const float fade = smoke ? (1.0f - life) * std::min(1.0f, p.age * 8.0f) * 0.8f
                                     : std::min(1.0f, (1.0f - life) * 4.0f);
            float half = p.size * 0.5f;
            const float c = std::cos(p.rotation), s = std::sin(p.rotation);
            // Confetti flakes tumble: their width shrinks and grows as they turn edge-on.
            const float flip = smoke ? 1.0f : 0.25f + 0.75f * std::abs(std::sin(p.rotation * 1.7f));
            // The half axes of the quad, turned by the particle's rotation within the camera
            // plane. Flakes are also flattened to 0.6 of their height, so they look like paper
            // strips rather than squares.
            const Vec3 ax = (right * c + up * s) * half * flip;
            const Vec3 ay = (up * c - right * s) * half * (smoke ? 1.0f : 0.6f);
            const Vec4 col(p.color.r, p.color.g, p.color.b, p.color.a * fade);
            const float style = smoke ? 1.0f : 0.0f;
            const ParticleVertex q[4] = {{p.position - ax - ay, {0, 0, style}, col},
                                         {p.position + ax - ay, {1, 0, style}, col},
                                         {p.position + ax + ay, {1, 1, style}, col},
                                         {p.position - ax + ay, {0, 1, style}, col}};
            particleVerts.insert(particleVerts.end(), {q[0], q[1], q[2], q[0], q[2], q[3]});
            (void)half;
        }
    }
    glUseProgram(particleProgram);
    glUniformMatrix4fv(glGetUniformLocation(particleProgram, "uViewProj"), 1, GL_FALSE,
                       glm::value_ptr(viewProj));
    glBindVertexArray(particleVao);
    glBindBuffer(GL_ARRAY_BUFFER, particleVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(particleVerts.size() * sizeof(ParticleVertex)),
                 particleVerts.data(), GL_STREAM_DRAW);
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    // The depth test stays on, so solid objects hide particles, but no depth is written; otherwise
    // the clear corners of one quad would cut holes into those drawn after it.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(particleVerts.size()));
    ++stats.drawCalls;
    glEnable(GL_CULL_FACE);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
}

// Draws the gathered scene once for one camera into the given framebuffer. The passes build on
// each other: shadow map, clear, cull and sort, opaque, sky, decals, transparent, particles.
void GLRenderer::Impl::RenderCamera(Camera& camera, GLuint targetFbo, int targetWidth, int targetHeight)
{
    // The rect holds fractions of the target, with z and w as width and height. On 1280 x 720,
    // (0.25, 0.75, 0.5, 0.25) becomes 320, 540, 640, 180. The size is at least one pixel, so the
    // aspect never divides by zero.
    const int vx = static_cast<int>(camera.rect.x * targetWidth),
              vy = static_cast<int>(camera.rect.y * targetHeight);
    const int vw = std::max(1, static_cast<int>(camera.rect.z * targetWidth));
    const int vh = std::max(1, static_cast<int>(camera.rect.w * targetHeight));
    const float aspect = static_cast<float>(vw) / static_cast<float>(vh);
    const Mat4 view = camera.ViewMatrix();
    // Negating x after projection swaps left and right in the image, as in a mirror. It also
    // reverses the winding of every triangle, which the front face setting below makes up for.
    const Mat4 flip = camera.mirrorImage ? glm::scale(Mat4(1.0f), Vec3(-1.0f, 1.0f, 1.0f)) : Mat4(1.0f);
    const Mat4 viewProj = flip * camera.ProjectionMatrix(aspect) * view;
    ++stats.cameras;

    // Done before the target is bound, as a redraw binds its own framebuffer, viewport and front
    // face.
    ShadowPass(camera, aspect);

    glBindFramebuffer(GL_FRAMEBUFFER, targetFbo);
    // See Camera::ViewMatrix; a mirrored image turns the winding back again.
    glFrontFace(camera.mirrorImage ? GL_CCW : GL_CW);
    glViewport(vx, vy, vw, vh);
    // glClear ignores the viewport but obeys the scissor, so this keeps a small inset camera from
    // wiping the rest of the screen.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // Clearing depth has no effect while depth writes are off, so they are turned on first.
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags)
    {
    case CameraClearFlags::SolidColor:
        glClearColor(camera.backgroundColor.r, camera.backgroundColor.g, camera.backgroundColor.b, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Skybox:
        glClear(GL_DEPTH_BUFFER_BIT); // the sky goes in after the opaque pass, where nothing was drawn
        break;
    // Colour is kept and depth forgotten, so this camera draws on top of what cameras with a lower
    // depth left there.
    case CameraClearFlags::Depth:
        glClear(GL_DEPTH_BUFFER_BIT);
        break;
    case CameraClearFlags::Nothing:
        break;
    }

    // Cull against the view, then sort: opaque front to back (early depth rejects hidden pixels),
    // decals by material to keep state changes few, see-through back to front.
    const Frustum frustum(viewProj);
    const Vec3 eye = camera.transform().Position();
    visible.clear();
    for (DrawItem& item : items)
    {
        if (!frustum.Sees(item.center, item.radius))
            continue;
        item.distance = glm::length(item.center - eye);
        visible.push_back(&item);
    }
    const bool byDistance = camera.opaqueSortMode != OpaqueSortMode::NoDistanceSort;
    // The sort is stable, so items that compare equal keep their gathered order and do not flicker
    // between frames. DrawItems filters by queue, so the queue comparison only groups the items;
    // the order of the passes comes from the calls below.
    std::stable_sort(visible.begin(), visible.end(),
                     [byDistance](const DrawItem* a, const DrawItem* b)
                     {
                         const RenderQueue qa = a->material->queue, qb = b->material->queue;
                         if (qa != qb)
                             return qa < qb;
                         if (qa == RenderQueue::Transparent)
                             return a->distance > b->distance;
                         if (qa == RenderQueue::Opaque && byDistance)
                             return a->distance < b->distance;
                         // Comparing addresses gives no meaningful order, but it puts items that
                         // share a material side by side, which is what DrawItems needs to skip
                         // state changes.
                         return a->material < b->material;
                     });

    SetFrameUniforms(camera, viewProj);
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE); // the sky leaves depth writes off
    glDepthFunc(GL_LEQUAL);
    glDisable(GL_BLEND);
    DrawItems(viewProj, RenderQueue::Opaque);
    if (camera.clearFlags == CameraClearFlags::Skybox)
        DrawSky(camera, viewProj);

    // Paint lies on the ground: pulled towards the camera in depth and never writing depth, so the
    // two surfaces cannot fight however far away they are.
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
    glEnable(GL_POLYGON_OFFSET_FILL);
    glPolygonOffset(-2.0f, -4.0f);
    DrawItems(viewProj, RenderQueue::Decal);
    glDisable(GL_POLYGON_OFFSET_FILL);
    // Still blended and without depth writes, but with the offset off, so these surfaces keep
    // their real depth.
    DrawItems(viewProj, RenderQueue::Transparent);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);

    DrawParticles(camera, viewProj);
    glDisable(GL_SCISSOR_TEST);
    // Back to GL's default winding, so later users do not inherit this camera's choice.
    glFrontFace(GL_CCW);
}

void GLRenderer::Impl::RenderCameras(int width, int height)
{
    std::stable_sort(cameras.begin(), cameras.end(),
                     [](const Camera* a, const Camera* b)
                     {
                         const bool ta = a->targetTexture != nullptr, tb = b->targetTexture != nullptr;
                         if (ta != tb)
                             return ta; // targets first, so the screen cameras can show them this frame
                         return a->depth < b->depth;
                     });
    TrackMotion();
    BatchStill();
    EnsureMsaa(width, height);
    const GLuint screenFbo = msaaSamples > 1 ? msaaFbo : 0;
    bool screenCleared = false;
    uiWanted = false;
    for (Camera* camera : cameras)
    {
        if (camera->targetTexture)
        {
            if (!camera->targetTexture->renderTarget)
                continue; // a plain texture cannot be drawn into
            GpuTexture* target = Upload(camera->targetTexture);
            if (target)
                RenderCamera(*camera, target->fbo, target->width, target->height);
            continue;
        }
        RenderCamera(*camera, screenFbo, width, height);
        screenCleared = true;
        uiWanted = uiWanted || camera->drawUI;
    }
    if (!screenCleared)
    {
        uiWanted = true; // menus without a 3D view still show their UI
        // No camera on screen: a black frame rather than whatever the last scene left behind.
        glBindFramebuffer(GL_FRAMEBUFFER, screenFbo);
        glViewport(0, 0, width, height);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
    if (screenFbo)
    {
        glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
        glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
        glBlitFramebuffer(0, 0, width, height, 0, 0, width, height, GL_COLOR_BUFFER_BIT, GL_NEAREST);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
    }
}

// Draws the UI straight into the window after the resolve, so it is not multisampled. Commands are
// drawn in list order, later ones covering earlier ones, as there is no depth test.
void GLRenderer::Impl::DrawUI(const ui::UIDrawList& list, const ui::IUITextureSource* source, int width,
                              int height)
{
    if (list.commands.empty() || list.vertices.empty())
        return;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, width, height);
    glUseProgram(uiProgram);
    glUniform2f(glGetUniformLocation(uiProgram, "uScreen"), static_cast<float>(width),
                static_cast<float>(height));
    glUniform1i(glGetUniformLocation(uiProgram, "uTex"), 0);
    glBindVertexArray(uiVao);
    glBindBuffer(GL_ARRAY_BUFFER, uiVbo);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices.size() * sizeof(ui::UIVertex)),
                 list.vertices.data(), GL_STREAM_DRAW);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, uiIbo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices.size() * sizeof(uint32_t)),
                 list.indices.data(), GL_STREAM_DRAW);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour blends as usual, while alpha adds up as coverage: 0.5 drawn over 0.5 gives 0.75,
    // where the plain function would give 0.5.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glEnable(GL_SCISSOR_TEST);
    glActiveTexture(GL_TEXTURE0);
    for (const ui::UIDrawCommand& cmd : list.commands)
    {
        // Skips commands with nothing to draw and those whose index range would run past the
        // buffer.
        if (cmd.indexCount == 0 || cmd.indexOffset + cmd.indexCount > list.indices.size())
            continue;
        // The clip rectangle is rounded outwards so that partly covered pixels are kept: x = 10.4
        // with width 20.3 becomes 10 to 31, a width of 21.
        const int x = static_cast<int>(std::floor(cmd.clipRect.x)),
                  y = static_cast<int>(std::floor(cmd.clipRect.y));
        const int w = static_cast<int>(std::ceil(cmd.clipRect.x + cmd.clipRect.z)) - x;
        const int h = static_cast<int>(std::ceil(cmd.clipRect.y + cmd.clipRect.w)) - y;
        // GL rejects a negative scissor size and would keep the previous rectangle, so empty clips
        // are skipped.
        if (w <= 0 || h <= 0)
            continue;
        glScissor(x, y, w, h);
        glBindTexture(GL_TEXTURE_2D, UITexture(cmd.texture, source));
        // The offset parameter is in bytes, not indices: an offset of 6 indices becomes 24.
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(cmd.indexOffset) * sizeof(uint32_t)));
        ++stats.drawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

// ---------------------------------------------------------------------------------------------------
// [SECTION] Public face

GLRenderer::GLRenderer() : m_impl(std::make_unique<Impl>()) {}
// Defaulted here, where Impl is a complete type, because unique_ptr needs that to delete it.
GLRenderer::~GLRenderer() = default;

// Takes over the options on every call but builds the GL objects once, so calling it again on a
// running renderer just changes settings.
bool GLRenderer::Init(const RendererOptions& options)
{
    m_impl->options = options;
    if (m_impl->ready)
        return true;
    m_impl->ready = m_impl->Init();
    if (!m_impl->ready)
        Log::Error(kTag, "the renderer could not start on this GL context");
    return m_impl->ready;
}

RendererOptions& GLRenderer::Options()
{
    return m_impl->options;
}
const RenderStats& GLRenderer::Stats() const
{
    return m_impl->stats;
}

// Blocks until GL has carried out everything issued so far, which is useful for timing but costly
// in a normal frame.
void GLRenderer::Finish() const
{
    if (m_impl->ready)
        glFinish();
}

// Renders all loaded scenes as one picture and then the UI, if there is a list and a camera wants
// it. An empty window size, such as a minimised window may report, skips the frame and leaves the
// counter and stats as they were.
void GLRenderer::RenderFrame(Engine& engine, int width, int height, const ui::UIDrawList* ui,
                             const ui::IUITextureSource* uiTextures)
{
    Impl& m = *m_impl;
    if (!m.ready || width <= 0 || height <= 0)
        return;
    ++m.frame;
    m.stats = {};
    m.BeginGather();
    engine.scenes.ForEachScene([&m](Scene& scene) { m.Gather(scene); });
    m.RenderCameras(width, height);
    if (ui && m.uiWanted)
        m.DrawUI(*ui, uiTextures, width, height);
    // Last, because items point into the mesh cache that this may erase from.
    m.Sweep();
    m.lastWidth = width;
    m.lastHeight = height;
}

// The same frame for a single scene and without UI; other scenes add neither objects nor lights to
// it.
void GLRenderer::RenderScene(Scene& scene, int width, int height)
{
    Impl& m = *m_impl;
    if (!m.ready || width <= 0 || height <= 0)
        return;
    ++m.frame;
    m.stats = {};
    m.BeginGather();
    m.Gather(scene);
    m.RenderCameras(width, height);
    m.Sweep();
    m.lastWidth = width;
    m.lastHeight = height;
}

// Copies the last frame from the window's framebuffer into a top-down RGBA image and returns false
// if none has been drawn. With a double-buffered window the back buffer is undefined after a swap,
// so call it before swapping.
bool GLRenderer::ReadPixels(std::vector<uint8_t>& rgba, int& width, int& height) const
{
    const Impl& m = *m_impl;
    if (!m.ready || m.lastWidth <= 0)
        return false;
    width = m.lastWidth;
    height = m.lastHeight;
    const size_t row = static_cast<size_t>(width) * 4;
    rgba.resize(row * height);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // GL's rows start at the bottom; images start at the top.
    std::vector<uint8_t> swap(row);
    // Swaps rows from both ends towards the middle: with height 5, rows 0 and 4, then 1 and 3,
    // while row 2 stays where it is.
    for (int y = 0; y < height / 2; ++y)
    {
        uint8_t* a = rgba.data() + y * row;
        uint8_t* b = rgba.data() + (height - 1 - y) * row;
        std::copy(a, a + row, swap.data());
        std::copy(b, b + row, a);
        std::copy(swap.data(), swap.data() + row, b);
    }
    for (size_t i = 3; i < rgba.size(); i += 4)
        rgba[i] = 255; // the frame is opaque whatever the blending left in alpha
    return true;
}

} // namespace engine
