/*
 * Loads the shared module that holds the HTTP code and turns its one C entry point into owned
 * Connection objects. Connect asks Loaded for that entry point. The load is tried once, on the
 * first call, so both a success and a failure last for the whole run, and a failed load gives
 * later callers the same text.
 */
#include "ads/HttpClient.h"

#include <dlfcn.h>

#include <filesystem>
#include <mutex>

namespace kerbside::http
{
namespace
{
using ConnectFunction = Connection* (*)(const Settings*);

struct Module
{
    ConnectFunction connect = nullptr;
    std::string error;
};

// Beside the program first (where a build puts both), then where this build made it.
const Module& Loaded()
{
    static const Module module = []
    {
        Module loaded;
        std::error_code ignored;
        const std::filesystem::path beside =
            std::filesystem::read_symlink("/proc/self/exe", ignored).parent_path() /
            KERBSIDE_HTTP_MODULE_NAME;
        // RTLD_NOW resolves the module's symbols here, so a missing one fails the load instead of
        // a later request. The handle stays open because connections run code inside the module.
        void* handle = ::dlopen(beside.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (handle == nullptr)
            handle = ::dlopen(KERBSIDE_HTTP_MODULE_PATH, RTLD_NOW | RTLD_LOCAL);
        if (handle != nullptr)
            loaded.connect = reinterpret_cast<ConnectFunction>(::dlsym(handle, "kerbside_http_connect"));
        if (loaded.connect == nullptr)
        {
            const char* why = ::dlerror();
            loaded.error = std::string("cannot load the HTTP module ") + KERBSIDE_HTTP_MODULE_PATH + ": " +
                           (why ? why : "it has no entry point");
        }
        return loaded;
    }();
    return module;
}
} // namespace

std::unique_ptr<Connection> Connect(const Settings& settings, std::string& error)
{
    const Module& module = Loaded();
    if (module.connect == nullptr)
    {
        error = module.error;
        return nullptr;
    }
    return std::unique_ptr<Connection>(module.connect(&settings));
}

} // namespace kerbside::http
