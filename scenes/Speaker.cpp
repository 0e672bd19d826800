/*
 * Creates an object whose audio source plays on awake only when it loops; a one-shot source waits
 * to be played, and both start at zero volume.
 */
#include "scenes/Speaker.h"

#include "engine/audio/AudioSource.h"
#include "engine/core/Scene.h"

#include <utility>

namespace kerbside
{

engine::GameObject& Speaker(engine::Scene& scene, const char* name, engine::AudioClipPtr clip, bool loop)
{
    engine::GameObject& o = scene.CreateObject(name);
    engine::AudioSource& source = o.AddComponent<engine::AudioSource>();
    source.clip = std::move(clip);
    source.loop = loop;
    source.playOnAwake = loop;
    source.volume = 0.0f;
    return o;
}

} // namespace kerbside
