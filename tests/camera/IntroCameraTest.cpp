// The intro camera handing the view to the follow camera, in a small rig and in the real level.
#include "RigFixture.h"

#include "engine/physics/Physics.h"
#include "level/LevelManager.h"
#include "level/ShowLevel.h"
#include "progress/Keys.h"
#include "progress/SaveSystem.h"
#include "scenes/GameScenes.h"

#include <filesystem>

namespace kerbside::test
{
namespace
{

struct IntroParts
{
    ShowLevel* show = nullptr;
    engine::GameObject* mainCamera = nullptr;
    engine::ui::Button* angleButton = nullptr;
};

TEST(IntroCamera, HandsTheViewToAFollowCameraThatThenFollowsTheCar)
{
    for (bool withAngleButton : {true, false})
    {
        SCOPED_TRACE(withAngleButton);
        IntroParts intro;
        RigFixture rig(
            [&intro, withAngleButton](RigFixture& r, engine::Scene& scene)
            {
                r.follow->SetEnabled(false); // the intro owns the view until it hands over
                intro.mainCamera = &scene.CreateObject("Main Camera", &r.pivot->transform());
                intro.mainCamera->SetActive(false);
                intro.show = &scene.CreateObject("StartingCamera").AddComponent<ShowLevel>();
                intro.show->mainCamera = intro.mainCamera;
                intro.show->scriptfollowplayer = r.follow;
                if (withAngleButton)
                {
                    engine::GameObject& b = scene.CreateObject("CameraAngle");
                    intro.angleButton = &b.AddComponent<engine::ui::Button>();
                    intro.show->camerachangeanglebutton = intro.angleButton;
                }
            });
        EXPECT_TRUE(rig.follow->IsEnabled());
        EXPECT_TRUE(intro.mainCamera->activeSelf());
        EXPECT_FALSE(intro.show->gameObject().activeSelf());
        if (intro.angleButton)
        {
            EXPECT_TRUE(intro.angleButton->interactable);
        }

        // Handed over in the first frame, the follow camera is already on the car and keeps to it.
        EXPECT_EQ(rig.follow->player, &rig.item->transform());
        EXPECT_EQ(rig.pivot->transform().Position(), Vec3(3.0f, 0.0f, 7.0f));
        rig.car->transform().SetPosition(Vec3(0.0f, 0.0f, 20.0f));
        rig.Frame();
        EXPECT_EQ(rig.pivot->transform().Position(), Vec3(0.0f, 0.0f, 20.0f));
    }
}

// The real level: the intro hands over, a finger that holds the accelerator and slides onto the
// view does not turn it, a free drag does, and the change-view button steps the presets.
class GameplayCamera : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_dir = std::filesystem::path(KERBSIDE_TEST_TMP) / "camera-gameplay";
        std::filesystem::remove_all(m_dir);
        std::filesystem::create_directories(m_dir);
        SaveSystem::Configure({m_dir, m_store.get(), SaveSystem::ReloaderFor(m_engine.scenes)});
        RegisterGameScenes(m_engine);
        prefs::Set(*m_store, keys::CurrentLevel, 1);
        prefs::Set(*m_store, keys::Mode, 1);
        prefs::Set(*m_store, keys::FirstTimeControls, 1);
        m_engine.scenes.LoadSceneNow(kSceneGameplay);
        m_engine.RunFrames(5, RigFixture::kFrame);
        // The level starts with the engine off; a tap on the engine button starts it.
        const Vec2 key = CentreOf("EngineButtonLeft");
        m_engine.input.TouchDown(9, key);
        m_engine.RunFrames(2, RigFixture::kFrame);
        m_engine.input.TouchUp(9, key);
        m_engine.RunFrames(2, RigFixture::kFrame);
    }

    engine::GameObject* Active(std::string_view name) const
    {
        for (const auto& object : m_engine.scenes.ActiveScene()->Objects())
        {
            if (object->name == name && object->activeInHierarchy())
                return object.get();
        }
        return nullptr;
    }
    Vec2 CentreOf(std::string_view name) const
    {
        engine::GameObject* object = Active(name);
        return object ? object->GetComponent<engine::ui::RectTransform>()->ScreenRect().Center()
                      : Vec2(-1.0f);
    }
    /// A point of the view with no UI over it and room to drag right and up.
    Vec2 FreePoint()
    {
        for (float y = 300.0f; y < 700.0f; y += 20.0f)
            for (float x = 600.0f; x < 1100.0f; x += 20.0f)
            {
                const Vec2 p(x, y);
                if (!engine::ui::IsPointerOverUI(m_engine, p) &&
                    !engine::ui::IsPointerOverUI(m_engine, p + kDrag))
                    return p;
            }
        ADD_FAILURE() << "no free screen space";
        return Vec2(0.0f);
    }
    void Frame() { m_engine.Frame(RigFixture::kFrame); }

    static constexpr Vec2 kDrag{240.0f, 0.0f}; ///< an eighth of the width: 22.5 degrees at speed 1
    std::filesystem::path m_dir;
    std::unique_ptr<engine::ProgressStore> m_store = engine::ProgressStore::InMemory();
    engine::Engine m_engine{m_store.get()};
};

TEST_F(GameplayCamera, IntroHandsOverAndTheOrbitYieldsToAHeldPedal)
{
    ASSERT_NE(FollowPlayer::instance, nullptr);
    ASSERT_NE(CameraFollowScript::instance, nullptr);
    FollowPlayer& follow = *FollowPlayer::instance;
    CameraFollowScript& orbit = *CameraFollowScript::instance;
    EXPECT_TRUE(follow.IsActiveAndEnabled());
    EXPECT_TRUE(orbit.IsActiveAndEnabled());
    EXPECT_EQ(Active("StartingCamera"), nullptr);
    EXPECT_NE(Active("Main Camera"), nullptr);
    ASSERT_NE(follow.player, nullptr);
    EXPECT_LT(glm::distance(follow.transform().Position(), follow.player->Position()), 0.05f);
    orbit.speed = 1.0f;

    // A finger on the accelerator that slides onto the view drives; it does not turn the camera.
    const Vec3 before = follow.offset;
    const Vec2 pedal = CentreOf("Accelerator");
    const Vec2 free = FreePoint();
    m_engine.input.TouchDown(1, pedal);
    Frame();
    ASSERT_TRUE(orbit.isInControl);
    m_engine.input.TouchMove(1, free);
    Frame();
    m_engine.input.TouchMove(1, free + kDrag);
    Frame();
    EXPECT_EQ(follow.offset, before);
    m_engine.input.TouchUp(1, free + kDrag);
    Frame();
    EXPECT_FALSE(orbit.isInControl);

    // Released, the same drag on the view turns it.
    m_engine.input.TouchDown(1, free);
    Frame();
    m_engine.input.TouchMove(1, free + kDrag);
    Frame();
    m_engine.input.TouchUp(1, free + kDrag);
    Frame();
    EXPECT_NEAR(follow.offset.y, 22.5f, 1e-3f);

    // A tap on the change-view button moves to the next preset, which turns the orbit off.
    const Vec2 angleButton = CentreOf("CameraAngle");
    m_engine.input.TouchDown(2, angleButton);
    Frame();
    m_engine.input.TouchUp(2, angleButton);
    Frame();
    EXPECT_FALSE(orbit.can);
    EXPECT_NE(follow.offset.y, 22.5f);
}

} // namespace
} // namespace kerbside::test
