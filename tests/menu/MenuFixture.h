#pragma once
// A headless engine with an in-memory store and a one-scene build list whose builder each test
// gives; frames run at a fixed 60 per second, so times in the tests are frame counts.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace menutest
{

class MenuFixture : public ::testing::Test
{
protected:
    static constexpr float kFrame = 1.0f / 60.0f;

    void SetUp() override
    {
        m_store = engine::ProgressStore::InMemory();
        m_engine = std::make_unique<engine::Engine>(m_store.get());
        m_engine->scenes.SetBuildList({{"Menu", [this](engine::Scene& scene) { build(scene); }}});
    }
    void TearDown() override
    {
        m_engine->scenes.UnloadAll();
        m_engine.reset();
    }

    /// Builds and wakes the scene (no frame yet: nothing has started).
    void Load() { m_engine->scenes.LoadSceneNow(0); }
    void Frames(int n) { m_engine->RunFrames(n, kFrame); }
    /// Runs whole frames until at least this many seconds of game time have passed.
    void Seconds(float s) { Frames(static_cast<int>(s / kFrame + 0.5f)); }
    engine::Scene& Scene() { return *m_engine->scenes.ActiveScene(); }
    engine::Engine& Engine() { return *m_engine; }
    engine::ProgressStore& Store() { return *m_store; }

    std::function<void(engine::Scene&)> build = [](engine::Scene&) {};
    std::unique_ptr<engine::ProgressStore> m_store;
    std::unique_ptr<engine::Engine> m_engine;
};

} // namespace menutest
