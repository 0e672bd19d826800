#pragma once
// Escape on a desktop keyboard does what the pause button and the resume button do.
#include "engine/core/Behaviour.h"

namespace kerbside
{

class LevelManager;

class KeyboardPause : public engine::Behaviour
{
public:
    LevelManager* level = nullptr; ///< the scene's level controller

    void Update() override;
};

} // namespace kerbside
