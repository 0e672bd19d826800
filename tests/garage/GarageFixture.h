#pragma once
// A headless engine with an in-memory store, a fresh data directory for the car save files, and menu
// hooks that record what the garages say. Each test gives the scene's builder, then loads it.
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProgressStore.h"
#include "garage/GarageData.h"
#include "garage/MenuHooks.h"
#include "progress/CarItem.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

struct RecordingMainMenu : kerbside::IMainMenuHooks
{
    std::string popUpText;
    int popUpsOpened = 0;
    int coinRefreshes = 0;
    void SetPopUpText(std::string_view text) override { popUpText = text; }
    void ShowPopUp(bool can) override { popUpsOpened += can ? 1 : 0; }
    void Setcoins() override { ++coinRefreshes; }
};

struct RecordingGarageMenu : kerbside::IGarageMenuHooks
{
    std::vector<std::string> messages;
    std::vector<int> sensors;
    std::function<void(int)> onSensor; ///< stands in for the garage menu's fitting of a sensor
    void ShowMessage(std::string_view msg) override { messages.emplace_back(msg); }
    void Sensor(int i) override
    {
        sensors.push_back(i);
        if (onSensor)
            onSensor(i);
    }
};

class GarageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dataDir = std::filesystem::path(KERBSIDE_TEST_TMP) /
                    ("garage-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
        m_store = engine::ProgressStore::InMemory();
        kerbside::MenuHooks::InstallMainMenu(&m_mainMenu);
        kerbside::MenuHooks::InstallGarageMenu(&m_garageMenu);
        StartEngine();
    }

    void TearDown() override
    {
        m_engine.reset();
        kerbside::MenuHooks::InstallMainMenu(nullptr);
        kerbside::MenuHooks::InstallGarageMenu(nullptr);
        kerbside::SaveSystem::Configure({});
        std::filesystem::remove_all(m_dataDir);
    }

    /// A new engine on the same store and data directory: the game started again.
    void StartEngine()
    {
        m_engine.reset();
        m_engine = std::make_unique<engine::Engine>(m_store.get());
        m_engine->scenes.SetBuildList({{"Test", [this](engine::Scene& scene) { build(scene); }}});
        kerbside::SaveSystem::Configure(
            {m_dataDir, m_store.get(), kerbside::SaveSystem::ReloaderFor(m_engine->scenes)});
    }

    /// A new install: no store keys, no save files, nothing said yet.
    void FreshGame()
    {
        m_engine.reset();
        m_store = engine::ProgressStore::InMemory();
        std::filesystem::remove_all(m_dataDir);
        std::filesystem::create_directories(m_dataDir);
        m_mainMenu = {};
        m_garageMenu = {};
        StartEngine();
    }

    /// Loads the scene and runs its first frame (so every Start has run).
    void Load()
    {
        m_engine->scenes.LoadSceneNow(0);
        m_engine->Frame(1.0f / 60.0f);
    }

    engine::Scene& Scene() { return *m_engine->scenes.ActiveScene(); }
    engine::ProgressStore& Store() { return *m_store; }
    int Coins() { return kerbside::prefs::Get(*m_store, kerbside::keys::Coins, 0); }
    void SetCoins(int coins) { kerbside::prefs::Set(*m_store, kerbside::keys::Coins, coins); }

    /// A garage store car as the builder makes it, with a body child.
    static kerbside::CarItem& MakeCar(engine::Scene& scene, const kerbside::StoreCarEntry& entry)
    {
        engine::GameObject& object = scene.CreateObject(entry.name);
        engine::GameObject& body = scene.CreateObject(entry.name + " body", &object.transform());
        auto& car = object.AddComponent<kerbside::CarItem>();
        kerbside::ApplyStoreCarEntry(car, entry);
        car.Body = &body;
        return car;
    }

    std::function<void(engine::Scene&)> build = [](engine::Scene&) {};
    std::filesystem::path m_dataDir;
    std::unique_ptr<engine::ProgressStore> m_store;
    std::unique_ptr<engine::Engine> m_engine;
    RecordingMainMenu m_mainMenu;
    RecordingGarageMenu m_garageMenu;
};
