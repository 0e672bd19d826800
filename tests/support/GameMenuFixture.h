#pragma once
// A game with its real build list, an in-memory store and car save files in a scratch folder, and
// the taps a player makes: by the name of a button that is on screen now.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "progress/GameSettings.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kerbside::testing
{

inline constexpr float kFrame = 1.0f / 60.0f;

struct MenuFixture : ::testing::Test
{
    std::filesystem::path dir;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    engine::HeadlessPlatform platform{{}, GameAppInfo()}; ///< the game's identity, as the app gives it
    std::unique_ptr<engine::Engine> engine;
    std::vector<std::string> log;
    int sink = -1;

    void SetUp() override
    {
        dir = std::filesystem::path(KERBSIDE_TEST_TMP) /
              ("menu-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine = std::make_unique<engine::Engine>(store.get(), &platform);
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(engine->scenes)});
        // The menus' tests stand in their own ad hooks and tap through screens an interstitial
        // would cover; the ads with these screens are tested with the ads.
        RegisterGameScenes(*engine, {.ads = false});
        sink = engine::Log::AddSink([this](const engine::LogLine& line) { log.push_back(line.message); });
    }
    void TearDown() override
    {
        engine::Log::RemoveSink(sink);
        engine->scenes.UnloadAll();
    }

    void Load(int index) { engine->scenes.LoadSceneNow(index); }
    void Run(float seconds) { engine->RunFrames(static_cast<int>(seconds / kFrame + 0.5f), kFrame); }
    int Scene() const { return engine->scenes.ActiveScene()->BuildIndex(); }
    bool Logged(const std::string& line) const
    {
        return std::find(log.begin(), log.end(), line) != log.end();
    }

    engine::GameObject* Object(const std::string& name) const { return engine->scenes.Find(name); }
    bool Shown(const std::string& name) const { return Object(name) != nullptr; }
    engine::ui::Button* ButtonNamed(const std::string& name) const
    {
        engine::GameObject* o = Object(name);
        return o ? o->GetComponent<engine::ui::Button>() : nullptr;
    }
    /// Taps the visible button of that name, as a finger would (down and up over its middle).
    void Tap(const std::string& name)
    {
        engine::ui::Button* b = ButtonNamed(name);
        ASSERT_NE(b, nullptr) << "no button \"" << name << "\" on screen";
        const engine::Vec2 at = b->rectTransform().ScreenRect().Center();
        engine->input.TouchDown(7, at);
        engine->Frame(kFrame);
        engine->input.TouchUp(7, at);
        engine->Frame(kFrame);
        // Long enough for a panel's opening or closing animation to finish, as a player waits.
        Run(2.0f);
    }
    void Key(engine::Key key)
    {
        engine->input.KeyDown(key);
        engine->Frame(kFrame);
        engine->input.KeyUp(key);
        Run(1.5f);
    }
};

} // namespace kerbside::testing
