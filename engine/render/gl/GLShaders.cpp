#include "engine/render/gl/GLShaders.h"

#include "engine/core/Log.h"

#include <vector>

namespace engine::gl
{

namespace
{
constexpr const char* kTag = "render";

// Desktop GL 3.3 core; on GLES the header becomes "#version 300 es" with the same precision lines.
constexpr const char* kHeader = "#version 330 core\n"
                                "precision highp float;\n"
                                "precision highp int;\n";

GLuint Compile(const char* name, GLenum stage, const char* body)
{
    const char* sources[] = {kHeader, body};
    GLuint shader = glCreateShader(stage);
    glShaderSource(shader, 2, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error(kTag, std::string("shader ") + name + (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " failed: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody)
{
    GLuint vs = Compile(name, GL_VERTEX_SHADER, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, fragmentBody);
    if (!vs || !fs)
    {
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        Log::Error(kTag, std::string("program ") + name + " failed to link: " + log);
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// ---------------------------------------------------------------------------------------------------
// Lit surfaces: hemisphere ambient, the sun with a soft shadow, a few spot and point lights, a hint
// of reflected sky on glossy paint, fog, and a gentle shoulder before the display gamma.

const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform vec2 uTexScale;
uniform float uShadowNormalOffset;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUV;
out vec4 vShadow;
void main()
{
    vec4 world = uModel * vec4(aPos, 1.0);
    vWorld = world.xyz;
    vNormal = normalize(uNormalMat * aNormal);
    vUV = aUV * uTexScale;
    vShadow = uLightViewProj * vec4(world.xyz + vNormal * uShadowNormalOffset, 1.0);
    gl_Position = uViewProj * world;
}
)";

const char* const kLitFragment = R"(
precision highp sampler2DShadow;
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUV;
in vec4 vShadow;
layout(location = 0) out vec4 oColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform int uHasTex;
uniform sampler2D uTex;
uniform int uUnlit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform int uShadowOn;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
uniform int uLightCount;
uniform vec4 uLightPos[6];
uniform vec4 uLightDir[6];
uniform vec3 uLightColor[6];
uniform vec2 uLightCone[6];
uniform vec3 uCamPos;
uniform vec4 uFogColor;
uniform vec4 uFogParams;
uniform vec3 uReflect;

float SunShadow()
{
    vec3 p = vShadow.xyz / vShadow.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // Four bilinear compares on a rotated grid: a soft 4x4-texel penumbra for four lookups.
    vec2 t = uShadowTexel;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-0.6, -1.4) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(1.4, -0.6) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(0.6, 1.4) * t, p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(-1.4, 0.6) * t, p.z));
    return s * 0.25;
}

vec3 Shoulder(vec3 c)
{
    vec3 over = max(c - 0.8, 0.0);
    return min(c, 0.8) + 0.2 * (1.0 - exp(-over / 0.2));
}

void main()
{
    vec4 base = uColor;
    if (uHasTex != 0)
        base *= texture(uTex, vUV);
    vec3 color;
    if (uUnlit != 0)
    {
        color = base.rgb + uEmission;
    }
    else
    {
        vec3 n = normalize(vNormal);
        if (!gl_FrontFacing)
            n = -n;
        vec3 v = normalize(uCamPos - vWorld);
        vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
        float specPower = exp2(uGloss * 9.0 + 2.0);
        float specScale = uGloss * uGloss * (specPower + 8.0) / 25.0;

        float ndl = dot(n, uSunDir);
        float diffuse = clamp(ndl * 0.9 + 0.1, 0.0, 1.0) * step(-0.1, ndl);
        float shadow = 1.0;
        if (uShadowOn != 0)
            shadow = mix(1.0, SunShadow(), uShadowStrength);
        vec3 h = normalize(uSunDir + v);
        float spec = pow(max(dot(n, h), 0.0), specPower) * specScale * step(0.0, ndl);
        vec3 light = ambient + uSunColor * diffuse * shadow;
        vec3 specular = uSunColor * spec * shadow;

        for (int i = 0; i < 6; ++i)
        {
            if (i >= uLightCount)
                break;
            vec3 toLight = uLightPos[i].xyz - vWorld;
            float d2 = dot(toLight, toLight);
            float range = uLightPos[i].w;
            vec3 l = toLight * inversesqrt(max(d2, 1e-6));
            float fade = clamp(1.0 - (d2 * d2) / (range * range * range * range), 0.0, 1.0);
            float atten = fade * fade / (1.0 + d2 * 0.25);
            if (uLightDir[i].w > 0.5)
                atten *= smoothstep(uLightCone[i].x, uLightCone[i].y, dot(-l, uLightDir[i].xyz));
            float nl = max(dot(n, l), 0.0);
            light += uLightColor[i] * nl * atten;
            vec3 hl = normalize(l + v);
            specular += uLightColor[i] * pow(max(dot(n, hl), 0.0), specPower) * specScale * atten * step(0.0, dot(n, l));
        }
        float fresnel = pow(1.0 - max(dot(n, v), 0.0), 5.0);
        vec3 reflected = uReflect * uGloss * (0.04 + 0.5 * fresnel);
        color = base.rgb * light + specular + reflected + uEmission;
    }
    if (uFogColor.a > 0.5)
    {
        float dist = length(uCamPos - vWorld);
        float f;
        if (uFogParams.x < 0.5)
            f = clamp((uFogParams.w - dist) / max(uFogParams.w - uFogParams.z, 1e-3), 0.0, 1.0);
        else if (uFogParams.x < 1.5)
            f = exp(-uFogParams.y * dist);
        else
            f = exp(-(uFogParams.y * dist) * (uFogParams.y * dist));
        color = mix(uFogColor.rgb, color, f);
    }
    color = Shoulder(color);
    oColor = vec4(pow(color, vec3(1.0 / 2.2)), base.a);
}
)";

// ---------------------------------------------------------------------------------------------------
// Shadow casters: depth only.

const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPos;
uniform mat4 uModel;
uniform mat4 uLightViewProj;
void main()
{
    gl_Position = uLightViewProj * (uModel * vec4(aPos, 1.0));
}
)";

const char* const kDepthFragment = R"(
void main() {}
)";

// ---------------------------------------------------------------------------------------------------
// Sky: one triangle over the screen, shaded by the view ray's height.

const char* const kSkyVertex = R"(
out vec2 vNdc;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

const char* const kSkyFragment = R"(
in vec2 vNdc;
layout(location = 0) out vec4 oColor;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main()
{
    vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(b.xyz / b.w - a.xyz / a.w);
    float up = dir.y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uTop, pow(up, 0.6)) : mix(uHorizon, uGround, min(-up * 6.0, 1.0));
    oColor = vec4(c, 1.0);
}
)";

// ---------------------------------------------------------------------------------------------------
// Particles: camera-facing quads built on the CPU; confetti is flat colour, smoke a soft disc.

const char* const kParticleVertex = R"(
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aUV;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProj;
out vec3 vUV;
out vec4 vColor;
void main()
{
    vUV = aUV;
    vColor = aColor;
    gl_Position = uViewProj * vec4(aPos, 1.0);
}
)";

const char* const kParticleFragment = R"(
in vec3 vUV;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
void main()
{
    vec4 c = vColor;
    if (vUV.z > 0.5)
    {
        vec2 d = vUV.xy * 2.0 - 1.0;
        c.a *= smoothstep(1.0, 0.2, dot(d, d));
    }
    if (c.a < 0.01)
        discard;
    oColor = c;
}
)";

// ---------------------------------------------------------------------------------------------------
// UI: pixel-space triangles, straight alpha.

const char* const kUIVertex = R"(
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUV;
layout(location = 2) in vec4 aColor;
uniform vec2 uScreen;
out vec2 vUV;
out vec4 vColor;
void main()
{
    vUV = aUV;
    vColor = aColor;
    gl_Position = vec4(aPos / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* const kUIFragment = R"(
in vec2 vUV;
in vec4 vColor;
layout(location = 0) out vec4 oColor;
uniform sampler2D uTex;
void main()
{
    oColor = texture(uTex, vUV) * vColor;
}
)";

} // namespace engine::gl
