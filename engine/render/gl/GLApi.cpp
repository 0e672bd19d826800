/*
 * Opens the epoxy library at run time and fills the shared table that the GL macros call through.
 * LoadGl must succeed before any of those calls; it gathers the pointers in a local table and
 * publishes it only when complete. GlVersion answers from the same library.
 */
#include "engine/render/gl/GLApi.h"

#include <dlfcn.h>

namespace engine::gl
{
Api api;

namespace
{
// The runtime name of epoxy on Linux (its soname).
constexpr const char* kLibrary = "libepoxy.so.0";
int (*g_version)() = nullptr;
} // namespace

bool LoadGl(std::string& error)
{
    // Set last, after a full load, so it doubles as the loaded flag: later calls return at once,
    // and a failed load can be tried again.
    if (g_version != nullptr)
        return true;
    void* handle = ::dlopen(kLibrary, RTLD_LAZY | RTLD_LOCAL);
    if (handle == nullptr)
    {
        const char* why = ::dlerror();
        error = std::string("cannot load the epoxy library: ") + (why ? why : kLibrary);
        return false;
    }
    Api found;
    // Cleared at the first missing name, so error keeps that one.
    bool complete = true;
#define KERBSIDE_GL_FIND(name)                                                                               \
    found.p_##name = reinterpret_cast<decltype(found.p_##name)>(::dlsym(handle, "epoxy_" #name));            \
    if (found.p_##name == nullptr && complete)                                                               \
    {                                                                                                        \
        error = std::string(kLibrary) + " has no epoxy_" #name;                                              \
        complete = false;                                                                                    \
    }
    KERBSIDE_GL_FUNCTIONS(KERBSIDE_GL_FIND)
#undef KERBSIDE_GL_FIND
    auto version = reinterpret_cast<int (*)()>(::dlsym(handle, "epoxy_gl_version"));
    if (!complete || version == nullptr)
    {
        if (complete)
            error = std::string(kLibrary) + " has no epoxy_gl_version";
        return false; // the library stays loaded: unloading one whose initialisers ran is never quite safe
    }
    api = found;
    g_version = version;
    return true;
}

int GlVersion()
{
    // Zero means LoadGl has not succeeded yet.
    return g_version != nullptr ? g_version() : 0;
}

} // namespace engine::gl
