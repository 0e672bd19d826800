#pragma once
// A real HTTP server on 127.0.0.1 for the tests of our HTTP clients: it listens on a free port (or a
// given one), answers with the handler a test sets, and counts and keeps what it was sent. A handler
// may hold its answer back until the test releases it (a server that never answers). Waiting for the
// server is on a condition with a bounded time, never a sleep.
#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kerbside::testing
{

class LocalHttpServer
{
public:
    using Handler = std::function<void(const httplib::Request&, httplib::Response&)>;

    /// Listens on a free port (port 0) or the given one.
    explicit LocalHttpServer(int port = 0)
    {
        m_server.Get(".*", [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r); });
        m_server.Post(".*", [this](const httplib::Request& q, httplib::Response& r) { Handle(q, r); });
        m_port = port == 0 ? m_server.bind_to_any_port("127.0.0.1")
                           : (m_server.bind_to_port("127.0.0.1", port) ? port : -1);
        // The socket listens from here on, so a client may connect before the accept loop runs.
        if (m_port <= 0)
            return;
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
        // A stop asked for before the accept loop has begun would be lost and the loop never end, so
        // the server is handed over only once it runs (a flag its thread sets at once).
        const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!m_server.is_running() && std::chrono::steady_clock::now() < limit)
            std::this_thread::yield();
    }
    ~LocalHttpServer()
    {
        Release();
        m_server.stop();
        if (m_thread.joinable())
            m_thread.join();
    }

    int Port() const { return m_port; }
    std::string Url(const std::string& path = "/config") const
    {
        return "http://127.0.0.1:" + std::to_string(m_port) + path;
    }

    void SetHandler(Handler handler)
    {
        std::lock_guard lock(m_mutex);
        m_handler = std::move(handler);
    }
    /// Makes every request wait, unanswered, until Release (or the server goes).
    void HoldAnswers()
    {
        std::lock_guard lock(m_mutex);
        m_hold = true;
    }
    void Release()
    {
        {
            std::lock_guard lock(m_mutex);
            m_hold = false;
        }
        m_changed.notify_all();
    }

    int Requests() const
    {
        std::lock_guard lock(m_mutex);
        return m_requests;
    }
    std::vector<std::string> Bodies() const
    {
        std::lock_guard lock(m_mutex);
        return m_bodies;
    }
    /// Waits until the test's condition on the received bodies holds; false after the time limit.
    bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& done,
                 std::chrono::seconds limit = std::chrono::seconds(20))
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return done(m_bodies); });
    }
    /// Waits until a request has arrived (held or answered).
    bool WaitForRequest(std::chrono::seconds limit = std::chrono::seconds(20))
    {
        std::unique_lock lock(m_mutex);
        return m_changed.wait_for(lock, limit, [&] { return m_arrived > 0; });
    }

private:
    void Handle(const httplib::Request& q, httplib::Response& r)
    {
        std::unique_lock lock(m_mutex);
        ++m_arrived;
        m_changed.notify_all();
        m_changed.wait(lock, [this] { return !m_hold; });
        ++m_requests;
        m_bodies.push_back(q.body);
        Handler handler = m_handler;
        lock.unlock();
        if (handler)
            handler(q, r);
        else
            r.set_content("{}", "application/json");
        m_changed.notify_all();
    }

    httplib::Server m_server;
    int m_port = -1;
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_changed;
    Handler m_handler;
    bool m_hold = false;
    int m_arrived = 0;
    int m_requests = 0;
    std::vector<std::string> m_bodies;
};

/// Waits, bounded, for a flag a client's completion sets from its worker thread.
class Latch
{
public:
    void Set()
    {
        {
            std::lock_guard lock(m_mutex);
            m_set = true;
        }
        m_cv.notify_all();
    }
    bool Wait(std::chrono::seconds limit = std::chrono::seconds(20))
    {
        std::unique_lock lock(m_mutex);
        return m_cv.wait_for(lock, limit, [this] { return m_set; });
    }
    bool IsSet()
    {
        std::lock_guard lock(m_mutex);
        return m_set;
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_cv;
    bool m_set = false;
};

} // namespace kerbside::testing
