/*
 * Redirects GL calls, written in their usual form, through a table of pointers filled at run time.
 * One list of names, KERBSIDE_GL_FUNCTIONS, generates both the table's slots here and the symbol
 * lookups in LoadGl, while the macros at the end turn each listed name into a dereference of its
 * slot. LoadGl must have returned true before the first such call, because the slots start out
 * null. Adding a function takes two edits: an entry in the list, and an #undef and #define pair at
 * the end.
 */
#pragma once
// The GL entry points the renderer calls, through the epoxy library opened when the first window is
// (LoadGl), not when the program starts: epoxy's thousands of dispatch symbols cost every start,
// headless ones included, more relocation work than the rest of the program. Include this in place
// of <epoxy/gl.h>: it keeps epoxy's types and constants and sends each call below through epoxy's
// own dispatch pointer, so GL behaves exactly as with epoxy linked.
#include <epoxy/gl.h>

#include <string>

namespace engine::gl
{
/// Opens epoxy and finds every entry point below; false, with the reason, when it cannot.
bool LoadGl(std::string& error);
/// The current context's GL version times ten (33 for 3.3), as epoxy_gl_version gives it.
int GlVersion();

/// Where epoxy keeps each entry point's dispatch pointer; null until LoadGl.
struct Api
{
// The callback X receives the bare GL name, which is itself a macro, first epoxy's and later the
// one defined below. A callback must therefore use its argument only beside # or ##, where the
// preprocessor leaves it unexpanded: glClear then gives epoxy_glClear and p_glClear. Used plainly,
// the name would be replaced by its macro's text first. Every entry is also required at load: a
// single name that the library does not export makes LoadGl fail, even if nothing calls that
// function.
#define KERBSIDE_GL_FUNCTIONS(X)                                                                             \
    X(glActiveTexture)                                                                                       \
    X(glAttachShader)                                                                                        \
    X(glBindBuffer)                                                                                          \
    X(glBindFramebuffer)                                                                                     \
    X(glBindRenderbuffer)                                                                                    \
    X(glBindTexture)                                                                                         \
    X(glBindVertexArray)                                                                                     \
    X(glBlendFunc)                                                                                           \
    X(glBlendFuncSeparate)                                                                                   \
    X(glBlitFramebuffer)                                                                                     \
    X(glBufferData)                                                                                          \
    X(glCheckFramebufferStatus)                                                                              \
    X(glClear)                                                                                               \
    X(glClearColor)                                                                                          \
    X(glCompileShader)                                                                                       \
    X(glCreateProgram)                                                                                       \
    X(glCreateShader)                                                                                        \
    X(glCullFace)                                                                                            \
    X(glDeleteBuffers)                                                                                       \
    X(glDeleteFramebuffers)                                                                                  \
    X(glDeleteProgram)                                                                                       \
    X(glDeleteRenderbuffers)                                                                                 \
    X(glDeleteShader)                                                                                        \
    X(glDeleteTextures)                                                                                      \
    X(glDeleteVertexArrays)                                                                                  \
    X(glDepthFunc)                                                                                           \
    X(glDepthMask)                                                                                           \
    X(glDisable)                                                                                             \
    X(glDrawArrays)                                                                                          \
    X(glDrawBuffers)                                                                                         \
    X(glDrawElements)                                                                                        \
    X(glEnable)                                                                                              \
    X(glEnableVertexAttribArray)                                                                             \
    X(glFinish)                                                                                              \
    X(glFramebufferRenderbuffer)                                                                             \
    X(glFramebufferTexture2D)                                                                                \
    X(glFrontFace)                                                                                           \
    X(glGenBuffers)                                                                                          \
    X(glGenFramebuffers)                                                                                     \
    X(glGenRenderbuffers)                                                                                    \
    X(glGenTextures)                                                                                         \
    X(glGenVertexArrays)                                                                                     \
    X(glGenerateMipmap)                                                                                      \
    X(glGetError)                                                                                            \
    X(glGetIntegerv)                                                                                         \
    X(glGetProgramInfoLog)                                                                                   \
    X(glGetProgramiv)                                                                                        \
    X(glGetShaderInfoLog)                                                                                    \
    X(glGetShaderiv)                                                                                         \
    X(glGetString)                                                                                           \
    X(glGetUniformLocation)                                                                                  \
    X(glLinkProgram)                                                                                         \
    X(glPixelStorei)                                                                                         \
    X(glPolygonOffset)                                                                                       \
    X(glReadBuffer)                                                                                          \
    X(glReadPixels)                                                                                          \
    X(glRenderbufferStorage)                                                                                 \
    X(glRenderbufferStorageMultisample)                                                                      \
    X(glScissor)                                                                                             \
    X(glShaderSource)                                                                                        \
    X(glTexImage2D)                                                                                          \
    X(glTexParameteri)                                                                                       \
    X(glTexSubImage2D)                                                                                       \
    X(glUniform1f)                                                                                           \
    X(glUniform1i)                                                                                           \
    X(glUniform2f)                                                                                           \
    X(glUniform2fv)                                                                                          \
    X(glUniform3f)                                                                                           \
    X(glUniform3fv)                                                                                          \
    X(glUniform4f)                                                                                           \
    X(glUniform4fv)                                                                                          \
    X(glUniformMatrix3fv)                                                                                    \
    X(glUniformMatrix4fv)                                                                                    \
    X(glUseProgram)                                                                                          \
    X(glVertexAttribPointer)                                                                                 \
    X(glViewport)

// Epoxy declares epoxy_glClear as a variable that holds a function pointer, so decltype gives the
// pointer type and the added star makes the slot point at the variable itself, which is the
// address dlsym returns. The operand of decltype is not evaluated, so naming epoxy's variable here
// creates no need to link the library.
#define KERBSIDE_GL_SLOT(name) decltype(epoxy_##name)* p_##name = nullptr;
    // Each slot keeps its own function's signature, so the compiler still checks the arguments of
    // a redirected call. The slots are plain pointers, which lets LoadGl fill a local Api and then
    // copy it over the shared one in a single assignment.
    KERBSIDE_GL_FUNCTIONS(KERBSIDE_GL_SLOT)
#undef KERBSIDE_GL_SLOT
};
// The one table behind all the macros below, defined in GLApi.cpp. Its null defaults are constant
// initialisers, so it is ready before any dynamic initialiser runs and LoadGl does not depend on
// start-up order. A failed load leaves it untouched.
extern Api api;
} // namespace engine::gl

#undef glActiveTexture
// Epoxy's header has already defined this name as a macro, and defining it again with different
// text needs the #undef first. The new macro takes no parameters and covers just the callee:
// glActiveTexture(GL_TEXTURE0) becomes (*engine::gl::api.p_glActiveTexture)(GL_TEXTURE0). The
// outer brackets matter, since a call binds tighter than the star.
#define glActiveTexture (*engine::gl::api.p_glActiveTexture)
#undef glAttachShader
// The slot is dereferenced at each call, not once at load. Epoxy's variable first leads to a
// resolver, which finds the driver's function on the first call and stores it in that same
// variable; a copy of its value taken at load would keep going to the resolver. That first call
// needs a current GL context, because the resolver has to ask it what is available.
#define glAttachShader (*engine::gl::api.p_glAttachShader)
#undef glBindBuffer
// Macros ignore namespaces and scopes, so the full engine::gl path lets this work from any
// namespace, but a method or variable named glBindBuffer would be rewritten too in code that
// includes this header.
#define glBindBuffer (*engine::gl::api.p_glBindBuffer)
#undef glBindFramebuffer
#define glBindFramebuffer (*engine::gl::api.p_glBindFramebuffer)
#undef glBindRenderbuffer
#define glBindRenderbuffer (*engine::gl::api.p_glBindRenderbuffer)
#undef glBindTexture
#define glBindTexture (*engine::gl::api.p_glBindTexture)
#undef glBindVertexArray
#define glBindVertexArray (*engine::gl::api.p_glBindVertexArray)
#undef glBlendFunc
#define glBlendFunc (*engine::gl::api.p_glBlendFunc)
#undef glBlendFuncSeparate
#define glBlendFuncSeparate (*engine::gl::api.p_glBlendFuncSeparate)
#undef glBlitFramebuffer
#define glBlitFramebuffer (*engine::gl::api.p_glBlitFramebuffer)
#undef glBufferData
#define glBufferData (*engine::gl::api.p_glBufferData)
#undef glCheckFramebufferStatus
#define glCheckFramebufferStatus (*engine::gl::api.p_glCheckFramebufferStatus)
#undef glClear
// Clearing obeys the scissor box and the write masks: after glDepthMask(GL_FALSE), a depth clear
// changes nothing.
#define glClear (*engine::gl::api.p_glClear)
#undef glClearColor
#define glClearColor (*engine::gl::api.p_glClearColor)
#undef glCompileShader
// Failure to compile is not returned here; it has to be read back with glGetShaderiv, as a failed
// link is with glGetProgramiv.
#define glCompileShader (*engine::gl::api.p_glCompileShader)
#undef glCreateProgram
// As the macro replaces only the callee, a returned value such as this program name comes back
// unchanged.
#define glCreateProgram (*engine::gl::api.p_glCreateProgram)
#undef glCreateShader
#define glCreateShader (*engine::gl::api.p_glCreateShader)
#undef glCullFace
#define glCullFace (*engine::gl::api.p_glCullFace)
#undef glDeleteBuffers
// Takes a count and an array of names, and ignores zeros in it, as the framebuffer, renderbuffer,
// texture and vertex array versions do.
#define glDeleteBuffers (*engine::gl::api.p_glDeleteBuffers)
#undef glDeleteFramebuffers
#define glDeleteFramebuffers (*engine::gl::api.p_glDeleteFramebuffers)
#undef glDeleteProgram
#define glDeleteProgram (*engine::gl::api.p_glDeleteProgram)
#undef glDeleteRenderbuffers
#define glDeleteRenderbuffers (*engine::gl::api.p_glDeleteRenderbuffers)
#undef glDeleteShader
#define glDeleteShader (*engine::gl::api.p_glDeleteShader)
#undef glDeleteTextures
#define glDeleteTextures (*engine::gl::api.p_glDeleteTextures)
#undef glDeleteVertexArrays
#define glDeleteVertexArrays (*engine::gl::api.p_glDeleteVertexArrays)
#undef glDepthFunc
#define glDepthFunc (*engine::gl::api.p_glDepthFunc)
#undef glDepthMask
#define glDepthMask (*engine::gl::api.p_glDepthMask)
#undef glDisable
#define glDisable (*engine::gl::api.p_glDisable)
#undef glDrawArrays
#define glDrawArrays (*engine::gl::api.p_glDrawArrays)
#undef glDrawBuffers
#define glDrawBuffers (*engine::gl::api.p_glDrawBuffers)
#undef glDrawElements
// With an element buffer bound, the last argument is a byte offset cast to a pointer: starting at
// index 6 of 32-bit indices means 24.
#define glDrawElements (*engine::gl::api.p_glDrawElements)
#undef glEnable
#define glEnable (*engine::gl::api.p_glEnable)
#undef glEnableVertexAttribArray
#define glEnableVertexAttribArray (*engine::gl::api.p_glEnableVertexAttribArray)
#undef glFinish
#define glFinish (*engine::gl::api.p_glFinish)
#undef glFramebufferRenderbuffer
#define glFramebufferRenderbuffer (*engine::gl::api.p_glFramebufferRenderbuffer)
#undef glFramebufferTexture2D
#define glFramebufferTexture2D (*engine::gl::api.p_glFramebufferTexture2D)
#undef glFrontFace
#define glFrontFace (*engine::gl::api.p_glFrontFace)
#undef glGenBuffers
#define glGenBuffers (*engine::gl::api.p_glGenBuffers)
#undef glGenFramebuffers
#define glGenFramebuffers (*engine::gl::api.p_glGenFramebuffers)
#undef glGenRenderbuffers
#define glGenRenderbuffers (*engine::gl::api.p_glGenRenderbuffers)
#undef glGenTextures
#define glGenTextures (*engine::gl::api.p_glGenTextures)
#undef glGenVertexArrays
#define glGenVertexArrays (*engine::gl::api.p_glGenVertexArrays)
#undef glGenerateMipmap
// Builds the smaller levels from the base level as it stands, so it has to run again after new
// pixels are uploaded.
#define glGenerateMipmap (*engine::gl::api.p_glGenerateMipmap)
#undef glGetError
#define glGetError (*engine::gl::api.p_glGetError)
#undef glGetIntegerv
#define glGetIntegerv (*engine::gl::api.p_glGetIntegerv)
#undef glGetProgramInfoLog
#define glGetProgramInfoLog (*engine::gl::api.p_glGetProgramInfoLog)
#undef glGetProgramiv
#define glGetProgramiv (*engine::gl::api.p_glGetProgramiv)
#undef glGetShaderInfoLog
#define glGetShaderInfoLog (*engine::gl::api.p_glGetShaderInfoLog)
#undef glGetShaderiv
#define glGetShaderiv (*engine::gl::api.p_glGetShaderiv)
#undef glGetString
#define glGetString (*engine::gl::api.p_glGetString)
#undef glGetUniformLocation
// Gives -1 for a name the linked program does not use, and the glUniform calls silently ignore
// that location.
#define glGetUniformLocation (*engine::gl::api.p_glGetUniformLocation)
#undef glLinkProgram
#define glLinkProgram (*engine::gl::api.p_glLinkProgram)
#undef glPixelStorei
// Rows are taken as 4-byte aligned by default. RGBA8 rows always fit, but a 5-pixel RGB row of 15
// bytes is read as 16 unless GL_UNPACK_ALIGNMENT is lowered.
#define glPixelStorei (*engine::gl::api.p_glPixelStorei)
#undef glPolygonOffset
#define glPolygonOffset (*engine::gl::api.p_glPolygonOffset)
#undef glReadBuffer
#define glReadBuffer (*engine::gl::api.p_glReadBuffer)
#undef glReadPixels
#define glReadPixels (*engine::gl::api.p_glReadPixels)
#undef glRenderbufferStorage
#define glRenderbufferStorage (*engine::gl::api.p_glRenderbufferStorage)
#undef glRenderbufferStorageMultisample
#define glRenderbufferStorageMultisample (*engine::gl::api.p_glRenderbufferStorageMultisample)
#undef glScissor
#define glScissor (*engine::gl::api.p_glScissor)
#undef glShaderSource
#define glShaderSource (*engine::gl::api.p_glShaderSource)
#undef glTexImage2D
// Null pixels allocate storage with undefined contents, which suits a texture that will be drawn
// into.
#define glTexImage2D (*engine::gl::api.p_glTexImage2D)
#undef glTexParameteri
#define glTexParameteri (*engine::gl::api.p_glTexParameteri)
#undef glTexSubImage2D
#define glTexSubImage2D (*engine::gl::api.p_glTexSubImage2D)
#undef glUniform1f
// The glUniform calls act on the program in use, so glUseProgram must come before them.
#define glUniform1f (*engine::gl::api.p_glUniform1f)
#undef glUniform1i
#define glUniform1i (*engine::gl::api.p_glUniform1i)
#undef glUniform2f
#define glUniform2f (*engine::gl::api.p_glUniform2f)
#undef glUniform2fv
// The count is in vectors, not floats: a count of 3 reads 6 floats here.
#define glUniform2fv (*engine::gl::api.p_glUniform2fv)
#undef glUniform3f
#define glUniform3f (*engine::gl::api.p_glUniform3f)
#undef glUniform3fv
#define glUniform3fv (*engine::gl::api.p_glUniform3fv)
#undef glUniform4f
#define glUniform4f (*engine::gl::api.p_glUniform4f)
#undef glUniform4fv
#define glUniform4fv (*engine::gl::api.p_glUniform4fv)
#undef glUniformMatrix3fv
#define glUniformMatrix3fv (*engine::gl::api.p_glUniformMatrix3fv)
#undef glUniformMatrix4fv
#define glUniformMatrix4fv (*engine::gl::api.p_glUniformMatrix4fv)
#undef glUseProgram
#define glUseProgram (*engine::gl::api.p_glUseProgram)
#undef glVertexAttribPointer
// Records the buffer bound to GL_ARRAY_BUFFER at the time of the call, so that buffer must be
// bound first.
#define glVertexAttribPointer (*engine::gl::api.p_glVertexAttribPointer)
#undef glViewport
// The list and these macros must cover the same names. A listed name with no macro here would keep
// epoxy's own and refer directly to its symbol, which then has to be linked; a macro with no list
// entry fails to compile where it is used, because Api has no such slot.
#define glViewport (*engine::gl::api.p_glViewport)
