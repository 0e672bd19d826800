// The HTTP module: the game's requests on cpp-httplib, with nothing of the engine in it, so it can be
// loaded on its own when the first request is made.
#include "ads/HttpClient.h"

#include <httplib.h>

namespace
{
class HttplibConnection final : public kerbside::http::Connection
{
public:
    explicit HttplibConnection(const kerbside::http::Settings& settings) : m_client(settings.origin)
    {
        m_client.set_connection_timeout(settings.connectTimeout);
        m_client.set_read_timeout(settings.readTimeout);
        // A zero or negative value means no choice was made, and the library's own write timeout
        // stays in force.
        if (settings.writeTimeout.count() > 0)
            m_client.set_write_timeout(settings.writeTimeout);
        m_client.set_follow_location(settings.followRedirects);
    }

    // The body goes to receive piece by piece and is not kept in the Response. When receive
    // returns false, httplib cancels the transfer, and the result comes back as an error with
    // answered left unset.
    kerbside::http::Response Get(const std::string& path, const kerbside::http::Headers& headers,
                                 const std::function<bool(const char*, std::size_t)>& receive) override
    {
        httplib::Headers sent(headers.begin(), headers.end());
        return Answer(
            m_client.Get(path, sent, [&](const char* data, size_t length) { return receive(data, length); }));
    }

    kerbside::http::Response Post(const std::string& path, const std::string& body,
                                  const std::string& contentType) override
    {
        return Answer(m_client.Post(path, body, contentType));
    }

    void Stop() override { m_client.stop(); }

private:
    // Separates no answer from an unwelcome one: a refused connection fills error, while a 404
    // counts as answered with status 404. Without a Retry-After header, retryAfter is empty.
    static kerbside::http::Response Answer(const httplib::Result& result)
    {
        kerbside::http::Response response;
        if (!result)
        {
            response.error = httplib::to_string(result.error());
            return response;
        }
        response.answered = true;
        response.status = result->status;
        response.retryAfter = result->get_header_value("Retry-After");
        return response;
    }

    httplib::Client m_client;
};
} // namespace

// C linkage keeps the symbol name unmangled and default visibility exports it, so it can be looked
// up by name after loading. The settings must not be null, and the caller owns the returned
// connection.
extern "C" __attribute__((visibility("default"))) kerbside::http::Connection*
kerbside_http_connect(const kerbside::http::Settings* settings)
{
    return new HttplibConnection(*settings);
}
