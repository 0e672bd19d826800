#pragma once
// A list of listeners a control calls (a button's click, a slider's change). Builders either add
// listeners or assign one handler, which replaces them all:
//   button.onClick = [&lm] { lm.Revivebtn(); };
//   slider.onValueChanged.AddListener([&](float v) { ... });
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine::ui
{

template <typename... Args> class UIEvent
{
public:
    using Listener = std::function<void(Args...)>;

    void AddListener(Listener listener) { m_listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_listeners.clear(); }
    int ListenerCount() const { return static_cast<int>(m_listeners.size()); }

    /// Replaces every listener with this one.
    template <typename F>
    requires(!std::is_same_v<std::decay_t<F>, UIEvent> && std::is_invocable_v<F&, Args...>) UIEvent&
    operator=(F&& listener)
    {
        m_listeners.clear();
        m_listeners.emplace_back(std::forward<F>(listener));
        return *this;
    }

    /// Calls the listeners in the order they were added. A listener may add or remove listeners;
    /// the call works on a copy so that cannot pull the list out from under it.
    void Invoke(Args... args) const
    {
        if (m_listeners.empty())
            return;
        if (m_listeners.size() == 1)
        {
            Listener copy = m_listeners.front();
            copy(args...);
            return;
        }
        std::vector<Listener> copy = m_listeners;
        for (const Listener& l : copy)
            l(args...);
    }

private:
    std::vector<Listener> m_listeners;
};

} // namespace engine::ui
