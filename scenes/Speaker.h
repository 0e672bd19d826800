#pragma once
// The scenes' speakers: an object with an audio source for a clip, made silent so that the scene's
// sound settings give it its volume. Apart from the props kit so that builders without sound (the
// renderer's showcase) need no audio.
#include "engine/audio/AudioClip.h"

namespace engine
{
class GameObject;
class Scene;
} // namespace engine

namespace kerbside
{

/// A silent speaker; a looping one plays from the start.
engine::GameObject& Speaker(engine::Scene& scene, const char* name, engine::AudioClipPtr clip, bool loop);

} // namespace kerbside
