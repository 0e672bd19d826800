#pragma once
// The game's HTTP client (remote configuration and analytics), kept in a module of its own that is
// loaded on the first request: the HTTP library brings TLS, zlib and brotli with it, and loading
// those at every start would cost a headless run more than everything else it does.
#include <chrono>
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace kerbside::http
{

struct Settings
{
    std::string origin; ///< "https://host:port"
    std::chrono::microseconds connectTimeout{0};
    std::chrono::microseconds readTimeout{0};
    std::chrono::microseconds writeTimeout{0}; ///< 0 keeps the library's own
    bool followRedirects = false;
};

struct Response
{
    bool answered = false; ///< the server answered; otherwise error says what failed
    int status = 0;
    std::string retryAfter; ///< the Retry-After header, if any
    std::string error;
};

using Headers = std::vector<std::pair<std::string, std::string>>;

/// One connection to one origin. Stop may be called from another thread while a request runs.
class Connection
{
public:
    virtual ~Connection() = default;
    /// receive gets the body in pieces; returning false ends the request.
    virtual Response Get(const std::string& path, const Headers& headers,
                         const std::function<bool(const char*, std::size_t)>& receive) = 0;
    virtual Response Post(const std::string& path, const std::string& body,
                          const std::string& contentType) = 0;
    virtual void Stop() = 0;
};

/// A connection through the HTTP module, loaded on the first call; null, with the reason in error,
/// when the module cannot be loaded.
std::unique_ptr<Connection> Connect(const Settings& settings, std::string& error);

} // namespace kerbside::http

/// The module's one entry point.
extern "C" kerbside::http::Connection* kerbside_http_connect(const kerbside::http::Settings* settings);
