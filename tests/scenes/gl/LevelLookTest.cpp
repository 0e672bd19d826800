// A level through its real builder, drawn offscreen by the game's renderer with still meshes
// batched by material and by one drawing them one by one: by day and by night the two pictures must
// be the same, and the batched one must take fewer draws. Skipped only when no GL 3.3 context can be
// made at all.
#include "engine/core/Engine.h"
#include "engine/render/gl/GLRenderer.h"
#include "engine/render/gl/GLWindow.h"
#include "engine/store/ProgressStore.h"
#include "level/LevelNumbers.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace
{
using namespace kerbside;

constexpr int kWidth = 640, kHeight = 360;

TEST(LevelLookTest, BatchingStillMeshesKeepsTheLevelsPicturePixelForPixel)
{
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::GLWindow window;
    engine::WindowSettings settings;
    settings.width = kWidth;
    settings.height = kHeight;
    settings.vsync = false;
    if (!window.Open(settings))
        GTEST_SKIP() << "no GL context: " << window.Error();
    engine::GLRenderer batched, plain;
    engine::RendererOptions options;
    ASSERT_TRUE(batched.Init(options));
    options.batchStill = false;
    ASSERT_TRUE(plain.Init(options));

    for (int level : {1, 21})
    {
        SCOPED_TRACE("level " + std::to_string(level));
        auto store = engine::ProgressStore::InMemory();
        engine::Engine e(store.get());
        const auto dir = std::filesystem::temp_directory_path() / "kerbside-level-look-test";
        std::filesystem::create_directories(dir);
        SaveSystem::Configure({dir, store.get(), SaveSystem::ReloaderFor(e.scenes)});
        RegisterGameScenes(e);
        prefs::Set(*store, keys::CurrentLevel, level);
        prefs::Set(*store, keys::Mode, levels::ModeOfLevel(level));
        prefs::Set(*store, keys::FirstTimeControls, 1);
        e.scenes.LoadSceneNow(kSceneGameplay);
        e.screen.width = kWidth;
        e.screen.height = kHeight;
        std::vector<uint8_t> a, b;
        int w = 0, h = 0;
        for (int i = 0; i < 45; ++i)
        {
            e.Frame(1.0f / 60.0f);
            batched.RenderFrame(e, kWidth, kHeight);
            ASSERT_TRUE(batched.ReadPixels(a, w, h));
            plain.RenderFrame(e, kWidth, kHeight);
            ASSERT_TRUE(plain.ReadPixels(b, w, h));
        }
        ASSERT_EQ(a.size(), b.size());
        int different = 0;
        for (size_t i = 0; i < a.size(); i += 4)
            different += std::abs(a[i] - b[i]) > 2 || std::abs(a[i + 1] - b[i + 1]) > 2 ||
                         std::abs(a[i + 2] - b[i + 2]) > 2;
        EXPECT_EQ(different, 0);
        EXPECT_LT(batched.Stats().drawCalls * 2, plain.Stats().drawCalls)
            << "batched " << batched.Stats().drawCalls << ", one by one " << plain.Stats().drawCalls;
    }
}

} // namespace
