#pragma once
// The garage scene built by its real builder on a headless engine, with an in-memory store, a fresh
// folder for the car files and a finger that taps buttons by name.
#include "engine/core/Engine.h"
#include "engine/store/ProgressStore.h"
#include "engine/ui/UI.h"
#include "menu/MenuManager.h"
#include "menu/MenuScreen.h"
#include "menu/MenuSystem.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

struct GarageSceneTest : ::testing::Test
{
    static constexpr float kFrame = 1.0f / 60.0f;
    std::filesystem::path dir;
    std::unique_ptr<engine::ProgressStore> store = engine::ProgressStore::InMemory();
    std::unique_ptr<engine::Engine> engine;

    void SetUp() override
    {
        dir =
            std::filesystem::path(KERBSIDE_TEST_TMP) /
            ("garage-scene-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        engine = std::make_unique<engine::Engine>(store.get());
        kerbside::SaveSystem::Configure(
            {dir, store.get(), kerbside::SaveSystem::ReloaderFor(engine->scenes)});
        kerbside::RegisterGameScenes(*engine);
    }
    void TearDown() override
    {
        engine.reset();
        kerbside::SaveSystem::Configure({});
        std::filesystem::remove_all(dir);
    }

    void OpenGarage()
    {
        engine->scenes.LoadSceneNow(kerbside::kSceneGarage);
        engine->RunFrames(3, kFrame);
    }
    kerbside::MenuManager& Menu() { return *kerbside::MenuManager::Instance; }

    engine::GameObject* Active(const std::string& name) const
    {
        for (const auto& object : engine->scenes.ActiveScene()->Objects())
            if (object->name == name && object->activeInHierarchy())
                return object.get();
        return nullptr;
    }
    /// A finger down and up on the centre of the active object of that name.
    void Tap(const std::string& name, int settleFrames = 2)
    {
        engine::GameObject* object = Active(name);
        ASSERT_NE(object, nullptr) << "no active control named " << name;
        const engine::Vec2 at = object->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center();
        engine->input.TouchDown(3, at);
        engine->Frame(kFrame);
        engine->input.TouchUp(3, at);
        engine->RunFrames(settleFrames, kFrame);
    }
    /// The name of the screen on top of the stack.
    std::string CurrentScreen() const
    {
        const kerbside::MenuScreen* screen = kerbside::MenuManager::Instance->menuSystem->CurrentScreen();
        return screen ? screen->gameObject().name : "(none)";
    }
    int Int(kerbside::keys::IntKey key, int fallback = -1)
    {
        return kerbside::prefs::Get(*store, key, fallback);
    }
    void Set(kerbside::keys::IntKey key, int value) { kerbside::prefs::Set(*store, key, value); }
};
