/*
 * Turns pairs of GLSL bodies into linked GL programs and holds the bodies themselves: lit
 * surfaces, depth-only casters, sky, particles and UI. BuildProgram sends both bodies through
 * Compile, which puts the common header and the caller's defines in front, then links them and
 * hands back a program id, or 0 with the reason logged. The bodies carry no version line of their
 * own. A pair is joined by its varyings, and the lit pair also by its defines, so an out, an in or
 * an #if changed on one side has to change on the other.
 */
#include "engine/render/gl/GLShaders.h"

#include "engine/base/Log.h"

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

// The caller must delete the shader it gets; on 0 there is nothing left to delete.
GLuint Compile(const char* name, GLenum stage, const char* defines, const char* body)
{
    // GLSL allows nothing but blanks and comments ahead of #version, so the header stays first.
    // The defines go before the body because its #if lines read them.
    const char* sources[] = {kHeader, defines, body};
    GLuint shader = glCreateShader(stage);
    // The null length array makes GL read each string up to its closing zero, so defines may be
    // empty but not null.
    glShaderSource(shader, 3, sources, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok)
    {
        GLint length = 0;
        glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
        // The reported length counts the closing zero and is 0 when there is no log; the buffer
        // then still holds one zero, so log.data() reads as an empty string.
        std::vector<char> log(static_cast<size_t>(length > 1 ? length : 1));
        glGetShaderInfoLog(shader, length, nullptr, log.data());
        Log::Error(kTag, std::string("shader ") + name +
                             (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") +
                             " failed: " + log.data());
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
} // namespace

// Both stages get the same defines, so the varyings an #if adds or drops agree between them.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody, const char* defines)
{
    GLuint vs = Compile(name, GL_VERTEX_SHADER, defines, vertexBody);
    GLuint fs = Compile(name, GL_FRAGMENT_SHADER, defines, fragmentBody);
    // Checked only after both compiles, so one run logs the errors of both stages.
    if (!vs || !fs)
    {
        // At least one id is 0 here, which glDeleteShader ignores, so the stage that did compile
        // is freed without asking which it was.
        glDeleteShader(vs);
        glDeleteShader(fs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // While attached, the shaders are only marked for deletion; GL frees them along with the
    // program. Doing it before the link check covers the failing path too.
    glDeleteShader(vs);
    glDeleteShader(fs);
    // Stages that compile alone can still fail together, for instance when a fragment in has no
    // matching vertex out.
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok)
    {
        // Zeroed, so it prints as empty if the driver writes nothing; a longer log is cut to fit.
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
//
// A software rasteriser runs both sides of every branch, even one on a uniform, so what a surface
// does not need is left out of its variant at compile time instead. Matte surfaces (the ground,
// kerbs' sides, cones, trees: most of the screen) take the ambient and the sun per vertex: on flat
// faces that is exact, on the few curved ones the sun's light changes slowly across a triangle.
// Their pixels are left with the texture, the shadow lookups and the local lights.

const char* const kLitVertex = R"(
#define PIXEL_NORMAL (GLOSSY != 0 || MAX_LIGHTS > 0)
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUV;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat3 uNormalMat;
uniform mat4 uLightViewProj;
uniform vec2 uTexScale;
uniform float uShadowNormalOffset;
uniform vec3 uCamPos;
uniform vec4 uFogParams;
uniform vec4 uFogColor;
#if GLOSSY == 0
uniform vec3 uSunDir;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform int uUnlit;
uniform int uTwoSided;
out vec3 vAmbient;
out float vSun;
#endif
#if PIXEL_NORMAL
out vec3 vWorld;
out vec3 vNormal;
#endif
out float vFog;
out vec2 vUV;
#if SUN_SHADOWS
out vec3 vShadow;
#endif
void main()
{
    vec4 world = uModel * vec4(aPos, 1.0);
    vec3 n = normalize(uNormalMat * aNormal);
#if PIXEL_NORMAL
    vWorld = world.xyz;
    vNormal = n;
#endif
    vUV = aUV * uTexScale;
    // Fog per vertex: it changes slowly, and an exp per pixel is dear on a software rasteriser. No fog
    // is a factor of one, so the pixels mix without asking.
    float dist = length(uCamPos - world.xyz);
    if (uFogParams.x < 0.5)
        vFog = clamp((uFogParams.w - dist) / max(uFogParams.w - uFogParams.z, 1e-3), 0.0, 1.0);
    else if (uFogParams.x < 1.5)
        vFog = exp(-uFogParams.y * dist);
    else
        vFog = exp(-(uFogParams.y * dist) * (uFogParams.y * dist));
    if (uFogColor.a < 0.5)
        vFog = 1.0;
#if GLOSSY == 0
    // A two-sided face is lit on the side the camera sees.
    if (uTwoSided != 0 && dot(n, uCamPos - world.xyz) < 0.0)
        n = -n;
    float ndl = dot(n, uSunDir);
    vAmbient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vSun = clamp(ndl * 0.9 + 0.1, 0.0, 1.0) * step(-0.1, ndl);
    // Unlit surfaces show their colour as it is: full ambient, no sun.
    if (uUnlit != 0)
    {
        vAmbient = vec3(1.0);
        vSun = 0.0;
    }
#endif
#if SUN_SHADOWS
    // The light's projection is orthographic (w is one), so the map's coordinates interpolate as they
    // are and the pixels need no division.
    vec4 s = uLightViewProj * vec4(world.xyz + n * uShadowNormalOffset, 1.0);
    vShadow = s.xyz / s.w * 0.5 + 0.5;
#endif
    gl_Position = uViewProj * world;
}
)";

// Needs GLOSSY, HAS_TEX, SUN_SHADOWS and MAX_LIGHTS defined, and PIXEL_NORMAL must read as in the
// vertex body. A texel of 0.5 is lit as 0.25 and, with white uColor, light of one and no fog,
// leaves as 0.5 again. Shoulder turns 1.0 into 0.9 (0.2 over becomes 0.1) and nears 1.0 for very
// bright input. In full shadow with uShadowStrength 0.6 the sun keeps 0.4; outside the map it
// keeps all. A light of range 10 has w 0.0001: fade is 0.9375 at distance 5 and 0 at 10.
const char* const kLitFragment = R"(
#define PIXEL_NORMAL (GLOSSY != 0 || MAX_LIGHTS > 0)
precision highp sampler2DShadow;
#if GLOSSY == 0
in vec3 vAmbient;
in float vSun;
#endif
#if PIXEL_NORMAL
in vec3 vWorld;
in vec3 vNormal;
#endif
in vec2 vUV;
in float vFog;
#if SUN_SHADOWS
in vec3 vShadow;
#endif
layout(location = 0) out vec4 oColor;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform float uGloss;
uniform sampler2D uTex;
uniform int uUnlit;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform vec3 uAmbSky;
uniform vec3 uAmbGround;
uniform float uShadowStrength;
uniform sampler2DShadow uShadowMap;
uniform vec2 uShadowTexel;
#if MAX_LIGHTS > 0
uniform vec4 uLightPos[MAX_LIGHTS];
uniform vec4 uLightDir[MAX_LIGHTS];
uniform vec3 uLightColor[MAX_LIGHTS];
uniform vec2 uLightCone[MAX_LIGHTS];
#endif
uniform vec3 uCamPos;
uniform vec4 uFogColor;
uniform vec3 uReflect;

#if SUN_SHADOWS
float SunShadow()
{
    vec3 p = vShadow;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0)
        return 1.0;
    // Two bilinear compares a texel and a half apart: a 3x3-texel penumbra for two lookups.
    vec2 t = uShadowTexel * 0.75;
    float s = texture(uShadowMap, vec3(p.xy + vec2(-t.x, t.y), p.z));
    s += texture(uShadowMap, vec3(p.xy + vec2(t.x, -t.y), p.z));
    return 1.0 - uShadowStrength + uShadowStrength * 0.5 * s;
}
#endif

// Highlights roll off above 0.8 instead of clipping; a division, since exp per channel is dear on
// a software rasteriser.
vec3 Shoulder(vec3 c)
{
    vec3 over = max(c - 0.8, 0.0);
    return c - over + over / (1.0 + 5.0 * over);
}

void main()
{
    vec4 base = uColor;
#if HAS_TEX
    vec4 texel = texture(uTex, vUV);
    base *= vec4(texel.rgb * texel.rgb, texel.a);
#endif
    float shadow = 1.0;
#if SUN_SHADOWS
    shadow = SunShadow();
#endif
    vec3 specular = vec3(0.0);
#if PIXEL_NORMAL
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing)
        n = -n;
#endif
#if GLOSSY == 0
    vec3 light = vAmbient + uSunColor * (vSun * shadow);
#else
    vec3 ambient = mix(uAmbGround, uAmbSky, n.y * 0.5 + 0.5);
    vec3 v = normalize(uCamPos - vWorld);
    float specPower = exp2(uGloss * 9.0 + 2.0);
    float specScale = uGloss * uGloss * (specPower + 8.0) / 25.0;
    float ndl = dot(n, uSunDir);
    float diffuse = clamp(ndl * 0.9 + 0.1, 0.0, 1.0) * step(-0.1, ndl);
    vec3 light = ambient + uSunColor * diffuse * shadow;
    vec3 h = normalize(uSunDir + v);
    specular = uSunColor * (pow(max(dot(n, h), 0.0), specPower) * specScale * step(0.0, ndl) * shadow);
    float f1 = 1.0 - max(dot(n, v), 0.0);
    float f2 = f1 * f1;
    specular += uReflect * uGloss * (0.04 + 0.5 * f2 * f2 * f1);
#endif

    // The loop's bound is a constant of each program variant: a software rasteriser pays for
    // every iteration a uniform bound might take, lit or not.
#if MAX_LIGHTS > 0
    vec3 local = vec3(0.0);
    for (int i = 0; i < MAX_LIGHTS; ++i)
    {
        // Slots past the pass's lights are black, so every slot runs alike and none asks to stop.
        vec3 toLight = uLightPos[i].xyz - vWorld;
        float d2 = dot(toLight, toLight);
        float inv = inversesqrt(max(d2, 1e-6));
        // Fades to nothing at the range: w holds one over the range to the fourth.
        float fade = clamp(1.0 - d2 * d2 * uLightPos[i].w, 0.0, 1.0);
        // The spot's soft edge, a smoothstep over the cosine whose scale and offset come worked out;
        // a point light's (0, 1) make it one everywhere.
        float edge = clamp(dot(toLight, uLightDir[i].xyz) * -inv * uLightCone[i].x + uLightCone[i].y, 0.0, 1.0);
        float atten = fade * fade * (edge * edge * (3.0 - 2.0 * edge)) / (1.0 + d2 * 0.25);
        float nl = dot(n, toLight) * inv;
        local += uLightColor[i] * (max(nl, 0.0) * atten);
#if GLOSSY
        vec3 hl = normalize(toLight * inv + v);
        specular += uLightColor[i] * pow(max(dot(n, hl), 0.0), specPower) * specScale * atten * step(0.0, nl);
#endif
    }
    light += uUnlit != 0 ? vec3(0.0) : local;
#endif
    vec3 color = base.rgb * light + specular + uEmission;
#if GLOSSY
    if (uUnlit != 0)
        color = base.rgb + uEmission;
#endif
    color = mix(uFogColor.rgb, color, vFog);
    color = Shoulder(color);
    // Gamma 2: a square root out, squares in (textures and colours), close to sRGB and far cheaper.
    oColor = vec4(sqrt(max(color, 0.0)), base.a);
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

// Depth comes from gl_Position by itself, so there is nothing to write; the body exists because
// BuildProgram compiles a fragment stage for each program. The casters are not offset in their
// shader: the lit vertex body moves the receiving point along its normal instead.
const char* const kDepthFragment = R"(
void main() {}
)";

// ---------------------------------------------------------------------------------------------------
// Sky: one triangle over the screen, shaded by the view ray's height.

// The view ray is worked out at the three corners: for a perspective camera it varies linearly
// across the screen, so the pixels only normalise it.
const char* const kSkyVertex = R"(
uniform mat4 uInvViewProj;
out vec3 vRay;
void main()
{
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vec4 a = uInvViewProj * vec4(p, -1.0, 1.0);
    vec4 b = uInvViewProj * vec4(p, 1.0, 1.0);
    vRay = b.xyz / b.w - a.xyz / a.w;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// The vertex body needs no buffers: ids 0, 1 and 2 give the corners (-1,-1), (3,-1) and (-1,3),
// one triangle that covers the whole screen. Its depth is exactly 1.0, so a strict less-than test
// against a depth buffer cleared to 1.0 would reject it. Above the horizon the square root makes
// the blend quick at first: up 0.25 is already halfway to uTop. Below it, uGround is reached at up
// -1/6, about ten degrees down. The colours skip the lit shader's fog, shoulder and square root.
const char* const kSkyFragment = R"(
in vec3 vRay;
layout(location = 0) out vec4 oColor;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
void main()
{
    float up = normalize(vRay).y;
    vec3 c = up >= 0.0 ? mix(uHorizon, uTop, sqrt(up)) : mix(uHorizon, uGround, min(-up * 6.0, 1.0));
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

// The third uv component is a flag, not a coordinate: above 0.5 the quad gets the disc's falloff,
// otherwise it keeps its flat colour. The disc is measured from uv (0.5, 0.5), so its quads need
// corners running from 0 to 1. Pixels with alpha under 0.01 are discarded and so touch neither
// colour nor depth.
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

// The vertex body puts pixel (0,0) at the bottom left, y up: on a 1280 x 720 uScreen, (640,360)
// lands on the centre. There is no untextured path, so a plain shape needs a white texel bound to
// show its vertex colour unchanged. Alpha is multiplied like the colours, but the colours are not
// multiplied by alpha.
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
