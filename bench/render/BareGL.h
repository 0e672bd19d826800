/*
 * Snapshots a scene's active meshes into GL buffers once, then redraws that snapshot with a
 * minimum of calls, as a yardstick for a renderer's frame time. The constructors of the two loops
 * read meshes, materials, transforms, camera and sun; their Frame methods touch only what was
 * copied then, so later changes to the scene don't show. Alternate runs a measured frame and a
 * yardstick frame in turn and reports their ratios. Because another renderer may run between two
 * frames, each Frame sets the GL state it depends on again. A GL context must be current before a
 * loop is constructed.
 */
#pragma once
// What the renderer benchmarks hold the engine against: an offscreen 1280 x 720 window, and a bare
// GL loop drawing a scene's active meshes from plain buffers with one plain lit shader and no engine.
// A second bare loop adds the game's look feature by feature (textures, the sun's shadow map, fog and
// the tone curve), written plainly with no engine, so what the look costs the rasteriser can be told
// apart from what the engine adds.
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/render/gl/GLWindow.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace kerbside::bench
{
using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kWarmUpFrames = 40;

// Opens the window on the first call and hands out the same one afterwards. If opening fails, the
// null is kept too: later calls return it without another try, so callers must test the result.
inline GLWindow* Window()
{
    static std::unique_ptr<GLWindow> window = []
    {
        // The last argument 0 keeps a driver already set in the environment, so a run can still
        // choose another one. It has to be set before the window is opened.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto w = std::make_unique<GLWindow>();
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        // Waiting for the display's refresh would be counted as frame time and hide the difference
        // between the two sides.
        s.vsync = false;
        s.resizable = false;
        return w->Open(s) ? std::move(w) : nullptr;
    }();
    return window.get();
}

// Light is worked out per pixel: a face turned away from the sun keeps 0.35 of its colour, one
// facing it gets 0.35 + 0.65 = 1.0. uSun isn't normalised here, so it must arrive at about unit
// length.
inline const char* const kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMat;
out vec3 vNormal;
void main() { vNormal = uNormalMat * aNormal; gl_Position = uMvp * vec4(aPos, 1.0); }
)";
inline const char* const kBareFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uSun;
out vec4 oColor;
void main() { oColor = vec4(uColor * (0.35 + 0.65 * max(dot(normalize(vNormal), uSun), 0.0)), 1.0); }
)";

// The null length array makes GL read up to the terminating zero, so src must be a zero-terminated
// string that lives until this call returns.
inline GLuint Compile(GLenum stage, const char* src)
{
    GLuint s = glCreateShader(stage);
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    return s;
}

/// CPU time of the whole process so far, every rasteriser thread summed.
inline double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    // Whole seconds plus nanoseconds: 2 s and 500,000,000 ns give 2.5.
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// Times `measured` and `floor` alternately, so that both see the same machine load: the time shown is
// the measured frame's, "ratio" is measured over floor, "cpu_ratio" the same in process CPU time.
template <typename Measured, typename Floor>
void Alternate(benchmark::State& state, Measured&& measured, Floor&& floor)
{
    using Clock = std::chrono::steady_clock;
    // Untimed frames first: the renderer takes half a second to tell still shadow casters from moving
    // ones, and until then draws every caster every frame.
    for (int i = 0; i < kWarmUpFrames; ++i)
    {
        measured();
        floor();
    }
    // The sums start after the warm-up, so none of its frames count in the ratios.
    double measuredSeconds = 0.0, floorSeconds = 0.0, measuredCpu = 0.0, floorCpu = 0.0;
    for (auto _ : state)
    {
        // The CPU clock is read outside the t0 to t1 span, so reading it doesn't add to the
        // measured wall time. Both callables must wait for their own GL work to end, as the loops
        // below do with glFinish; otherwise work queued by one would be charged to the other.
        const double c0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        measured();
        const auto t1 = Clock::now();
        const double c1 = ProcessCpuSeconds();
        floor();
        const auto t2 = Clock::now();
        measuredCpu += c1 - c0;
        floorCpu += ProcessCpuSeconds() - c1;
        const double e = std::chrono::duration<double>(t1 - t0).count();
        measuredSeconds += e;
        floorSeconds += std::chrono::duration<double>(t2 - t1).count();
        // Hands over the measured frame's time alone, leaving the floor's out. The benchmark
        // library uses it only if the benchmark is registered with UseManualTime.
        state.SetIterationTime(e);
    }
    // Mean floor frame in milliseconds: 0.5 s over 100 iterations gives 5 ms.
    state.counters["bare_ms"] = 1000.0 * floorSeconds / static_cast<double>(state.iterations());
    // Sums are divided rather than frame by frame, so long frames weigh more: 3 s measured over 2
    // s of floor gives 1.5. A floor sum of zero reports 0 instead of dividing by it.
    state.counters["ratio"] = floorSeconds > 0.0 ? measuredSeconds / floorSeconds : 0.0;
    // The work itself, every rasteriser thread summed: steadier than the wall clock on a busy machine.
    state.counters["cpu_ratio"] = floorCpu > 0.0 ? measuredCpu / floorCpu : 0.0;
}

/// A mesh in plain buffers: positions at location 0, normals at 1 and, when asked, uvs at 2.
inline GLuint UploadMesh(const Mesh& m, bool withUVs)
{
    // The first three buffers are indexed by attribute location and the fourth holds the indices.
    // Without uvs the third gets no data and location 2 stays disabled.
    GLuint vao, buffers[4];
    glGenVertexArrays(1, &vao);
    glGenBuffers(4, buffers);
    glBindVertexArray(vao);
    auto attribute = [&](GLuint location, GLint size, const void* data, size_t bytes)
    {
        glBindBuffer(GL_ARRAY_BUFFER, buffers[location]);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(bytes), data, GL_STATIC_DRAW);
        glEnableVertexAttribArray(location);
        // Stride 0 means tightly packed, which fits arrays of plain float vectors. The call also
        // ties the buffer bound just above to this location in the vertex array.
        glVertexAttribPointer(location, size, GL_FLOAT, GL_FALSE, 0, nullptr);
    };
    attribute(0, 3, m.positions.data(), m.positions.size() * sizeof(Vec3));
    attribute(1, 3, m.normals.data(), m.normals.size() * sizeof(Vec3));
    if (withUVs)
        attribute(2, 2, m.uvs.data(), m.uvs.size() * sizeof(Vec2));
    // The index buffer's binding is stored in the bound vertex array, so this must come after
    // glBindVertexArray; a draw then needs only the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[3]);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.indices.size() * sizeof(uint32_t)),
                 m.indices.data(), GL_STATIC_DRAW);
    // Unbinding keeps a later index buffer binding from changing this mesh's vertex array.
    glBindVertexArray(0);
    return vao;
}

/// The floor: every active mesh of the scene in plain buffers, drawn with one program and no engine.
struct BareLoop
{
    struct Draw
    {
        GLuint vao;
        GLsizei count;
        Mat4 model;
        Vec3 color;
    };
    std::vector<Draw> draws;
    Mat4 viewProj{1.0f};
    GLuint program = 0;
    GLint mvp = -1, nm = -1, col = -1, sun = -1;

    // Needs a scene with a main camera and a material on each drawn renderer, since both are used
    // without a null check.
    explicit BareLoop(Scene& scene)
    {
        for (const auto& object : scene.Objects())
        {
            MeshRenderer* r = object->GetComponent<MeshRenderer>();
            // Inactive objects, counting inactive parents, and renderers without a mesh are left
            // out here, so Frame needs no such tests.
            if (!r || !object->activeInHierarchy() || !r->mesh)
                continue;
            const Mesh& m = *r->mesh;
            const GLuint vao = UploadMesh(m, false);
            const Color c = r->GetSharedMaterial()->color();
            draws.push_back({vao, static_cast<GLsizei>(m.indices.size()),
                             object->transform().LocalToWorldMatrix(), Vec3(c.r, c.g, c.b)});
        }
        glBindVertexArray(0);
        const Camera* camera = Camera::Main(scene);
        // The cast makes the aspect ratio 1280 / 720 = 1.78; integer division would give 1.
        viewProj = camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera->ViewMatrix();
        program = glCreateProgram();
        glAttachShader(program, Compile(GL_VERTEX_SHADER, kBareVertex));
        glAttachShader(program, Compile(GL_FRAGMENT_SHADER, kBareFragment));
        glLinkProgram(program);
        mvp = glGetUniformLocation(program, "uMvp");
        nm = glGetUniformLocation(program, "uNormalMat");
        col = glGetUniformLocation(program, "uColor");
        sun = glGetUniformLocation(program, "uSun");
    }

    void Frame() const
    {
        // The state is set before clearing because a scissor rectangle or a closed depth mask left
        // by another renderer would also limit glClear.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        // Transparent materials are drawn as opaque ones too, in scene order, so nothing needs
        // sorting.
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        // Front faces are clockwise on screen, the opposite of GL's default; with the default,
        // culling would drop the wrong side.
        glFrontFace(GL_CW);
        glUseProgram(program);
        glUniform3f(sun, 0.4f, 0.8f, 0.45f);
        for (const Draw& d : draws)
        {
            const Mat4 m = viewProj * d.model;
            // The inverse transpose keeps normals perpendicular to their surface under uneven
            // scale: a scale of (2, 1, 1) becomes (0.5, 1, 1) for normals. The shader normalises
            // the result.
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
            glUniformMatrix4fv(mvp, 1, GL_FALSE, glm::value_ptr(m));
            glUniformMatrix3fv(nm, 1, GL_FALSE, glm::value_ptr(n));
            glUniform3fv(col, 1, glm::value_ptr(d.color));
            glBindVertexArray(d.vao);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        // Waits until the drawing is done, so its cost falls within this frame's timing and not in
        // whatever runs next.
        glFinish();
    }
};

/// What the look loop adds to the plain one, one bit each.
enum LookFeature : int
{
    kLookTextures = 1, ///< each material's main texture, tiled as the material says, mip levels picked
    kLookShadows = 2,  ///< a 1024 x 1024 map from the sun, drawn every frame, two filtered taps a pixel
    kLookFinish = 4,   ///< fog, the highlights' shoulder and the gamma-2 output
    // The three features together, 1 + 2 + 4. kLookMapOnce isn't part of it and must be added,
    // giving 15; without kLookShadows it has no effect.
    kLookAll = 7,
    kLookMapOnce = 8, ///< the shadow map drawn once, at the start, as for a scene where nothing moves
};

// Has no #version line because Program puts that and the defines in front. Light and fog are
// worked out per vertex and interpolated. Ambient runs from the ground colour at n.y = -1 to the
// sky colour at n.y = 1; vFog is the share of surface colour left, about 0.45 at distance 100. The
// shadow lookup is moved 0.05 along the normal against self-shadowing, and needs no divide by w
// because the sun's projection is orthographic.
inline const char* const kLookVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uLight;
uniform mat3 uNormalMat;
uniform vec3 uSun;
uniform vec3 uEye;
uniform vec2 uTexScale;
out vec3 vAmbient;
out float vSun;
out vec2 vUV;
out float vFog;
out vec3 vShadow;
void main()
{
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMat * aNormal);
    vAmbient = mix(vec3(0.09, 0.08, 0.06), vec3(0.3, 0.36, 0.46), n.y * 0.5 + 0.5);
    vSun = clamp(dot(n, uSun), 0.0, 1.0);
    vUV = aUV * uTexScale;
    vFog = exp(-0.008 * length(uEye - world.xyz));
    vec4 s = uLight * vec4(world.xyz + n * 0.05, 1.0);
    vShadow = s.xyz * 0.5 + 0.5;
    gl_Position = uViewProj * world;
}
)";
// Textures are squared to gamma-2 linear light, and FINISH takes the square root at the end. Two
// taps on opposite sides, 0.75 texel off in each axis, give a sun factor of 0.2 in full shadow and
// 0.2 + 0.4 * 2 = 1.0 in full light. The shoulder bends only what exceeds 0.8: 1.0 has 0.2 over,
// which becomes 0.2 / 2 = 0.1, so 0.9 comes out, and however bright the input it stays below 1.0.
inline const char* const kLookFragment = R"(
in vec3 vAmbient;
in float vSun;
in vec2 vUV;
in float vFog;
in vec3 vShadow;
uniform vec3 uColor;
uniform sampler2D uTex;
uniform sampler2DShadow uShadowMap;
out vec4 oColor;
void main()
{
    vec3 base = uColor;
#if TEXTURES
    vec3 t = texture(uTex, vUV).rgb;
    base *= t * t;
#endif
    float shadow = 1.0;
#if SHADOWS
    const float tap = 0.75 / 1024.0;
    shadow = 0.2 + 0.4 * (texture(uShadowMap, vShadow + vec3(-tap, tap, 0.0)) +
                          texture(uShadowMap, vShadow + vec3(tap, -tap, 0.0)));
#endif
    vec3 c = base * (vAmbient + vec3(1.0, 0.95, 0.85) * (vSun * shadow));
#if FINISH
    c = mix(vec3(0.5, 0.6, 0.7), c, vFog);
    vec3 over = max(c - 0.8, 0.0);
    c = c - over + over / (1.0 + 5.0 * over);
    c = sqrt(max(c, 0.0));
#endif
    oColor = vec4(c, 1.0);
}
)";
// Positions alone are enough for a depth pass; uMvp here is the sun's matrix times the model's.
inline const char* const kLookDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uMvp;
void main() { gl_Position = uMvp * vec4(aPos, 1.0); }
)";

/// The plain loop's meshes with their materials' textures, a shadow map from the scene's sun and the
/// game's fog and tone curve, as `look` asks. The shadow map is drawn every frame unless kLookMapOnce.
struct BareLookLoop
{
    struct Draw
    {
        GLuint vao;
        GLsizei count;
        Mat4 model;
        Vec3 color;
        // The 1 x 1 white texture when there is none to show, so the shader needs no untextured
        // case.
        GLuint texture;
        Vec2 texScale;
        bool casts;
    };
    std::vector<Draw> draws;
    // Keyed by the texture's address, so materials sharing a texture share one upload. The
    // constructor fills it and Frame never reads it.
    std::map<const Texture*, GLuint> textures;
    Mat4 viewProj{1.0f}, light{1.0f};
    // Points from the scene towards the sun. The default, of almost unit length, stays in use if
    // the scene has no active directional light.
    Vec3 eye{0.0f}, sun{0.4f, 0.8f, 0.45f};
    int look = 0;
    GLuint program = 0, depthProgram = 0, white = 0, shadowFbo = 0, shadowMap = 0;
    GLint model = -1, vp = -1, lightLoc = -1, nm = -1, col = -1, sunLoc = -1, eyeLoc = -1, texScale = -1,
          depthMvp = -1;

    static GLuint Program(const char* defines, const char* vertex, const char* fragment)
    {
        // GLSL wants #version ahead of everything else, so the defines follow it and the source
        // comes last. Non-empty defines should end in a newline.
        const std::string head = std::string("#version 330 core\n") + defines;
        const std::string vs = head + vertex, fs = head + fragment;
        GLuint p = glCreateProgram();
        glAttachShader(p, Compile(GL_VERTEX_SHADER, vs.c_str()));
        glAttachShader(p, Compile(GL_FRAGMENT_SHADER, fs.c_str()));
        glLinkProgram(p);
        return p;
    }

    GLuint Upload(const Texture& t)
    {
        // Inserts a placeholder 0 and looks up in one step: if the texture was there already its
        // GL name is returned, otherwise glGenTextures writes the new name into the map entry.
        auto [it, fresh] = textures.emplace(&t, 0);
        if (!fresh)
            return it->second;
        glGenTextures(1, &it->second);
        glBindTexture(GL_TEXTURE_2D, it->second);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width, t.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                     t.rgba.data());
        glGenerateMipmap(GL_TEXTURE_2D);
        const GLint wrap = t.wrap == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        // Picks the single nearest mip level and filters within it, cheaper than blending two.
        // This filter needs the full mip chain generated above.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        return it->second;
    }

    BareLookLoop(Scene& scene, int features) : look(features)
    {
        const uint8_t one[4] = {255, 255, 255, 255};
        glGenTextures(1, &white);
        glBindTexture(GL_TEXTURE_2D, white);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, one);
        Vec3 lo(1e9f), hi(-1e9f);
        for (const auto& object : scene.Objects())
        {
            // Tested before the mesh check, since a light's object often has no mesh. Forward is
            // the way the light shines, so it is negated: straight down, (0, -1, 0), becomes (0,
            // 1, 0). With several such lights the last one wins.
            if (const Light* l = object->GetComponent<Light>();
                l && l->type == LightType::Directional && object->activeInHierarchy())
                sun = -glm::normalize(object->transform().Forward());
            MeshRenderer* r = object->GetComponent<MeshRenderer>();
            if (!r || !object->activeInHierarchy() || !r->mesh)
                continue;
            const Mesh& m = *r->mesh;
            const GLuint vao = UploadMesh(m, true);
            const Material& material = *r->GetSharedMaterial();
            const Color c = material.color();
            const std::shared_ptr<Texture> t = material.mainTexture();
            // Only textures whose pixels are held in memory at the full size are uploaded, 16 x 16
            // needing 1024 bytes; GL would read past the end of a shorter array.
            const bool textured = (look & kLookTextures) && t && !t->renderTarget &&
                                  t->rgba.size() == static_cast<size_t>(t->width) * t->height * 4;
            const Mat4 world = object->transform().LocalToWorldMatrix();
            // The colour is squared to gamma-2 linear light, 0.5 becoming 0.25, to match the
            // squared texture in the shader. Transparent and unlit materials are drawn but cast no
            // shadow.
            draws.push_back({vao, static_cast<GLsizei>(m.indices.size()), world,
                             Vec3(c.r, c.g, c.b) * Vec3(c.r, c.g, c.b), textured ? Upload(*t) : white,
                             material.mainTextureScale,
                             r->castShadows && material.queue == RenderQueue::Opaque && !material.unlit});
            // The bounds start inside out, so the first vertex sets both corners. World positions
            // are used because the sun's box is fitted in world space.
            for (const Vec3& p : m.positions)
            {
                const Vec3 w = Vec3(world * Vec4(p, 1.0f));
                lo = glm::min(lo, w);
                hi = glm::max(hi, w);
            }
        }
        glBindVertexArray(0);
        const Camera* camera = Camera::Main(scene);
        viewProj = camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera->ViewMatrix();
        eye = camera->transform().Position();
        // The sun's box round everything drawn, so every caster is in the map.
        const Vec3 centre = (lo + hi) * 0.5f;
        // Half the diagonal is the radius of a sphere round the bounds, which fits whatever the
        // sun's direction: 60 x 20 x 30 has a diagonal of 70, so the radius is 35. The minimum of
        // 1 keeps the projection from collapsing to zero size.
        const float radius = std::max(glm::length(hi - lo) * 0.5f, 1.0f);
        // lookAt can't build its axes when the up vector is parallel to the view direction, so a
        // nearly vertical sun uses z instead.
        const Vec3 up = std::abs(sun.y) > 0.99f ? Vec3(0, 0, 1) : Vec3(0, 1, 0);
        // The eye sits on the sphere's surface on the sun's side, so depths from 0 to twice the
        // radius span the sphere exactly.
        light = glm::ortho(-radius, radius, -radius, radius, 0.0f, 2.0f * radius) *
                glm::lookAt(centre + sun * radius, centre, up);
        // Each name is defined as 0 or 1 because the shader tests it with #if. Features 5 give
        // TEXTURES 1, SHADOWS 0 and FINISH 1, so a feature that is off costs nothing per pixel.
        std::string defines = std::string("#define TEXTURES ") + ((look & kLookTextures) ? "1" : "0") +
                              "\n#define SHADOWS " + ((look & kLookShadows) ? "1" : "0") +
                              "\n#define FINISH " + ((look & kLookFinish) ? "1" : "0") + "\n";
        program = Program(defines.c_str(), kLookVertex, kLookFragment);
        model = glGetUniformLocation(program, "uModel");
        vp = glGetUniformLocation(program, "uViewProj");
        lightLoc = glGetUniformLocation(program, "uLight");
        nm = glGetUniformLocation(program, "uNormalMat");
        col = glGetUniformLocation(program, "uColor");
        sunLoc = glGetUniformLocation(program, "uSun");
        eyeLoc = glGetUniformLocation(program, "uEye");
        texScale = glGetUniformLocation(program, "uTexScale");
        glUseProgram(program);
        // Sampler units are set once, with the program in use, and must match the units Frame
        // binds to. A sampler compiled out has location -1, which GL ignores.
        glUniform1i(glGetUniformLocation(program, "uTex"), 0);
        glUniform1i(glGetUniformLocation(program, "uShadowMap"), 1);
        if (look & kLookShadows)
        {
            depthProgram = Program("", kLookDepthVertex, "void main() {}\n");
            depthMvp = glGetUniformLocation(depthProgram, "uMvp");
            glGenTextures(1, &shadowMap);
            glBindTexture(GL_TEXTURE_2D, shadowMap);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, 1024, 1024, 0, GL_DEPTH_COMPONENT,
                         GL_UNSIGNED_INT, nullptr);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
            // A sampler2DShadow needs comparison mode: the lookup returns whether the point's
            // depth is at most the stored one, and linear filtering softens that between texels.
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
            glGenFramebuffers(1, &shadowFbo);
            glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
            // The map has no colour attachment, so colour drawing and reading are switched off.
            // This belongs to the bound framebuffer object and must happen before it is unbound.
            glDrawBuffers(0, nullptr);
            glReadBuffer(GL_NONE);
            glBindFramebuffer(GL_FRAMEBUFFER, 0);
            // Draws the map that kLookMapOnce relies on for every later frame. It needs the draws,
            // the light matrix and the depth program, so it comes last.
            DrawShadowMap();
        }
    }

    void DrawShadowMap() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, shadowFbo);
        // Must equal the size the shadow map was allocated with, or casters would land in the
        // wrong texels.
        glViewport(0, 0, 1024, 1024);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glClear(GL_DEPTH_BUFFER_BIT);
        // The opposite winding to the main pass, which is why Frame sets GL_CW only after this
        // method has run.
        glFrontFace(GL_CCW);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pushes stored depths slightly away from the sun, more on steep slopes, so that lit
        // surfaces don't shadow themselves. It is switched off again at the end to keep the main
        // pass unshifted.
        glPolygonOffset(1.5f, 2.0f);
        glUseProgram(depthProgram);
        for (const Draw& d : draws)
        {
            if (!d.casts)
                continue;
            const Mat4 m = light * d.model;
            glUniformMatrix4fv(depthMvp, 1, GL_FALSE, glm::value_ptr(m));
            glBindVertexArray(d.vao);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    void Frame() const
    {
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        if ((look & kLookShadows) && !(look & kLookMapOnce))
            DrawShadowMap();
        // The shadow pass leaves its own framebuffer, viewport and winding behind, so these are
        // set after it and not with the state above.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFrontFace(GL_CW);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE1);
        glBindTexture(GL_TEXTURE_2D, shadowMap);
        // Back to unit 0, because the loop below binds each draw's texture to the active unit and
        // would otherwise replace the shadow map.
        glActiveTexture(GL_TEXTURE0);
        glUniformMatrix4fv(vp, 1, GL_FALSE, glm::value_ptr(viewProj));
        glUniformMatrix4fv(lightLoc, 1, GL_FALSE, glm::value_ptr(light));
        glUniform3fv(sunLoc, 1, glm::value_ptr(sun));
        glUniform3fv(eyeLoc, 1, glm::value_ptr(eye));
        for (const Draw& d : draws)
        {
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
            glUniformMatrix4fv(model, 1, GL_FALSE, glm::value_ptr(d.model));
            glUniformMatrix3fv(nm, 1, GL_FALSE, glm::value_ptr(n));
            glUniform3fv(col, 1, glm::value_ptr(d.color));
            glUniform2fv(texScale, 1, glm::value_ptr(d.texScale));
            glBindTexture(GL_TEXTURE_2D, d.texture);
            glBindVertexArray(d.vao);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        // As in the plain loop, the frame isn't over until GL has finished it, shadow map
        // included.
        glFinish();
    }
};

} // namespace kerbside::bench
