#include "engine/core/GameObject.h"

#include "engine/core/Engine.h"
#include "engine/core/Scene.h"

namespace engine
{

GameObject::GameObject(Scene& scene, std::string objectName)
    : name(std::move(objectName)), m_scene(&scene), m_transform(*this)
{
}

GameObject::~GameObject()
{
    // Children are deleted by their scene; here only the links go.
    for (Transform* child : std::vector<Transform*>(m_transform.Children()))
        child->m_parent = nullptr;
    if (Transform* parent = m_transform.Parent())
    {
        auto& siblings = parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), &m_transform), siblings.end());
    }
}

Engine& GameObject::GetEngine() const
{
    return m_scene->GetEngine();
}

void GameObject::Attach(std::unique_ptr<Component> component)
{
    Component* c = component.get();
    c->m_gameObject = this;
    m_components.push_back(std::move(component));
    c->OnAttach();
    if (auto* b = dynamic_cast<Behaviour*>(c))
        m_scene->Register(*b);
}

void GameObject::SetActive(bool active)
{
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActivation();
}

void GameObject::OnParentChanged()
{
    RefreshActivation();
}

void GameObject::RefreshActivation()
{
    const Transform* parent = m_transform.Parent();
    bool now = m_activeSelf && (!parent || parent->gameObject().m_activeInHierarchy) && !m_destroyed;
    if (now != m_activeInHierarchy)
    {
        m_activeInHierarchy = now;
        // Copied by index: a callback may add components to this object.
        for (size_t i = 0; i < m_components.size(); ++i)
        {
            // A callback that flipped the object back has already told every behaviour the new
            // state; going on would enable or wake the rest on an object that is not active.
            if (m_activeInHierarchy != now)
                break;
            if (auto* b = dynamic_cast<Behaviour*>(m_components[i].get()))
                m_scene->OnActivationChanged(*b, now);
        }
    }
    for (size_t i = 0; i < m_transform.Children().size(); ++i)
        m_transform.Children()[i]->gameObject().RefreshActivation();
}

} // namespace engine
