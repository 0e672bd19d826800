#pragma once
// The renderer's shader programs (internal to the GL backend). Sources stay within what OpenGL ES 3.0
// accepts, so the same programs build on a phone with a different version line.
#include "engine/render/gl/GLApi.h"

#include <string>

namespace engine::gl
{

/// Compiles and links a program from vertex and fragment bodies (the version line and the given
/// #define lines are put first); 0 on failure, logged.
GLuint BuildProgram(const char* name, const char* vertexBody, const char* fragmentBody,
                    const char* defines = "");

extern const char* const kLitVertex;
extern const char* const kLitFragment;
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
extern const char* const kParticleVertex;
extern const char* const kParticleFragment;
extern const char* const kUIVertex;
extern const char* const kUIFragment;

inline constexpr int kMaxLocalLights = 6; ///< spot and point lights lit per pixel
/// The lit program comes in variants by how many local lights it loops over (ascending, last = most).
/// Four is a night level's view: one headlight beam and the three street lamps nearest to it.
inline constexpr int kLitVariants[] = {0, 2, 4, kMaxLocalLights};

} // namespace engine::gl
