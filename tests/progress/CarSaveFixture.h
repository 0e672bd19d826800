/*
 * Holds the state that the save tests share: a directory on disk, a store in memory, and an engine
 * whose one scene builds a known car. SetUp makes the store first, then the engine on top of it,
 * loads the scene, and last hands the directory, the store and a scene reloader to SaveSystem.
 * Build is the scene's build callback, so m_car and m_body point into the scene it built last.
 * TearDown takes SaveSystem off the store and the engine before either of them goes.
 */
#pragma once
// A garage scene with one car (a CarItem and its body), a fresh data directory, an in-memory store
// and the save files pointed at both.
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/store/ProgressStore.h"
#include "progress/CarItem.h"
#include "progress/SaveSystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>
#include <vector>

class CarSaveTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The process id and the test name keep runs side by side out of each other's files.
        m_root = std::filesystem::path(KERBSIDE_TEST_TMP) /
                 ("car-save-" + std::to_string(::getpid()) + "-" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_root);
        m_dataDir = m_root / "data";
        std::filesystem::create_directories(m_dataDir);
        m_store = engine::ProgressStore::InMemory();
        m_engine = std::make_unique<engine::Engine>(m_store.get());
        m_engine->scenes.SetBuildList({{"Garage", [this](engine::Scene& scene) { Build(scene); }}});
        m_engine->scenes.LoadSceneNow(0);
        kerbside::SaveSystem::Configure(
            {m_dataDir, m_store.get(), kerbside::SaveSystem::ReloaderFor(m_engine->scenes)});
    }

    void TearDown() override
    {
        kerbside::SaveSystem::Configure({});
        m_engine.reset();
        std::filesystem::remove_all(m_root);
    }

    void Build(engine::Scene& scene)
    {
        engine::GameObject& car = scene.CreateObject("Jeep");
        m_body = &scene.CreateObject("Body", &car.transform());
        m_car = &car.AddComponent<kerbside::CarItem>();
        m_car->CarSpeed = 1;
        m_car->CarPower = 2;
        m_car->CarBreak = 3;
        m_car->CarHandling = 4;
        m_car->CarName = "Jeep";
        m_car->Paint = 2;
        m_car->Rim = 1;
        m_car->Unlocked = true;
        m_car->Sensor = 4;
        m_car->Price = 1500;
        m_car->Body = m_body;
    }

    // A file that is absent or cannot be opened gives an empty vector, the same as an empty file.
    std::vector<std::uint8_t> FileBytes(const std::filesystem::path& path) const
    {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    void WriteFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) const
    {
        // trunc drops the old content, so writing 3 bytes over 10 leaves a file of 3.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

    std::filesystem::path m_root;
    std::filesystem::path m_dataDir;
    std::unique_ptr<engine::ProgressStore> m_store;
    std::unique_ptr<engine::Engine> m_engine;
    kerbside::CarItem* m_car = nullptr;
    engine::GameObject* m_body = nullptr;
};
