/*
 * Keeps the lamps nearest a point ahead of the camera lit and the rest dark. SetLit sizes the
 * working lists and makes a first choice at once; LateUpdate then chooses again as the view moves.
 * If the number of lights changes, choosing stops until SetLit(true) resizes the lists.
 */
#include "level/StreetLights.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <numeric>

namespace kerbside
{

void StreetLights::SetLit(bool on)
{
    m_on = on;
    if (!on)
    {
        for (engine::GameObject* light : lights)
        {
            if (light)
                light->SetActive(false);
        }
        return;
    }
    m_distance.assign(lights.size(), 0.0f);
    m_order.resize(lights.size());
    LateUpdate();
}

void StreetLights::LateUpdate()
{
    if (!m_on || lights.empty() || m_order.size() != lights.size())
        return;
    const engine::Vec3 at = view ? view->Position() + view->Forward() * lookAhead : engine::Vec3(0.0f);
    for (size_t i = 0; i < lights.size(); ++i)
    {
        // A null entry gets a huge distance, so it sorts behind the real lamps.
        const engine::Vec3 d = lights[i] ? lights[i]->transform().Position() - at : engine::Vec3(1.0e9f);
        m_distance[i] = d.x * d.x + d.z * d.z;
    }
    std::iota(m_order.begin(), m_order.end(), 0);
    const size_t keep = std::min(lights.size(), static_cast<size_t>(std::max(lit, 0)));
    // Only the first keep places need sorting; the others go dark in whatever order they fall.
    std::partial_sort(m_order.begin(), m_order.begin() + static_cast<std::ptrdiff_t>(keep), m_order.end(),
                      [this](int a, int b) { return m_distance[a] < m_distance[b]; });
    for (size_t rank = 0; rank < m_order.size(); ++rank)
    {
        if (engine::GameObject* light = lights[static_cast<size_t>(m_order[rank])])
            light->SetActive(rank < keep);
    }
}

} // namespace kerbside
