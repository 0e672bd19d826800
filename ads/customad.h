#pragma once
// The custom cross-promotion ad: a scene's few house-ad objects, of which one, chosen at random, is
// shown on the first start of that scene in a run (the ad manager's CustomADInitialization says the
// run has not shown it yet).
#include "engine/core/Behaviour.h"

#include <random>
#include <vector>

namespace engine
{
class GameObject;
}

namespace kerbside
{

class customad : public engine::Behaviour
{
public:
    static inline customad* Instance = nullptr;
    bool Initialize = false; ///< kept for the scene; nothing reads it
    std::vector<engine::GameObject*> Ads;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    /// The index of the ad to show among count, each equally likely.
    int Pick(int count);
    std::mt19937 rng{std::random_device{}()};
};

} // namespace kerbside
