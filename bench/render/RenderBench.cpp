// Frame time of the showcase at 1280 x 720 offscreen, with and without the sun's shadows and with
// and without multisampling, next to a bare GL loop drawing the same meshes with one plain lit
// shader and no engine. The ratio of the two is the engine's rendering overhead.
//
//   SDL_VIDEODRIVER=offscreen render_bench
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "scenes/ShowcaseScene.h"

#include <benchmark/benchmark.h>
#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <memory>

namespace
{
using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;

GLWindow* Window()
{
    static std::unique_ptr<GLWindow> window = []
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        auto w = std::make_unique<GLWindow>();
        WindowSettings s;
        s.width = kWidth;
        s.height = kHeight;
        s.vsync = false;
        s.resizable = false;
        return w->Open(s) ? std::move(w) : nullptr;
    }();
    return window.get();
}

void LoadShowcase(Engine& engine, bool night)
{
    engine.scenes.SetBuildList({{"Showcase", [night](Scene& s) { kerbside::BuildShowcase(s, night); }}});
    engine.scenes.LoadSceneNow(0);
    engine.RunFrames(1);
}

// range(0): shadows, range(1): MSAA samples, range(2): night
void BM_ShowcaseFrame(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Engine engine;
    LoadShowcase(engine, state.range(2) != 0);
    GLRenderer renderer;
    RendererOptions options;
    options.shadows = state.range(0) != 0;
    options.msaaSamples = static_cast<int>(state.range(1));
    renderer.Init(options);
    renderer.RenderFrame(engine, kWidth, kHeight); // first frame uploads everything
    renderer.Finish();
    for (auto _ : state)
    {
        engine.Frame(1.0f / 60.0f);
        renderer.RenderFrame(engine, kWidth, kHeight);
        renderer.Finish();
    }
    state.counters["triangles"] = renderer.Stats().triangles;
    state.counters["draws"] = renderer.Stats().drawCalls;
}
BENCHMARK(BM_ShowcaseFrame)
    ->ArgNames({"shadows", "msaa", "night"})
    ->Args({1, -1, 0})
    ->Args({0, -1, 0})
    ->Args({1, 4, 0})
    ->Args({1, -1, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// ---------------------------------------------------------------------------------------------------
// The bare loop: the showcase's meshes in plain buffers, one program with a sun and an ambient term.

const char* kBareVertex = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uMvp;
uniform mat3 uNormalMat;
out vec3 vNormal;
void main() { vNormal = uNormalMat * aNormal; gl_Position = uMvp * vec4(aPos, 1.0); }
)";
const char* kBareFragment = R"(#version 330 core
in vec3 vNormal;
uniform vec3 uColor;
uniform vec3 uSun;
out vec4 oColor;
void main() { oColor = vec4(uColor * (0.35 + 0.65 * max(dot(normalize(vNormal), uSun), 0.0)), 1.0); }
)";

GLuint Program()
{
    auto compile = [](GLenum stage, const char* src)
    {
        GLuint s = glCreateShader(stage);
        glShaderSource(s, 1, &src, nullptr);
        glCompileShader(s);
        return s;
    };
    GLuint p = glCreateProgram();
    glAttachShader(p, compile(GL_VERTEX_SHADER, kBareVertex));
    glAttachShader(p, compile(GL_FRAGMENT_SHADER, kBareFragment));
    glLinkProgram(p);
    return p;
}

struct BareDraw
{
    GLuint vao;
    GLsizei count;
    Mat4 model;
    Vec3 color;
};

// Everything the bare loop needs, built from a loaded showcase.
struct BareLoop
{
    std::vector<BareDraw> draws;
    Mat4 viewProj{1.0f};
    GLuint program = 0;
    GLint mvp = -1, nm = -1, col = -1, sun = -1;

    explicit BareLoop(Scene& scene)
    {
        for (const auto& object : scene.Objects())
        {
            MeshRenderer* r = object->GetComponent<MeshRenderer>();
            if (!r || !object->activeInHierarchy() || !r->mesh)
                continue;
            const Mesh& m = *r->mesh;
            GLuint vao, buffers[3];
            glGenVertexArrays(1, &vao);
            glGenBuffers(3, buffers);
            glBindVertexArray(vao);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[0]);
            glBufferData(GL_ARRAY_BUFFER, m.positions.size() * sizeof(Vec3), m.positions.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(0);
            glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
            glBindBuffer(GL_ARRAY_BUFFER, buffers[1]);
            glBufferData(GL_ARRAY_BUFFER, m.normals.size() * sizeof(Vec3), m.normals.data(), GL_STATIC_DRAW);
            glEnableVertexAttribArray(1);
            glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 0, nullptr);
            glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, buffers[2]);
            glBufferData(GL_ELEMENT_ARRAY_BUFFER, m.indices.size() * sizeof(uint32_t), m.indices.data(),
                         GL_STATIC_DRAW);
            const Color c = r->GetSharedMaterial()->color();
            draws.push_back({vao, static_cast<GLsizei>(m.indices.size()),
                             object->transform().LocalToWorldMatrix(), Vec3(c.r, c.g, c.b)});
        }
        glBindVertexArray(0);
        Camera* camera = Camera::Main(scene);
        viewProj = camera->ProjectionMatrix(static_cast<float>(kWidth) / kHeight) * camera->ViewMatrix();
        program = Program();
        mvp = glGetUniformLocation(program, "uMvp");
        nm = glGetUniformLocation(program, "uNormalMat");
        col = glGetUniformLocation(program, "uColor");
        sun = glGetUniformLocation(program, "uSun");
    }

    void Frame() const
    {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, kWidth, kHeight);
        glDisable(GL_SCISSOR_TEST);
        glDisable(GL_BLEND);
        glDepthMask(GL_TRUE);
        glClearColor(0.5f, 0.7f, 0.9f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glUseProgram(program);
        glUniform3f(sun, 0.4f, 0.8f, 0.45f);
        for (const BareDraw& d : draws)
        {
            const Mat4 m = viewProj * d.model;
            const glm::mat3 n = glm::transpose(glm::inverse(glm::mat3(d.model)));
            glUniformMatrix4fv(mvp, 1, GL_FALSE, glm::value_ptr(m));
            glUniformMatrix3fv(nm, 1, GL_FALSE, glm::value_ptr(n));
            glUniform3fv(col, 1, glm::value_ptr(d.color));
            glBindVertexArray(d.vao);
            glDrawElements(GL_TRIANGLES, d.count, GL_UNSIGNED_INT, nullptr);
        }
        glFinish();
    }
};

void BM_BareGLSameMeshes(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Engine engine;
    LoadShowcase(engine, false);
    const BareLoop bare(*engine.scenes.ActiveScene());
    bare.Frame();
    for (auto _ : state)
        bare.Frame();
    state.counters["draws"] = static_cast<double>(bare.draws.size());
}
BENCHMARK(BM_BareGLSameMeshes)->Unit(benchmark::kMillisecond)->UseRealTime();

double ProcessCpuSeconds()
{
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

// The engine's frame and the bare loop's, alternated inside one benchmark so that both see the same
// machine load; the time shown is the engine's, "ratio" is engine over bare.
// range(0): shadows, range(1): MSAA samples, range(2): shadow map size, range(3): the car drives
// (every frame moves a shadow caster, so the shadow map is drawn again each frame)
void BM_EngineOverBare(benchmark::State& state)
{
    if (!Window())
    {
        state.SkipWithError("no GL context");
        return;
    }
    Engine engine;
    LoadShowcase(engine, false);
    const BareLoop bare(*engine.scenes.ActiveScene());
    GLRenderer renderer;
    RendererOptions options;
    options.shadows = state.range(0) != 0;
    options.msaaSamples = static_cast<int>(state.range(1));
    options.shadowMapSize = static_cast<int>(state.range(2));
    renderer.Init(options);
    renderer.RenderFrame(engine, kWidth, kHeight);
    renderer.Finish();
    bare.Frame();
    using Clock = std::chrono::steady_clock;
    double engineSeconds = 0.0, bareSeconds = 0.0, engineCpu = 0.0, bareCpu = 0.0;
    GameObject* car = engine.scenes.ActiveScene()->Find("Car");
    float drive = 0.0f;
    for (auto _ : state)
    {
        if (state.range(3) != 0 && car)
        {
            drive += 0.01f;
            car->transform().SetPosition(Vec3(0.8f + std::sin(drive), 0.0f, 1.0f));
        }
        const double c0 = ProcessCpuSeconds();
        const auto t0 = Clock::now();
        engine.Frame(1.0f / 60.0f);
        renderer.RenderFrame(engine, kWidth, kHeight);
        renderer.Finish();
        const auto t1 = Clock::now();
        const double c1 = ProcessCpuSeconds();
        bare.Frame();
        const auto t2 = Clock::now();
        engineCpu += c1 - c0;
        bareCpu += ProcessCpuSeconds() - c1;
        const double e = std::chrono::duration<double>(t1 - t0).count();
        engineSeconds += e;
        bareSeconds += std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(e);
    }
    state.counters["bare_ms"] = 1000.0 * bareSeconds / static_cast<double>(state.iterations());
    state.counters["ratio"] = bareSeconds > 0.0 ? engineSeconds / bareSeconds : 0.0;
    // The work itself, every rasteriser thread summed: steadier than the wall clock on a busy machine.
    state.counters["cpu_ratio"] = bareCpu > 0.0 ? engineCpu / bareCpu : 0.0;
}
BENCHMARK(BM_EngineOverBare)
    ->ArgNames({"shadows", "msaa", "shadowmap", "moving"})
    ->Args({1, -1, 1024, 1}) // the defaults (MSAA off on a software rasteriser), the car driving
    ->Args({1, -1, 1024, 0}) // the same, all still: the shadow map is kept
    ->Args({0, -1, 1024, 1})
    ->Args({1, -1, 2048, 1})
    ->Args({1, 4, 1024, 1})
    ->Args({0, 4, 1024, 1})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

} // namespace

BENCHMARK_MAIN();
