#pragma once
// What the renderer benchmarks hold the engine against: an offscreen 1280 x 720 window, and a bare
// GL loop drawing a scene's active meshes from plain buffers with one plain lit shader and no engine.
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/gl/GLWindow.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <vector>

namespace kerbside::bench
{
using namespace engine;

constexpr int kWidth = 1280, kHeight = 720;

inline GLWindow* Window()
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
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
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
        const Camera* camera = Camera::Main(scene);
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
        for (const Draw& d : draws)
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

} // namespace kerbside::bench
